// SPDX-License-Identifier: GPL-3.0-or-later
// A segment cut to a square box around the origin, before any rounding.
#pragma once

namespace velimo {

// The part of the segment (x1, y1)–(x2, y2) inside the box ±box (Liang–Barsky), computed
// before rounding so that what is drawn lies on the true segment however far its ends are.
// False when nothing of it is in the box, or an end is not a number.
bool clip_to_box(long double& x1, long double& y1, long double& x2, long double& y2,
                 long double box);

}  // namespace velimo
