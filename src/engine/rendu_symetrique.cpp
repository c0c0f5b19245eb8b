// SPDX-License-Identifier: GPL-3.0-or-later
// Arithmetic is extended precision, each stored value a double, pixels rounded to nearest
// with ties to even at the canvas calls.
#include "engine/rendu_symetrique.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/hasard.h"
#include "engine/nombres.h"

namespace velimo {

namespace {
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kDeuxPi = 6.283185307179586477L;
}  // namespace

int lit_champ(const std::string& texte, char separateur) {
    return lit_entier(nettoie_nombre(texte, separateur));
}

int nombre_petales(const std::string& texte, char separateur) {
    const std::string t = nettoie_nombre(texte, separateur);
    const int n = t.empty() ? 1 : lit_entier(t);
    return n == 0 ? 1 : n;
}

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

RenduSymetrique::RenduSymetrique(Picture& image, Platform& plateforme,
                                 std::function<void(Couleur)> montre_couleur)
    : image_(image),
      plateforme_(plateforme),
      montre_couleur_(std::move(montre_couleur)),
      peintre_(image) {}

void RenduSymetrique::trace(Point debut, Point fin, PenMode mode, Couleur couleur,
                            const ReglagesTrace& r, Point autour) {
    peintre_.commence(r);
    // The pen, once for the whole segment; a field that does not convert stops here.
    image_.set_pen_mode(mode);
    image_.set_pen_colour(couleur);
    if (r.epaisseur_aleatoire) {
        const std::int64_t epaisseur = lit_champ(r.epaisseur, r.separateur);
        const std::int64_t borne =
            std::clamp<std::int64_t>(epaisseur + image_.pen_width(), INT32_MIN, INT32_MAX);
        image_.set_pen_width(hasard(static_cast<int>(borne)));
    } else {
        image_.set_pen_width(lit_champ(r.epaisseur, r.separateur));
    }
    if (montre_couleur_) montre_couleur_(couleur);
    const int n = nombre_petales(r.petales, r.separateur);
    ImageSegment s{static_cast<double>(debut.x), static_cast<double>(debut.y),
                   static_cast<double>(fin.x), static_cast<double>(fin.y)};

    if (r.symetrie == Symetrie::miroir_vertical || r.symetrie == Symetrie::quatre_quarts ||
        r.symetrie == Symetrie::unique) {
        // Reflections on the integer points.
        const std::int64_t cx2 = 2 * std::int64_t(autour.x), cy2 = 2 * std::int64_t(autour.y);
        auto reflet = [&](bool miroir_x, bool miroir_y) {
            s.xd = static_cast<double>(miroir_x ? cx2 - debut.x : debut.x);
            s.yd = static_cast<double>(miroir_y ? cy2 - debut.y : debut.y);
            s.xf = static_cast<double>(miroir_x ? cx2 - fin.x : fin.x);
            s.yf = static_cast<double>(miroir_y ? cy2 - fin.y : fin.y);
            peintre_.peint(s, couleur);
        };
        reflet(false, false);
        if (r.symetrie == Symetrie::unique) return;
        reflet(true, false);
        if (r.symetrie == Symetrie::miroir_vertical) return;
        reflet(true, true);
        reflet(false, true);
        return;
    }

    // Rotation: "rosace", "vitrail" and no selection. The angle 0 points straight down from
    // the centre; growing angles turn counter-clockwise on the screen.
    const long double cx = autour.x, cy = autour.y;
    const double dxa = s.xd - cx, dya = s.yd - cy, dxb = s.xf - cx, dyb = s.yf - cy;
    double ra =
        std::sqrt(static_cast<long double>(dxa) * dxa + static_cast<long double>(dya) * dya);
    double rb =
        std::sqrt(static_cast<long double>(dxb) * dxb + static_cast<long double>(dyb) * dyb);
    double ta = angle_vecteur(dya, dxa);
    double tb = angle_vecteur(dyb, dxb);
    const double pas = kDeuxPi / n;
    std::int64_t tours = 1;
    double f = 1.0;
    if (r.spirale) {
        tours = lit_champ(r.tours, r.separateur);
        f = static_cast<long double>(lit_champ(r.facteur, r.separateur)) / 1000;
        if (r.peinture_active()) plateforme_.set_cursor(Curseur::sablier);
    }
    const std::int64_t nombre = std::int64_t(n) * tours;
    const bool miroir = r.trace == TypeTrace::losanges || r.symetrie == Symetrie::vitrail;
    for (std::int64_t i = 0; i < nombre; ++i) {
        const long double sa = std::sin(static_cast<long double>(ta)),
                          sb = std::sin(static_cast<long double>(tb));
        s.xd = cx + ra * sa;
        s.xf = cx + rb * sb;
        s.yd = cy + ra * std::cos(static_cast<long double>(ta));
        s.yf = cy + rb * std::cos(static_cast<long double>(tb));
        peintre_.peint(s, couleur);
        if (miroir) {
            s.xd = cx - ra * sa;
            s.xf = cx - rb * sb;
            peintre_.peint(s, couleur);
        }
        ta = static_cast<long double>(ta) + pas;
        tb = static_cast<long double>(tb) + pas;
        ra = static_cast<long double>(ra) * f;
        rb = static_cast<long double>(rb) * f;
    }
}

}  // namespace velimo
