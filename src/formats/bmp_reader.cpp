// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP reader: every header of the format (OS/2 1.x and 2.x, Windows 3 to 5), 1, 2, 4 and
// 8-bit palettes, 16, 24 and 32-bit pixels with any bit fields and alpha, 4 and 8-bit
// run-length compression and the OS/2 24-bit one. Only the rows and columns that the frame
// keeps are read of an uncompressed file; a compressed one is read from start to end, and no
// further than what its size can need.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "formats/bmp.h"
#include "formats/picture_errors.h"

namespace velimo {

namespace {

std::uint32_t le16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t le32(const std::uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}

enum class Encoding { raw, rle8, rle4, rle24, bit_fields };

// One channel of 16 or 32-bit pixels: where its bits are and how many.
struct Channel {
    std::uint32_t mask_bits = 0;
    int offset = 0;
    int bits = 0;

    // False for bits that are not in one piece or do not fit the pixel.
    bool set_mask(std::uint32_t m, int pixel_bits) {
        mask_bits = m;
        if (m == 0) return true;
        if (pixel_bits < 32 && (m >> pixel_bits) != 0) return false;
        offset = std::countr_zero(m);
        const std::uint32_t d = m >> offset;
        bits = std::popcount(d);
        return (d & (d + 1)) == 0;
    }
    std::uint32_t read(std::uint32_t v) const {
        return bits ? to_8_bits((v & mask_bits) >> offset, bits) : 0;
    }
};

struct Bmp {
    std::uint64_t offset = 0;  // where the pixels start
    std::int64_t width = 0, height = 0;
    bool top_down = false;
    int bits = 0;
    Encoding encoding = Encoding::raw;
    Channel red, green, blue, alpha;
    std::vector<std::uint32_t> palette;  // the entries the file holds, as pixels

    std::uint64_t step() const { return (std::uint64_t(width) * bits + 31) / 32 * 4; }
};

[[noreturn]] void fail(const PictureBytes& o, PictureFault fault) {
    throw picture_error(PictureFormat::bmp, fault, o);
}

// The headers, checked; nothing of the pixels is read.
Bmp read_headers(const PictureBytes& o) {
    std::uint8_t e[14 + 124 + 16] = {};
    const std::size_t got = o.read(0, e, sizeof e);
    if (got < 2 || e[0] != 'B' || e[1] != 'M') fail(o, PictureFault::other_format);
    if (got < 18) fail(o, PictureFault::cut_short);
    const std::uint32_t header_size = le32(e + 14);
    enum class HeaderKind { os2_v1, os2_v2, windows };
    HeaderKind kind;
    if (header_size == 12)
        kind = HeaderKind::os2_v1;
    else if (header_size == 40 || header_size == 52 || header_size == 56 || header_size == 108 ||
             header_size == 124)
        kind = HeaderKind::windows;
    else if (header_size >= 16 && header_size <= 64)
        kind = HeaderKind::os2_v2;  // any length; what it leaves out is zero
    else
        fail(o, PictureFault::damaged);
    if (got < 14 + header_size) fail(o, PictureFault::cut_short);
    const std::uint8_t* h = e + 14;

    Bmp b;
    b.offset = le32(e + 10);
    std::int64_t height;
    std::uint32_t compression = 0, colours = 0;
    if (kind == HeaderKind::os2_v1) {
        b.width = le16(h + 4);
        height = le16(h + 6);
        b.bits = static_cast<int>(le16(h + 10));
    } else {
        b.width = static_cast<std::int32_t>(le32(h + 4));
        height = static_cast<std::int32_t>(le32(h + 8));
        b.bits = static_cast<int>(le16(h + 14));
        if (header_size >= 20) compression = le32(h + 16);
        if (header_size >= 36) colours = le32(h + 32);
    }
    if (b.width <= 0 || height == 0) fail(o, PictureFault::damaged);
    b.top_down = height < 0;
    b.height = height < 0 ? -height : height;

    const bool windows = kind == HeaderKind::windows;
    switch (compression) {
        case 0:
            b.encoding = Encoding::raw;
            break;
        case 1:
            b.encoding = Encoding::rle8;
            break;
        case 2:
            b.encoding = Encoding::rle4;
            break;
        case 3:  // OS/2: Huffman 1D, which nothing writes any more
            if (!windows) fail(o, PictureFault::unsupported);
            b.encoding = Encoding::bit_fields;
            break;
        case 4:  // Windows: JPEG, for printers
            if (windows) fail(o, PictureFault::unsupported);
            b.encoding = Encoding::rle24;
            break;
        case 6:
            if (!windows) fail(o, PictureFault::damaged);
            b.encoding = Encoding::bit_fields;
            break;
        case 5:   // PNG, for printers
        case 11:  // CMYK
        case 12:  // CMYK, 8-bit run lengths
        case 13:  // CMYK, 4-bit run lengths
            fail(o, PictureFault::unsupported);
        default:
            fail(o, PictureFault::damaged);
    }
    const int n = b.bits;
    if (n == 64) fail(o, PictureFault::unsupported);  // 16 bits a channel, linear light
    const bool depth_valid = b.encoding == Encoding::raw ? n == 1 || n == 2 || n == 4 || n == 8 ||
                                                               n == 16 || n == 24 || n == 32
                             : b.encoding == Encoding::rle8  ? n == 8
                             : b.encoding == Encoding::rle4  ? n == 4
                             : b.encoding == Encoding::rle24 ? n == 24
                                                             : n == 16 || n == 32;
    if (!depth_valid) fail(o, PictureFault::damaged);

    // Where the bit fields are, and the end of what precedes the palette.
    std::uint64_t headers_end = 14 + header_size;
    std::uint32_t masks[4] = {};
    if (b.encoding == Encoding::bit_fields) {
        if (header_size >= 52) {
            for (int k = 0; k < 3; ++k) masks[k] = le32(h + 40 + 4 * k);
            if (header_size >= 56) masks[3] = le32(h + 52);
        } else {
            const int count = compression == 6 ? 4 : 3;
            if (got < headers_end + 4 * count) fail(o, PictureFault::cut_short);
            for (int k = 0; k < count; ++k) masks[k] = le32(e + headers_end + 4 * k);
            headers_end += 4 * count;
        }
    } else if (b.encoding == Encoding::raw && n == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (b.encoding == Encoding::raw && n == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    if (!b.red.set_mask(masks[0], n) || !b.green.set_mask(masks[1], n) ||
        !b.blue.set_mask(masks[2], n) || !b.alpha.set_mask(masks[3], n))
        fail(o, PictureFault::damaged);
    // A picture larger than the readers open is said so whatever else is wrong with it.
    if (b.width > kMaxSide || b.height > kMaxSide) throw too_large_error(o, b.width, b.height);
    if (b.offset < headers_end) fail(o, PictureFault::damaged);
    if (b.offset > o.size()) fail(o, PictureFault::cut_short);

    // The palette lies between the headers and the pixels; entries it lacks are undefined.
    if (n <= 8) {
        const std::uint64_t return_key = kind == HeaderKind::os2_v1 ? 3 : 4;
        std::uint64_t count = std::uint64_t(1) << n;
        if (colours > 0 && colours < count) count = colours;
        count = std::min(count, (b.offset - headers_end) / return_key);
        std::vector<std::uint8_t> brute(static_cast<std::size_t>(count * return_key));
        if (o.read(headers_end, brute.data(), brute.size()) != brute.size())
            fail(o, PictureFault::cut_short);
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint8_t* c = brute.data() + k * return_key;
            b.palette.push_back(pixel_rgb(c[2], c[1], c[0]));
        }
    }

    // An uncompressed picture must be whole in the file: checked before it is read, so a
    // header that claims more than the file holds costs nothing.
    if (b.encoding == Encoding::raw || b.encoding == Encoding::bit_fields) {
        if (b.step() > (o.size() - b.offset) / std::uint64_t(b.height))
            fail(o, PictureFault::cut_short);
    }
    return b;
}

// The 256 colours of a palette picture, those the file does not give being the background.
std::array<std::uint32_t, 256> palette_table(const Bmp& b, std::uint32_t background) {
    std::array<std::uint32_t, 256> t;
    t.fill(background);
    std::copy(b.palette.begin(), b.palette.end(), t.begin());
    return t;
}

void decode_row(const Bmp& b, const std::uint8_t* src, std::uint32_t* dst, int width,
                const std::array<std::uint32_t, 256>& palette, std::uint32_t background) {
    switch (b.bits) {
        case 1:
        case 2:
        case 4: {
            const int n = b.bits;
            const unsigned mask_bits = (1u << n) - 1;
            for (int x = 0; x < width; ++x) {
                const std::size_t bit = std::size_t(x) * n;
                dst[x] = palette[(src[bit >> 3] >> (8 - n - (bit & 7))) & mask_bits];
            }
            return;
        }
        case 8:
            for (int x = 0; x < width; ++x) dst[x] = palette[src[x]];
            return;
        case 24:
            for (int x = 0; x < width; ++x, src += 3) dst[x] = pixel_rgb(src[2], src[1], src[0]);
            return;
        default:
            break;
    }
    const bool four = b.bits == 32;
    if (four && b.red.mask_bits == 0xFF0000 && b.green.mask_bits == 0xFF00 &&
        b.blue.mask_bits == 0xFF && b.alpha.mask_bits == 0) {
        // The history's own pictures: B, G, R and a byte that is no alpha.
        for (int x = 0; x < width; ++x) dst[x] = le32(src + 4 * std::size_t(x)) | 0xFF000000u;
        return;
    }
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = four ? le32(src + 4 * std::size_t(x)) : le16(src + 2 * x);
        const std::uint32_t r = b.red.read(v), g = b.green.read(v), bl = b.blue.read(v);
        dst[x] = b.alpha.bits ? pixel_over_background(r, g, bl, b.alpha.read(v), background)
                              : pixel_rgb(r, g, bl);
    }
}

// Uncompressed rows: only those the frame keeps, and of each only the bytes it keeps.
void decode_raw(const PictureBytes& o, const Bmp& b, Picture& p, std::uint32_t background) {
    const auto palette = palette_table(b, background);
    const std::uint64_t step = b.step();
    const std::size_t useful = (std::size_t(p.width()) * b.bits + 7) / 8;
    // Whole rows in blocks of about a megabyte when most of each row is kept; else each row's
    // kept part alone.
    const bool by_rows = useful * 2 >= step;
    const int per_block =
        by_rows ? static_cast<int>(std::max<std::uint64_t>(1, (1 << 20) / step)) : 1;
    std::vector<std::uint8_t> buffer(by_rows ? static_cast<std::size_t>(step) * per_block : useful);
    for (int y0 = 0; y0 < p.height(); y0 += per_block) {
        const int y1 = std::min(p.height(), y0 + per_block);
        // Rows y0..y1-1 of the picture are rows r0..r1 of the file, in one piece.
        auto row_height = [&](int y) {
            return b.top_down ? std::uint64_t(y) : std::uint64_t(b.height - 1 - y);
        };
        const std::uint64_t r0 = std::min(row_height(y0), row_height(y1 - 1));
        const std::size_t wanted = by_rows ? static_cast<std::size_t>(step) * (y1 - y0) : useful;
        if (o.read(b.offset + r0 * step, buffer.data(), wanted) != wanted)
            fail(o, PictureFault::cut_short);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* src = buffer.data() + (by_rows ? (row_height(y) - r0) * step : 0);
            decode_row(b, src, p.line(y), p.width(), palette, background);
        }
    }
}

// Run-length rows, read from start to end: the picture is what the codes define, the rest
// the background. Codes that run past the right edge are cut; reading stops at the end of
// the picture, of the file, or after as many bytes as its size could need.
void decode_rle(const PictureBytes& o, const Bmp& b, Picture& p, std::uint32_t background) {
    const auto palette = palette_table(b, background);
    PictureStream f(o, b.offset);
    const Encoding encoding = b.encoding;
    const std::int64_t height = b.height;
    const std::uint64_t per_pixel = encoding == Encoding::rle24 ? 4 : 2;
    const std::uint64_t budget =
        per_pixel * std::uint64_t(b.width) * height + 4 * std::uint64_t(height) + 1024;
    const std::int64_t width = p.width();
    std::int64_t x = 0, y = 0;  // y counts rows in the file's order
    // The picture's row for y, when it keeps that row.
    auto line_of = [&](std::int64_t y) -> std::uint32_t* {
        const std::int64_t row_height = b.top_down ? y : height - 1 - y;
        return row_height >= 0 && row_height < p.height() ? p.line(static_cast<int>(row_height))
                                                          : nullptr;
    };
    std::uint32_t* l = line_of(0);
    // The longest code: two bytes, 255 pixels of three bytes and a pad byte.
    constexpr std::size_t kCodeMax = 2 + 3 * 255 + 1;
    while (y < height && f.handed_out() <= budget) {
        const std::size_t buffered = f.ensure(kCodeMax);
        if (buffered < 2) return;
        // The codes that lie whole in what is buffered are taken from there.
        const std::uint8_t* const start = f.peek();
        const std::uint8_t* q = start;
        const std::uint8_t* const end = start + buffered;
        const std::uint8_t* const stop_at = buffered >= kCodeMax ? end - kCodeMax + 1 : start + 1;
        bool finish = false;
        while (q < stop_at && y < height) {
            const std::uint8_t n = q[0], c = q[1];
            if (n > 0) {  // a run of n pixels
                const std::size_t size = encoding == Encoding::rle24 ? 4 : 2;
                if (std::size_t(end - q) < size) {
                    finish = true;
                    break;
                }
                if (l && x < width) {
                    std::uint32_t px[2] = {palette[c], palette[c]};
                    if (encoding == Encoding::rle4) {
                        px[0] = palette[c >> 4];
                        px[1] = palette[c & 15];
                    } else if (encoding == Encoding::rle24) {
                        px[0] = px[1] = pixel_rgb(q[3], q[2], c);
                    }
                    for (std::int64_t i = x; i < std::min(x + n, width); ++i)
                        l[i] = px[(i - x) & 1];
                }
                q += size;
                x += n;
                continue;
            }
            if (c == 0) {  // end of the row
                q += 2;
                x = 0;
                l = line_of(++y);
            } else if (c == 1) {  // end of the picture
                return;
            } else if (c == 2) {  // move right and up
                if (end - q < 4) {
                    finish = true;
                    break;
                }
                x += q[2];
                y += q[3];
                q += 4;
                l = line_of(y);
            } else {  // c pixels given one by one, padded to an even number of bytes
                const std::size_t bytes = encoding == Encoding::rle8   ? c
                                          : encoding == Encoding::rle4 ? (c + 1) / 2
                                                                       : 3 * std::size_t(c);
                const std::size_t size = 2 + bytes + (bytes & 1);
                if (std::size_t(end - q) < size) {
                    finish = true;
                    break;
                }
                const std::uint8_t* raw = q + 2;
                if (l && x < width) {
                    for (std::int64_t i = x; i < std::min<std::int64_t>(x + c, width); ++i) {
                        const std::size_t k = static_cast<std::size_t>(i - x);
                        l[i] = encoding == Encoding::rle8 ? palette[raw[k]]
                               : encoding == Encoding::rle4
                                   ? palette[(raw[k / 2] >> (k & 1 ? 0 : 4)) & 15]
                                   : pixel_rgb(raw[3 * k + 2], raw[3 * k + 1], raw[3 * k]);
                    }
                }
                q += size;
                x += c;
            }
        }
        f.advance(static_cast<std::size_t>(q - start));
        if (finish) return;  // the file ends inside a code
    }
}

}  // namespace

Picture decode_bmp(const PictureBytes& bytes, Colour background, Crop crop) {
    if (bytes.state() != ReadResult::read) fail(bytes, PictureFault::unreadable);
    const Bmp b = read_headers(bytes);
    Picture p = cropped_picture(b.width, b.height, crop, background);
    if (b.encoding == Encoding::raw || b.encoding == Encoding::bit_fields)
        decode_raw(bytes, b, p, to_pixel(background));
    else
        decode_rle(bytes, b, p, to_pixel(background));
    p.take_dirty();
    return p;
}

}  // namespace velimo
