// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing made over the frames of a film as a user draws one: thin coloured lines on black,
// a freehand stroke repeated as a rosette of twelve petals, wandering from the centre
// outwards, a few short moves at every frame, a new colour at every frame and now and then a
// three-pixel pen.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/colour.h"
#include "pixels/picture.h"

namespace velimo::test {

class FilmDrawing {
public:
    FilmDrawing(int w, int h) : picture(w, h, colours::black) {}

    // Draws the next frame's moves.
    void next() {
        const double cx = picture.width() / 2.0, cy = picture.height() / 2.0;
        const double radius = std::min(cx, cy);
        picture.set_pen_colour(hue(frame_ * 23 % 360));
        picture.set_pen_width(frame_ % 7 == 6 ? 3 : 1);
        ++frame_;
        for (int m = 0; m < 4; ++m, ++step_) {
            // Moves of about a hundredth of the picture, along a slowly opening spiral.
            const double r0 = radius * (0.1 + 0.85 * std::fmod(step_ * 0.0037, 1.0));
            const double r1 = radius * (0.1 + 0.85 * std::fmod((step_ + 1) * 0.0037, 1.0));
            const double a0 = step_ * 0.021, a1 = (step_ + 1) * 0.021;
            for (int p = 0; p < 12; ++p) {
                const double t = p * 2 * M_PI / 12;
                picture.move_to(int(std::lround(cx + r0 * std::cos(a0 + t))),
                                int(std::lround(cy + r0 * std::sin(a0 + t))));
                picture.line_to(int(std::lround(cx + r1 * std::cos(a1 + t))),
                                int(std::lround(cy + r1 * std::sin(a1 + t))));
            }
        }
    }

    // A saturated colour of this hue (degrees).
    static Colour hue(int degrees) {
        const int sector = degrees / 60, f = (degrees % 60) * 255 / 60;
        switch (sector) {
            case 0:
                return rgb(255, f, 0);
            case 1:
                return rgb(255 - f, 255, 0);
            case 2:
                return rgb(0, 255, f);
            case 3:
                return rgb(0, 255 - f, 255);
            case 4:
                return rgb(f, 0, 255);
            default:
                return rgb(255, 0, 255 - f);
        }
    }

    Picture picture;

private:
    int frame_ = 0;
    int step_ = 0;
};

}  // namespace velimo::test
