// SPDX-License-Identifier: GPL-3.0-or-later
// The symmetric stroke renderer: every segment the user draws (a pencil step, a line, a fan
// ray, a rubber band, a fill point) reaches the picture here, repeated by the chosen symmetry
// around the centre, and each image is handed to the segment painter.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/input.h"
#include "base/platform.h"
#include "pixels/picture.h"
#include "symmetry/segment_painter.h"
#include "symmetry/stroke_settings.h"

namespace velimo {

// The angle θ of the vector (u, v): cos θ = u/√(u²+v²), sin θ = v/√(u²+v²), 0 for (0, 0).
double vector_angle(double u, double v);

class SymmetricRenderer {
public:
    // The renderer draws on the picture, shows the hourglass through the platform during a
    // painted spiral, and tells `show_colour` the colour of every segment (the pen-colour
    // swatches follow it).
    SymmetricRenderer(Picture& image, Platform& platform, std::function<void(Colour)> show_colour);

    // All images of the segment from start to end (equal for a fill point), in the pen mode
    // and colour given, with the settings read from the tool panel.
    void draw(Point start, Point end, PenMode mode, Colour colour, const StrokeSettings& r) {
        draw(start, end, mode, colour, r, centre);
    }
    // The same around another centre (a rubber band taken off where it was drawn).
    void draw(Point start, Point end, PenMode mode, Colour colour, const StrokeSettings& r,
              Point around);

    // The symmetry centre, in picture pixels.
    Point centre;

    // A segment whose images cost more than kSliceWork goes on in slices: after each slice
    // the platform lets a click on "stop" through (and repaints), as during the colouring
    // sweep, and a stop ends a fill point there (a line goes on: a rubber band taken off
    // must come off whole). The slices are counted in work, never in time,
    // so that a replay stops where the drawing did: a pixel filled is 1, an image 4096 (some
    // microseconds).
    static constexpr std::int64_t kSliceWork = std::int64_t(1) << 24;
    // The work done since start-up.
    std::int64_t work() const { return image_.pixels_filled() + 4096 * painter_.images_painted(); }
    // Set by "stop"; cleared when a segment begins.
    bool stop_requested = false;

    SegmentPainter& painter() { return painter_; }

private:
    Picture& image_;
    Platform& platform_;
    std::function<void(Colour)> show_colour_;
    SegmentPainter painter_;
    // The images of a segment in the mirror cells, kept from one segment to the next.
    std::vector<SegmentImage> cells_;
};

}  // namespace velimo
