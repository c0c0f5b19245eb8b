// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG reader, on libpng: every colour type and depth, interlaced or not, the transparent
// colour and palette alpha, each pixel drawn over the background colour. Chunks other than
// the header, palette, transparency and pixel data are skipped unread by libpng. Rows are
// read one at a time and only as far as the frame needs them (an interlaced file to its last
// pass), so the data inflated never passes what the header's size needs, and the bytes read
// are bounded by what a file of that size can hold.
//
// libpng reports errors by a long jump back to the setjmp of the function that called it; the
// two functions that call libpng hold nothing that needs destroying, and everything they fill
// lives in their caller.
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "formats/picture_errors.h"
#include "formats/picture_files.h"

namespace velimo {

namespace {

[[noreturn]] void libpng_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void libpng_warning(png_structp, png_const_charp) {}

// After the last row, libpng inflates whatever pixel data is left to check that the stream
// ends there, a gigabyte if the file holds that much. It may go on for as long as it takes to
// check the last chunk's CRC and find the stream's end in the next kilobyte (with what libpng
// has buffered, a few megabytes inflated at most); past that the reader stops it, the
// picture being whole.
constexpr std::uint64_t kCheckedRun = 1024;

struct Reader {
    PictureStream stream;
    std::uint64_t budget;  // the most bytes a file of this size may need
    png_uint_32 height = 0;
    bool interlaced = false;
    std::uint64_t allowed_end = UINT64_MAX;
    bool picture_done = false;  // stopped after the last row
    bool ran_out = false;       // the file ended where libpng wanted more
};

void read_data(png_structp png, png_bytep destination, std::size_t n) {
    auto* l = static_cast<Reader*>(png_get_io_ptr(png));
    const bool after_last_row = l->interlaced ? png_get_current_pass_number(png) >= 7
                                              : png_get_current_row_number(png) >= l->height;
    if (after_last_row) {
        if (l->allowed_end == UINT64_MAX) l->allowed_end = l->stream.handed_out() + kCheckedRun;
        if (l->stream.handed_out() + n > l->allowed_end) {
            l->picture_done = true;
            png_error(png, "");
        }
    }
    if (l->stream.handed_out() + n > l->budget) png_error(png, "");
    if (l->stream.read(destination, n) != n) {
        l->ran_out = true;
        png_error(png, "");
    }
}

struct Libpng {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Libpng() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// What the rows hold once libpng has transformed them: palette indices, one byte each, or
// gray, gray and alpha, RGB or RGBA samples of 8 or 16 bits (a transparent colour made alpha).
struct Shape {
    png_uint_32 width = 0, height = 0;
    int depth = 8;
    int channels = 1;
    bool palette = false;
    bool interlaced = false;
    std::size_t row_bytes = 0;
    std::array<std::uint32_t, 256> colours{};  // of the palette, drawn over the background
};

bool prepare(png_structp png, png_infop info, Shape* f, std::uint32_t background) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // The stream's checksum comes after the last row, which is mostly not read; each chunk's
    // CRC still guards the data.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlacing = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlacing, nullptr, nullptr);
    f->width = w;
    f->height = h;
    f->interlaced = interlacing != PNG_INTERLACE_NONE;
    f->palette = type == PNG_COLOR_TYPE_PALETTE;
    if (f->palette) {
        png_set_packing(png);
        png_colorp palette = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &palette, &n);
        png_bytep alpha = nullptr;
        int n_alpha = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_get_tRNS(png, info, &alpha, &n_alpha, nullptr);
        f->colours.fill(background);
        for (int k = 0; k < n && k < 256; ++k)
            f->colours[k] = pixel_over_background(palette[k].red, palette[k].green, palette[k].blue,
                                                  k < n_alpha ? alpha[k] : 255, background);
    } else {
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    }
    png_read_update_info(png, info);
    f->depth = png_get_bit_depth(png, info);
    f->channels = png_get_channels(png, info);
    f->row_bytes = png_get_rowbytes(png, info);
    const std::size_t expected_ones =
        f->palette ? w : std::size_t(w) * f->channels * (f->depth / 8);
    return f->row_bytes >= expected_ones && f->channels >= 1 && f->channels <= 4 &&
           (f->palette ? f->channels == 1 : f->depth == 8 || f->depth == 16);
}

// Puts the rows in the picture, each pixel where the interlacing says.
struct Output {
    const Shape& shape;
    Picture& image;
    std::vector<png_byte>& line;
    std::uint32_t background;

    // Pixel j of the row as the picture holds it: samples of `bytes` bytes.
    template <int channels, int bytes>
    std::uint32_t pixel(const png_byte* s, std::uint32_t j) const {
        s += std::size_t(j) * channels * bytes;
        auto sample = [&](int k) -> std::uint32_t {
            return bytes == 1 ? s[k] : std::uint32_t(s[2 * k]) << 8 | s[2 * k + 1];
        };
        constexpr bool alpha = channels == 2 || channels == 4;
        constexpr int colour = channels >= 3 ? 3 : 1;
        const std::uint32_t r = sample(0), v = sample(colour == 3 ? 1 : 0),
                            b = sample(colour == 3 ? 2 : 0);
        if constexpr (bytes == 1) {
            return alpha ? pixel_over_background(r, v, b, sample(channels - 1), background)
                         : pixel_rgb(r, v, b);
        } else {
            const std::uint32_t a = alpha ? sample(channels - 1) : 65535;
            return pixel_rgb(over_background(r, a, (background >> 16) & 0xFF, 65535),
                             over_background(v, a, (background >> 8) & 0xFF, 65535),
                             over_background(b, a, background & 0xFF, 65535));
        }
    }

    // n pixels of the row to dst[x0], dst[x0 + step], …
    template <int channels, int bytes>
    void copy_of(std::uint32_t* dst, png_uint_32 x0, png_uint_32 step, png_uint_32 n) const {
        const png_byte* s = line.data();
        for (png_uint_32 j = 0; j < n; ++j) dst[x0 + j * step] = pixel<channels, bytes>(s, j);
    }

    // The row being read: interlacing pass (−1: not interlaced) and row in the pass.
    int pass = -1;
    png_uint_32 row_height = 0;

    // Row `row_height` of interlacing pass `pass` has just been read.
    void put_row() {
        const png_uint_32 y = pass < 0 ? row_height : PNG_ROW_FROM_PASS_ROW(row_height, pass);
        if (y >= png_uint_32(image.height())) return;
        std::uint32_t* dst = image.line(static_cast<int>(y));
        const png_uint_32 columns = pass < 0 ? shape.width : PNG_PASS_COLS(shape.width, pass);
        const png_uint_32 x0 = pass < 0 ? 0 : PNG_PASS_START_COL(pass);
        const png_uint_32 step = pass < 0 ? 1 : PNG_PASS_COL_OFFSET(pass);
        const png_uint_32 width = static_cast<png_uint_32>(image.width());
        // The pixels of the row that fall on the picture.
        const png_uint_32 n = width <= x0 ? 0 : std::min(columns, (width - x0 + step - 1) / step);
        if (shape.palette) {
            const png_byte* s = line.data();
            for (png_uint_32 j = 0; j < n; ++j) dst[x0 + j * step] = shape.colours[s[j]];
            return;
        }
        switch (shape.channels * 10 + shape.depth / 8) {
            case 11:
                return copy_of<1, 1>(dst, x0, step, n);
            case 21:
                return copy_of<2, 1>(dst, x0, step, n);
            case 31:
                return copy_of<3, 1>(dst, x0, step, n);
            case 41:
                return copy_of<4, 1>(dst, x0, step, n);
            case 12:
                return copy_of<1, 2>(dst, x0, step, n);
            case 22:
                return copy_of<2, 2>(dst, x0, step, n);
            case 32:
                return copy_of<3, 2>(dst, x0, step, n);
            default:
                return copy_of<4, 2>(dst, x0, step, n);
        }
    }
};

bool read_lines(png_structp png, Output* s) {
    if (setjmp(png_jmpbuf(png))) {
        // Stopped after the last row: that row is whole in the buffer.
        if (!static_cast<Reader*>(png_get_io_ptr(png))->picture_done) return false;
        s->put_row();
        return true;
    }
    const png_uint_32 w = s->shape.width, h = s->shape.height;
    const png_uint_32 kept_rows = static_cast<png_uint_32>(s->image.height());
    if (!s->shape.interlaced) {
        for (png_uint_32 y = 0; y < kept_rows; ++y) {
            s->row_height = y;
            png_read_row(png, s->line.data(), nullptr);
            s->put_row();
        }
        return true;
    }
    // The passes libpng goes through are those with pixels; the last one can stop at the last
    // row kept.
    int last = 0;
    for (int p = 0; p < 7; ++p)
        if (PNG_PASS_COLS(w, p) != 0 && PNG_PASS_ROWS(h, p) != 0) last = p;
    for (int p = 0; p <= last; ++p) {
        if (PNG_PASS_COLS(w, p) == 0 || PNG_PASS_ROWS(h, p) == 0) continue;
        for (png_uint_32 k = 0; k < PNG_PASS_ROWS(h, p); ++k) {
            if (p == last && PNG_ROW_FROM_PASS_ROW(k, p) >= kept_rows) return true;
            s->pass = p;
            s->row_height = k;
            png_read_row(png, s->line.data(), nullptr);
            s->put_row();
        }
    }
    return true;
}

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The bytes of pixel data a picture of this header needs, filter bytes included.
std::uint64_t bytes_needed(std::uint64_t w, std::uint64_t h, int depth, int type, bool interlaced) {
    const int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
    const std::uint64_t bits = std::uint64_t(depth > 0 && depth <= 16 ? depth : 16) * channels;
    auto size = [&](std::uint64_t columns, std::uint64_t rows) {
        return columns && rows ? rows * (1 + (columns * bits + 7) / 8) : 0;
    };
    if (!interlaced) return size(w, h);
    std::uint64_t total = 0;
    for (int p = 0; p < 7; ++p) total += size(PNG_PASS_COLS(w, p), PNG_PASS_ROWS(h, p));
    return total;
}

}  // namespace

Picture decode_png(const PictureBytes& bytes, Colour background, Crop crop) {
    auto fail = [&](PictureFault fault) { return picture_error(PictureFormat::png, fault, bytes); };
    if (bytes.state() != ReadResult::read) throw fail(PictureFault::unreadable);
    // The header first: a picture larger than the readers open is said so before anything
    // else is read.
    std::uint8_t header[33] = {};
    const std::size_t got = bytes.read(0, header, sizeof header);
    // The file's start must be the signature's: a shorter file, all of it.
    if (png_sig_cmp(header, 0, got < 8 ? got : 8) != 0) throw fail(PictureFault::other_format);
    if (got < sizeof header) throw fail(PictureFault::cut_short);
    if (std::memcmp(header + 12, "IHDR", 4) != 0) throw fail(PictureFault::damaged);
    const std::uint32_t w = be32(header + 16), h = be32(header + 20);
    if (w == 0 || h == 0 || w > PNG_UINT_31_MAX || h > PNG_UINT_31_MAX)
        throw fail(PictureFault::damaged);
    if (w > std::uint32_t(kMaxSide) || h > std::uint32_t(kMaxSide))
        throw too_large_error(bytes, w, h);
    // Deflate stores data with at most 5 bytes per 65535; the rest is space for chunk headers
    // and the ancillary chunks skipped.
    const std::uint64_t data = bytes_needed(w, h, header[24], header[25], header[28] != 0);
    Reader reader{PictureStream(bytes, 0), data + data / 16 + (std::uint64_t(64) << 20), h,
                  header[28] != 0};

    Libpng l;
    l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, libpng_error, libpng_warning);
    if (l.png) l.info = png_create_info_struct(l.png);
    if (!l.info) throw Error("EOutOfMemory", translate("Out of memory"));
    // Where libpng stopped: the file's end, or data its format does not allow.
    auto stopped = [&] {
        return fail(reader.ran_out ? PictureFault::cut_short : PictureFault::damaged);
    };
    png_set_read_fn(l.png, &reader, read_data);
    const std::uint32_t background_pixel = to_pixel(background);
    Shape shape;
    if (!prepare(l.png, l.info, &shape, background_pixel)) throw stopped();
    Picture image = cropped_picture(shape.width, shape.height, crop, background);
    std::vector<png_byte> line(shape.row_bytes);
    Output output{shape, image, line, background_pixel};
    if (!read_lines(l.png, &output)) throw stopped();
    image.take_dirty();
    return image;
}

}  // namespace velimo
