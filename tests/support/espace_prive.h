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
#include <vector>

namespace velimo::test {

// Users and groups that no one else has; only their numbers matter to the kernel.
constexpr uid_t kUtilisateurA = 61001, kUtilisateurB = 61002, kUtilisateurC = 61003;
constexpr gid_t kGroupePartage = 61100;

// Runs f in a child process; its return value, or 128 + the signal that ended it.
inline int dans_un_enfant(const std::function<int()>& f) {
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
    int etat = 0;
    while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
}

// In a child: this process's own mount namespace, whose mounts no one else sees.
inline bool entre_espace_prive() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Root, and a private mount namespace can be made.
inline bool espace_prive_possible() {
    static const int possible =
        ::geteuid() == 0 && dans_un_enfant([] { return entre_espace_prive() ? 0 : 1; }) == 0;
    return possible;
}

#define VELIMO_EXIGE_ESPACE_PRIVE()                                                         \
    do {                                                                                    \
        if (!::velimo::test::espace_prive_possible())                                       \
            GTEST_SKIP() << "needs root and a private mount namespace (unshare): not here"; \
    } while (0)

#define VELIMO_EXIGE_ROOT()                                                             \
    do {                                                                                \
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to take on the test's users"; \
    } while (0)

// Mounts a tmpfs over the directory, with options such as "size=256k,nr_inodes=16".
inline bool monte_tmpfs(const std::string& repertoire, const std::string& options) {
    return ::mount("tmpfs", repertoire.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Takes every inode left on the directory's filesystem with empty files "inode-N".
inline void remplit_inodes(const std::string& repertoire) {
    for (int i = 0;; ++i) {
        const int fd = ::open((repertoire + "/inode-" + std::to_string(i)).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return;
        ::close(fd);
    }
}

// Grows the file until the filesystem is full, then gives back `laisse` bytes.
inline void remplit_blocs(const std::string& fichier, off_t laisse = 0) {
    const int fd = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> bloc(4096, 'x');
    while (::write(fd, bloc.data(), bloc.size()) > 0) {
    }
    struct stat etat {};
    ::fstat(fd, &etat);
    if (laisse > 0) ::ftruncate(fd, etat.st_size > laisse ? etat.st_size - laisse : 0);
    ::close(fd);
}

// Takes on a user: its group, these supplementary groups, then its id.
inline bool devient(uid_t utilisateur, gid_t groupe, const std::vector<gid_t>& groupes = {}) {
    return ::setgroups(groupes.size(), groupes.data()) == 0 && ::setgid(groupe) == 0 &&
           ::setuid(utilisateur) == 0;
}

}  // namespace velimo::test
