// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velimo {

DirectoryLock::DirectoryLock(const std::string& directory) {
    if (directory.empty() || directory.find('\0') != std::string::npos) return;
    const std::string path = directory + "velimo.lock";
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0600);
    // A lock file this user may only read locks all the same.
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | flags);
    if (fd_ < 0) return;
    struct stat state {};
    if (::fstat(fd_, &state) != 0 || !S_ISREG(state.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    identity_ = std::to_string(state.st_dev) + "-" + std::to_string(state.st_ino);
    int r;
    while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0) {
        state_ = State::taken;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::busy : State::impossible;
    ::close(fd_);
    fd_ = -1;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace velimo
