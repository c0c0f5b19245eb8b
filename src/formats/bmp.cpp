// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "formats/picture_errors.h"
#include "storage/atomic_file.h"

namespace velimo {

namespace {

void put_le(unsigned char* o, std::uint32_t v, int n) {
    for (int k = 0; k < n; ++k) o[k] = static_cast<unsigned char>(v >> (8 * k));
}

// The 54-byte header of a 32-bit BI_RGB picture, rows from the bottom up.
std::array<unsigned char, 54> bmp_header(const Picture& image) {
    std::array<unsigned char, 54> e{};
    const std::uint32_t data = std::uint32_t(image.width()) * std::uint32_t(image.height()) * 4;
    e[0] = 'B';
    e[1] = 'M';
    put_le(&e[2], 54 + data, 4);
    put_le(&e[10], 54, 4);
    put_le(&e[14], 40, 4);
    put_le(&e[18], std::uint32_t(image.width()), 4);
    put_le(&e[22], std::uint32_t(image.height()), 4);
    put_le(&e[26], 1, 2);
    put_le(&e[28], 32, 2);
    put_le(&e[34], data, 4);
    put_le(&e[38], 3780, 4);  // 96 dots per inch
    put_le(&e[42], 3780, 4);
    return e;
}

// The picture's B, G, R, 255 bytes to the file's B, G, R, 0.
void convert(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[i] & 0x00FFFFFFu;
}

// Hands the file's bytes to `output` in blocks that stay in the cache.
template <typename Output>
void produce(const Picture& image, Output&& output) {
    const auto e = bmp_header(image);
    output(e.data(), e.size());
    constexpr std::size_t kBlock = 1 << 16;  // pixels
    static thread_local std::vector<std::uint32_t> block(kBlock);
    std::uint32_t* buffer = block.data();
    std::size_t filled = 0;
    const std::size_t w = static_cast<std::size_t>(image.width());
    for (int y = image.height() - 1; y >= 0; --y) {
        const std::uint32_t* line = image.line(y);
        for (std::size_t x = 0; x < w;) {
            const std::size_t n = std::min(kBlock - filled, w - x);
            convert(line + x, buffer + filled, n);
            filled += n;
            x += n;
            if (filled == kBlock) {
                output(buffer, filled * 4);
                filled = 0;
            }
        }
    }
    if (filled) output(buffer, filled * 4);
}

}  // namespace

std::vector<char> encode_bmp(const Picture& image) {
    std::vector<char> bytes(54 + std::size_t(image.width()) * image.height() * 4);
    std::size_t position = 0;
    produce(image, [&](const void* p, std::size_t n) {
        std::memcpy(bytes.data() + position, p, n);
        position += n;
    });
    return bytes;
}

void produce_bmp(const Picture& image,
                 const std::function<void(const void*, std::size_t)>& output) {
    produce(image, output);
}

void write_bmp(const Picture& image, const std::string& path, bool synchronise, Replaces replaces) {
    AtomicFile f(path, synchronise, replaces);
    if (f.another_users()) throw another_users_error(path);
    if (f.ok()) produce(image, [&](const void* p, std::size_t n) { f.write(p, n); });
    if (!f.finish()) throw creation_error(path, f.error());
}

std::optional<Picture> read_bmp_if_present(const std::string& path, Colour background, Crop crop) {
    const PictureBytes bytes(path);
    switch (bytes.state()) {
        case ReadResult::missing:
            return std::nullopt;
        case ReadResult::not_regular:
            throw not_regular_error(path);
        case ReadResult::unreadable:
            throw picture_error(PictureFormat::bmp, PictureFault::unreadable, bytes);
        case ReadResult::read:
            break;
    }
    return decode_bmp(bytes, background, crop);
}

Picture read_bmp(const std::string& path, Colour background, Crop crop) {
    auto p = read_bmp_if_present(path, background, crop);
    if (!p) throw picture_error(PictureFormat::bmp, PictureFault::missing, PictureBytes(path));
    return std::move(*p);
}

}  // namespace velimo
