// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG pictures, on libjpeg (libjpeg-turbo): written baseline at kJpegQuality with full
// resolution colours; read in every variant the library decodes (baseline, progressive,
// arithmetic coding; grey, YCbCr, RGB, and CMYK or YCCK made RGB here), only as far as the
// frame needs them: the rows above its bottom, and the columns left of its right edge and one
// block beyond (which the smoothing of subsampled colours reads), so that the pixels kept are
// those a whole decode gives.
//
// Bounds: the header is checked against the largest picture the readers open before anything
// is decoded; libjpeg may hold at most what a progressive picture of that size needs (its
// coefficients, 2 bytes each for up to 4 full-size channels); a progressive file of more than
// kMaxScans scans is refused, as each scan goes over the whole picture; nothing is read past
// the file's end, which libjpeg sees as the end of the picture (a file cut inside its picture
// data is refused as cut short).
//
// libjpeg reports errors through its error manager, which jumps back to the setjmp of the
// function that called it; those functions hold nothing that needs destroying, and everything
// they fill lives in their caller.
#include <cstdio>  // jpeglib.h needs FILE
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "formats/picture_errors.h"
#include "formats/picture_files.h"

namespace velimo {

namespace {

// More scans than any encoder makes (a progressive picture has about ten).
constexpr int kMaxScans = 100;

// The file's bytes for libjpeg, read where it asks and no further than the file's end, where
// it gets an end-of-picture marker. The decompressor's client_data points to it.
struct Source {
    jpeg_source_mgr manager{};
    const PictureBytes* bytes = nullptr;
    std::uint64_t position = 0;  // of the byte after the buffer
    std::vector<JOCTET> buffer = std::vector<JOCTET>(std::size_t(1) << 16);
    bool ended = false;  // libjpeg asked for bytes past the file's end
};

const JOCTET kEnd[2] = {0xFF, JPEG_EOI};

void source_start(j_decompress_ptr) {}

boolean source_fill(j_decompress_ptr d) {
    auto* s = static_cast<Source*>(d->client_data);
    const std::size_t n = s->bytes->read(s->position, s->buffer.data(), s->buffer.size());
    s->position += n;
    if (n == 0) {
        s->ended = true;
        s->manager.next_input_byte = kEnd;
        s->manager.bytes_in_buffer = 2;
        return TRUE;
    }
    s->manager.next_input_byte = s->buffer.data();
    s->manager.bytes_in_buffer = n;
    return TRUE;
}

void source_skip(j_decompress_ptr d, long n) {
    auto* s = static_cast<Source*>(d->client_data);
    if (n <= 0) return;
    const std::size_t k = static_cast<std::size_t>(n);
    if (k <= s->manager.bytes_in_buffer) {
        s->manager.next_input_byte += k;
        s->manager.bytes_in_buffer -= k;
        return;
    }
    // Past the buffer: the next fill starts there (at the file's end, with the end marker).
    s->position += k - s->manager.bytes_in_buffer;
    s->manager.bytes_in_buffer = 0;
}

void source_end(j_decompress_ptr) {}

// libjpeg's errors and warnings: an error, or the picture data running into the end marker
// given at the file's end, ends the reading, with what went wrong.
struct Errors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    const Source* source = nullptr;
    PictureFault fault = PictureFault::damaged;
    bool too_large = false;
};

[[noreturn]] void on_error(j_common_ptr c) {
    auto* e = reinterpret_cast<Errors*>(c->err);
    switch (c->err->msg_code) {
        case JERR_BAD_PRECISION:    // 12 or 16-bit samples
        case JERR_SOF_UNSUPPORTED:  // lossless, hierarchical
        case JERR_ARITH_NOTIMPL:
        case JERR_NOT_COMPILED:
        case JERR_CONVERSION_NOTIMPL:  // colours that do not make RGB
        case JERR_OUT_OF_MEMORY:       // more than a picture the readers open needs
        case JERR_NO_BACKING_STORE:
            e->fault = PictureFault::unsupported;
            break;
        case JERR_IMAGE_TOO_BIG:
            e->too_large = true;
            break;
        default:
            e->fault = PictureFault::damaged;
            break;
    }
    if (e->source && e->source->ended) e->fault = PictureFault::cut_short;
    std::longjmp(e->jump, 1);
}

void on_message(j_common_ptr c, int level) {
    auto* e = reinterpret_cast<Errors*>(c->err);
    // A scan whose data stops at a marker (the file's end, or the end marker of a file cut
    // and closed again) before its picture is whole: the picture is cut.
    if (level < 0 && c->err->msg_code == JWRN_HIT_MARKER) {
        e->fault = PictureFault::cut_short;
        std::longjmp(e->jump, 1);
    }
}

void on_progress(j_common_ptr c) {
    if (!c->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMaxScans) {
        auto* e = reinterpret_cast<Errors*>(c->err);
        e->fault = PictureFault::unsupported;
        std::longjmp(e->jump, 1);
    }
}

struct Decompressor {
    jpeg_decompress_struct d{};
    bool created = false;
    ~Decompressor() {
        if (created) jpeg_destroy_decompress(&d);
    }
};

// The header, and the colours asked for: RGB as the picture holds it (B, G, R, 255), or CMYK.
bool read_header(j_decompress_ptr d, Errors* e, Source* s, jpeg_progress_mgr* progress) {
    if (setjmp(e->jump)) return false;
    jpeg_create_decompress(d);
    d->client_data = s;
    d->mem->max_memory_to_use = long(kMaxSide) * kMaxSide * 8 + (long(64) << 20);
    d->src = &s->manager;
    d->progress = progress;
    jpeg_read_header(d, TRUE);
    const bool cmyk = d->jpeg_color_space == JCS_CMYK || d->jpeg_color_space == JCS_YCCK;
    d->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    return true;
}

// Decodes the rows the picture keeps, `keep` columns of each (fewer than the file's): the
// columns beyond the frame are decoded only as far as its smoothing needs.
bool read_rows(j_decompress_ptr d, Errors* e, Picture* image, std::vector<JSAMPLE>* row) {
    if (setjmp(e->jump)) return false;
    jpeg_start_decompress(d);
    const JDIMENSION keep = static_cast<JDIMENSION>(image->width());
    const JDIMENSION block = JDIMENSION(d->max_h_samp_factor) * JDIMENSION(d->min_DCT_scaled_size);
    if (keep + block < d->output_width) {
        JDIMENSION left = 0, width = keep + block;
        jpeg_crop_scanline(d, &left, &width);
    }
    row->resize(std::size_t(d->output_width) * 4);
    const bool cmyk = d->out_color_space == JCS_CMYK;
    // Adobe's CMYK (the one with its marker) is stored inverted: 255 is no ink.
    const bool inverted = d->saw_Adobe_marker;
    for (int y = 0; y < image->height(); ++y) {
        JSAMPROW r = row->data();
        // The source never suspends: a row is read, or libjpeg reports an error.
        if (jpeg_read_scanlines(d, &r, 1) != 1) return false;
        std::uint32_t* line = image->line(y);
        if (!cmyk) {
            std::memcpy(line, row->data(), std::size_t(keep) * 4);
            continue;
        }
        for (JDIMENSION x = 0; x < keep; ++x) {
            const JSAMPLE* p = row->data() + std::size_t(x) * 4;
            auto channel = [&](unsigned ink) {
                const unsigned k = inverted ? p[3] : 255u - p[3];
                const unsigned c = inverted ? ink : 255u - ink;
                return (c * k + 127) / 255;
            };
            line[x] = pixel_rgb(channel(p[0]), channel(p[1]), channel(p[2]));
        }
    }
    return true;
}

// Writes the picture's rows: B, G, R and a byte that is no alpha.
bool compress(j_compress_ptr c, Errors* e, const Picture& image, unsigned char** out,
              unsigned long* size) {
    if (setjmp(e->jump)) return false;
    jpeg_create_compress(c);
    jpeg_mem_dest(c, out, size);
    c->image_width = static_cast<JDIMENSION>(image.width());
    c->image_height = static_cast<JDIMENSION>(image.height());
    c->input_components = 4;
    c->in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(c);
    jpeg_set_quality(c, kJpegQuality, TRUE);
    for (int k = 0; k < c->num_components; ++k) {
        c->comp_info[k].h_samp_factor = 1;
        c->comp_info[k].v_samp_factor = 1;
    }
    c->optimize_coding = TRUE;
    jpeg_start_compress(c, TRUE);
    for (int y = 0; y < image.height(); ++y) {
        // libjpeg reads the row and writes nothing into it.
        JSAMPROW r = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(image.line(y)));
        jpeg_write_scanlines(c, &r, 1);
    }
    jpeg_finish_compress(c);
    return true;
}

}  // namespace

Picture decode_jpeg(const PictureBytes& bytes, Crop crop) {
    auto fail = [&](PictureFault fault) {
        return picture_error(PictureFormat::jpeg, fault, bytes);
    };
    if (bytes.state() != ReadResult::read) throw fail(PictureFault::unreadable);
    std::uint8_t start[2] = {};
    const std::size_t got = bytes.read(0, start, sizeof start);
    if (got < 1 || start[0] != 0xFF || (got == 2 && start[1] != 0xD8))
        throw fail(PictureFault::other_format);
    if (got < 2) throw fail(PictureFault::cut_short);

    Source source;
    source.bytes = &bytes;
    source.manager.init_source = source_start;
    source.manager.fill_input_buffer = source_fill;
    source.manager.skip_input_data = source_skip;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = source_end;
    Errors errors;
    errors.source = &source;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = on_progress;
    Decompressor j;
    j.d.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_error;
    errors.manager.emit_message = on_message;
    j.created = true;  // jpeg_create_decompress cannot fail before it has its memory
    const bool header = read_header(&j.d, &errors, &source, &progress);
    if (errors.too_large) throw too_large_error(bytes, j.d.image_width, j.d.image_height);
    if (!header) throw fail(errors.fault);
    if (j.d.image_width > JDIMENSION(kMaxSide) || j.d.image_height > JDIMENSION(kMaxSide))
        throw too_large_error(bytes, j.d.image_width, j.d.image_height);
    Picture image = cropped_picture(j.d.image_width, j.d.image_height, crop, colours::black);
    if (image.width() > 0 && image.height() > 0) {
        std::vector<JSAMPLE> row;
        if (!read_rows(&j.d, &errors, &image, &row)) throw fail(errors.fault);
    }
    image.take_dirty();
    return image;
}

std::vector<char> encode_jpeg(const Picture& image) {
    if (image.width() <= 0 || image.height() <= 0 || image.width() > JPEG_MAX_DIMENSION ||
        image.height() > JPEG_MAX_DIMENSION)
        return {};
    jpeg_compress_struct c{};
    Errors errors;
    c.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_error;
    errors.manager.emit_message = on_message;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool written = compress(&c, &errors, image, &out, &size);
    jpeg_destroy_compress(&c);
    std::vector<char> bytes;
    if (written && out)
        bytes.assign(reinterpret_cast<char*>(out), reinterpret_cast<char*>(out) + size);
    std::free(out);
    return bytes;
}

}  // namespace velimo
