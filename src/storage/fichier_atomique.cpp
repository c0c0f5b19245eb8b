#include "storage/fichier_atomique.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

namespace velimo {

FichierAtomique::FichierAtomique(const std::string& chemin) : chemin_(chemin) {
    if (chemin.empty() || chemin.find('\0') != std::string::npos) return;
    // A file that exists without write access stays as it is, as it would for a direct write.
    if (::access(chemin.c_str(), F_OK) == 0 && ::access(chemin.c_str(), W_OK) != 0) return;
    const std::string modele = chemin + ".XXXXXX";
    temporaire_.assign(modele.begin(), modele.end());
    temporaire_.push_back('\0');
    fd_ = ::mkstemp(temporaire_.data());
}

FichierAtomique::~FichierAtomique() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temporaire_.data());
}

void FichierAtomique::ecrit(const void* donnees, std::size_t taille) {
    const char* p = static_cast<const char*>(donnees);
    while (ok() && taille > 0) {
        const ssize_t n = ::write(fd_, p, taille);
        if (n < 0) {
            if (errno != EINTR) ok_ = false;
            continue;
        }
        p += n;
        taille -= static_cast<std::size_t>(n);
    }
}

namespace {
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
}  // namespace

bool FichierAtomique::termine() {
    if (!ok()) return false;
    bool ok = ::fchmod(fd_, 0644) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    const int ancien = ok ? ::open(chemin_.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (ok) ok = ::rename(temporaire_.data(), chemin_.c_str()) == 0;
    if (!ok) ::unlink(temporaire_.data());
    libere_plus_tard(ancien);
    return ok;
}

bool ecrit_fichier_atomique(const std::string& chemin, const void* donnees, std::size_t taille) {
    FichierAtomique f(chemin);
    f.ecrit(donnees, taille);
    return f.termine();
}

}  // namespace velimo
