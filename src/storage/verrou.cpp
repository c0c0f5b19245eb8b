// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/verrou.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velimo {

Verrou::Verrou(const std::string& repertoire) {
    if (repertoire.empty() || repertoire.find('\0') != std::string::npos) return;
    const std::string chemin = repertoire + "velimo.lock";
    const int drapeaux = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(chemin.c_str(), O_RDWR | O_CREAT | drapeaux, 0600);
    // A lock file this user may only read locks all the same.
    if (fd_ < 0) fd_ = ::open(chemin.c_str(), O_RDONLY | drapeaux);
    if (fd_ < 0) return;
    struct stat etat {};
    if (::fstat(fd_, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    identite_ = std::to_string(etat.st_dev) + "-" + std::to_string(etat.st_ino);
    int r;
    while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0) {
        etat_ = Etat::pris;
        return;
    }
    etat_ = errno == EWOULDBLOCK ? Etat::occupe : Etat::impossible;
    ::close(fd_);
    fd_ = -1;
}

Verrou::~Verrou() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace velimo
