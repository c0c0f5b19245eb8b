// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fichier_atomique.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <system_error>
#include <thread>

namespace velimo {

namespace {

// The mode a new file gets: 0666 less the process's umask. The kernel tells the umask in
// /proc; setting it to learn it would change it for a moment for every thread.
unsigned mode_nouveau_fichier() {
    unsigned masque = 0;
    bool lu = false;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char ligne[256];
        while (!lu && std::fgets(ligne, sizeof ligne, f))
            lu = std::sscanf(ligne, "Umask: %o", &masque) == 1;
        std::fclose(f);
    }
    if (!lu) {
        const mode_t m = ::umask(0);
        ::umask(m);
        masque = static_cast<unsigned>(m);
    }
    return 0666u & ~masque;
}

bool ecrit_tout(int fd, const char* p, std::size_t taille) {
    while (taille > 0) {
        const ssize_t n = ::write(fd, p, taille);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        taille -= static_cast<std::size_t>(n);
    }
    return true;
}

// Releasing a replaced file frees its pages, which takes milliseconds for a picture: the
// last reference to it is dropped away from the thread that draws.
void libere_plus_tard(int fd) {
    if (fd < 0) return;
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || etat.st_size < (1 << 20)) {
        ::close(fd);
        return;
    }
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

std::string repertoire_de(const std::string& chemin) {
    const std::size_t sep = chemin.find_last_of('/');
    if (sep == std::string::npos) return ".";
    return sep == 0 ? "/" : chemin.substr(0, sep);
}

}  // namespace

std::string resout_liens(const std::string& chemin) {
    std::string c = chemin;
    for (int i = 0; i < 40; ++i) {
        struct stat etat {};
        if (::lstat(c.c_str(), &etat) != 0 || !S_ISLNK(etat.st_mode)) return c;
        char cible[PATH_MAX];
        const ssize_t n = ::readlink(c.c_str(), cible, sizeof cible - 1);
        if (n <= 0) return c;
        const std::string lien(cible, static_cast<std::size_t>(n));
        c = lien.front() == '/' ? lien : repertoire_de(c) + "/" + lien;
    }
    return c;
}

FichierAtomique::FichierAtomique(const std::string& chemin, bool synchronise)
    : synchronise_(synchronise) {
    if (chemin.empty() || chemin.find('\0') != std::string::npos) return;
    cible_ = resout_liens(chemin);
    struct stat etat {};
    const bool existe = ::stat(cible_.c_str(), &etat) == 0;
    if (existe) {
        if (!S_ISREG(etat.st_mode)) {
            non_ordinaire_ = true;
            return;
        }
        // A file without write access stays as it is, as it would for a direct write.
        if (::access(cible_.c_str(), W_OK) != 0) return;
        mode_ = etat.st_mode & 07777;
    } else {
        mode_ = mode_nouveau_fichier();
    }
    const std::string modele = cible_ + ".XXXXXX";
    temporaire_.assign(modele.begin(), modele.end());
    temporaire_.push_back('\0');
    fd_ = ::mkostemp(temporaire_.data(), O_CLOEXEC);
    if (fd_ >= 0) {
        ok_ = true;
        return;
    }
    // No temporary beside it (a directory without write access): an existing file is
    // rewritten in place, from a buffer prepared whole.
    temporaire_.clear();
    sur_place_ = existe;
    ok_ = existe;
}

FichierAtomique::~FichierAtomique() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temporaire_.data());
}

void FichierAtomique::ecrit(const void* donnees, std::size_t taille) {
    if (!ok_) return;
    const char* p = static_cast<const char*>(donnees);
    if (sur_place_) {
        try {
            tampon_.insert(tampon_.end(), p, p + taille);
        } catch (const std::bad_alloc&) {
            ok_ = false;
        }
        return;
    }
    if (!ecrit_tout(fd_, p, taille)) ok_ = false;
}

bool FichierAtomique::termine_sur_place() {
    const int fd = ::open(cible_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat etat {};
    bool ok = ::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && ::ftruncate(fd, 0) == 0 &&
              ecrit_tout(fd, tampon_.data(), tampon_.size());
    if (ok && synchronise_) ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool FichierAtomique::termine() {
    if (!ok_) return false;
    if (sur_place_) return termine_sur_place();
    bool ok = ::fchmod(fd_, static_cast<mode_t>(mode_)) == 0;
    if (ok && synchronise_) ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    const int ancien = ok ? ::open(cible_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (ok) ok = ::rename(temporaire_.data(), cible_.c_str()) == 0;
    if (!ok) ::unlink(temporaire_.data());
    libere_plus_tard(ancien);
    return ok;
}

bool ecrit_fichier_atomique(const std::string& chemin, const void* donnees, std::size_t taille,
                            bool synchronise) {
    FichierAtomique f(chemin, synchronise);
    f.ecrit(donnees, taille);
    return f.termine();
}

Lecture lit_fichier(const std::string& chemin, std::vector<char>& octets, std::size_t maximum) {
    octets.clear();
    if (chemin.empty() || chemin.find('\0') != std::string::npos) return Lecture::absent;
    struct stat avant {};
    if (::stat(chemin.c_str(), &avant) == 0 && !S_ISREG(avant.st_mode))
        return Lecture::non_ordinaire;
    // Opened without waiting all the same: a named pipe put there since would hold the
    // program.
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Lecture::absent;
        struct stat etat {};
        if (::stat(chemin.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode))
            return Lecture::non_ordinaire;
        return Lecture::illisible;
    }
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        return Lecture::non_ordinaire;
    }
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (drapeaux >= 0) ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
    Lecture r = Lecture::lu;
    try {
        char bloc[1 << 16];
        while (octets.size() < maximum) {
            const std::size_t voulu = std::min(sizeof bloc, maximum - octets.size());
            const ssize_t n = ::read(fd, bloc, voulu);
            if (n < 0) {
                if (errno == EINTR) continue;
                r = Lecture::illisible;
                break;
            }
            if (n == 0) break;
            octets.insert(octets.end(), bloc, bloc + n);
        }
    } catch (const std::bad_alloc&) {
        r = Lecture::illisible;
    }
    ::close(fd);
    return r;
}

}  // namespace velimo
