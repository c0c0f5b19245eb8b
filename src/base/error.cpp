// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/error.h"

#include <cerrno>

#include "base/text.h"

namespace velimo {

Error conversion_error(const std::string& text) {
    return Error("EConvertError", fill(translate("'%1' is not a valid whole number"), {text}));
}

namespace {

std::string folder_of(const std::string& path) {
    const std::size_t sep = path.find_last_of('/');
    if (sep == std::string::npos) return ".";
    return sep == 0 ? "/" : path.substr(0, sep);
}

// Why a file could not be written, as the user can act on it; empty for the rest.
std::string creation_reason(const std::string& path, int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return translate("permission denied; choose another folder.");
        case EROFS:
            return translate("the disk is read-only.");
        case ENOSPC:
        case EDQUOT:
            return translate("no space left on the disk.");
        case ENOENT:
        case ENOTDIR:
            return fill(translate("the folder %1 does not exist."), {folder_of(path)});
        case ENAMETOOLONG:
            return translate("the name is too long.");
        default:
            return {};
    }
}

}  // namespace

Error creation_error(const std::string& path, int error) {
    const std::string message = fill(translate("Cannot create the file %1"), {path});
    const std::string reason = creation_reason(path, error);
    return Error("EFCreateError",
                 reason.empty() ? message : fill(translate("%1: %2"), {message, reason}));
}

Error not_regular_error(const std::string& path) {
    return Error("EInOutError", fill(translate("%1 is not a regular file"), {path}));
}

Error another_users_error(const std::string& path) {
    return Error("EFCreateError",
                 fill(translate("%1 belongs to another user: it is not written over"), {path}));
}

}  // namespace velimo
