// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>
#include <thread>

#include "storage/own_file.h"

namespace velimo {

FileCalls& file_calls() {
    static FileCalls calls = {
        [](int d, const char* c, int f, mode_t m) { return ::openat(d, c, f, m); },
        [](int fd, const void* p, std::size_t n) { return ::write(fd, p, n); },
        [](int fd, const void* p, std::size_t n, off_t o) { return ::pwrite(fd, p, n, o); },
        [](int fd) { return ::fsync(fd); },
        [](int fd, mode_t m) { return ::fchmod(fd, m); },
        [](int fd, uid_t u, gid_t g) { return ::fchown(fd, u, g); },
        [](int fd, off_t d, off_t n) { return ::posix_fallocate(fd, d, n); },
        [](int fd, off_t n) { return ::ftruncate(fd, n); },
        [](int a, const char* x, int b, const char* y) { return ::renameat(a, x, b, y); },
        [](int a, const char* x, int b, const char* y, int f) { return ::linkat(a, x, b, y, f); },
    };
    return calls;
}

namespace {

// The mode a new file gets: 0666 less the process's umask. The kernel tells the umask in
// /proc; setting it to learn it would change it for a moment for every thread.
unsigned new_file_mode() {
    unsigned mask_bits = 0;
    bool value_read = false;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (!value_read && std::fgets(line, sizeof line, f))
            value_read = std::sscanf(line, "Umask: %o", &mask_bits) == 1;
        std::fclose(f);
    }
    if (!value_read) {
        const mode_t m = ::umask(0);
        ::umask(m);
        mask_bits = static_cast<unsigned>(m);
    }
    return 0666u & ~mask_bits;
}

bool write_all(int fd, const char* p, std::size_t size) {
    while (size > 0) {
        const ssize_t n = file_calls().write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Releasing a replaced file frees its pages, which takes milliseconds for a picture: the
// last reference to it is dropped away from the thread that draws.
void free_later(int fd) {
    if (fd < 0) return;
    struct stat state {};
    if (::fstat(fd, &state) != 0 || state.st_size < (1 << 20)) {
        ::close(fd);
        return;
    }
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

std::string directory_of(const std::string& path) {
    const std::size_t sep = path.find_last_of('/');
    if (sep == std::string::npos) return ".";
    return sep == 0 ? "/" : path.substr(0, sep);
}

std::string name_of(const std::string& path) {
    const std::size_t sep = path.find_last_of('/');
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

bool write_all_at(int fd, const char* p, std::size_t size) {
    off_t position = 0;
    while (size > 0) {
        const ssize_t n = file_calls().pwrite(fd, p, size, position);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        position += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporaries: ".velimo-" and six letters or digits, whatever the target's name.
constexpr std::string_view kPrefix = ".velimo-";

}  // namespace

std::string temporary_name() {
    static constexpr char kSigns[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random_bytes[6];
    if (::getrandom(random_bytes, sizeof random_bytes, GRND_NONBLOCK) !=
        static_cast<ssize_t>(sizeof random_bytes)) {
        thread_local std::uint64_t seed = static_cast<std::uint64_t>(::getpid()) << 32;
        seed = seed * 6364136223846793005ull + 1442695040888963407ull +
               static_cast<std::uint64_t>(std::time(nullptr));
        for (std::size_t k = 0; k < sizeof random_bytes; ++k)
            random_bytes[k] = static_cast<unsigned char>(seed >> (8 * k + 16));
    }
    std::string name(kPrefix);
    for (unsigned char a : random_bytes) name += kSigns[a % 62];
    return name;
}

namespace {

// The kernel's protected-symlinks rule: in a sticky directory that everyone may write, a link
// is followed only by its owner or when the directory's owner made it.
bool link_followable(const std::string& link, uid_t link_owner) {
    struct stat directory {};
    if (::stat(directory_of(link).c_str(), &directory) != 0) return false;
    const bool shared = (directory.st_mode & S_ISVTX) && (directory.st_mode & S_IWOTH);
    return !shared || link_owner == ::geteuid() || link_owner == directory.st_uid;
}

// The kernel's protected-regular rule: in a sticky directory that everyone may write, a file
// that is there already is opened to be written only by its owner or the directory's.
bool writable_there(const std::string& file, uid_t file_owner) {
    struct stat directory {};
    if (::stat(directory_of(file).c_str(), &directory) != 0) return false;
    const bool shared = (directory.st_mode & S_ISVTX) && (directory.st_mode & S_IWOTH);
    return !shared || file_owner == ::geteuid() || file_owner == directory.st_uid;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path, bool synchronise, Replaces replaces)
    : synchronise_(synchronise) {
    if (path.empty() || path.find('\0') != std::string::npos) return;
    const bool own = replaces == Replaces::own_file;
    // The program's own file is never reached through a link.
    if (own)
        target_ = path;
    else if (!follow_links(path))
        return;
    struct stat state {};
    if ((own ? ::lstat : ::stat)(target_.c_str(), &state) == 0) {
        if (!S_ISREG(state.st_mode) && !S_ISLNK(state.st_mode)) {
            not_regular_ = true;
            return;
        }
        // Another user's file, another name for a file, a link: left as they are.
        if (own && !own_file(state)) return;
        // Another user's file where everyone may make files: it may be there to be read.
        if (!own && S_ISREG(state.st_mode) && !writable_there(target_, state.st_uid)) {
            another_users_ = true;
            return;
        }
        // A file without write access stays as it is, as it would for a direct write.
        if (::access(target_.c_str(), W_OK) != 0) {
            error_ = errno;
            return;
        }
        exists_ = true;
        mode_ = state.st_mode & 0777;
        owner_ = state.st_uid;
        group_ = state.st_gid;
        device_ = state.st_dev;
        inode_ = state.st_ino;
    } else if (errno != ENOENT) {
        error_ = errno;
        return;
    } else {
        mode_ = new_file_mode();
    }
    name_ = name_of(target_);
    directory_ = directory_of(target_);
    if (name_.empty()) return;
    // Another name for the same file would be left with the old bytes.
    if (exists_ && state.st_nlink > 1) {
        in_place_ = ok_ = true;
        return;
    }
    directory_fd_ = ::open(directory_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory_fd_ < 0) {
        error_ = errno;
        return;
    }
    open_temporary();
}

AtomicFile::~AtomicFile() {
    abandon_temporary();
    if (directory_fd_ >= 0) ::close(directory_fd_);
}

bool AtomicFile::follow_links(const std::string& path) {
    std::string c = path;
    for (int hops = 0;; ++hops) {
        struct stat state {};
        if (::lstat(c.c_str(), &state) != 0 || !S_ISLNK(state.st_mode)) {
            target_ = c;
            return true;
        }
        if (hops == 40 || !link_followable(c, state.st_uid)) return false;
        char value_read[PATH_MAX];
        const ssize_t n = ::readlink(c.c_str(), value_read, sizeof value_read);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof value_read) return false;
        const std::string link(value_read, static_cast<std::size_t>(n));
        c = link.front() == '/' ? link : directory_of(c) + "/" + link;
    }
}

void AtomicFile::open_temporary() {
    FileCalls& sys = file_calls();
    int error = EOPNOTSUPP;
    // An unnamed file first: a killed program leaves nothing behind. It is given a name at
    // the end through /proc.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = sys.openat(directory_fd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        unnamed_ = fd_ >= 0;
        if (fd_ < 0) error = errno;
    }
    // Filesystems without unnamed files: a short name, whatever the target's length.
    if (fd_ < 0 && (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporary_name();
            fd_ = sys.openat(directory_fd_, name.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd_ >= 0) {
                temporary_ = name;
                break;
            }
            error = errno;
            if (error != EEXIST) break;
        }
    }
    if (fd_ < 0) {
        // Only a directory that refuses new names leaves the file itself to write; a full
        // disk, no inodes, no descriptors or any other failure leaves it whole.
        if (exists_ && (error == EACCES || error == EPERM || error == EROFS))
            in_place_ = ok_ = true;
        else
            error_ = error;
        return;
    }
    // The replaced file's owner and group, where this user may give them; where not, the
    // file keeps them by being rewritten.
    if (exists_) {
        struct stat state {};
        if (::fstat(fd_, &state) != 0) {
            abandon_temporary();
            return;
        }
        if ((state.st_uid != owner_ || state.st_gid != group_) &&
            sys.fchown(fd_, owner_, group_) != 0) {
            abandon_temporary();
            in_place_ = ok_ = true;
            return;
        }
    }
    ok_ = true;
}

void AtomicFile::abandon_temporary() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    unnamed_ = false;
    if (!temporary_.empty()) ::unlinkat(directory_fd_, temporary_.c_str(), 0);
    temporary_.clear();
}

bool AtomicFile::name_temporary() {
    const std::string own_path = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporary_name();
        if (file_calls().linkat(AT_FDCWD, own_path.c_str(), directory_fd_, name.c_str(),
                                AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            unnamed_ = false;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool AtomicFile::reread_temporary() {
    const int fd = ::openat(directory_fd_, temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    try {
        buffer_.clear();
        char block[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            buffer_.insert(buffer_.end(), block, block + n);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ::close(fd);
    return ok;
}

void AtomicFile::write(const void* data, std::size_t size) {
    if (!ok_) return;
    const char* p = static_cast<const char*>(data);
    if (in_place_) {
        try {
            buffer_.insert(buffer_.end(), p, p + size);
        } catch (const std::bad_alloc&) {
            error_ = ENOMEM;
            ok_ = false;
        }
        return;
    }
    if (!write_all(fd_, p, size)) {
        error_ = errno;
        ok_ = false;
    }
}

bool AtomicFile::finish_in_place() {
    FileCalls& sys = file_calls();
    const int fd = sys.openat(AT_FDCWD, target_.c_str(),
                              O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    struct stat state {};
    // Still the file that was looked at.
    const bool same_file = ::fstat(fd, &state) == 0 && S_ISREG(state.st_mode) &&
                           state.st_dev == device_ && state.st_ino == inode_;
    bool ok = same_file;
    const off_t size = static_cast<off_t>(buffer_.size());
    // The new size reserved first: a full disk refuses here, before a byte is changed. Some
    // filesystems give part of the space before refusing; the old size is put back.
    if (const int refused = ok && size > 0 ? sys.fallocate(fd, 0, size) : 0; refused != 0) {
        error_ = refused;
        ok = false;
        struct stat after {};
        if (::fstat(fd, &after) == 0 && after.st_size != state.st_size)
            sys.ftruncate(fd, state.st_size);
    }
    // A picture is never a set-user-id or set-group-id program.
    if (ok && (state.st_mode & (S_ISUID | S_ISGID))) sys.fchmod(fd, state.st_mode & 01777);
    if (ok) ok = write_all_at(fd, buffer_.data(), buffer_.size());
    // Cut to the new size last.
    if (ok) ok = sys.ftruncate(fd, size) == 0;
    if (ok && synchronise_) ok = sys.fsync(fd) == 0;
    // A file swapped since it was looked at has no system error to tell.
    if (!ok && same_file && error_ == 0) error_ = errno;
    const bool closed = ::close(fd) == 0;
    if (!closed && error_ == 0) error_ = errno;
    return closed && ok;
}

void AtomicFile::synchronise_directory() const {
    // The new name reaches the disk too. Some filesystems cannot sync a directory; the file
    // is in place all the same.
    const int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    file_calls().fsync(fd);
    ::close(fd);
}

bool AtomicFile::finish() {
    if (!ok_) return false;
    if (in_place_) return finish_in_place();
    FileCalls& sys = file_calls();
    // A mode the filesystem cannot hold (vfat, exfat) is no failure.
    sys.fchmod(fd_, static_cast<mode_t>(mode_));
    bool ok = !synchronise_ || sys.fsync(fd_) == 0;
    if (ok && unnamed_) ok = name_temporary();
    if (!ok) error_ = errno;
    const int fd = fd_;
    fd_ = -1;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        if (error_ == 0) error_ = errno;
        abandon_temporary();
        return false;
    }
    // The replaced file's pages are freed away from the thread that draws.
    const int old_name = exists_
                             ? ::openat(directory_fd_, name_.c_str(),
                                        O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)
                             : -1;
    if (sys.renameat(directory_fd_, temporary_.c_str(), directory_fd_, name_.c_str()) != 0) {
        const int error = errno;
        if (old_name >= 0) ::close(old_name);
        // A bind-mounted file cannot be replaced: its bytes are written into it.
        if (error == EBUSY && exists_ && reread_temporary()) {
            abandon_temporary();
            in_place_ = true;
            return finish_in_place();
        }
        error_ = error;
        abandon_temporary();
        return false;
    }
    temporary_.clear();
    if (synchronise_) synchronise_directory();
    free_later(old_name);
    return true;
}

bool write_atomic_file(const std::string& path, const void* data, std::size_t size,
                       bool synchronise, Replaces replaces, int* error) {
    AtomicFile f(path, synchronise, replaces);
    f.write(data, size);
    const bool ok = f.finish();
    if (error) *error = ok ? 0 : f.error();
    return ok;
}

bool is_temporary(const std::string& name) {
    auto six_chars = [](std::string_view s) {
        return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
                   return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9');
               });
    };
    const std::string_view n = name;
    if (n.substr(0, kPrefix.size()) == kPrefix) return six_chars(n.substr(kPrefix.size()));
    // The names of the temporaries of earlier versions: the target's name and six.
    if (n.size() < 8 || n[n.size() - 7] != '.' || !six_chars(n.substr(n.size() - 6))) return false;
    const std::string_view base = n.substr(0, n.size() - 7);
    return base == "velimo.prm" || (base.size() == 8 && base.substr(0, 3) == "~10" &&
                                    base[3] >= '0' && base[3] <= '9' && base.substr(4) == ".bmp");
}

void remove_stale_temporaries(const std::string& directory) {
    DIR* d = ::opendir(directory.c_str());
    if (!d) return;
    const int fd = ::dirfd(d);
    std::vector<std::string> stale;
    const std::time_t now_time = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        if (!is_temporary(e->d_name)) continue;
        struct stat state {};
        if (::fstatat(fd, e->d_name, &state, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(state.st_mode) && state.st_uid == ::geteuid() &&
            now_time - state.st_mtime >= 60)
            stale.emplace_back(e->d_name);
    }
    for (const std::string& name : stale) ::unlinkat(fd, name.c_str(), 0);
    ::closedir(d);
}

ReadResult read_file(const std::string& path, std::vector<char>& bytes, std::size_t maximum) {
    bytes.clear();
    if (path.empty() || path.find('\0') != std::string::npos) return ReadResult::missing;
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
        return ReadResult::not_regular;
    // Opened without waiting all the same: a named pipe put there since would hold the
    // program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::missing;
        struct stat state {};
        if (::stat(path.c_str(), &state) == 0 && !S_ISREG(state.st_mode))
            return ReadResult::not_regular;
        return ReadResult::unreadable;
    }
    struct stat state {};
    if (::fstat(fd, &state) != 0 || !S_ISREG(state.st_mode)) {
        ::close(fd);
        return ReadResult::not_regular;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ReadResult r = ReadResult::read;
    try {
        char block[1 << 16];
        while (bytes.size() < maximum) {
            const std::size_t wanted = std::min(sizeof block, maximum - bytes.size());
            const ssize_t n = ::read(fd, block, wanted);
            if (n < 0) {
                if (errno == EINTR) continue;
                r = ReadResult::unreadable;
                break;
            }
            if (n == 0) break;
            bytes.insert(bytes.end(), block, block + n);
        }
    } catch (const std::bad_alloc&) {
        r = ReadResult::unreadable;
    }
    ::close(fd);
    return r;
}

}  // namespace velimo
