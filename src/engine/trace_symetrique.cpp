// The symmetric stroke renderer: every segment the user draws reaches the picture here,
// repeated by the chosen symmetry. Arithmetic is extended precision, each stored value a
// double, pixels rounded to nearest with ties to even at the canvas calls.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/editeur.h"
#include "engine/hasard.h"

namespace velimo {

namespace {
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kDeuxPi = 6.283185307179586477L;
}  // namespace

double angle_vecteur(double u, double v) {
    if (u == 0 && v == 0) return 0;
    long double theta;
    if (std::fabs(u) > std::fabs(v)) {
        theta = std::atan2(static_cast<long double>(v) / u, 1.0L);
        if (u <= 0) theta += kPi;
    } else if (v > 0) {
        theta = kPi / 2 - std::atan2(static_cast<long double>(u) / v, 1.0L);
    } else {
        theta = -kPi / 2 - std::atan2(static_cast<long double>(u) / v, 1.0L);
    }
    return static_cast<double>(theta);
}

void Editeur::trace_symetrique(TPoint debut, TPoint fin, TPenMode mode, TColor couleur_trait) {
    struct Portee {
        Editeur& e;
        explicit Portee(Editeur& ed) : e(ed) {
            e.dans_trace_ = true;
            e.largeur_ombre_.reset();
        }
        ~Portee() {
            e.dans_trace_ = false;
            e.largeur_ombre_.reset();
        }
    } portee(*this);
    couleur = couleur_trait;
    image.set_pen_mode(mode);
    image.set_pen_colour(couleur);
    if (CheckBox_epaisseur.checked()) {
        const std::int64_t epaisseur = entier(Edit3);
        const std::int64_t borne =
            std::clamp<std::int64_t>(epaisseur + image.pen_width(), INT32_MIN, INT32_MAX);
        image.set_pen_width(Random(static_cast<int>(borne)));
    } else {
        image.set_pen_width(entier(Edit3));
    }
    Panel_crayon.set_colour(couleur);
    Panel9.set_colour(Panel_crayon.colour());
    const int n = nb_petales();
    xd = debut.x;
    yd = debut.y;
    xf = fin.x;
    yf = fin.y;

    const int symetrie = RadioGroup_symetrie.item_index();
    if (symetrie >= 2 && symetrie <= 4) {
        // Reflections on the integer points.
        const std::int64_t cx2 = 2 * std::int64_t(centre_x), cy2 = 2 * std::int64_t(centre_y);
        auto image_de = [&](bool miroir_x, bool miroir_y) {
            xd = static_cast<double>(miroir_x ? cx2 - debut.x : debut.x);
            yd = static_cast<double>(miroir_y ? cy2 - debut.y : debut.y);
            xf = static_cast<double>(miroir_x ? cx2 - fin.x : fin.x);
            yf = static_cast<double>(miroir_y ? cy2 - fin.y : fin.y);
            trace_segment();
        };
        image_de(false, false);
        if (symetrie == 4) return;
        image_de(true, false);
        if (symetrie == 2) return;
        image_de(true, true);
        image_de(false, true);
        return;
    }

    // Rotation: "rosace", "vitrail" and no selection.
    const long double cx = centre_x, cy = centre_y;
    const double dxa = xd - cx, dya = yd - cy, dxb = xf - cx, dyb = yf - cy;
    double ra =
        std::sqrt(static_cast<long double>(dxa) * dxa + static_cast<long double>(dya) * dya);
    double rb =
        std::sqrt(static_cast<long double>(dxb) * dxb + static_cast<long double>(dyb) * dyb);
    double ta = angle_vecteur(dya, dxa);
    double tb = angle_vecteur(dyb, dxb);
    const double pas = kDeuxPi / n;
    std::int64_t tours = 1;
    double f = 1.0;
    if (CheckBox_spirale.checked()) {
        tours = entier(Edit4);
        f = static_cast<long double>(entier(Edit5)) / 1000;
        if (RadioGroup_peindre_dessiner.item_index() > 0)
            plateforme.set_cursor(Curseur::crHourGlass);
    }
    const std::int64_t nombre = std::int64_t(n) * tours;
    const bool miroir = RadioGroup_type_trace.item_index() == 4 || symetrie == 1;
    for (std::int64_t i = 0; i < nombre; ++i) {
        const long double sa = std::sin(static_cast<long double>(ta)),
                          sb = std::sin(static_cast<long double>(tb));
        xd = cx + ra * sa;
        xf = cx + rb * sb;
        yd = cy + ra * std::cos(static_cast<long double>(ta));
        yf = cy + rb * std::cos(static_cast<long double>(tb));
        trace_segment();
        if (miroir) {
            xd = cx - ra * sa;
            xf = cx - rb * sb;
            trace_segment();
        }
        ta = static_cast<long double>(ta) + pas;
        tb = static_cast<long double>(tb) + pas;
        ra = static_cast<long double>(ra) * f;
        rb = static_cast<long double>(rb) * f;
    }
}

}  // namespace velimo
