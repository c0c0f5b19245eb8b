// SPDX-License-Identifier: GPL-3.0-or-later
// The segment painter: one image of a segment on the picture, as a flood fill at its end (the
// paint modes) or as a line, dimmed at random, repeated side by side across the screen
// (clones) and widened into a graded shadow.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pixels/picture.h"
#include "symmetry/stroke_settings.h"

namespace velimo {

// One image of a segment, in picture pixels before rounding.
struct SegmentImage {
    double xd = 0, yd = 0, xf = 0, yf = 0;
    bool operator==(const SegmentImage&) const = default;
};

class SegmentPainter {
public:
    explicit SegmentPainter(Picture& image) : image_(image) {}

    // Before the first image of a stroke segment.
    void begin(const StrokeSettings& settings);
    // Draws one image. `colour` is the colour of the stroke; dimming replaces it for this
    // image and those after it in the same segment.
    void paint(const SegmentImage& s, Colour& colour);

    // The number of side-by-side copies of each image (0 and 1: the image alone).
    int clone_count = 1;
    // Images painted since start-up (the cost unit of a stroke).
    std::int64_t images_painted() const { return images_; }
    // The image painted last.
    const SegmentImage& last_image() const { return last_; }

private:
    // The ends of a line, clipped on the true segment and rounded, and where they lie
    // finely; false when nothing of it is left.
    static bool ends(long double x1, long double y1, long double x2, long double y2, int (&b)[4],
                     double (&fine)[4]);
    void line(long double x1, long double y1, long double x2, long double y2);
    void shadow_line(const SegmentImage& s, Colour colour, int offset);

    Picture& image_;
    const StrokeSettings* settings_ = nullptr;
    // The shadow width, read at the first shadow line of a segment: nothing can change it
    // during one.
    std::optional<int> shadow_width_;
    // The shadow's shades for one colour, kept through a segment's images.
    std::vector<Colour> shades_;
    Colour shades_for_ = 0;
    std::int64_t images_ = 0;
    SegmentImage last_;
};

}  // namespace velimo
