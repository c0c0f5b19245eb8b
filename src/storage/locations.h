// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files, decided in one place.
//
// A build tree or a portable copy keeps them beside the executable while that directory can
// be written by this user and by no one else: it is theirs, neither others nor its group may
// write it (the group may when it is the user's private group, named after them, with no
// other member, and no access list gives more), and each of the program's files there (the
// lock, the journal, the settings file, the undo history) is either missing or this user's own
// regular file with no other name (storage/own_file.h). Another user who could write there
// could read what is written or have it written elsewhere. An installed copy (it finds the
// mark its installation leaves beside it), any copy whose directory cannot be written, and
// one whose directory is not safe that way (which is reported to the user once, at the window's
// first activation), uses the user's directories: the undo history under
// $XDG_STATE_HOME/velimo/, the settings file under $XDG_CONFIG_HOME/velimo/, pictures by default
// in the user's pictures directory (xdg-user-dirs). XDG variables that are not absolute paths
// are ignored; without HOME the home directory comes from the password database. Paths are
// bytes, as the kernel has them: nothing here goes through a text encoding.
#pragma once

#include <sys/types.h>

#include <string>

namespace velimo {

struct Locations {
    std::string history;   // the undo history's directory, ending with "/"
    std::string settings;  // the settings file
    std::string images;    // the default picture directory, ending with "/"
    // Why a program that could write beside itself does not keep its files there.
    enum class Refusal {
        none,
        shared_directory,  // others may write the directory (`refused`)
        not_own_file,      // one of the program's files there (`refused`) is not the user's own
    };
    Refusal refusal = Refusal::none;
    std::string refused;
};

// The mark an installation leaves, relative to the installed program's directory.
extern const char* const kInstalledMark;

// For a program in `program_directory` (ending with "/"). The user's directories that are
// missing are made (mode 0700 for state and configuration).
Locations choose_locations(const std::string& program_directory);

// Others than this user (and root) may make, remove or rename files in the directory.
bool others_may_write(const std::string& directory);

// The running program's directory as the kernel names it, ending with "/"; empty when it
// cannot be known.
std::string executable_directory_path();
// $HOME, or the password database's home directory when HOME is unset or empty.
std::string home_directory();
// Makes the directory and the missing ones above it (each with this mode); true when it is
// there and this user may make files in it.
bool make_directory(const std::string& path, mode_t mode);

}  // namespace velimo
