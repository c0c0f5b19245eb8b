// SPDX-License-Identifier: GPL-3.0-or-later
// One running program per files directory: a kernel lock (flock) on "velimo.lock" in the
// directory that holds the undo history. The kernel lets go of it when the program ends,
// however it ends, so a program that crashed never blocks the next start.
//
// Only a lock file of this user's own counts (storage/own_file.h): another user's
// "velimo.lock", held or not, neither stops this user's start nor is written.
//
// The program that holds the lock writes in the file a short note, where a second start finds
// it: the path of the socket it listens on (window/single_instance.h).
#pragma once

#include <string>

namespace velimo {

class DirectoryLock {
public:
    enum class State {
        taken,      // this program holds the lock
        busy,       // another program holds it
        impossible  // no lock file of this user's own can be made or opened there: the
                    // program runs without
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

    // The holder's note, in place of what was there (the lock taken); false when it cannot
    // be written.
    bool write_note(const std::string& text);
    // The note as it is now (at most kLongestNote bytes); empty when there is none.
    std::string note() const;
    static constexpr std::size_t kLongestNote = 4096;

private:
    int fd_ = -1;
    State state_ = State::impossible;
    std::string identity_;
};

}  // namespace velimo
