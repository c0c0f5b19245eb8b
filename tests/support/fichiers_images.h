// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files made by the tests: large or hostile PNG and BMP files made in a moment, their
// pixel data built by repeating one compressed block, and what the process has read.
#pragma once

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace velimo::test {

inline void pose_be32(std::string& s, std::uint32_t v) {
    for (int k = 24; k >= 0; k -= 8) s += char((v >> k) & 0xFF);
}

inline std::string chunk_png(const char* type, const std::string& donnees) {
    std::string c;
    pose_be32(c, std::uint32_t(donnees.size()));
    const std::string corps = std::string(type, 4) + donnees;
    c += corps;
    pose_be32(c, std::uint32_t(
                     crc32(0, reinterpret_cast<const Bytef*>(corps.data()), uInt(corps.size()))));
    return c;
}

// A PNG file of w × h whose pixel data, once inflated, is `motif` (filter bytes included)
// repeated `repetitions` times: the motif is compressed once, flushed whole, and its bytes
// repeated, so a gigabyte of pixel data costs a megabyte and no time. Type and depth as in
// the header; interlaced or not.
inline std::string png_repete(std::uint32_t w, std::uint32_t h, int profondeur, int type,
                              bool entrelace, const std::string& motif, std::uint64_t repetitions) {
    std::string ihdr;
    pose_be32(ihdr, w);
    pose_be32(ihdr, h);
    ihdr += char(profondeur);
    ihdr += char(type);
    ihdr += '\0';
    ihdr += '\0';
    ihdr += char(entrelace ? 1 : 0);
    z_stream z{};
    deflateInit(&z, 9);
    std::string sortie(deflateBound(&z, uLong(motif.size())) + 64, '\0');
    auto comprime = [&](const std::string& entree, int mode) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entree.data()));
        z.avail_in = uInt(entree.size());
        z.next_out = reinterpret_cast<Bytef*>(sortie.data());
        z.avail_out = uInt(sortie.size());
        deflate(&z, mode);
        return sortie.substr(0, sortie.size() - z.avail_out);
    };
    const std::string premier = comprime(motif, Z_FULL_FLUSH);  // with the zlib header
    const std::string suivant = comprime(motif, Z_FULL_FLUSH);
    const std::string fin = comprime("", Z_FINISH);  // the checksum does not matter here
    deflateEnd(&z);
    std::string idat = premier;
    idat.reserve(premier.size() + suivant.size() * repetitions + fin.size());
    for (std::uint64_t k = 1; k < repetitions; ++k) idat += suivant;
    idat += fin;
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk_png("IHDR", ihdr) + chunk_png("IDAT", idat) +
           chunk_png("IEND", "");
}

inline void ecrit_octets(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary) << octets;
}

inline void pose_le(std::string& s, std::size_t i, std::uint32_t v, int n) {
    for (int k = 0; k < n; ++k) s[i + k] = char((v >> (8 * k)) & 0xFF);
}

// The 54-byte header of a BMP file of w × h at `bits` bits per pixel, uncompressed unless
// said otherwise; a negative h stores the rows from the top down.
inline std::string entete_bmp(std::int32_t w, std::int32_t h, int bits, int compression = 0) {
    std::string e(54, '\0');
    e[0] = 'B';
    e[1] = 'M';
    pose_le(e, 10, 54, 4);
    pose_le(e, 14, 40, 4);
    pose_le(e, 18, std::uint32_t(w), 4);
    pose_le(e, 22, std::uint32_t(h), 4);
    pose_le(e, 26, 1, 2);
    pose_le(e, 28, std::uint32_t(bits), 2);
    pose_le(e, 30, std::uint32_t(compression), 4);
    return e;
}

// A file of `taille` bytes that starts with `debut`, the rest a hole that takes no room and
// reads as zeros; `fin` is written at its end when given.
inline void fichier_creux(const std::string& chemin, const std::string& debut, std::uint64_t taille,
                          const std::string& fin = "") {
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::pwrite(fd, debut.data(), debut.size(), 0) < 0 ||
        ::ftruncate(fd, static_cast<off_t>(taille)) != 0 ||
        (!fin.empty() &&
         ::pwrite(fd, fin.data(), fin.size(), static_cast<off_t>(taille - fin.size())) < 0))
        std::perror(chemin.c_str());
    ::close(fd);
}

// The bytes this process has read from files so far (the kernel's count).
inline std::uint64_t octets_lus_par_le_processus() {
    std::ifstream io("/proc/self/io");
    std::string cle;
    std::uint64_t valeur = 0;
    while (io >> cle >> valeur)
        if (cle == "rchar:") return valeur;
    return 0;
}

}  // namespace velimo::test
