// SPDX-License-Identifier: GPL-3.0-or-later
// The local socket through which a second start of the program reaches the first one that
// uses the same files directory (window/single_instance.h), kept where no other user can take
// its name, listen in its place or fill the first program's memory.
//
// - Where. In a directory that only this user may enter: $XDG_RUNTIME_DIR when it is a
//   directory of theirs with mode 0700; else /tmp/velimo-<uid>/, which the program makes and
//   checks (a directory, not a link, theirs, mode 0700); when another user has taken that name
//   first, a directory of the program's own, made by mkdtemp (/tmp/velimo-<uid>-XXXXXX). The
//   socket is named after the files directory's lock ("velimo-<device>-<inode>").
// - Found. The program that listens writes the socket's path in the lock file, which is this
//   user's own (storage/lock.h); the second start reads it there, whichever directory it is
//   in, checks that the directory is still this user's alone and the socket theirs, and talks
//   only to a program of this user's (the kernel's SO_PEERCRED).
// - Heard. The first program answers only this user's programs and reads at most
//   kLongestMessage bytes of each, then closes; what comes beyond is never read.
// - Gone. The socket (and a directory made by mkdtemp) is removed when the program ends; at
//   start the program removes this user's sockets that nobody listens on any more (left by a
//   program that was killed, or by earlier versions in /tmp).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace velimo {

// The request a second start sends: this line, then its activation token on the next.
constexpr char kWakeRequest[] = "premier-plan\n";
constexpr std::size_t kLongestMessage = 4096;

// The directory is this user's alone: a directory (not a link), theirs, no access for others
// or the group.
bool private_directory(const std::string& directory);

// The first program's listening socket.
class InstanceListener {
public:
    // Listens on the socket named after the lock's identity: in $XDG_RUNTIME_DIR, else in
    // /tmp/velimo-<uid>/, else in a directory of its own. listening() is false when no socket
    // can be had.
    explicit InstanceListener(const std::string& identity);
    // Closes the socket and removes it (and a directory of its own).
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    bool listening() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // A connection from one of this user's programs (not blocking, closed on exec), or -1
    // when none waits. Other users' connections are closed at once.
    int accept();

private:
    bool listen_at(const std::string& path);
    int fd_ = -1;
    std::string path_;
    std::string own_directory_;  // made by mkdtemp, removed at the end
    unsigned long long device_ = 0, inode_ = 0;
};

// What one connection says, read as it comes and at most kLongestMessage bytes of it.
class WakeMessage {
public:
    enum class State {
        waiting,   // more may come
        complete,  // the request and its token
        refused,   // too long, not the request, or ended before the end of it
    };
    // Reads what has come on the connection, without waiting.
    State read_from(int fd);
    // The activation token of a complete request.
    const std::string& token() const { return token_; }

private:
    std::string bytes_;
    std::string token_;
};

// Sends the request, with this activation token, to the program listening at `path`: only
// when the path's directory is this user's alone, the socket theirs and the program that
// listens one of theirs. False when it cannot be sent (within about a second).
bool send_wake_request(const std::string& path, const std::string& token);

// Removes this user's sockets that nobody listens on: in $XDG_RUNTIME_DIR and
// /tmp/velimo-<uid>/, and in /tmp
// those of earlier versions ("velimo-<uid>-…") and the directories of their own that programs
// made there. A socket made in the last seconds is left (its program may be about to listen).
void remove_stale_sockets();

}  // namespace velimo
