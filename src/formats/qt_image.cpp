// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/qt_image.h"

namespace velimo {

QImage qt_view(const Picture& image) {
    return QImage(reinterpret_cast<const uchar*>(image.bits()), image.width(), image.height(),
                  image.width() * 4, QImage::Format_RGB32);
}

}  // namespace velimo
