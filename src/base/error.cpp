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

Error not_regular_error(const std::string& path) {
    return Error("EInOutError", fill(translate("%1 is not a regular file"), {path}));
}

Error another_users_error(const std::string& path) {
    return Error("EFCreateError",
                 fill(translate("%1 belongs to another user: it is not written over"), {path}));
}

}  // namespace velimo
