// SPDX-License-Identifier: GPL-3.0-or-later
// The segment painter: one image of a segment on the picture, as a flood fill at its end (the
// paint modes) or as a line, dimmed at random, repeated side by side across the screen
// (clones) and widened into a graded shadow.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/picture.h"
#include "engine/reglages_trace.h"

namespace velimo {

// One image of a segment, in picture pixels before rounding.
struct ImageSegment {
    double xd = 0, yd = 0, xf = 0, yf = 0;
};

class PeintreSegment {
public:
    explicit PeintreSegment(Picture& image) : image_(image) {}

    // Before the first image of a stroke segment.
    void commence(const ReglagesTrace& reglages);
    // Draws one image. `couleur` is the colour of the stroke; dimming replaces it for this
    // image and those after it in the same segment.
    void peint(const ImageSegment& s, Couleur& couleur);

    // The number of side-by-side copies of each image (0 and 1: the image alone).
    int nb_clones = 1;
    // Images painted since start-up (the cost unit of a stroke).
    std::int64_t images_peintes() const { return images_; }
    // The image painted last.
    const ImageSegment& derniere_image() const { return derniere_; }

private:
    // The ends of a line, clipped on the true segment and rounded; false when nothing of it
    // is left.
    static bool bouts(long double x1, long double y1, long double x2, long double y2, int (&b)[4]);
    void ligne(long double x1, long double y1, long double x2, long double y2);
    void ligne_ombre(const ImageSegment& s, Couleur couleur, int decalage);

    Picture& image_;
    const ReglagesTrace* reglages_ = nullptr;
    // The shadow width, read at the first shadow line of a segment: nothing can change it
    // during one.
    std::optional<int> largeur_ombre_;
    // The shadow's shades for one colour, kept through a segment's images.
    std::vector<Couleur> teintes_;
    Couleur teintes_pour_ = 0;
    std::int64_t images_ = 0;
    ImageSegment derniere_;
};

}  // namespace velimo
