// SPDX-License-Identifier: GPL-3.0-or-later
// The picture and Qt's images. The picture's pixels are Qt's RGB32 words (0xFFRRGGBB), so
// each way is a view or a copy of rows.
#pragma once

#include <QImage>
#include <cstddef>
#include <vector>

#include "engine/picture.h"

namespace velimo {

// Larger than any picture file the readers accept.
constexpr std::size_t kTailleImageMaximale = std::size_t(1) << 30;

// The picture's pixels seen as a Qt image, without a copy; valid while the picture is
// neither drawn on nor resized.
QImage vue_qt(const Picture& image);

// The bytes of a file decoded by Qt's reader for `format` ("bmp", "png"), whatever the bytes
// claim to be; a null image when they do not read. Qt's allocation limit stays on: a header
// claiming an absurd size is refused.
QImage decode_qt(const std::vector<char>& octets, const char* format);

// A copy of an RGB32 image, every pixel opaque; nothing left to show.
Picture picture_de(const QImage& rgb32);

}  // namespace velimo
