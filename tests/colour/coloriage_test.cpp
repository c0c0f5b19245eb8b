// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

class ColouringSweep : public test::EditeurFixture {
protected:
    static constexpr Couleur A = 0x0A0A0A, B = 0x141414;
    void SetUp() override {
        demarre(400, 300);
        pf.pointeur = {37, 53};  // the new picture put the pointer at the centre
        fixe_graine(8);
    }
    // A checkerboard: a surface fill there changes one pixel, so the changed pixels are the
    // sample points.
    void damier() {
        for (int y = 0; y < e.image.height(); ++y)
            for (int x = 0; x < e.image.width(); ++x) e.image.set_pixel(x, y, (x + y) % 2 ? A : B);
    }
    std::vector<std::pair<int, int>> changes() const {
        std::vector<std::pair<int, int>> r;
        for (int y = 0; y < e.image.height(); ++y)
            for (int x = 0; x < e.image.width(); ++x)
                if (e.image.pixel(x, y) != ((x + y) % 2 ? A : B)) r.push_back({x, y});
        return r;
    }
};

TEST_F(ColouringSweep, GridSweepSamplesAGridFromThePointer) {
    e.controles.choix_symetrie.choisis(Symetrie::unique);
    damier();
    e.lance_coloriage();
    const auto c = changes();
    ASSERT_GE(c.size(), 4u);
    const int pas = c[1].first - c[0].first;
    EXPECT_GE(pas, 100);
    EXPECT_LE(pas, 149);
    std::vector<std::pair<int, int>> attendu;
    for (int y = 53 % pas; y < 300; y += pas)
        for (int x = 37 % pas; x < 400; x += pas) attendu.push_back({x, y});
    EXPECT_EQ(c, attendu);
    EXPECT_EQ(e.controles.progression_x.libelle(), "100 %");
    EXPECT_EQ(e.controles.progression_y.libelle(), "100 %");
    EXPECT_EQ(e.historique.courant, 0);
    EXPECT_EQ(pf.vidages, 1);
    EXPECT_EQ(pf.curseur, Curseur::fleche);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
}

TEST_F(ColouringSweep, GridPointsOnThePenColourAreSkipped) {
    e.controles.choix_symetrie.choisis(Symetrie::miroir_vertical);
    fixe_graine(8);
    const int pas = 100 + hasard(50);
    fixe_graine(8);
    e.image.set_brush_colour(couleurs::noir);
    e.image.fill_rect({0, 0, 400, 300});
    e.image.set_pixel(37 % pas, 53 % pas, e.couleurs.crayon);
    e.lance_coloriage();
    EXPECT_EQ(e.image.pixel(37 % pas, 53 % pas), e.couleurs.crayon);
    EXPECT_NE(e.image.pixel(37 % pas + 1, 53 % pas), couleurs::noir);  // filled by a later point
}

TEST_F(ColouringSweep, RowSweepNearTheCentre) {
    e.controles.choix_symetrie.choisis(Symetrie::rosace);
    e.controles.champ_petales.set_texte("1");
    damier();
    e.lance_coloriage();
    const int y = 150 - 53 % 25;
    std::vector<std::pair<int, int>> attendu;
    for (int x = 37 % 25; x < 400; x += 25) attendu.push_back({x, y});
    EXPECT_EQ(changes(), attendu);
    EXPECT_EQ(e.controles.progression_y.libelle(), "100 %");
    EXPECT_EQ(e.controles.progression_x.libelle(), texte_progression(37 % 25 + 25 * 16, 410));
    EXPECT_GE(pf.repeints, 1);
    // The paint colour is the one read back at the last point.
    EXPECT_EQ(e.couleurs.peinture, e.image.pixel(387, y));
    // A last point outside the picture reads back no colour: the colour used stays.
    pf.pointeur = {0, 53};
    e.lance_coloriage();
    EXPECT_EQ(e.couleurs.peinture, e.controles.bouton_couleur_peinture.couleur());
}

struct CasSelections {
    const char* nom;
    TypeTrace type;  // at the start
    SourceCouleur peinture;
    DessinPeinture peindre;
    DessinPeinture peindre_apres;
    SourceCouleur peinture_apres;
    TypeTrace type_apres;
    bool remplit;
};

TEST_F(ColouringSweep, SelectionsAreSetForTheSweepAndRestoredAfterIt) {
    const std::vector<CasSelections> cas = {
        {"crayon, random paint", TypeTrace::crayon, SourceCouleur::aleatoire,
         DessinPeinture::dessiner, DessinPeinture::dessiner, SourceCouleur::aleatoire,
         TypeTrace::crayon, true},
        {"crayon, chosen paint", TypeTrace::crayon, SourceCouleur::choisie,
         DessinPeinture::dessiner, DessinPeinture::peindre_tant_que, SourceCouleur::choisie,
         TypeTrace::crayon, true},
        {"another kind, random paint", TypeTrace::eventail, SourceCouleur::aleatoire,
         DessinPeinture::dessiner, DessinPeinture::dessiner, SourceCouleur::aleatoire,
         TypeTrace::crayon, false},
        {"peind j'usqu'à", TypeTrace::crayon, SourceCouleur::aleatoire,
         DessinPeinture::peindre_jusqua, DessinPeinture::peindre_jusqua, SourceCouleur::aleatoire,
         TypeTrace::crayon, true},
    };
    for (const auto& c : cas) {
        e.controles.choix_symetrie.choisis(Symetrie::unique);
        e.controles.choix_trace.choisis(c.type);
        e.controles.choix_couleur_peinture.choisis(c.peinture);
        e.controles.choix_dessin_peinture.choisis(c.peindre);
        e.controles.choix_trace.choisis(c.type);
        ASSERT_EQ(e.controles.choix_dessin_peinture.valeur(), c.peindre) << c.nom;
        damier();
        e.lance_coloriage();
        EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), c.peindre_apres) << c.nom;
        EXPECT_EQ(e.controles.choix_couleur_peinture.valeur(), c.peinture_apres) << c.nom;
        EXPECT_EQ(e.controles.choix_trace.valeur(), c.type_apres) << c.nom;
        EXPECT_EQ(changes().empty(), !c.remplit) << c.nom;
    }
}

TEST_F(ColouringSweep, StopReachesBothSweepsAfterEveryPoint) {
    for (Symetrie symetrie : {Symetrie::rosace, Symetrie::unique}) {
        e.controles.choix_symetrie.choisis(symetrie);
        e.controles.champ_petales.set_texte("1");
        pf.pendant_balayage = nullptr;
        pf.arrets_traites = 0;
        e.lance_coloriage();
        const int points = pf.arrets_traites;
        ASSERT_GT(points, 3);
        for (int k = 1; k <= points; ++k) {
            int vus = 0;
            pf.arrets_traites = 0;
            pf.vidages = 0;
            const int historique = e.historique.dernier;
            pf.pendant_balayage = [&] {
                if (++vus == k) e.controles.bouton_arret.clic();
            };
            e.lance_coloriage();
            EXPECT_EQ(pf.arrets_traites, k) << "symmetry " << int(symetrie);
            EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
            EXPECT_EQ(e.historique.dernier, std::min(historique + 1, 9));
            EXPECT_EQ(pf.vidages, 1);
            EXPECT_TRUE(e.coloriage.arret);
        }
    }
}

TEST(ProgressText, RoundsHalvesToEvenAndStopsAt100) {
    EXPECT_EQ(texte_progression(25, 410), "6 %");
    EXPECT_EQ(texte_progression(205, 410), "50 %");
    EXPECT_EQ(texte_progression(1, 40), "2 %");
    EXPECT_EQ(texte_progression(3, 40), "8 %");
    EXPECT_EQ(texte_progression(500, 410), "100 %");
}

}  // namespace
}  // namespace velimo
