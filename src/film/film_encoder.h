// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's making as a film: frames of the picture's pixels encoded at 30 frames a second,
// H.264 in an MP4 file or VP9 in a WebM file, chosen by the file name's extension.
//
// Frames are the picture's own pixels, 0xFFRRGGBB or 0x00RRGGBB words (the top byte is not
// read), converted to 4:2:0 YUV (film/yuv420.h: BT.709, limited range, the file tagged so),
// which every player reads. 4:2:0 needs even sizes: a picture of odd width or height is
// filmed one column or row larger, its last column or row repeated, so that every pixel of
// the drawing is in the film.
//
// The file is whole or absent. The film is encoded into an unnamed scratch file in the
// target's directory (in memory where that directory cannot hold one) and handed, once
// finished, to the program's whole-or-nothing writer (storage/atomic_file.h), which puts
// it in place of the target by the same rules as a saved picture. A film cancelled, failed or
// abandoned (the encoder destroyed before finish()) leaves no file and the file that was
// there whole; a program killed meanwhile leaves nothing behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velimo {

class Picture;

enum class FilmFormat {
    mp4_h264,  // ".mp4": H.264 (libx264) in MP4
    webm_vp9,  // ".webm": VP9 (libvpx) in WebM
};

// The film a file name asks for by its extension (any case); none for another name.
std::optional<FilmFormat> film_format(const std::string& path);

// The encoder's own options by name ("preset", "crf"…), as libavcodec takes them.
using EncoderOptions = std::vector<std::pair<std::string, std::string>>;
// The options the program encodes a film of this width with: constant quality tuned for line
// art (flat colours, thin sharp lines), at a speed that encodes 1920 × 1080 faster than the
// film plays.
EncoderOptions film_options(FilmFormat format, int width);

// Called after each frame: the frames written so far and the frames planned. Returning false
// cancels the film.
using FilmProgress = std::function<bool(int written, int planned)>;

// One film being written, used from one thread.
class FilmEncoder {
public:
    static constexpr int kFramesPerSecond = 30;

    // Opens a film of pictures `width` × `height` at `path`, in the format its extension asks
    // for. `planned` frames are announced to the progress callback (it is no limit). Throws
    // Error: creation_error where the file cannot be written, not_regular_error where the path
    // is no regular file, or "Cannot save the film: …" (a name without .mp4 or .webm, a size
    // or an encoder the libraries refuse), in the user's language. `options` replace the
    // program's own (film_options) where given: for measurements.
    FilmEncoder(const std::string& path, int width, int height, int planned,
                FilmProgress progress = {}, const EncoderOptions* options = nullptr);
    // An unfinished film is abandoned: no file, the old one whole. The memory the encoder
    // used goes back to the system.
    ~FilmEncoder();
    FilmEncoder(const FilmEncoder&) = delete;
    FilmEncoder& operator=(const FilmEncoder&) = delete;

    // The next frame: `width` × `height` pixels, `stride` (at least `width`) words from one row
    // to the next.
    // Returns false once the film is cancelled (then it is abandoned and every later call
    // does nothing); throws Error on a failure (the film abandoned too).
    bool frame(const std::uint32_t* pixels, std::ptrdiff_t stride);
    // The picture as the next frame; it has the film's picture size (else std::invalid_argument).
    bool frame(const Picture& picture);
    // The last frame again, `count` times, without converting it again (std::logic_error
    // before the first frame).
    bool repeat(int count = 1);
    // Ends the film and puts the file in place. False when the film was cancelled (no file);
    // throws Error on a failure (no file, the old one whole).
    bool finish();
    // Abandons the film: no file, the old one whole.
    void cancel();

    bool cancelled() const { return cancelled_; }
    int frames_written() const { return written_; }
    FilmFormat format() const { return format_; }
    // The film's picture size: the picture's, made even.
    int film_width() const { return film_w_; }
    int film_height() const { return film_h_; }

private:
    struct Libav;
    bool next(bool convert, const std::uint32_t* pixels, std::ptrdiff_t stride);
    void encode();
    void abandon();
    std::string encoder_failed() const;
    // Abandons the film and throws "Cannot save the film: `reason`" (the reason translated), or
    // creation_error where a write into the scratch file failed (a full disk).
    [[noreturn]] void fail(const std::string& reason);

    std::string path_;
    FilmFormat format_;
    int w_, h_, film_w_, film_h_;
    int planned_;
    FilmProgress progress_;
    std::unique_ptr<Libav> av_;
    int written_ = 0;
    bool cancelled_ = false;
    bool open_ = false;
};

}  // namespace velimo
