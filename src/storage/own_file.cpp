// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/own_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velimo {

bool own_file(const struct stat& state) {
    return S_ISREG(state.st_mode) && state.st_uid == ::geteuid() && state.st_nlink == 1;
}

NameHolder name_holder(const std::string& path) {
    struct stat state {};
    if (::lstat(path.c_str(), &state) != 0)
        return errno == ENOENT ? NameHolder::nothing : NameHolder::other;
    return own_file(state) ? NameHolder::own_file : NameHolder::other;
}

int open_own_file(const std::string& path, int flags, mode_t mode) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        errno = ENOENT;
        return -1;
    }
    const int access_mode = flags & O_ACCMODE;
    // Never through a link, never waiting on a pipe put there, never a terminal.
    const int careful = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    auto blocking = [](int fd) {
        const int f = ::fcntl(fd, F_GETFL);
        if (f >= 0) ::fcntl(fd, F_SETFL, f & ~O_NONBLOCK);
        return fd;
    };
    // The name may come and go between the calls below; a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        const int made = ::open(path.c_str(), access_mode | O_CREAT | O_EXCL | careful, mode);
        if (made >= 0) return blocking(made);
        if (errno != EEXIST) return -1;
        // There already: looked at before it is opened (a device is never opened), and the
        // file opened checked again (the name may have changed hands in between).
        struct stat before {};
        if (::lstat(path.c_str(), &before) != 0) {
            if (errno == ENOENT) continue;
            return -1;
        }
        if (!own_file(before)) {
            errno = EPERM;
            return -1;
        }
        const int fd = ::open(path.c_str(), access_mode | careful);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            if (errno == ELOOP) errno = EPERM;
            return -1;
        }
        struct stat after {};
        if (::fstat(fd, &after) != 0 || !own_file(after) || after.st_dev != before.st_dev ||
            after.st_ino != before.st_ino) {
            ::close(fd);
            errno = EPERM;
            return -1;
        }
        // Emptied only now that it is known to be this user's own.
        if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        return blocking(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace velimo
