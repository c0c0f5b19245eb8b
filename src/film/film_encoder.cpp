// SPDX-License-Identifier: GPL-3.0-or-later
#include "film/film_encoder.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "film/yuv420.h"
#include "pixels/picture.h"
#include "storage/atomic_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace velimo {

namespace {

// Ten seconds between key frames at most (both encoders add one where the picture changes
// whole): a key frame of a 1920 × 1080 drawing costs as much as dozens of the frames between,
// which change a few strokes at a time. A film is sought to within ten seconds at once.
constexpr int kKeyInterval = 10 * FilmEncoder::kFramesPerSecond;

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string directory_of(const std::string& path) {
    const std::size_t sep = path.find_last_of('/');
    if (sep == std::string::npos) return ".";
    return sep == 0 ? "/" : path.substr(0, sep);
}

const char* encoder_name(FilmFormat f) {
    return f == FilmFormat::mp4_h264 ? "libx264" : "libvpx-vp9";
}

// The scratch file the film is encoded into: unnamed, in the target's directory, so that a
// full disk stops the film early and a killed program leaves nothing. Where that directory
// has no unnamed files (a filesystem without them, a directory that refuses new names and
// whose file is then rewritten in place), a file in memory. -1 with errno set on failure.
int open_scratch(const std::string& path) {
    const int fd = ::open(directory_of(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    switch (errno) {
        case EOPNOTSUPP:
        case EISDIR:
        case EINVAL:
        case EACCES:
        case EPERM:
        case EROFS:
            return ::memfd_create("velimo-film", MFD_CLOEXEC);
        default:
            return -1;
    }
}

void quiet_libraries() {
    static std::once_flag once;
    // The libraries' notes (x264's statistics) are no business of the program's output;
    // their errors still are.
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

}  // namespace

std::optional<FilmFormat> film_format(const std::string& path) {
    const std::string p = lower(path.substr(path.find_last_of('/') + 1));
    if (ends_with(p, ".mp4")) return FilmFormat::mp4_h264;
    if (ends_with(p, ".webm")) return FilmFormat::webm_vp9;
    return std::nullopt;
}

// Everything the libraries hold, freed in reverse order.
struct FilmEncoder::Libav {
    int scratch = -1;
    int io_error = 0;  // the first errno of a write into the scratch file
    AVIOContext* io = nullptr;
    AVFormatContext* muxer = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool have_frame = false;

    ~Libav() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_free_context(muxer);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (scratch >= 0) ::close(scratch);
    }

    static int write(void* opaque, std::uint8_t* data, int size) {
        Libav* self = static_cast<Libav*>(opaque);
        int left = size;
        while (left > 0) {
            const ssize_t n = ::write(self->scratch, data, static_cast<std::size_t>(left));
            if (n < 0) {
                if (errno == EINTR) continue;
                if (self->io_error == 0) self->io_error = errno;
                return AVERROR(errno);
            }
            data += n;
            left -= static_cast<int>(n);
        }
        return size;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        Libav* self = static_cast<Libav*>(opaque);
        if (whence & AVSEEK_SIZE) {
            struct stat st {};
            return ::fstat(self->scratch, &st) == 0 ? st.st_size : AVERROR(errno);
        }
        const off_t at = ::lseek(self->scratch, offset, whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : at;
    }
};

EncoderOptions film_options(FilmFormat format, int width) {
    if (format == FilmFormat::mp4_h264)
        // x264 at "medium" in high profile (CABAC, 8×8 transforms, B-frames, a better motion
        // search than the faster presets, which finds the strokes that stay where they were)
        // with its tuning for animation (more reference frames and B-frames), at a constant
        // quality. Thin lines on a flat background lose their sharpness to the deblocking
        // filter, to the adaptive quantiser (which moves bits away from them to the flat
        // background) and to the psycho-visual tuning: all three are off. On two cores a
        // 1920 × 1080 film is encoded in a fifth to a half of its length. CRF 16 is the
        // largest whole value at which the sixty-second film of the bench's drawing keeps a
        // PSNR at least that of the earlier "ultrafast" settings (0.12 to 0.15 dB above it in
        // five runs, where 17 went from 0.02 dB below it to 0.01 above), in a file 1.8 times
        // smaller. The 4:2:0 chroma, which every player reads, bounds that PSNR: a lower CRF
        // buys little.
        return {{"preset", "medium"},
                {"tune", "animation"},
                {"profile", "high"},
                {"crf", "16"},
                {"x264-params", "no-deblock=1:aq-mode=0:psy=0"}};
    // libvpx's real-time mode at speed 5 (its fastest is 8) for a better search, with rows and
    // tiles of the frame encoded side by side, tuned for screen content (flat colours, sharp
    // edges); a 1920 × 1080 film in a fifth of its length on two cores. Constant quality with
    // no cap on the rate; static areas skipped and the noise filter off, which a drawing has
    // no use for.
    int tiles = 0;  // tiles of at least 256 columns, as VP9 allows
    while (tiles < 4 && (width >> (tiles + 1)) >= 256) ++tiles;
    return {{"deadline", "realtime"},
            {"cpu-used", "5"},
            {"crf", "28"},
            {"row-mt", "1"},
            {"tune-content", "screen"},
            {"lag-in-frames", "0"},
            {"tile-columns", std::to_string(tiles)}};
}

FilmEncoder::FilmEncoder(const std::string& path, int width, int height, int planned,
                         FilmProgress progress, const EncoderOptions* chosen)
    : path_(path),
      format_(FilmFormat::mp4_h264),
      w_(width),
      h_(height),
      film_w_(width + (width & 1)),
      film_h_(height + (height & 1)),
      planned_(planned),
      progress_(std::move(progress)) {
    quiet_libraries();
    const std::optional<FilmFormat> f = film_format(path);
    if (!f) fail(translate("the name must end in .mp4 or .webm"));
    format_ = *f;
    if (width <= 0 || height <= 0) throw std::invalid_argument("FilmEncoder: empty picture");
    {
        // The file must be writable before a frame is encoded; the writer that puts it in
        // place is made at the end, so that a named temporary lives only for that moment.
        AtomicFile attempt(path_);
        if (attempt.not_regular()) throw not_regular_error(path_);
        if (attempt.another_users()) throw another_users_error(path_);
        if (!attempt.ok()) throw creation_error(path_, attempt.error());
    }
    av_ = std::make_unique<Libav>();
    Libav& av = *av_;
    av.scratch = open_scratch(path_);
    if (av.scratch < 0) throw creation_error(path_, errno);

    const char* const name = encoder_name(format_);
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    // TRANSLATORS: %1 is the name of a video encoder (libx264, libvpx-vp9).
    if (!codec) fail(fill(translate("the encoder %1 is missing"), {name}));
    if (avformat_alloc_output_context2(
            &av.muxer, nullptr, format_ == FilmFormat::mp4_h264 ? "mp4" : "webm", nullptr) < 0 ||
        !av.muxer)
        fail(translate("the file format is missing"));
    constexpr int kBuffer = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    if (buffer)
        av.io = avio_alloc_context(buffer, kBuffer, 1, &av, nullptr, Libav::write, Libav::seek);
    if (!av.io) {
        av_free(buffer);
        fail(translate("out of memory"));
    }
    av.muxer->pb = av.io;
    av.stream = avformat_new_stream(av.muxer, nullptr);
    av.codec = avcodec_alloc_context3(codec);
    av.frame = av_frame_alloc();
    av.packet = av_packet_alloc();
    if (!av.stream || !av.codec || !av.frame || !av.packet) fail(translate("out of memory"));

    AVCodecContext* c = av.codec;
    c->width = film_w_;
    c->height = film_h_;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, kFramesPerSecond};
    c->framerate = AVRational{kFramesPerSecond, 1};
    c->sample_aspect_ratio = AVRational{1, 1};
    c->gop_size = kKeyInterval;
    // The picture's colours are sRGB; they are stored as BT.709 limited-range YUV.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_IEC61966_2_1;
    // Each chroma sample is the mean of its four pixels: it sits at their centre.
    c->chroma_sample_location = AVCHROMA_LOC_CENTER;
    c->thread_count = 0;  // as many as the machine has
    if (av.muxer->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Both encoders at constant quality (VP9 with no cap on the rate).
    if (format_ == FilmFormat::webm_vp9) c->bit_rate = 0;
    AVDictionary* options = nullptr;
    for (const auto& [name, value] : chosen ? *chosen : film_options(format_, film_w_))
        av_dict_set(&options, name.c_str(), value.c_str(), 0);
    const int opened = avcodec_open2(c, codec, &options);
    av_dict_free(&options);
    if (opened < 0)
        fail(fill(translate("the encoder %1 refuses a picture of %2 × %3"),
                  {name, std::to_string(film_w_), std::to_string(film_h_)}));
    if (avcodec_parameters_from_context(av.stream->codecpar, c) < 0)
        fail(translate("out of memory"));
    av.stream->time_base = c->time_base;
    av.stream->avg_frame_rate = c->framerate;
    av.stream->r_frame_rate = c->framerate;
    if (avformat_write_header(av.muxer, nullptr) < 0) {
        if (const int error = av.io_error) {
            abandon();
            throw creation_error(path_, error);
        }
        fail(translate("the file format refuses this film"));
    }

    av.frame->format = c->pix_fmt;
    av.frame->width = film_w_;
    av.frame->height = film_h_;
    av.frame->color_range = c->color_range;
    av.frame->colorspace = c->colorspace;
    av.frame->color_primaries = c->color_primaries;
    av.frame->color_trc = c->color_trc;
    if (av_frame_get_buffer(av.frame, 0) < 0) fail(translate("out of memory"));
    open_ = true;
}

FilmEncoder::~FilmEncoder() {
    abandon();
}

void FilmEncoder::abandon() {
    open_ = false;
    if (!av_) return;
    // The scratch file is unnamed: closing it is all it takes.
    av_.reset();
    // The encoder's frames and look-ahead, freed on its threads, stay with the allocator's
    // arenas of those threads (hundreds of megabytes after a 1920 × 1080 film): they go back
    // to the system now.
    ::malloc_trim(0);
}

void FilmEncoder::cancel() {
    if (open_) cancelled_ = true;
    abandon();
}

std::string FilmEncoder::encoder_failed() const {
    return fill(translate("the encoder %1 failed"), {encoder_name(format_)});
}

void FilmEncoder::fail(const std::string& reason) {
    const int io = av_ ? av_->io_error : 0;
    abandon();
    // A write that failed (a full disk) is the file's failure, as for a picture.
    if (io) throw creation_error(path_, io);
    throw Error("EInOutError", fill(translate("Cannot save the film: %1"), {reason}));
}

bool FilmEncoder::frame(const Picture& picture) {
    if (picture.width() != w_ || picture.height() != h_)
        throw std::invalid_argument("FilmEncoder: the picture's size is not the film's");
    return frame(picture.bits(), picture.width());
}

bool FilmEncoder::frame(const std::uint32_t* pixels, std::ptrdiff_t stride) {
    return next(true, pixels, stride);
}

bool FilmEncoder::repeat(int count) {
    for (int i = 0; i < count; ++i)
        if (!next(false, nullptr, 0)) return false;
    return open_;
}

bool FilmEncoder::next(bool convert, const std::uint32_t* pixels, std::ptrdiff_t stride) {
    if (!open_) return false;
    Libav& av = *av_;
    if (convert) {
        // The encoder may still hold the last frame's pixels: a copy of them is made then.
        if (av_frame_make_writable(av.frame) < 0) fail(translate("out of memory"));
        rgb32_to_yuv420(pixels, stride, w_, h_,
                        {av.frame->data[0], av.frame->linesize[0], av.frame->data[1],
                         av.frame->linesize[1], av.frame->data[2], av.frame->linesize[2]});
        av.have_frame = true;
    } else if (!av.have_frame) {
        throw std::logic_error("FilmEncoder: no frame to repeat");
    }
    av.frame->pts = written_;
    if (avcodec_send_frame(av.codec, av.frame) < 0) fail(encoder_failed());
    encode();
    ++written_;
    if (progress_ && !progress_(written_, planned_)) {
        cancel();
        return false;
    }
    return true;
}

// Writes every packet the encoder has ready (all of them once it is flushed).
void FilmEncoder::encode() {
    Libav& av = *av_;
    for (;;) {
        const int r = avcodec_receive_packet(av.codec, av.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) fail(encoder_failed());
        // Every frame lasts a frame's time, the last one included, whatever the muxer would
        // guess.
        if (av.packet->duration == 0) av.packet->duration = 1;
        av_packet_rescale_ts(av.packet, av.codec->time_base, av.stream->time_base);
        av.packet->stream_index = av.stream->index;
        if (av_interleaved_write_frame(av.muxer, av.packet) < 0)
            fail(translate("the file format refuses this film"));
    }
}

bool FilmEncoder::finish() {
    if (!open_) {
        if (cancelled_) return false;
        throw std::logic_error("FilmEncoder: the film is already finished");
    }
    if (written_ == 0) throw std::logic_error("FilmEncoder: a film without frames");
    Libav& av = *av_;
    if (avcodec_send_frame(av.codec, nullptr) < 0) fail(encoder_failed());
    encode();
    if (av_write_trailer(av.muxer) < 0) fail(translate("the file format refuses this film"));
    avio_flush(av.io);
    if (av.io_error || av.io->error < 0) fail(translate("the file format refuses this film"));

    // The whole film, handed to the writer that puts it in place.
    AtomicFile file(path_, true);
    if (file.not_regular()) {
        abandon();
        throw not_regular_error(path_);
    }
    if (file.another_users()) {
        abandon();
        throw another_users_error(path_);
    }
    std::vector<char> block(1 << 20);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(av.scratch, block.data(), block.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            abandon();
            throw creation_error(path_, error);
        }
        if (n == 0) break;
        file.write(block.data(), static_cast<std::size_t>(n));
        at += n;
    }
    const bool ok = file.finish();
    abandon();
    if (!ok) throw creation_error(path_, file.error());
    return true;
}

}  // namespace velimo
