// SPDX-License-Identifier: GPL-3.0-or-later
// Tests on real filesystems and as real users: in a child process, a private mount namespace
// where a small tmpfs (a full disk, no inodes left) or a bind mount is made without any other
// process seeing it; users and groups are plain numbers the test takes on. The tests need root
// and unshare; where either is missing they are skipped with the reason.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velimo::test {

// Users and groups that no one else has; only their numbers matter to the kernel.
constexpr uid_t kUserA = 61001, kUserB = 61002, kUserC = 61003;
constexpr gid_t kSharedGroup = 61100;

// Runs f in a child process; its return value, or 128 + the signal that ended it.
inline int in_a_child(const std::function<int()>& f) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int r = 1;
        try {
            r = f();
        } catch (...) {
            r = 99;
        }
        ::_exit(r);
    }
    int state = 0;
    while (::waitpid(pid, &state, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(state) ? WEXITSTATUS(state) : 128 + WTERMSIG(state);
}

// In a child: this process's own mount namespace, whose mounts no one else sees.
inline bool enter_private_space() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Root, and a private mount namespace can be made.
inline bool private_space_possible() {
    static const int possible =
        ::geteuid() == 0 && in_a_child([] { return enter_private_space() ? 0 : 1; }) == 0;
    return possible;
}

#define VELIMO_REQUIRE_PRIVATE_SPACE()                                                      \
    do {                                                                                    \
        if (!::velimo::test::private_space_possible())                                      \
            GTEST_SKIP() << "needs root and a private mount namespace (unshare): not here"; \
    } while (0)

#define VELIMO_REQUIRE_ROOT()                                                           \
    do {                                                                                \
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to take on the test's users"; \
    } while (0)

// Mounts a tmpfs over the directory, with options such as "size=256k,nr_inodes=16".
inline bool mount_tmpfs(const std::string& directory, const std::string& options) {
    return ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Takes every inode left on the directory's filesystem with empty files "inode-N".
inline void fill_inodes(const std::string& directory) {
    for (int i = 0;; ++i) {
        const int fd = ::open((directory + "/inode-" + std::to_string(i)).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return;
        ::close(fd);
    }
}

// Grows the file until the filesystem is full, then gives back `leave` bytes.
inline void fill_blocks(const std::string& file, off_t leave = 0) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    struct stat state {};
    ::fstat(fd, &state);
    if (leave > 0) ::ftruncate(fd, state.st_size > leave ? state.st_size - leave : 0);
    ::close(fd);
}

// In a private space: the test's users known by name to the password and group databases,
// through copies of /etc/passwd and /etc/group (written in `directory`) bound over them. Each
// user has a private group of its name ("velimo-a" …, home "/"); A and B are members of the
// shared group "velimo-partage".
inline bool name_the_users(const std::string& directory) {
    auto copy_with = [&](const char* system, const std::string& copy, const std::string& more) {
        std::string bytes;
        if (const int fd = ::open(system, O_RDONLY | O_CLOEXEC); fd >= 0) {
            char block[4096];
            for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, n);
            ::close(fd);
        }
        if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
        bytes += more;
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        ::close(fd);
        return written && ::mount(copy.c_str(), system, nullptr, MS_BIND, nullptr) == 0;
    };
    std::string users, groups;
    for (const auto& [name, id] : {std::pair<const char*, uid_t>{"velimo-a", kUserA},
                                   {"velimo-b", kUserB},
                                   {"velimo-c", kUserC}}) {
        const std::string n = std::to_string(id);
        users += std::string(name) + ":x:" + n + ":" + n + "::/:/bin/sh\n";
        groups += std::string(name) + ":x:" + n + ":\n";
    }
    groups += "velimo-partage:x:" + std::to_string(kSharedGroup) + ":velimo-a,velimo-b\n";
    return copy_with("/etc/passwd", directory + "/passwd", users) &&
           copy_with("/etc/group", directory + "/group", groups);
}

// Takes on a user: its group, these supplementary groups, then its id.
inline bool become(uid_t user, gid_t group, const std::vector<gid_t>& groups = {}) {
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(group) == 0 &&
           ::setuid(user) == 0;
}

}  // namespace velimo::test
