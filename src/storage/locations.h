// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files, decided in one place.
//
// A build tree or a portable copy keeps them beside the executable while that directory can
// be written. An installed copy (it finds the mark its installation leaves beside it), and any
// copy whose directory cannot be written, uses the user's directories: the history ring under
// $XDG_STATE_HOME/velimo/, the settings file under $XDG_CONFIG_HOME/velimo/, pictures by default
// in the user's pictures directory (xdg-user-dirs). XDG variables that are not absolute paths
// are ignored; without HOME the home directory comes from the password database. Paths are
// bytes, as the kernel has them: nothing here goes through a text encoding.
#pragma once

#include <sys/types.h>

#include <string>

namespace velimo {

struct Locations {
    std::string history;   // the history ring's directory, ending with "/"
    std::string settings;  // the settings file
    std::string images;    // the default picture directory, ending with "/"
};

// The mark an installation leaves, relative to the installed program's directory.
extern const char* const kInstalledMark;

// For a program in `program_directory` (ending with "/"). The user's directories that are
// missing are made (mode 0700 for state and configuration).
Locations choose_locations(const std::string& program_directory);

// The running program's directory as the kernel names it, ending with "/"; empty when it
// cannot be known.
std::string executable_directory_path();
// $HOME, or the password database's home directory when HOME is unset or empty.
std::string home_directory();
// Makes the directory and the missing ones above it (each with this mode); true when it is
// there and this user may make files in it.
bool make_directory(const std::string& path, mode_t mode);

}  // namespace velimo
