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

inline void put_be32(std::string& s, std::uint32_t v) {
    for (int k = 24; k >= 0; k -= 8) s += char((v >> k) & 0xFF);
}

inline std::string png_chunk(const char* type, const std::string& data) {
    std::string c;
    put_be32(c, std::uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    c += body;
    put_be32(
        c, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return c;
}

// A PNG file of w × h whose pixel data, once inflated, is `pattern` (filter bytes included)
// repeated `repetitions` times: the pattern is compressed once, flushed whole, and its bytes
// repeated, so a gigabyte of pixel data costs a megabyte and no time. Type and depth as in
// the header; interlaced or not.
inline std::string repeated_png(std::uint32_t w, std::uint32_t h, int depth, int type,
                                bool interlaced, const std::string& pattern,
                                std::uint64_t repetitions) {
    std::string ihdr;
    put_be32(ihdr, w);
    put_be32(ihdr, h);
    ihdr += char(depth);
    ihdr += char(type);
    ihdr += '\0';
    ihdr += '\0';
    ihdr += char(interlaced ? 1 : 0);
    z_stream z{};
    deflateInit(&z, 9);
    std::string output(deflateBound(&z, uLong(pattern.size())) + 64, '\0');
    auto compress = [&](const std::string& return_key, int mode) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(return_key.data()));
        z.avail_in = uInt(return_key.size());
        z.next_out = reinterpret_cast<Bytef*>(output.data());
        z.avail_out = uInt(output.size());
        deflate(&z, mode);
        return output.substr(0, output.size() - z.avail_out);
    };
    const std::string first = compress(pattern, Z_FULL_FLUSH);  // with the zlib header
    const std::string next_index = compress(pattern, Z_FULL_FLUSH);
    const std::string end = compress("", Z_FINISH);  // the checksum does not matter here
    deflateEnd(&z);
    std::string idat = first;
    idat.reserve(first.size() + next_index.size() * repetitions + end.size());
    for (std::uint64_t k = 1; k < repetitions; ++k) idat += next_index;
    idat += end;
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) + png_chunk("IDAT", idat) +
           png_chunk("IEND", "");
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void put_le(std::string& s, std::size_t i, std::uint32_t v, int n) {
    for (int k = 0; k < n; ++k) s[i + k] = char((v >> (8 * k)) & 0xFF);
}

// The 54-byte header of a BMP file of w × h at `bits` bits per pixel, uncompressed unless
// said otherwise; a negative h stores the rows from the top down.
inline std::string bmp_header(std::int32_t w, std::int32_t h, int bits, int compression = 0) {
    std::string e(54, '\0');
    e[0] = 'B';
    e[1] = 'M';
    put_le(e, 10, 54, 4);
    put_le(e, 14, 40, 4);
    put_le(e, 18, std::uint32_t(w), 4);
    put_le(e, 22, std::uint32_t(h), 4);
    put_le(e, 26, 1, 2);
    put_le(e, 28, std::uint32_t(bits), 2);
    put_le(e, 30, std::uint32_t(compression), 4);
    return e;
}

// A file of `size` bytes that starts with `start`, the rest a hole that takes no space and
// reads as zeros; `end` is written at its end when given.
inline void sparse_file(const std::string& path, const std::string& start, std::uint64_t size,
                        const std::string& end = "") {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::pwrite(fd, start.data(), start.size(), 0) < 0 ||
        ::ftruncate(fd, static_cast<off_t>(size)) != 0 ||
        (!end.empty() &&
         ::pwrite(fd, end.data(), end.size(), static_cast<off_t>(size - end.size())) < 0))
        std::perror(path.c_str());
    ::close(fd);
}

// The bytes this process has read from files so far (the kernel's count).
inline std::uint64_t bytes_read_by_the_process() {
    std::ifstream io("/proc/self/io");
    std::string key_text;
    std::uint64_t value = 0;
    while (io >> key_text >> value)
        if (key_text == "rchar:") return value;
    return 0;
}

}  // namespace velimo::test
