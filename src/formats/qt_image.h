// SPDX-License-Identifier: GPL-3.0-or-later
// The picture as a Qt image. The picture's pixels are Qt's RGB32 words (0xFFRRGGBB), so the
// view is no copy.
#pragma once

#include <QImage>

#include "pixels/picture.h"

namespace velimo {

// The picture's pixels seen as a Qt image, without a copy; valid while the picture is
// neither drawn on nor resized.
QImage qt_view(const Picture& image);

}  // namespace velimo
