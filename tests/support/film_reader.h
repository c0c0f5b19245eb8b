// SPDX-License-Identifier: GPL-3.0-or-later
// A film read back as a player reads it: libavformat and libavcodec decode every frame, the
// first and last are converted to pixels by the colours the file says it holds; and what
// ffprobe reads of it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace velimo::test {

struct ReadFilm {
    bool ok = false;    // the file opened and its video stream decoded
    std::string codec;  // the decoder's name: "h264", "vp9"
    int width = 0, height = 0, frames = 0;
    AVRational rate{0, 1};  // the stream's frame rate
    double duration = 0;    // seconds, as the container says
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    std::vector<std::uint32_t> first, last;  // 0x00RRGGBB, width × height
};

// The frame as RGB, by the matrix and range it is tagged with (BT.601 when untagged, as
// players do for small pictures).
inline std::vector<std::uint32_t> to_rgb(const AVFrame* f) {
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(f->width) * f->height);
    SwsContext* s = sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                   f->width, f->height, AV_PIX_FMT_0RGB32,
                                   SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                   nullptr, nullptr);
    if (!s) return {};
    const int* matrix =
        sws_getCoefficients(f->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    sws_setColorspaceDetails(s, matrix, f->color_range == AVCOL_RANGE_JPEG, matrix, 1, 0, 1 << 16,
                             1 << 16);
    std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(rgb.data())};
    const int lines[1] = {f->width * 4};
    sws_scale(s, f->data, f->linesize, 0, f->height, planes, lines);
    sws_freeContext(s);
    return rgb;
}

inline ReadFilm read_film(const std::string& path) {
    ReadFilm r;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return r;
    AVCodecContext* c = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* last = av_frame_alloc();
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
                           ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                           : -1;
    const AVCodec* decoder =
        stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
    if (decoder && (c = avcodec_alloc_context3(decoder)) &&
        avcodec_parameters_to_context(c, format->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(c, decoder, nullptr) >= 0) {
        const AVStream* s = format->streams[stream];
        r.codec = decoder->name;
        r.width = s->codecpar->width;
        r.height = s->codecpar->height;
        r.rate = s->avg_frame_rate;
        r.duration = format->duration / double(AV_TIME_BASE);
        auto receive = [&] {
            while (avcodec_receive_frame(c, frame) == 0) {
                if (r.frames++ == 0) r.first = to_rgb(frame);
                r.matrix = frame->colorspace;
                r.range = frame->color_range;
                r.primaries = frame->color_primaries;
                r.transfer = frame->color_trc;
                av_frame_unref(last);
                av_frame_move_ref(last, frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) {
                avcodec_send_packet(c, packet);
                receive();
            }
            av_packet_unref(packet);
        }
        avcodec_send_packet(c, nullptr);
        receive();
        if (r.frames > 0) r.last = to_rgb(last);
        r.ok = true;
    }
    av_frame_free(&last);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&c);
    avformat_close_input(&format);
    return r;
}

// PSNR in dB over the red, green and blue of the top-left w × h pixels of two pictures of
// 0x??RRGGBB words; 99 when they are equal.
inline double psnr_rgb(const std::uint32_t* a, int stride_a, const std::uint32_t* b, int stride_b,
                       int w, int h) {
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int offset = 0; offset < 24; offset += 8) {
                const int d = int((a[y * stride_a + x] >> offset) & 255) -
                              int((b[y * stride_b + x] >> offset) & 255);
                sum += d * d;
            }
    const double mse = sum / (3.0 * w * h);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// PSNR in dB of the brightness (BT.709 luma) of the top-left w × h pixels of two pictures:
// what 4:2:0 keeps whole, where thin coloured lines lose their colour to their neighbours (the
// RGB figure of a few such lines depends on which colours they have).
inline double psnr_luma(const std::uint32_t* a, int stride_a, const std::uint32_t* b, int stride_b,
                        int w, int h) {
    auto luma = [](std::uint32_t c) {
        return 0.2126 * ((c >> 16) & 255) + 0.7152 * ((c >> 8) & 255) + 0.0722 * (c & 255);
    };
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = luma(a[y * stride_a + x]) - luma(b[y * stride_b + x]);
            sum += d * d;
        }
    const double mse = sum / (double(w) * h);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// What ffprobe reads of the film's video stream and container: codec_name, width, height,
// r_frame_rate, nb_read_frames, duration. Empty when ffprobe is missing or fails.
inline std::map<std::string, std::string> ffprobe(const std::string& path) {
    std::map<std::string, std::string> fields;
    const std::string command =
        "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
        "stream=codec_name,width,height,r_frame_rate,nb_read_frames:format=duration "
        "-of default=noprint_wrappers=1 '" +
        path + "' 2>/dev/null";
    FILE* f = ::popen(command.c_str(), "r");
    if (!f) return fields;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        std::string l(line);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        const std::size_t equals = l.find('=');
        if (equals != std::string::npos) fields[l.substr(0, equals)] = l.substr(equals + 1);
    }
    if (::pclose(f) != 0) fields.clear();
    return fields;
}

}  // namespace velimo::test
