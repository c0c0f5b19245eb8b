// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/error.h"

namespace velimo {

Error conversion_error(const std::string& text) {
    return Error("EConvertError", "'" + text + "' n'est pas une valeur entière correcte");
}

Error creation_error(const std::string& path) {
    return Error("EFCreateError", "Impossible de créer le fichier " + path);
}

Error bitmap_error() {
    return Error("EInvalidGraphic", "Image bitmap incorrecte");
}

Error png_error() {
    return Error("EInvalidGraphic", "Image PNG incorrecte");
}

Error too_large_error(int side) {
    const std::string n = std::to_string(side);
    return Error("EInvalidGraphic", "Image trop grande (maximum " + n + " × " + n + ")");
}

Error not_regular_error(const std::string& path) {
    return Error("EInOutError", path + " n'est pas un fichier ordinaire");
}

}  // namespace velimo
