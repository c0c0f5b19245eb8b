// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/instance_socket.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace velimo {

namespace {

constexpr char kTemporary[] = "/tmp/";
// A socket (or a directory of a program's own) younger than this may be one whose program has
// just made it and is about to listen.
constexpr std::time_t kYoungSeconds = 10;

// "velimo-<uid>": the beginning of this user's names in /tmp.
std::string user_name_prefix() {
    return "velimo-" + std::to_string(::geteuid());
}

std::string without_final_separators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool fits(const std::string& path) {
    return !path.empty() && path.size() < sizeof(sockaddr_un::sun_path) &&
           path.find('\0') == std::string::npos;
}

sockaddr_un address_of(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.data(), path.size());
    return a;
}

// The program at the other end of the connection is this user's.
bool peer_is_this_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

// Nobody listens on the socket at this path any more.
bool nobody_listens(const std::string& path) {
    if (!fits(path)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const sockaddr_un a = address_of(path);
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 &&
                         errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

bool old_enough(const struct stat& state) {
    return std::time(nullptr) - state.st_mtime >= kYoungSeconds;
}

// In one of this user's directories (`directory` ends with "/"; `fd` is it), removes the
// user's sockets named "velimo-…" that nobody listens on.
void remove_stale_in(int fd, const std::string& directory) {
    const int listing_fd = ::dup(fd);
    if (listing_fd < 0) return;
    DIR* d = ::fdopendir(listing_fd);
    if (!d) {
        ::close(listing_fd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, "velimo-", 7) != 0) continue;
        struct stat state {};
        if (::fstatat(fd, e->d_name, &state, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(state.st_mode) &&
            state.st_uid == ::geteuid() && old_enough(state) &&
            nobody_listens(directory + e->d_name))
            stale.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlinkat(fd, name.c_str(), 0);
}

// Opens one of this user's private directories without following a link; -1 when it is not.
int open_private(const std::string& directory) {
    const int fd = ::open(without_final_separators(directory).c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat state {};
    if (::fstat(fd, &state) != 0 || !S_ISDIR(state.st_mode) || state.st_uid != ::geteuid() ||
        (state.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool private_directory(const std::string& directory) {
    const int fd = open_private(directory);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {

// The session's runtime directory when it is this user's alone, ending with "/"; else empty.
std::string runtime_directory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && private_directory(runtime))
        return without_final_separators(runtime) + "/";
    return {};
}

// /tmp/velimo-<uid>/, where the sticky bit keeps others from removing or renaming it; made
// when missing (with exactly 0700, whatever the umask) if `make`. Empty when it is not this
// user's alone: someone else took the name first (a directory, a file, a link).
std::string user_temporary_directory(bool make) {
    const std::string own = kTemporary + user_name_prefix();
    if (make && ::mkdir(own.c_str(), 0700) == 0) {
        const int fd = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            struct stat state {};
            if (::fstat(fd, &state) == 0 && state.st_uid == ::geteuid()) ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    return private_directory(own) ? own + "/" : std::string();
}

}  // namespace

InstanceListener::InstanceListener(const std::string& identity) {
    if (identity.empty() || identity.find('/') != std::string::npos) return;
    const std::string name = "velimo-" + identity;
    const std::string runtime = runtime_directory();
    if (!runtime.empty() && listen_at(runtime + name)) return;
    const std::string user_temporary = user_temporary_directory(true);
    if (!user_temporary.empty() && listen_at(user_temporary + name)) return;
    // Another user has taken /tmp/velimo-<uid> first, or it cannot hold the socket: a
    // directory of this program's own, whose name the lock file carries to a second start.
    std::string model = kTemporary + user_name_prefix() + "-XXXXXX";
    if (!::mkdtemp(model.data())) return;
    own_directory_ = model;
    if (!listen_at(model + "/" + name)) {
        ::rmdir(model.c_str());
        own_directory_.clear();
    }
}

bool InstanceListener::listen_at(const std::string& path) {
    if (!fits(path)) return false;
    // A socket left under this name by a program of this user's that ended is no one's: the
    // lock it is named after is this program's now.
    struct stat state {};
    if (::lstat(path.c_str(), &state) == 0 && S_ISSOCK(state.st_mode) &&
        state.st_uid == ::geteuid())
        ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const sockaddr_un a = address_of(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return false;
    }
    if (::listen(fd, 16) != 0 || ::lstat(path.c_str(), &state) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    fd_ = fd;
    path_ = path;
    device_ = state.st_dev;
    inode_ = state.st_ino;
    return true;
}

InstanceListener::~InstanceListener() {
    if (fd_ < 0) return;
    ::close(fd_);
    // Only the socket this program made.
    struct stat state {};
    if (::lstat(path_.c_str(), &state) == 0 && S_ISSOCK(state.st_mode) && state.st_dev == device_ &&
        state.st_ino == inode_)
        ::unlink(path_.c_str());
    if (!own_directory_.empty()) ::rmdir(own_directory_.c_str());
}

int InstanceListener::accept() {
    if (fd_ < 0) return -1;
    for (;;) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return -1;
        }
        if (peer_is_this_user(c)) return c;
        ::close(c);
    }
}

WakeMessage::State WakeMessage::read_from(int fd) {
    constexpr std::size_t kRequestSize = sizeof kWakeRequest - 1;
    for (;;) {
        if (bytes_.size() >= kLongestMessage) return State::refused;
        char block[kLongestMessage];
        const ssize_t n = ::recv(fd, block, kLongestMessage - bytes_.size(), MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? State::waiting : State::refused;
        }
        if (n == 0) return State::refused;  // ended before the end of the request
        bytes_.append(block, static_cast<std::size_t>(n));
        // The request's line first, as it is.
        const std::size_t known = std::min(bytes_.size(), kRequestSize);
        if (bytes_.compare(0, known, kWakeRequest, known) != 0) return State::refused;
        if (bytes_.size() <= kRequestSize) continue;
        const std::size_t end = bytes_.find('\n', kRequestSize);
        if (end != std::string::npos) {
            token_ = bytes_.substr(kRequestSize, end - kRequestSize);
            return State::complete;
        }
    }
}

bool send_wake_request(const std::string& path, const std::string& token) {
    if (!fits(path) || path[0] != '/') return false;
    // Only to this user's own socket, in a directory of theirs alone.
    if (!private_directory(path.substr(0, path.find_last_of('/') + 1))) return false;
    struct stat state {};
    if (::lstat(path.c_str(), &state) != 0 || !S_ISSOCK(state.st_mode) ||
        state.st_uid != ::geteuid())
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const sockaddr_un a = address_of(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        !peer_is_this_user(fd)) {
        ::close(fd);
        return false;
    }
    // A token that would not fit, or would read as another line, is left out.
    const bool token_fits = token.find('\n') == std::string::npos &&
                            sizeof kWakeRequest + token.size() + 1 <= kLongestMessage;
    const std::string message = std::string(kWakeRequest) + (token_fits ? token : "") + "\n";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0) break;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    ::close(fd);
    return sent == message.size();
}

void remove_stale_sockets() {
    for (const std::string& directory : {runtime_directory(), user_temporary_directory(false)}) {
        const int fd = directory.empty() ? -1 : open_private(directory);
        if (fd < 0) continue;
        remove_stale_in(fd, directory);
        ::close(fd);
    }
    // In /tmp: the sockets of earlier versions ("velimo-<uid>-<device>-<inode>") and the
    // directories of their own that programs made when /tmp/velimo-<uid> was taken.
    const int temporary = ::open(kTemporary, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temporary < 0) return;
    const int listing_fd = ::dup(temporary);
    DIR* d = listing_fd >= 0 ? ::fdopendir(listing_fd) : nullptr;
    if (!d) {
        if (listing_fd >= 0) ::close(listing_fd);
        ::close(temporary);
        return;
    }
    const std::string prefix = user_name_prefix() + "-";
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
            names.emplace_back(e->d_name);
    ::closedir(d);
    for (const std::string& name : names) {
        const std::string path = kTemporary + name;
        struct stat state {};
        if (::fstatat(temporary, name.c_str(), &state, AT_SYMLINK_NOFOLLOW) != 0 ||
            state.st_uid != ::geteuid() || !old_enough(state))
            continue;
        if (S_ISSOCK(state.st_mode)) {
            if (nobody_listens(path)) ::unlinkat(temporary, name.c_str(), 0);
        } else if (S_ISDIR(state.st_mode)) {
            const int fd = open_private(path);
            if (fd < 0) continue;
            remove_stale_in(fd, path + "/");
            ::close(fd);
            // Gone only once empty: a program still listening there keeps it.
            ::unlinkat(temporary, name.c_str(), AT_REMOVEDIR);
        }
    }
    ::close(temporary);
}

}  // namespace velimo
