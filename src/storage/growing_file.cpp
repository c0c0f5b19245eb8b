// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/growing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "storage/atomic_file.h"
#include "storage/own_file.h"

namespace velimo {

namespace {

// All of the bytes, or the error number of the write that stopped.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = file_calls().write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

GrowingFile::~GrowingFile() {
    close();
}

void GrowingFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool GrowingFile::fail(int error_number) {
    error_ = std::strerror(error_number);
    return false;
}

bool GrowingFile::replace(const std::string& path, std::string_view bytes) {
    close();
    // Only the program's own file is replaced: never another user's, a link, a file with
    // other names, a directory or a pipe.
    if (name_holder(path) == NameHolder::other) return fail(EPERM);
    const std::size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int dir = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(errno);
    // A name of its own, made by this program alone: never another's file, a link or a pipe.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporary_name();
        fd = file_calls().openat(dir, temporary.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int e = errno;
        ::close(dir);
        return fail(e);
    }
    int e = write_all(fd, bytes);
    if (e == 0 && file_calls().renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) e = errno;
    if (e != 0) {
        ::unlinkat(dir, temporary.c_str(), 0);
        ::close(fd);
        ::close(dir);
        return fail(e);
    }
    ::close(dir);
    fd_ = fd;
    size_ = static_cast<off_t>(bytes.size());
    error_.clear();
    return true;
}

bool GrowingFile::append(std::string_view bytes) {
    if (fd_ < 0) return false;
    const int e = write_all(fd_, bytes);
    if (e == 0) {
        size_ += static_cast<off_t>(bytes.size());
        return true;
    }
    // What was written of these bytes comes off: the file ends where the last whole append
    // ended.
    (void)!file_calls().ftruncate(fd_, size_);
    close();
    return fail(e);
}

}  // namespace velimo
