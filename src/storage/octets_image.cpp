// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/octets_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velimo {

OctetsImage::OctetsImage(const std::string& chemin) {
    if (chemin.empty() || chemin.find('\0') != std::string::npos) {
        etat_ = Lecture::absent;
        return;
    }
    struct stat avant {};
    if (::stat(chemin.c_str(), &avant) == 0 && !S_ISREG(avant.st_mode)) {
        etat_ = Lecture::non_ordinaire;
        return;
    }
    // Opened without waiting all the same: a named pipe put there since would hold the
    // program.
    fd_ = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        const int e = errno;
        struct stat etat {};
        if (e == ENOENT || e == ENOTDIR)
            etat_ = Lecture::absent;
        else if (::stat(chemin.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode))
            etat_ = Lecture::non_ordinaire;
        return;
    }
    struct stat etat {};
    if (::fstat(fd_, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        etat_ = Lecture::non_ordinaire;
        return;
    }
    taille_ = static_cast<std::uint64_t>(etat.st_size);
    etat_ = Lecture::lu;
}

OctetsImage::OctetsImage(const char* donnees, std::size_t taille)
    : memoire_(donnees), taille_(taille), etat_(Lecture::lu) {}

OctetsImage::~OctetsImage() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t OctetsImage::lit(std::uint64_t position, void* destination, std::size_t n) const {
    if (etat_ != Lecture::lu || position >= taille_) return 0;
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, taille_ - position));
    if (memoire_) {
        std::memcpy(destination, memoire_ + position, n);
        return n;
    }
    std::size_t lus = 0;
    while (lus < n) {
        const ssize_t r = ::pread(fd_, static_cast<char*>(destination) + lus, n - lus,
                                  static_cast<off_t>(position + lus));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        lus += static_cast<std::size_t>(r);
    }
    return lus;
}

FluxImage::FluxImage(const OctetsImage& octets, std::uint64_t depart)
    : octets_(octets), position_(depart), tampon_(std::size_t(1) << 16) {}

bool FluxImage::remplit() {
    debut_ = 0;
    fin_ = octets_.lit(position_, tampon_.data(), tampon_.size());
    position_ += fin_;
    return fin_ > 0;
}

std::size_t FluxImage::regroupe(std::size_t n) {
    const std::size_t reste = fin_ - debut_;
    std::memmove(tampon_.data(), tampon_.data() + debut_, reste);
    debut_ = 0;
    fin_ = reste;
    while (fin_ < n) {
        const std::size_t r = octets_.lit(position_, tampon_.data() + fin_, tampon_.size() - fin_);
        if (r == 0) break;
        position_ += r;
        fin_ += r;
    }
    return fin_;
}

std::size_t FluxImage::lit(void* destination, std::size_t n) {
    auto* d = static_cast<std::uint8_t*>(destination);
    std::size_t donnes = 0;
    while (donnes < n) {
        if (debut_ == fin_) {
            // A large request goes straight to its place.
            if (n - donnes >= tampon_.size()) {
                const std::size_t r = octets_.lit(position_, d + donnes, n - donnes);
                position_ += r;
                donnes += r;
                break;
            }
            if (!remplit()) break;
        }
        const std::size_t k = std::min(n - donnes, fin_ - debut_);
        std::memcpy(d + donnes, tampon_.data() + debut_, k);
        debut_ += k;
        donnes += k;
    }
    rendus_ += donnes;
    return donnes;
}

}  // namespace velimo
