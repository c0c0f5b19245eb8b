// SPDX-License-Identifier: GPL-3.0-or-later
// The curve tool, "délié elliptique": clicked points joined by quarter-ellipse arcs whose
// tangents run on without a kink, previewed by rubber elements drawn in XOR, with a guide
// mark at the corner of the next arc. A right-button release ends the curve.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/entrees.h"
#include "engine/picture.h"
#include "engine/reglages_trace.h"
#include "storage/historique.h"

namespace velimo {

class Courbe {
public:
    // The curve draws on the picture with the settings read from the tool panel, writes a
    // history picture when a curve starts and when it ends, and shares the last pointer
    // position with the gestures.
    Courbe(Picture& image, std::function<ReglagesTrace()> reglages, Historique& historique,
           Point& souris);

    std::array<Point, 101> points{};  // index 1..100
    int nb_points = 0;
    bool element_montre = false;  // a rubber element is on the picture
    Point marque{-50, -50};       // centre of the guide mark; (−50, −50) while none is shown
    // Quarter-turn tables: sin and cos of i·π/2/181 for i = 0..181.
    std::array<long double, 182> sinus{}, cosinus{};

    void construit_tables();
    // Forgets the curve in progress, without drawing.
    void remet_a_zero();

    void appui(BoutonSouris bouton, int x, int y);
    void deplacement(int x, int y);
    void relachement(BoutonSouris bouton, int x, int y);
    // Ends the curve in progress as a right release where the pointer last drew would: its
    // rubber element and mark come off, and the finished curve goes into the history.
    void termine();

    // A straight line and an arc from (x1, y1) through the corner (x2, y2) to (x3, y3).
    void droite(Point a, Point b, PenMode mode, Couleur c, int largeur);
    void arc(Point a, Point coin, Point b, PenMode mode, Couleur c, int largeur,
             const ReglagesTrace& r);

private:
    // What the mark was drawn with: it comes off the same way.
    struct StyloMarque {
        Couleur stylo = 0, brosse = 0;
        PenStyle style_stylo = PenStyle::solid;
        BrushStyle style_brosse = BrushStyle::solid;
    };

    void point_courbe(int x, int y);
    void dessine_marque(const StyloMarque& s);
    void pose_marque();
    void retire_marque();
    void marque_depuis_points();
    void marque_depuis_marque();
    // The rubber element for the pointer at p, in this colour.
    void element_elastique(Point p, Couleur c, const ReglagesTrace& r);
    // Takes the rubber element drawn at p off, in the colour it went on with.
    void retire_element(Point p, const ReglagesTrace& r);
    void fin(Point p, bool element);

    // The pen and brush of the mark on the picture (none: no mark on it), and the colour of
    // the rubber element drawn last.
    std::optional<StyloMarque> stylo_marque_;
    Couleur couleur_element_ = 0;

    Picture& image_;
    std::function<ReglagesTrace()> reglages_;
    Historique& historique_;
    Point& souris_;
};

}  // namespace velimo
