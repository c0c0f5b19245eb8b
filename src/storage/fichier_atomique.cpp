#include "storage/fichier_atomique.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <vector>

namespace velimo {

bool ecrit_fichier_atomique(const std::string& chemin, const void* donnees, std::size_t taille) {
    if (chemin.empty()) return false;
    // A file that exists without write access stays as it is, as it would for a direct write.
    if (::access(chemin.c_str(), F_OK) == 0 && ::access(chemin.c_str(), W_OK) != 0) return false;
    std::vector<char> modele(chemin.begin(), chemin.end());
    const std::string suffixe = ".XXXXXX";
    modele.insert(modele.end(), suffixe.begin(), suffixe.end());
    modele.push_back('\0');
    const int fd = ::mkstemp(modele.data());
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(donnees);
    std::size_t reste = taille;
    bool ok = true;
    while (reste > 0) {
        const ssize_t n = ::write(fd, p, reste);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        reste -= static_cast<std::size_t>(n);
    }
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(modele.data(), chemin.c_str()) == 0;
    if (!ok) ::unlink(modele.data());
    return ok;
}

}  // namespace velimo
