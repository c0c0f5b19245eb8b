// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/segment_clip.h"

#include <algorithm>
#include <cmath>

namespace velimo {

bool clip_to_box(long double& x1, long double& y1, long double& x2, long double& y2,
                 long double box) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    auto inside = [box](long double v) { return v >= -box && v <= box; };
    if (inside(x1) && inside(y1) && inside(x2) && inside(y2)) return true;
    const long double dx = x2 - x1, dy = y2 - y1;
    long double t0 = 0, t1 = 1;
    // Each side of the box narrows the range of the parameter.
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {x1 + box, box - x1, y1 + box, box - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const long double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    const long double bx = x1 + t1 * dx, by = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

}  // namespace velimo
