// SPDX-License-Identifier: GPL-3.0-or-later
// The number fields read as drawing reads them, and the shades of a shadow.
#include "symmetry/stroke_settings.h"

#include <cmath>

#include "base/numbers.h"
#include "base/rounding.h"

namespace velimo {

int read_field(const std::string& text, char separator) {
    return read_integer(clean_number(text, separator));
}

int petal_count(const std::string& text, char separator) {
    const std::string t = clean_number(text, separator);
    const int n = t.empty() ? 1 : read_integer(t);
    return n == 0 ? 1 : n;
}

// Extended precision, each stored value a double: t falls from 1 at k = 0 towards 0, squared
// for the first shadow kind, dark-bright-dark for the second.
Colour shadow_shade(Colour colour, int k, int width, const StrokeSettings& r) {
    double t = 1 - static_cast<long double>(k) / width;
    if (r.shadow_1) t = static_cast<long double>(t) * t;
    if (r.shadow_2) t = std::fabs(std::sin(3.14L * t));
    const long double tt = t;
    return rgb(round_half_even(red_of(colour) * tt), round_half_even(green_of(colour) * tt),
               round_half_even(blue_of(colour) * tt));
}

}  // namespace velimo
