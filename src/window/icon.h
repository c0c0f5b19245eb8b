// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: 32 × 32 in 16 colours, crossing lines in yellow, cyan, red, green and
// magenta on navy blue, a yellow quarter disc in the top left corner and a yellow dot near the
// bottom right. The same drawing gives the window's icon and the installed icons.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace velimo {

QIcon velimo_icon();
// The icon drawn at `size` × `size` pixels (smoothed above 32).
QImage icon_image(int size);
// The icon as scalable vector graphics.
QString icon_svg();

}  // namespace velimo
