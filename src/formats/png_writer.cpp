// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer for large pictures, on libpng: each row converted and compressed as it
// comes, straight into the file being written whole (AtomicFile), so that nothing as large
// as the picture is held beside it.
//
// libpng reports errors by a long jump back to the setjmp of the function that called it;
// that function holds nothing that needs destroying.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "formats/picture_files.h"
#include "storage/atomic_file.h"

namespace velimo {

namespace {

[[noreturn]] void libpng_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void libpng_warning(png_structp, png_const_charp) {}

void write_data(png_structp png, png_bytep data, std::size_t n) {
    auto* file = static_cast<AtomicFile*>(png_get_io_ptr(png));
    file->write(data, n);
    if (!file->ok()) png_error(png, "");  // a full disk: no use compressing the rest
}
void flush_data(png_structp) {}

struct Libpng {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Libpng() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// The rows, 8-bit RGB; false when libpng fails.
bool write_rows(png_structp png, png_infop info, const Picture& image, std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Drawings are flat colours: quick compression takes them nearly as small.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint32_t* p = image.line(y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = static_cast<std::uint8_t>(p[x] >> 16);
            row[3 * x + 1] = static_cast<std::uint8_t>(p[x] >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(p[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

void write_png_file(const Picture& image, const std::string& path, bool synchronise) {
    AtomicFile file(path, synchronise);
    if (file.not_regular()) throw not_regular_error(path);
    if (file.another_users()) throw another_users_error(path);
    if (!file.ok() || image.width() <= 0 || image.height() <= 0)
        throw creation_error(path, file.error());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width()) * 3);
    Libpng l;
    l.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, libpng_error, libpng_warning);
    if (l.png) l.info = png_create_info_struct(l.png);
    if (!l.info) throw creation_error(path);
    png_set_write_fn(l.png, &file, write_data, flush_data);
    if (!write_rows(l.png, l.info, image, row.data()) || !file.finish())
        throw creation_error(path, file.error());
}

}  // namespace velimo
