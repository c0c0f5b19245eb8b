// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fichier_atomique.h"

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

namespace velimo {

AppelsFichier& appels_fichier() {
    static AppelsFichier appels = {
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
    return appels;
}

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
        const ssize_t n = appels_fichier().write(fd, p, taille);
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

std::string nom_de(const std::string& chemin) {
    const std::size_t sep = chemin.find_last_of('/');
    return sep == std::string::npos ? chemin : chemin.substr(sep + 1);
}

bool ecrit_tout_a(int fd, const char* p, std::size_t taille) {
    off_t position = 0;
    while (taille > 0) {
        const ssize_t n = appels_fichier().pwrite(fd, p, taille, position);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        position += n;
        taille -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporaries: ".velimo-" and six letters or digits, whatever the target's name.
constexpr std::string_view kPrefixe = ".velimo-";

std::string nom_temporaire() {
    static constexpr char kSignes[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char alea[6];
    if (::getrandom(alea, sizeof alea, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof alea)) {
        thread_local std::uint64_t graine = static_cast<std::uint64_t>(::getpid()) << 32;
        graine = graine * 6364136223846793005ull + 1442695040888963407ull +
                 static_cast<std::uint64_t>(std::time(nullptr));
        for (std::size_t k = 0; k < sizeof alea; ++k)
            alea[k] = static_cast<unsigned char>(graine >> (8 * k + 16));
    }
    std::string nom(kPrefixe);
    for (unsigned char a : alea) nom += kSignes[a % 62];
    return nom;
}

// The kernel's protected-symlinks rule: in a sticky directory that everyone may write, a link
// is followed only by its owner or when the directory's owner made it.
bool lien_suivable(const std::string& lien, uid_t proprietaire_lien) {
    struct stat repertoire {};
    if (::stat(repertoire_de(lien).c_str(), &repertoire) != 0) return false;
    const bool partage = (repertoire.st_mode & S_ISVTX) && (repertoire.st_mode & S_IWOTH);
    return !partage || proprietaire_lien == ::geteuid() || proprietaire_lien == repertoire.st_uid;
}

}  // namespace

FichierAtomique::FichierAtomique(const std::string& chemin, bool synchronise)
    : synchronise_(synchronise) {
    if (chemin.empty() || chemin.find('\0') != std::string::npos) return;
    if (!suit_liens(chemin)) return;
    struct stat etat {};
    if (::stat(cible_.c_str(), &etat) == 0) {
        if (!S_ISREG(etat.st_mode)) {
            non_ordinaire_ = true;
            return;
        }
        // A file without write access stays as it is, as it would for a direct write.
        if (::access(cible_.c_str(), W_OK) != 0) return;
        existe_ = true;
        mode_ = etat.st_mode & 0777;
        proprietaire_ = etat.st_uid;
        groupe_ = etat.st_gid;
        peripherique_ = etat.st_dev;
        inode_ = etat.st_ino;
    } else if (errno != ENOENT) {
        return;
    } else {
        mode_ = mode_nouveau_fichier();
    }
    nom_ = nom_de(cible_);
    repertoire_ = repertoire_de(cible_);
    if (nom_.empty()) return;
    // Another name for the same file would be left with the old bytes.
    if (existe_ && etat.st_nlink > 1) {
        sur_place_ = ok_ = true;
        return;
    }
    repertoire_fd_ = ::open(repertoire_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (repertoire_fd_ < 0) return;
    ouvre_temporaire();
}

FichierAtomique::~FichierAtomique() {
    abandonne_temporaire();
    if (repertoire_fd_ >= 0) ::close(repertoire_fd_);
}

bool FichierAtomique::suit_liens(const std::string& chemin) {
    std::string c = chemin;
    for (int sauts = 0;; ++sauts) {
        struct stat etat {};
        if (::lstat(c.c_str(), &etat) != 0 || !S_ISLNK(etat.st_mode)) {
            cible_ = c;
            return true;
        }
        if (sauts == 40 || !lien_suivable(c, etat.st_uid)) return false;
        char lu[PATH_MAX];
        const ssize_t n = ::readlink(c.c_str(), lu, sizeof lu);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof lu) return false;
        const std::string lien(lu, static_cast<std::size_t>(n));
        c = lien.front() == '/' ? lien : repertoire_de(c) + "/" + lien;
    }
}

void FichierAtomique::ouvre_temporaire() {
    AppelsFichier& sys = appels_fichier();
    int erreur = EOPNOTSUPP;
    // An unnamed file first: a killed program leaves nothing behind. It is given a name at
    // the end through /proc.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = sys.openat(repertoire_fd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        anonyme_ = fd_ >= 0;
        if (fd_ < 0) erreur = errno;
    }
    // Filesystems without unnamed files: a short name, whatever the target's length.
    if (fd_ < 0 && (erreur == EOPNOTSUPP || erreur == EISDIR || erreur == EINVAL)) {
        for (int essai = 0; essai < 100; ++essai) {
            const std::string nom = nom_temporaire();
            fd_ = sys.openat(repertoire_fd_, nom.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd_ >= 0) {
                temporaire_ = nom;
                break;
            }
            erreur = errno;
            if (erreur != EEXIST) break;
        }
    }
    if (fd_ < 0) {
        // Only a directory that refuses new names leaves the file itself to write; a full
        // disk, no inodes, no descriptors or any other failure leaves it whole.
        if (existe_ && (erreur == EACCES || erreur == EPERM || erreur == EROFS))
            sur_place_ = ok_ = true;
        return;
    }
    // The replaced file's owner and group, where this user may give them; where not, the
    // file keeps them by being rewritten.
    if (existe_) {
        struct stat etat {};
        if (::fstat(fd_, &etat) != 0) {
            abandonne_temporaire();
            return;
        }
        if ((etat.st_uid != proprietaire_ || etat.st_gid != groupe_) &&
            sys.fchown(fd_, proprietaire_, groupe_) != 0) {
            abandonne_temporaire();
            sur_place_ = ok_ = true;
            return;
        }
    }
    ok_ = true;
}

void FichierAtomique::abandonne_temporaire() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    anonyme_ = false;
    if (!temporaire_.empty()) ::unlinkat(repertoire_fd_, temporaire_.c_str(), 0);
    temporaire_.clear();
}

bool FichierAtomique::nomme_temporaire() {
    const std::string lui = "/proc/self/fd/" + std::to_string(fd_);
    for (int essai = 0; essai < 100; ++essai) {
        const std::string nom = nom_temporaire();
        if (appels_fichier().linkat(AT_FDCWD, lui.c_str(), repertoire_fd_, nom.c_str(),
                                    AT_SYMLINK_FOLLOW) == 0) {
            temporaire_ = nom;
            anonyme_ = false;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool FichierAtomique::relit_temporaire() {
    const int fd = ::openat(repertoire_fd_, temporaire_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    try {
        tampon_.clear();
        char bloc[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, bloc, sizeof bloc);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            tampon_.insert(tampon_.end(), bloc, bloc + n);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ::close(fd);
    return ok;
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
    AppelsFichier& sys = appels_fichier();
    const int fd = sys.openat(AT_FDCWD, cible_.c_str(),
                              O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0);
    if (fd < 0) return false;
    struct stat etat {};
    // Still the file that was looked at.
    bool ok = ::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_dev == peripherique_ &&
              etat.st_ino == inode_;
    const off_t taille = static_cast<off_t>(tampon_.size());
    // The new size reserved first: a full disk refuses here, before a byte is changed. Some
    // filesystems give part of the room before refusing; the old size is put back.
    if (ok && taille > 0 && sys.fallocate(fd, 0, taille) != 0) {
        ok = false;
        struct stat apres {};
        if (::fstat(fd, &apres) == 0 && apres.st_size != etat.st_size)
            sys.ftruncate(fd, etat.st_size);
    }
    // A picture is never a set-user-id or set-group-id program.
    if (ok && (etat.st_mode & (S_ISUID | S_ISGID))) sys.fchmod(fd, etat.st_mode & 01777);
    if (ok) ok = ecrit_tout_a(fd, tampon_.data(), tampon_.size());
    // Cut to the new size last.
    if (ok) ok = sys.ftruncate(fd, taille) == 0;
    if (ok && synchronise_) ok = sys.fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

void FichierAtomique::synchronise_repertoire() const {
    // The new name reaches the disk too. Some filesystems cannot sync a directory; the file
    // is in place all the same.
    const int fd = ::open(repertoire_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    appels_fichier().fsync(fd);
    ::close(fd);
}

bool FichierAtomique::termine() {
    if (!ok_) return false;
    if (sur_place_) return termine_sur_place();
    AppelsFichier& sys = appels_fichier();
    // A mode the filesystem cannot hold (vfat, exfat) is no failure.
    sys.fchmod(fd_, static_cast<mode_t>(mode_));
    bool ok = !synchronise_ || sys.fsync(fd_) == 0;
    if (ok && anonyme_) ok = nomme_temporaire();
    const int fd = fd_;
    fd_ = -1;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        abandonne_temporaire();
        return false;
    }
    // The replaced file's pages are freed away from the thread that draws.
    const int ancien = existe_ ? ::openat(repertoire_fd_, nom_.c_str(),
                                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)
                               : -1;
    if (sys.renameat(repertoire_fd_, temporaire_.c_str(), repertoire_fd_, nom_.c_str()) != 0) {
        const int erreur = errno;
        if (ancien >= 0) ::close(ancien);
        // A bind-mounted file cannot be replaced: its bytes are written into it.
        if (erreur == EBUSY && existe_ && relit_temporaire()) {
            abandonne_temporaire();
            sur_place_ = true;
            return termine_sur_place();
        }
        abandonne_temporaire();
        return false;
    }
    temporaire_.clear();
    if (synchronise_) synchronise_repertoire();
    libere_plus_tard(ancien);
    return true;
}

bool ecrit_fichier_atomique(const std::string& chemin, const void* donnees, std::size_t taille,
                            bool synchronise) {
    FichierAtomique f(chemin, synchronise);
    f.ecrit(donnees, taille);
    return f.termine();
}

bool est_temporaire(const std::string& nom) {
    auto six = [](std::string_view s) {
        return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
                   return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9');
               });
    };
    const std::string_view n = nom;
    if (n.substr(0, kPrefixe.size()) == kPrefixe) return six(n.substr(kPrefixe.size()));
    // The names of the temporaries of earlier versions: the target's name and six.
    if (n.size() < 8 || n[n.size() - 7] != '.' || !six(n.substr(n.size() - 6))) return false;
    const std::string_view base = n.substr(0, n.size() - 7);
    return base == "velimo.prm" || (base.size() == 8 && base.substr(0, 3) == "~10" &&
                                    base[3] >= '0' && base[3] <= '9' && base.substr(4) == ".bmp");
}

void nettoie_temporaires(const std::string& repertoire) {
    DIR* d = ::opendir(repertoire.c_str());
    if (!d) return;
    const int fd = ::dirfd(d);
    std::vector<std::string> perimes;
    const std::time_t maintenant = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        if (!est_temporaire(e->d_name)) continue;
        struct stat etat {};
        if (::fstatat(fd, e->d_name, &etat, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(etat.st_mode) && etat.st_uid == ::geteuid() && maintenant - etat.st_mtime >= 60)
            perimes.emplace_back(e->d_name);
    }
    for (const std::string& nom : perimes) ::unlinkat(fd, nom.c_str(), 0);
    ::closedir(d);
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
