// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a picture file, read where a reader needs them and no more: a regular file
// opened without waiting on a pipe, whose size is known before anything is read, or bytes
// already in memory. A reader checks the header against the size first, so a file that
// claims more than it holds is refused before its pixels are read, whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/fichier_atomique.h"

namespace velimo {

class OctetsImage {
public:
    // Opens the file; etat() says whether it could be read.
    explicit OctetsImage(const std::string& chemin);
    // Bytes in memory, which must outlive this object.
    OctetsImage(const char* donnees, std::size_t taille);
    ~OctetsImage();
    OctetsImage(const OctetsImage&) = delete;
    OctetsImage& operator=(const OctetsImage&) = delete;

    Lecture etat() const { return etat_; }
    std::uint64_t taille() const { return taille_; }
    // Copies up to n bytes from `position` to `destination`; how many there were (fewer at
    // the end of the file or on a read error).
    std::size_t lit(std::uint64_t position, void* destination, std::size_t n) const;

private:
    int fd_ = -1;
    const char* memoire_ = nullptr;
    std::uint64_t taille_ = 0;
    Lecture etat_ = Lecture::illisible;
};

// Reads on from a position through a buffer, and counts what it gave: for the formats read
// from start to end (compressed rows, PNG chunks).
class FluxImage {
public:
    FluxImage(const OctetsImage& octets, std::uint64_t depart);
    // One byte; false at the end.
    bool octet(std::uint8_t& o) {
        if (debut_ == fin_ && !remplit()) return false;
        o = tampon_[debut_++];
        ++rendus_;
        return true;
    }
    // Up to n bytes; how many there were.
    std::size_t lit(void* destination, std::size_t n);
    // Makes at least n bytes (n at most 4096) lie side by side from the next one, fewer only
    // at the end; how many there are at voit(). avance() hands them out.
    std::size_t assure(std::size_t n) { return fin_ - debut_ >= n ? fin_ - debut_ : regroupe(n); }
    const std::uint8_t* voit() const { return tampon_.data() + debut_; }
    void avance(std::size_t k) {
        debut_ += k;
        rendus_ += k;
    }
    // The bytes handed out so far.
    std::uint64_t rendus() const { return rendus_; }

private:
    bool remplit();
    std::size_t regroupe(std::size_t n);

    const OctetsImage& octets_;
    std::uint64_t position_;  // of the byte after the buffer
    std::vector<std::uint8_t> tampon_;
    std::size_t debut_ = 0, fin_ = 0;
    std::uint64_t rendus_ = 0;
};

}  // namespace velimo
