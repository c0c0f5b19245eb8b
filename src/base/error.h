// SPDX-License-Identifier: GPL-3.0-or-later
// The one exception of the program: a failure the user must see, with its French text.
// It unwinds the current handler, leaving what was already done, and is shown in a message
// box where the window dispatches events.
#pragma once

#include <stdexcept>
#include <string>

namespace velimo {

class Error : public std::runtime_error {
public:
    // kind names the kind of failure ("EConvertError", "EFCreateError", …), which the tone
    // synthesiser prints before the text.
    Error(std::string kind, const std::string& text)
        : std::runtime_error(text), kind_(std::move(kind)), text_(text) {}
    const std::string& kind() const { return kind_; }
    // The whole text, also when it holds a NUL character (what() stops there).
    const std::string& text() const { return text_; }

private:
    std::string kind_;
    std::string text_;
};

// "'%s' n'est pas une valeur entière correcte"
Error conversion_error(const std::string& text);
// "Impossible de créer le fichier %s", then why where the system's error number `error` says
// something the user can act on: no permission, a read-only disk, no space left, a folder
// missing, a name too long.
Error creation_error(const std::string& path, int error = 0);
// "%s n'est pas un fichier ordinaire": a named pipe, a device or a directory where a file was
// expected; it is never opened.
Error not_regular_error(const std::string& path);
// "%s appartient à un autre utilisateur : il n'est pas remplacé": another user's file in a
// sticky directory everyone may write (/tmp), which is never written.
Error another_users_error(const std::string& path);

}  // namespace velimo
