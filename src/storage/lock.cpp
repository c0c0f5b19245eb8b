// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "storage/own_file.h"

namespace velimo {

DirectoryLock::DirectoryLock(const std::string& directory) {
    if (directory.empty() || directory.find('\0') != std::string::npos) return;
    const std::string path = directory + "velimo.lock";
    fd_ = open_own_file(path, O_RDWR);
    // A lock file of this user's that they may only read locks all the same.
    if (fd_ < 0 && errno == EACCES) fd_ = open_own_file(path, O_RDONLY);
    if (fd_ < 0) return;
    struct stat state {};
    if (::fstat(fd_, &state) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // No one else opens it from now on to hold it in this user's place.
    if ((state.st_mode & 077) != 0) ::fchmod(fd_, state.st_mode & 0700);
    identity_ = std::to_string(state.st_dev) + "-" + std::to_string(state.st_ino);
    int r;
    while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0) {
        state_ = State::taken;
        // The note of a program that ended is no one's.
        (void)!::ftruncate(fd_, 0);
        return;
    }
    // Kept open: the note of the program that holds it is read from it.
    state_ = errno == EWOULDBLOCK ? State::busy : State::impossible;
    if (state_ == State::impossible) {
        ::close(fd_);
        fd_ = -1;
    }
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DirectoryLock::write_note(const std::string& text) {
    if (state_ != State::taken || text.size() > kLongestNote) return false;
    if (::ftruncate(fd_, 0) != 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryLock::note() const {
    if (fd_ < 0) return {};
    std::vector<char> bytes(kLongestNote);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return std::string(bytes.data(), got);
}

}  // namespace velimo
