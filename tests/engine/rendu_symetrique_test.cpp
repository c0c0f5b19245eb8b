// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/arrondi.h"
#include "engine/erreur.h"
#include "support/editeur_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::compte;

class SymmetricRenderer : public test::EditeurFixture {};

TEST_F(SymmetricRenderer, SixPetalsTurnCounterClockwiseFromStraightDown) {
    picture(300, 300);
    e.controles.choix_symetrie.choisis(Symetrie::rosace);
    e.controles.choix_trace.choisis(TypeTrace::crayon);
    e.controles.champ_petales.set_texte("6");
    e.controles.champ_epaisseur.set_texte(
        "3");  // a zero-length line is a 3 × 3 dot at each image's end
    e.trace({150, 250}, {150, 250}, PenMode::copy, couleurs::blanc);
    Picture attendu(300, 300, couleurs::noir);
    attendu.set_brush_colour(couleurs::blanc);
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {150, 250}, {237, 200}, {237, 100}, {150, 50}, {63, 100}, {63, 200}})
        attendu.fill_rect({x - 1, y - 1, x + 2, y + 2});
    EXPECT_EQ(test::differences(e.image, attendu), 0);
    EXPECT_EQ(e.image.pen_mode(), PenMode::copy);
}

struct CasImages {
    Symetrie symetrie;
    TypeTrace type;
    int tours;
    long long images;
};

TEST_F(SymmetricRenderer, NumberOfImagesPerSymmetryKindAndSpiral) {
    picture(200, 150);
    e.controles.champ_petales.set_texte("5");
    e.controles.champ_tours.set_texte("3");
    e.controles.champ_facteur.set_texte("1000");
    const std::vector<CasImages> cas = {
        {Symetrie::rosace, TypeTrace::crayon, 1, 5},
        {Symetrie::rosace, TypeTrace::losanges, 1, 10},
        {Symetrie::vitrail, TypeTrace::crayon, 1, 10},
        {Symetrie::vitrail, TypeTrace::losanges, 1, 10},
        {Symetrie::miroir_vertical, TypeTrace::crayon, 1, 2},
        {Symetrie::miroir_vertical, TypeTrace::losanges, 1, 2},
        {Symetrie::quatre_quarts, TypeTrace::crayon, 1, 4},
        {Symetrie::quatre_quarts, TypeTrace::losanges, 3, 4},
        {Symetrie::unique, TypeTrace::crayon, 1, 1},
        {Symetrie::unique, TypeTrace::losanges, 3, 1},
        {Symetrie::aucun, TypeTrace::crayon, 1, 5},
        {Symetrie::rosace, TypeTrace::crayon, 3, 15},
        {Symetrie::vitrail, TypeTrace::losanges, 3, 30},
        {Symetrie::miroir_vertical, TypeTrace::crayon, 3, 2},
    };
    for (const auto& c : cas) {
        e.controles.choix_symetrie.choisis(c.symetrie);
        e.controles.choix_trace.choisis(c.type);
        e.controles.case_spirale.set_cochee(c.tours > 1);
        const auto avant = e.rendu.peintre().images_peintes();
        e.trace({30, 40}, {60, 45}, PenMode::copy, couleurs::blanc);
        EXPECT_EQ(e.rendu.peintre().images_peintes() - avant, c.images)
            << "symmetry " << int(c.symetrie) << " kind " << int(c.type) << " turns " << c.tours;
    }
    e.controles.champ_petales.set_texte("1");
    e.controles.choix_symetrie.choisis(Symetrie::vitrail);
    e.controles.choix_trace.choisis(TypeTrace::crayon);
    e.controles.case_spirale.set_cochee(false);
    const auto avant = e.rendu.peintre().images_peintes();
    e.trace({30, 40}, {60, 45}, PenMode::copy, couleurs::blanc);
    EXPECT_EQ(e.rendu.peintre().images_peintes() - avant, 2);
}

TEST_F(SymmetricRenderer, MirrorsAndQuartersOnTheIntegerPoints) {
    picture(200, 150);  // centre (100, 75)
    e.controles.choix_symetrie.choisis(Symetrie::quatre_quarts);
    e.trace({10, 20}, {30, 20}, PenMode::copy, couleurs::blanc);
    EXPECT_EQ(compte(e.image, couleurs::blanc), 4 * 20);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 20}, {190, 20}, {190, 130}, {10, 130}})
        EXPECT_EQ(e.image.pixel(x, y), couleurs::blanc) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{30, 20}, {170, 20}, {170, 130}, {30, 130}})
        EXPECT_EQ(e.image.pixel(x, y), couleurs::noir) << x << "," << y;
}

TEST_F(SymmetricRenderer, SpiralShrinksTheRadiusAtEveryImage) {
    picture(400, 400);
    e.controles.choix_symetrie.choisis(Symetrie::rosace);
    e.controles.champ_petales.set_texte("4");
    e.controles.champ_tours.set_texte("3");
    e.controles.champ_facteur.set_texte("975");
    e.controles.case_spirale.set_cochee(true);
    e.trace({200, 200}, {200, 280}, PenMode::copy, couleurs::blanc);
    // The last of the 12 images.
    const ImageSegment& derniere = e.rendu.peintre().derniere_image();
    const double r = std::hypot(derniere.xf - 200, derniere.yf - 200);
    EXPECT_NEAR(r, 80 * std::pow(0.975L, 11), 1e-9);
    EXPECT_EQ(derniere.xd, 200);  // the centre stays at the centre
    EXPECT_EQ(derniere.yd, 200);
    EXPECT_EQ(pf.curseur, Curseur::fleche);
    e.controles.choix_trace.choisis(TypeTrace::crayon);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    e.trace({200, 200}, {200, 200}, PenMode::copy, couleurs::blanc);
    EXPECT_EQ(pf.curseur, Curseur::sablier);
}

TEST_F(SymmetricRenderer, AGrowingSpiralStaysOnItsRays) {
    // A factor of 2 doubles the radius at every image: after some thirty images the ends lie
    // billions of pixels away, yet what is drawn must lie on the six rays from the centre.
    picture(300, 300);
    e.controles.choix_symetrie.choisis(Symetrie::rosace);
    e.controles.champ_petales.set_texte("6");
    e.controles.case_spirale.set_cochee(true);
    e.controles.champ_tours.set_texte("20");
    e.controles.champ_facteur.set_texte("2000");
    e.trace({150, 150}, {150, 160}, PenMode::copy, couleurs::blanc);
    const double pi = 3.14159265358979323846;
    int allumes = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            if (e.image.pixel(x, y) == couleurs::noir) continue;
            ++allumes;
            // Distance to the nearest ray: angle 0 points down, growing counter-clockwise.
            double meilleure = 1e9;
            for (int k = 0; k < 6; ++k) {
                const double a = k * pi / 3, ux = std::sin(a), uy = std::cos(a);
                const double vx = x - 150, vy = y - 150;
                const double t = vx * ux + vy * uy;
                const double d = t < 0 ? std::hypot(vx, vy) : std::fabs(vx * uy - vy * ux);
                meilleure = std::min(meilleure, d);
            }
            EXPECT_LE(meilleure, 1.0) << x << "," << y;
        }
    EXPECT_GT(allumes, 6 * 140);  // the six rays reach the edges
}

TEST_F(SymmetricRenderer, RandomWidthDrawsBelowThicknessPlusCurrentWidth) {
    picture(100, 100);
    e.controles.choix_symetrie.choisis(Symetrie::unique);
    e.controles.case_epaisseur_aleatoire.set_cochee(true);
    std::set<int> largeurs;
    for (int i = 0; i < 50; ++i) {
        e.image.set_pen_width(1);
        e.trace({10, 10}, {20, 20}, PenMode::copy, couleurs::blanc);
        largeurs.insert(e.image.pen_width());
    }
    EXPECT_EQ(largeurs, (std::set<int>{0, 1}));
}

TEST_F(SymmetricRenderer, IndicatorsTakeTheColourAndAFailedReadStopsTheCall) {
    picture(100, 100);
    e.controles.choix_symetrie.choisis(Symetrie::unique);
    e.trace({10, 10}, {20, 20}, PenMode::xor_pen, 0x123456);
    EXPECT_EQ(e.controles.bouton_couleur_crayon.couleur(), 0x123456u);
    EXPECT_EQ(e.controles.temoin_crayon.couleur(), 0x123456u);

    e.image.set_pen_width(4);
    e.controles.champ_epaisseur.set_texte("abc");
    const auto avant = e.rendu.peintre().images_peintes();
    EXPECT_THROW(e.trace({10, 10}, {20, 20}, PenMode::merge, 0x654321), Erreur);
    EXPECT_EQ(e.image.pen_mode(), PenMode::merge);
    EXPECT_EQ(e.image.pen_colour(), 0x654321u);
    EXPECT_EQ(e.image.pen_width(), 4);
    EXPECT_EQ(e.controles.bouton_couleur_crayon.couleur(), 0x123456u);

    e.controles.champ_epaisseur.set_texte("2");
    e.controles.champ_petales.set_texte("1E3");
    e.controles.choix_symetrie.choisis(Symetrie::rosace);
    try {
        e.trace({10, 10}, {20, 20}, PenMode::copy, 0x00FF00);
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()), "'1E3' n'est pas une valeur entière correcte");
    }
    EXPECT_EQ(e.image.pen_width(), 2);
    EXPECT_EQ(e.controles.bouton_couleur_crayon.couleur(), 0x00FF00u);
    EXPECT_EQ(e.rendu.peintre().images_peintes(), avant);
}

TEST(PetalCount, ZeroAndEmptyReadAsOne) {
    EXPECT_EQ(nombre_petales("0", '.'), 1);
    EXPECT_EQ(nombre_petales("", '.'), 1);
    EXPECT_EQ(nombre_petales(" 2 4 ", '.'), 24);
}

TEST(Rounding, NearestWithTiesToEven) {
    const std::vector<std::pair<long double, int>> cas = {
        {2.5L, 2},       {3.5L, 4},  {-2.5L, -2},    {-3.5L, -4},      {0.49999999999L, 0},
        {1.5000001L, 2}, {-0.5L, 0}, {86.6025L, 87}, {1e12L, 1 << 30}, {-1e12L, -(1 << 30)},
        {0.0L / 0.0L, 0}};
    for (auto [v, attendu] : cas) EXPECT_EQ(arrondi(v), attendu) << static_cast<double>(v);
}

TEST(VectorAngle, QuadrantsAndAxes) {
    const double pi = 3.14159265358979323846;
    EXPECT_EQ(angle_vecteur(0, 0), 0);
    EXPECT_DOUBLE_EQ(angle_vecteur(1, 0), 0);
    EXPECT_DOUBLE_EQ(angle_vecteur(0, 1), pi / 2);
    EXPECT_DOUBLE_EQ(angle_vecteur(-1, 0), pi);
    EXPECT_DOUBLE_EQ(angle_vecteur(0, -1), -pi / 2);
    EXPECT_DOUBLE_EQ(angle_vecteur(-1, -1), -3 * pi / 4);
    for (auto [u, v] :
         std::vector<std::pair<double, double>>{{3, 4}, {-3, 4}, {-3, -4}, {3, -4}, {1, -7}}) {
        const double t = angle_vecteur(u, v), r = std::hypot(u, v);
        EXPECT_NEAR(std::cos(t), u / r, 1e-15);
        EXPECT_NEAR(std::sin(t), v / r, 1e-15);
    }
}

}  // namespace
}  // namespace velimo
