// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/error.h"

#include "base/text.h"

namespace velimo {

Error conversion_error(const std::string& text) {
    return Error("EConvertError", fill(translate("'%1' is not a valid whole number"), {text}));
}

Error creation_error(const std::string& path) {
    return Error("EFCreateError", fill(translate("Cannot create the file %1"), {path}));
}

Error bitmap_error() {
    return Error("EInvalidGraphic", translate("Invalid bitmap picture"));
}

Error png_error() {
    return Error("EInvalidGraphic", translate("Invalid PNG picture"));
}

Error too_large_error(int side) {
    const std::string n = std::to_string(side);
    return Error("EInvalidGraphic", fill(translate("Picture too large (at most %1 × %1)"), {n}));
}

Error not_regular_error(const std::string& path) {
    return Error("EInOutError", fill(translate("%1 is not a regular file"), {path}));
}

}  // namespace velimo
