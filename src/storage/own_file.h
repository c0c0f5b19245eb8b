// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own files in its files directory (the lock, the journal, the undo history,
// the settings file). Another user who may write that directory could leave a file under one
// of their names beforehand, to read what the program writes or to have it overwrite a file of
// this user's through a link; so such a file is made anew by this user, or used only when it
// is already this user's own regular file with no other name. A link is never followed there,
// a named pipe or a device never opened, another user's file never touched, not even emptied.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace velimo {

// This user's own regular file, with no other name (one link).
bool own_file(const struct stat& state);

// Opens one of the program's own files: made with O_EXCL when it is not there, else opened only
// when it is this user's own regular file with one link (no link followed, checked again on
// the opened file). `flags` holds O_RDONLY, O_WRONLY or O_RDWR, and O_TRUNC to empty the file
// once it is known to be this user's. The descriptor (blocking, closed on exec), or -1 with
// errno set: EPERM when something else holds the name.
int open_own_file(const std::string& path, int flags, mode_t mode = 0600);

// What holds the name: nothing, one of this user's own files, or something else (a link,
// another user's file, a file with other names, a directory, a pipe…).
enum class NameHolder { nothing, own_file, other };
NameHolder name_holder(const std::string& path);

}  // namespace velimo
