// SPDX-License-Identifier: GPL-3.0-or-later
// One running program per files directory: a kernel lock (flock) on "velimo.lock" in the
// directory that holds the history ring. The kernel lets go of it when the program ends,
// however it ends, so a program that crashed never blocks the next start.
#pragma once

#include <string>

namespace velimo {

class DirectoryLock {
public:
    enum class State {
        taken,      // this program holds the lock
        busy,       // another program holds it
        impossible  // no lock file can be made or opened there: the program runs without
    };
    // Tries once to take the lock of the directory (ending with "/").
    explicit DirectoryLock(const std::string& directory);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    State state() const { return state_; }
    // Names the lock whatever path leads to the directory (its file's device and inode):
    // both programs find the same text. Empty when there is no lock file.
    const std::string& identity() const { return identity_; }

private:
    int fd_ = -1;
    State state_ = State::impossible;
    std::string identity_;
};

}  // namespace velimo
