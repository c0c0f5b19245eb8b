// SPDX-License-Identifier: GPL-3.0-or-later
// Velimo's speed beside the references a C++ engineer would reach for, in the same run:
// each case prints the median of its repetitions for ours and for the reference, and the
// ratio (reference time / our time: above 1, ours is faster).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/numbers.h"
#include "base/random.h"
#include "editor/editor.h"
#include "editor/journal.h"
#include "editor/poster.h"
#include "editor/replay.h"
#include "film/film_encoder.h"
#include "formats/bmp.h"
#include "formats/picture_files.h"
#include "panel/keyboard.h"
#include "panel/panel_pictures.h"
#include "references.h"
#include "support/arrows.h"
#include "support/fake_platform.h"
#include "support/film_drawing.h"
#include "support/film_reader.h"
#include "support/made_pictures.h"
#include "support/temp_dir.h"
#include "symmetry/renderer.h"
#include "window_bench.h"

using namespace velimo;

namespace {

constexpr int W = 1920, H = 1080;

// 10 000 segments of 5 to 300 pixels starting anywhere on the screen.
const std::vector<DrawingLog::Line>& segments(int width, PenMode mode) {
    static std::map<std::pair<int, int>, std::vector<DrawingLog::Line>> cache;
    auto& v = cache[{width, static_cast<int>(mode)}];
    if (v.empty()) {
        std::mt19937 g(12345);
        std::uniform_real_distribution<double> angle(0, 2 * M_PI);
        for (int i = 0; i < 10000; ++i) {
            const int x = int(g() % W), y = int(g() % H), l = 5 + int(g() % 296);
            const double a = angle(g);
            v.push_back({x, y, x + int(std::lround(l * std::cos(a))),
                         y + int(std::lround(l * std::sin(a))), 0x3060C0, width, mode});
        }
    }
    return v;
}

void lines_ours(benchmark::State& state, int width, PenMode mode) {
    Picture p(W, H, colours::black);
    p.set_pen_width(width);
    p.set_pen_mode(mode);
    p.set_pen_colour(0x3060C0);
    const auto& segs = segments(width, mode);
    for (auto _ : state) {
        for (const auto& s : segs) {
            p.move_to(s.x0, s.y0);
            p.line_to(s.x1, s.y1);
        }
        benchmark::DoNotOptimize(p.bits());
    }
}

void lines_reference(benchmark::State& state, int width, PenMode mode) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    const auto& segs = segments(width, mode);
    for (auto _ : state) {
        bench::lines_qpainter(img, segs);
        benchmark::DoNotOptimize(img.constBits());
    }
}

// The baseline of a line row: the very pixels our primitive covers, precomputed as spans (row,
// first, last) in the order the primitive visits the rows, touched by a plain loop.
struct Span {
    int y, x0, x1;  // x1 excluded
};

const std::vector<std::vector<Span>>& spans(int width, PenMode mode) {
    static std::map<std::pair<int, int>, std::vector<std::vector<Span>>> cache;
    auto& v = cache[{width, static_cast<int>(mode)}];
    if (!v.empty()) return v;
    Picture scratch(W, H, colours::black);
    scratch.set_pen_width(width);
    scratch.set_pen_colour(colours::white);
    for (const auto& s : segments(width, mode)) {
        scratch.take_dirty();
        scratch.move_to(s.x0, s.y0);
        scratch.line_to(s.x1, s.y1);
        const Rect d = scratch.take_dirty();
        std::vector<Span> p;
        for (int y = d.top; y < d.bottom; ++y) {
            std::uint32_t* row = scratch.line(y);
            for (int x = d.left; x < d.right;) {
                if (row[x] == to_pixel(colours::black)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < d.right && row[end] != to_pixel(colours::black)) {
                    row[end] = to_pixel(colours::black);
                    ++end;
                }
                p.push_back({y, x, end});
                x = end;
            }
        }
        // A thin line visits its rows from its start.
        if (width <= 1 && s.y1 < s.y0) std::reverse(p.begin(), p.end());
        v.push_back(std::move(p));
    }
    return v;
}

void lines_baseline(benchmark::State& state, int width, PenMode mode) {
    Picture p(W, H, colours::black);
    const auto& all_spans = spans(width, mode);
    const std::uint32_t c = to_pixel(0x3060C0);
    with_mode(mode, [&](auto m) {
        constexpr int M = decltype(m)::value;
        for (auto _ : state) {
            for (const auto& segment : all_spans)
                for (const Span& s : segment) {
                    std::uint32_t* row = p.line(s.y);
                    for (int x = s.x0; x < s.x1; ++x) row[x] = rop<M>(c, row[x]);
                }
            benchmark::DoNotOptimize(p.bits());
        }
    });
}

// ---- Flood fills ----

// Black, or black crossed by white lines, 2 500 at 1920 × 1080 (four times as many, twice as
// long, at 3840 × 2160): a few thousand small regions.
Picture regions_picture(bool small_regions, int w = W, int h = H) {
    Picture p(w, h, colours::black);
    if (!small_regions) return p;
    std::mt19937 g(99);
    p.set_pen_colour(colours::white);
    const int scale_to = w / W;
    for (int i = 0; i < 2500 * scale_to * scale_to; ++i) {
        const int x = int(g() % unsigned(w)), y = int(g() % unsigned(h));
        p.move_to(x, y);
        p.line_to(x + (int(g() % 400) - 200) * scale_to, y + (int(g() % 400) - 200) * scale_to);
    }
    return p;
}

std::vector<Point> fill_seeds(const Picture& p, bool small_regions) {
    if (!small_regions) return {{p.width() / 2, p.height() / 2}};
    std::vector<Point> r;
    std::mt19937 g(7);
    while (r.size() < 300) {
        const Point t{int(g() % unsigned(p.width())), int(g() % unsigned(p.height()))};
        if (p.pixel(t.x, t.y) != colours::white) r.push_back(t);
    }
    return r;
}

// One pass of fills over the seeds, the colours alternating so that each fill has work.
void pass(Picture& p, const std::vector<Point>& seeds, FillStyle style) {
    for (const Point& s : seeds) {
        const Colour c = p.pixel(s.x, s.y);
        p.set_brush_colour(c == 0x000001 ? 0x000002 : 0x000001);
        p.flood_fill(s.x, s.y, style == FillStyle::surface ? c : colours::white, style);
    }
}

void fill_ours(benchmark::State& state, bool small_regions, FillStyle style) {
    Picture p = regions_picture(small_regions);
    const auto seeds = fill_seeds(p, small_regions);
    for (auto _ : state) {
        pass(p, seeds, style);
        benchmark::DoNotOptimize(p.bits());
    }
}

void fill_reference(benchmark::State& state, bool small_regions, FillStyle style) {
    // The fills ours does, recorded once, done by OpenCV on the same pixels: one pass of fills
    // per iteration, as ours. After a first pass the colours go back and forth, so the two
    // passes after it are recorded and take turns from the pixels the first one left.
    Picture p = regions_picture(small_regions);
    const auto seeds = fill_seeds(p, small_regions);
    pass(p, seeds, style);
    std::vector<std::int32_t> pixels(p.bits(), p.bits() + std::size_t(W) * H);
    DrawingLog j;
    p.record_into(&j);
    pass(p, seeds, style);
    const std::size_t first_press = j.fills.size();
    const Picture after_one = p;
    pass(p, seeds, style);
    p.record_into(nullptr);
    const std::vector<DrawingLog::Fill> passes[2] = {
        {j.fills.begin(), j.fills.begin() + std::ptrdiff_t(first_press)},
        {j.fills.begin() + std::ptrdiff_t(first_press), j.fills.end()}};
    // OpenCV leaves the pixels ours leaves, pass after pass, or the row is not comparable.
    const Picture* const expected_ones[2] = {&after_one, &p};
    for (int k = 0; k < 2; ++k) {
        bench::fills_opencv(pixels, W, H, passes[k]);
        if (!std::equal(pixels.begin(), pixels.end(), expected_ones[k]->bits(),
                        [](std::int32_t a, std::uint32_t b) { return std::uint32_t(a) == b; })) {
            state.SkipWithError("OpenCV's fills differ from ours");
            return;
        }
    }
    int turn = 0;
    for (auto _ : state) {
        bench::fills_opencv(pixels, W, H, passes[turn]);
        turn ^= 1;
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The baseline of a fill row: the very runs our fills set, recorded over two passes (the colours
// alternate from one pass to the next, as in the case), written by a plain loop in the same
// order, the passes taking turns.
void fill_baseline(benchmark::State& state, bool small_regions, FillStyle style) {
    Picture p = regions_picture(small_regions);
    const auto seeds = fill_seeds(p, small_regions);
    DrawingLog j;
    j.with_spans = true;
    p.record_into(&j);
    pass(p, seeds, style);
    const std::size_t first_press = j.spans.size();
    pass(p, seeds, style);
    p.record_into(nullptr);
    const std::vector<DrawingLog::Span> passes[2] = {
        {j.spans.begin(), j.spans.begin() + std::ptrdiff_t(first_press)},
        {j.spans.begin() + std::ptrdiff_t(first_press), j.spans.end()}};
    Picture q = regions_picture(small_regions);
    std::uint32_t* pixels = q.line(0);
    int turn = 0;
    for (auto _ : state) {
        for (const DrawingLog::Span& s : passes[turn]) {
            std::uint32_t* row = pixels + std::size_t(s.y) * W;
            for (int x = s.x0; x < s.x1; ++x) row[x] = s.colour;
        }
        turn ^= 1;
        benchmark::DoNotOptimize(pixels);
    }
}

// ---- One freehand move event ----

struct Trace {
    test::FakePlatform pf;
    test::TempDir dir;
    std::unique_ptr<Editor> e;
    Trace(int petals, int turns, Symmetry symmetry = Symmetry::rosette) {
        pf.directory = dir.path();
        e = std::make_unique<Editor>(pf);
        e->start();
        e->controls().symmetry_choice.click_select(symmetry);
        e->controls().petals_field.type_text(std::to_string(petals));
        e->controls().spiral_box.click_check(turns > 1);
        e->controls().turns_field.type_text(std::to_string(turns));
        e->controls().factor_field.type_text("975");
        e->controls().thickness_field.type_text("10");
        e->controls().shadow_1_box.click_check(true);
        e->controls().shadow_width_field.type_text("12");
        e->controls().clones_field.type_text("3");
    }
    void one_move() { e->draw({1100, 600}, {1110, 605}, PenMode::copy, 0x40A0E0); }
};

// Times one move of the stroke per iteration; gives (and shows as "images") its images.
double time_moves(benchmark::State& state, Trace& t) {
    const auto before = t.e->parts().renderer.painter().images_painted();
    for (auto _ : state) {
        t.one_move();
        benchmark::DoNotOptimize(t.e->parts().image.bits());
    }
    const double images = double(t.e->parts().renderer.painter().images_painted() - before) /
                          double(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["images"] = images;
    return images;
}

void stroke_ours(benchmark::State& state, int petals, int turns) {
    Trace t(petals, turns);
    time_moves(state, t);
}

// The cost of each image in the kaleidoscope: a plain one-pixel segment, no shadow, no
// clones, with the petal count that sets the number of cells; the counter "ns/image" is the
// time of one move divided by its images.
void kaleidoscope_per_image(benchmark::State& state, int petals) {
    Trace t(petals, 1, Symmetry::kaleidoscope);
    t.e->controls().thickness_field.type_text("1");
    t.e->controls().shadow_1_box.click_check(false);
    t.e->controls().clones_field.type_text("1");
    const double images = time_moves(state, t);
    state.counters["ns/image"] =
        benchmark::Counter(images * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void stroke_reference_of(benchmark::State& state, Trace& t) {
    DrawingLog j;
    t.e->parts().image.record_into(&j);
    t.one_move();
    t.e->parts().image.record_into(nullptr);
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (auto _ : state) {
        bench::lines_qpainter(img, j.lines);
        benchmark::DoNotOptimize(img.constBits());
    }
}

// The heavy stroke in the kaleidoscope: its segments beside QPainter drawing the same ones.
void kaleidoscope_ours(benchmark::State& state, int petals) {
    Trace t(petals, 1, Symmetry::kaleidoscope);
    time_moves(state, t);
}

void kaleidoscope_reference(benchmark::State& state, int petals) {
    Trace t(petals, 1, Symmetry::kaleidoscope);
    stroke_reference_of(state, t);
}

void stroke_reference(benchmark::State& state) {
    Trace t(24, 20);
    stroke_reference_of(state, t);
}

// ---- Picture panel ----

// The eight symmetry thumbnails at this side, petal count and spiral, as the picture panel
// redraws them on each change of the petal count.
// A turns count of 1 is the spiral off; a negative one the spiral's factor 1000 (no shrinking).
ThumbnailSettings thumbnails_of(Symmetry s, int petals, int turns) {
    return {s, petals, turns != 1, std::abs(turns), turns < 0 ? 1000 : 975};
}

void thumbnails_ours(benchmark::State& state, int side, int petals, int turns) {
    for (auto _ : state)
        for (const Symmetry s : kSymmetries) {
            const Picture p =
                symmetry_thumbnail(thumbnails_of(s, petals, turns), side, 0x1030C0, 0xE8E8E8);
            benchmark::DoNotOptimize(p.bits());
        }
}

// Every image's line of the sample stroke, the whole spiral's included, drawn straight on plain
// pictures: the lines alone, without the renderer's arithmetic; the thumbnails leave out the
// turns that only draw the centre's dot again.
void thumbnails_lines(benchmark::State& state, int side, int petals, int turns) {
    std::vector<DrawingLog> logs(kSymmetries.size());
    for (std::size_t i = 0; i < kSymmetries.size(); ++i) {
        // Drawn again on a picture that records what it is asked to draw.
        Picture p(side, side, 0xE8E8E8);
        p.record_into(&logs[i]);
        test::FakePlatform platform;
        SymmetricRenderer renderer(p, platform, nullptr);
        renderer.centre = {side / 2, side / 2};
        const StrokeSettings r =
            thumbnail_stroke_settings(thumbnails_of(kSymmetries[i], petals, turns), side);
        const std::vector<Point> stroke = sample_stroke(side);
        for (std::size_t k = 1; k < stroke.size(); ++k)
            renderer.draw(stroke[k - 1], stroke[k], PenMode::copy, 0x1030C0, r);
    }
    for (auto _ : state)
        for (const DrawingLog& log : logs) {
            Picture p(side, side, 0xE8E8E8);
            for (const DrawingLog::Line& l : log.lines) {
                p.set_pen_colour(l.colour);
                p.set_pen_width(l.width);
                p.set_pen_mode(l.mode);
                p.move_to(l.x0, l.y0);
                p.line_to(l.x1, l.y1);
            }
            benchmark::DoNotOptimize(p.bits());
        }
}

// The sample stroke once on one plain picture.
void thumbnail_stroke_once(benchmark::State& state, int side) {
    const std::vector<Point> stroke = sample_stroke(side);
    for (auto _ : state) {
        Picture p(side, side, 0xE8E8E8);
        p.set_pen_colour(0x1030C0);
        p.set_pen_width(sample_pen_width(side));
        p.move_to(stroke[0].x, stroke[0].y);
        for (std::size_t k = 1; k < stroke.size(); ++k) p.line_to(stroke[k].x, stroke[k].y);
        benchmark::DoNotOptimize(p.bits());
    }
}

// ---- Colouring sweep ----

struct Sweep {
    test::FakePlatform pf;
    test::TempDir dir;
    std::unique_ptr<Editor> e;
    Picture origin;
    explicit Sweep(Symmetry symmetry, int w = W, int h = H) : origin(regions_picture(true, w, h)) {
        pf.directory = dir.path();
        pf.width = w;
        pf.height = h;
        e = std::make_unique<Editor>(pf);
        e->start();
        e->controls().symmetry_choice.click_select(symmetry);
    }
    void one() {
        e->parts().image.draw(0, 0, origin);
        pf.pointer_at = {777 * origin.width() / W, 555 * origin.height() / H};
        set_seed(2024);
        e->parts().history.current = e->parts().history.last = -1;
        e->run_sweep();
    }
};

void sweep_ours(benchmark::State& state, Symmetry symmetry, int w, int h) {
    Sweep b(symmetry, w, h);
    for (auto _ : state) b.one();
}

void sweep_reference(benchmark::State& state, Symmetry symmetry, int w, int h) {
    Sweep b(symmetry, w, h);
    DrawingLog j;
    b.e->parts().image.record_into(&j);
    b.one();
    b.e->parts().image.record_into(nullptr);
    for (auto _ : state) {
        std::vector<std::int32_t> pixels(b.origin.bits(), b.origin.bits() + std::size_t(w) * h);
        bench::fills_opencv(pixels, w, h, j.fills);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// ---- History snapshot ----

// The writing itself, on this thread: what the writer's thread does for each stroke.
void snapshot_ours(benchmark::State& state) {
    Sweep b(Symmetry::quarters);
    b.e->parts().history.in_background = false;
    b.e->parts().image.draw(0, 0, b.origin);
    for (auto _ : state) {
        b.e->parts().history.current = -1;
        b.e->parts().history.snapshot();
    }
}

void snapshot_reference(benchmark::State& state) {
    Sweep b(Symmetry::quarters);
    b.e->parts().image.draw(0, 0, b.origin);
    const std::vector<char> bytes = encode_bmp(b.e->parts().image);
    for (auto _ : state) bench::write_raw(b.dir.file("brut.bmp"), bytes);
}

// ---- Opening pictures ----

// The files the reading cases open, made once.
struct Reads {
    test::TempDir dir;
    std::string history = dir.file("~100.bmp");
    std::string png = dir.file("image.png");
    std::string huge = dir.file("enorme.bmp");
    std::string bomb = dir.file("bombe.png");
    std::string interlaced = dir.file("entrelacee.png");
    Reads() {
        const Picture p = regions_picture(false);
        write_bmp(p, history);
        write_picture(p, png, false);
        // 2 GB whose header claims 100000 x 100000 pixels.
        test::sparse_file(huge, test::bmp_header(100000, 100000, 24), std::uint64_t(2) << 30);
        // 1000 x 1000 gray in 1 MB of file that inflates to 1 GB.
        const std::string zeros(std::size_t(1) << 20, '\0');
        test::write_bytes(bomb, test::repeated_png(1000, 1000, 8, 0, false, zeros, 1024));
        // The largest picture at its most costly: 16384 x 16384, 16-bit RGBA, interlaced, whose
        // 2 GB of pixel data must all be inflated.
        test::write_bytes(interlaced, test::repeated_png(16384, 16384, 16, 6, true, zeros, 2049));
    }
};
Reads& reads() {
    static Reads l;
    return l;
}

// A file drawn onto a 1920 x 1080 picture by the program's readers.
void open_ours(benchmark::State& state, const std::string Reads::*file) {
    const std::string path = reads().*file;
    Picture image(W, H);
    for (auto _ : state) {
        try {
            image.draw(0, 0, read_picture(path, colours::black, {W, H}));
        } catch (const Error&) {
        }
        benchmark::DoNotOptimize(image.bits());
    }
}

// The same through Qt's reader, as the program read pictures before.
void open_qt(benchmark::State& state, const std::string Reads::*file) {
    const std::string path = reads().*file;
    Picture image(W, H);
    for (auto _ : state) {
        QImageReader reader(QString::fromStdString(path));
        const QImage q = reader.read().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < std::min(H, q.height()); ++y)
            std::memcpy(image.line(y), q.constScanLine(y), 4 * std::size_t(std::min(W, q.width())));
        benchmark::DoNotOptimize(image.bits());
    }
}

// ---- Films ----

// Two seconds of film: a drawing under way, new lines at every frame (drawing them takes a
// few microseconds of each frame's milliseconds), or the finished picture held.
constexpr int kFilmFrames = 2 * FilmEncoder::kFramesPerSecond;

void film_ours(benchmark::State& state, FilmFormat format, bool held) {
    test::TempDir dir;
    const std::string path = dir.file(format == FilmFormat::mp4_h264 ? "film.mp4" : "film.webm");
    for (auto _ : state) {
        state.PauseTiming();
        test::FilmDrawing drawing(W, H);
        for (int i = 0; i < 100; ++i) drawing.next();
        state.ResumeTiming();
        FilmEncoder film(path, W, H, kFilmFrames);
        if (held) {
            film.frame(drawing.picture);
            film.repeat(kFilmFrames - 1);
        } else {
            for (int i = 0; i < kFilmFrames; ++i) {
                drawing.next();
                film.frame(drawing.picture);
            }
        }
        film.finish();
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(kFilmFrames) * state.iterations(), benchmark::Counter::kIsRate);
}

// The film's own time: the reference its encoding is measured against.
void film_real_time(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(double(kFilmFrames) / FilmEncoder::kFramesPerSecond);
}

// ---- A film's size and quality ----

// The encoders' settings before films were tuned for line art: x264 at "ultrafast" (constrained
// baseline), libvpx at its fastest real-time setting at CRF 30; a key frame every five seconds.
EncoderOptions earlier_options(FilmFormat format, int width) {
    if (format == FilmFormat::mp4_h264)
        return {{"preset", "ultrafast"}, {"crf", "20"}, {"g", "150"}};
    int tiles = 0;
    while (tiles < 4 && (width >> (tiles + 1)) >= 256) ++tiles;
    return {{"deadline", "realtime"},
            {"cpu-used", "8"},
            {"crf", "30"},
            {"row-mt", "1"},
            {"tune-content", "screen"},
            {"lag-in-frames", "0"},
            {"tile-columns", std::to_string(tiles)},
            {"g", "150"}};
}

struct FiveMinutes;
const FiveMinutes& five_minutes();
const std::string& five_minutes_journal();

// The frames of a `seconds` film of the five-minute drawing, as "Sauve" makes them (the making
// sped up evenly to the film's length), each given to `frame`.
template <typename F>
void film_frames(int seconds, F frame) {
    Replay replay(five_minutes_journal());
    const int frames = seconds * FilmEncoder::kFramesPerSecond;
    const long double length = static_cast<long double>(replay.length());
    frame(replay.picture());
    for (int k = 1; k < frames; ++k) {
        if (k == frames - 1)
            replay.to_end();
        else
            replay.advance_to(static_cast<std::int64_t>(std::floor(length * k / (frames - 1))));
        frame(replay.picture());
    }
}

// The film's PSNR against the replay's own frames, over every pixel of every frame: of their
// brightness (BT.709 luma), which 4:2:0 keeps whole (thin coloured lines lose their colour to
// their neighbours in any 4:2:0 film).
double film_psnr(const std::string& path, int seconds) {
    std::vector<std::vector<std::uint32_t>> decoded;
    double sum = 0;
    std::size_t samples = 0;
    int width = 0, height = 0;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return 0;
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* decoder = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* c = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(c, format->streams[stream]->codecpar);
    avcodec_open2(c, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Decoded frames wait for the replay's, which come in order.
    std::size_t next = 0;
    auto receive = [&] {
        while (avcodec_receive_frame(c, frame) == 0) {
            width = frame->width, height = frame->height;
            decoded.push_back(test::to_rgb(frame));
        }
    };
    auto luma = [](std::uint32_t c) {
        return 0.2126 * ((c >> 16) & 255) + 0.7152 * ((c >> 8) & 255) + 0.0722 * (c & 255);
    };
    auto compare = [&](const Picture& p) {
        while (next >= decoded.size() && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) {
                avcodec_send_packet(c, packet);
                receive();
            }
            av_packet_unref(packet);
        }
        if (next >= decoded.size()) {
            avcodec_send_packet(c, nullptr);
            receive();
        }
        if (next >= decoded.size()) return;
        const std::vector<std::uint32_t>& d = decoded[next];
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const double e = luma(p.line(y)[x]) - luma(d[std::size_t(y) * width + x]);
                sum += e * e;
            }
        samples += std::size_t(p.width()) * p.height();
        decoded[next++].clear();
        decoded[next - 1].shrink_to_fit();
    };
    film_frames(seconds, compare);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&c);
    avformat_close_input(&format);
    (void)height;
    if (samples == 0) return 0;
    const double mse = sum / double(samples);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A film of `kSeconds` of the five-minute drawing (ten seconds: half a minute of the drawing in
// each second of film, harder to encode than a longer film of it; sixty: the longest film):
// ours with the program's settings, the reference with the earlier ones, both in each
// iteration. The time is ours; the counters give both films' sizes and PSNR against the
// replay's frames.
void film_quality(benchmark::State& state, FilmFormat format, const int kSeconds) {
    test::TempDir dir;
    const std::string ext = format == FilmFormat::mp4_h264 ? ".mp4" : ".webm";
    const std::string ours = dir.file("ours" + ext), earlier = dir.file("earlier" + ext);
    const EncoderOptions before = earlier_options(format, W);
    const int frames = kSeconds * FilmEncoder::kFramesPerSecond;
    double reference_ms = 0;
    for (auto _ : state) {
        for (bool today : {true, false}) {
            const std::string& path = today ? ours : earlier;
            const auto start = std::chrono::steady_clock::now();
            FilmEncoder film(path, W, H, frames, {}, today ? nullptr : &before);
            film_frames(kSeconds, [&](const Picture& p) { film.frame(p); });
            film.finish();
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (today)
                state.SetIterationTime(s);
            else
                reference_ms = s * 1e3;
        }
    }
    state.counters["reference_ms"] = reference_ms;
    state.counters["kB"] = double(std::filesystem::file_size(ours)) / 1024;
    state.counters["ref_kB"] = double(std::filesystem::file_size(earlier)) / 1024;
    state.counters["dB"] = film_psnr(ours, kSeconds);
    state.counters["ref_dB"] = film_psnr(earlier, kSeconds);
}

// ---- Replay ----

// Five minutes of drawing, as the journal counts them.
constexpr std::int64_t kDrawingMs = 5 * 60 * 1000;

// A five-minute drawing at 1920 x 1080, made through the editor's entry points as the window
// makes it: 150 strokes of a hand in the rosette (60 to 160 moves of 3 to 12 pixels each,
// turning as they go), the petals and the thickness changed every ten strokes, a block of
// straight lines now and then, three fills every fifteen strokes. Its times are then
// rewritten as a hand makes them: a move every 16 ms, a tenth of a second for each click on
// a number field's arrows, a quarter of a second for each other change of the panel, and the
// rest of the five minutes shared among the pauses before the presses, none longer than the
// replay's longest pause, so that the film lasts them too.
struct FiveMinutes {
    std::string journal;
    Picture picture;
    std::size_t moves = 0, strokes = 0;
    std::string error;  // why the drawing cannot be measured
};

FiveMinutes make_five_minutes() {
    FiveMinutes d;
    test::FakePlatform pf;
    test::TempDir dir;
    pf.directory = dir.path();
    // The same random colours in every run, so that the film rows of two runs compare.
    replace_clock(2718);
    Editor e(pf);
    e.start();
    replace_clock(0);
    e.on_activation();
    PanelControls& c = e.controls();
    std::mt19937 g(2718);
    auto uniform = [&](int lo, int hi) { return lo + int(g() % unsigned(hi - lo + 1)); };
    auto stroke = [&](std::vector<Point> points) {
        e.on_press(MouseButton::left, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) e.on_move(points[i].x, points[i].y);
        e.on_release(MouseButton::left, points.back().x, points.back().y);
        d.moves += points.size() - 1;
        ++d.strokes;
    };
    e.user_index(c.symmetry_choice, static_cast<int>(Symmetry::rosette));
    const int petals[] = {6, 8, 12, 16, 24};
    for (int s = 0; s < 150; ++s) {
        if (s % 10 == 0) {
            test::set_by_arrows(e, c.petals_arrows, petals[s / 10 % 5]);
            test::set_by_arrows(e, c.thickness_arrows, uniform(1, 6));
        }
        if (s % 40 == 20) e.user_index(c.stroke_kind_choice, static_cast<int>(StrokeKind::lines));
        if (s % 40 == 25)
            e.user_index(c.stroke_kind_choice, static_cast<int>(StrokeKind::freehand));
        if (s % 15 == 14) {
            e.user_index(c.paint_mode_choice, static_cast<int>(PaintMode::fill_while));
            for (int f = 0; f < 3; ++f) stroke({{uniform(300, W - 300), uniform(150, H - 150)}});
            e.user_index(c.paint_mode_choice, static_cast<int>(PaintMode::draw));
        }
        std::vector<Point> points;
        double x = uniform(W / 2 - 500, W / 2 + 500), y = uniform(H / 2 - 400, H / 2 + 400);
        double heading = uniform(0, 359) * M_PI / 180;
        const int moves = uniform(60, 160);
        points.push_back({int(x), int(y)});
        for (int m = 0; m < moves; ++m) {
            heading += (uniform(-20, 20) + 6) * M_PI / 180;
            const int step = uniform(3, 12);
            x = std::clamp(x + step * std::cos(heading), 0.0, W - 1.0);
            y = std::clamp(y + step * std::sin(heading), 0.0, H - 1.0);
            points.push_back({int(std::lround(x)), int(std::lround(y))});
        }
        stroke(std::move(points));
    }
    e.parts().history.wait();
    d.picture = e.picture();

    ReadJournal read = read_journal(e.journal().bytes());
    std::int64_t fixed = 0;
    int presses = 0;
    for (Entry& en : read.entries) {
        if (en.kind == EntryKind::move || en.kind == EntryKind::release)
            en.ms = 16;
        else if (en.kind == EntryKind::press)
            en.ms = 0, ++presses;
        else if (en.kind == EntryKind::step)
            en.ms = 100;  // the number fields go by clicks on their arrows
        else
            en.ms = is_input(en.kind) && en.kind != EntryKind::start ? 250 : 0;
        fixed += en.ms;
    }
    const std::int64_t pause = (kDrawingMs - fixed) / std::max(presses, 1);
    std::int64_t left = kDrawingMs - fixed - pause * presses;
    if (pause < 16 || pause + left > Replay::kLongestPause) {
        d.error = "the drawing does not fill five minutes with short pauses";
        return d;
    }
    d.journal = std::string(journal_header);
    for (Entry& en : read.entries) {
        if (en.kind == EntryKind::press) en.ms = std::uint32_t(pause + std::exchange(left, 0));
        d.journal += encode_entry(en);
    }
    // The journal is the drawing: five minutes of film, the same picture at the end.
    Replay r(d.journal);
    if (r.length() != kDrawingMs)
        d.error = "the film lasts " + std::to_string(r.length()) + " ms, not five minutes";
    r.to_end();
    if (!(r.picture() == d.picture)) d.error = "the replay does not give the drawing's picture";
    return d;
}

const FiveMinutes& five_minutes() {
    static const FiveMinutes d = make_five_minutes();
    return d;
}

const std::string& five_minutes_journal() {
    return five_minutes().journal;
}

// The whole journal read and replayed, to the last picture.
void replay_ours(benchmark::State& state) {
    const FiveMinutes& d = five_minutes();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    for (auto _ : state) {
        Replay r(d.journal);
        r.to_end();
        benchmark::DoNotOptimize(r.picture().bits());
    }
    state.counters["moves"] = double(d.moves);
    state.counters["strokes"] = double(d.strokes);
    state.counters["journal_kB"] = double(d.journal.size()) / 1024;
}

// The five-minute drawing's poster four times larger (7680 x 4320): its journal replayed
// with the picture drawn along into the larger copy, to the last picture.
void poster_ours(benchmark::State& state) {
    const FiveMinutes& d = five_minutes();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    for (auto _ : state) {
        const std::optional<Picture> poster = draw_poster(d.journal, 4);
        benchmark::DoNotOptimize(poster->bits());
    }
    state.counters["pixels_M"] = 7680.0 * 4320.0 / 1e6;
}

// The same journal replayed alone, at the screen's size.
void poster_reference(benchmark::State& state) {
    const FiveMinutes& d = five_minutes();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    for (auto _ : state) {
        Replay r(d.journal);
        r.to_end();
        benchmark::DoNotOptimize(r.picture().bits());
    }
}

// The drawing's own time.
// The five-minute drawing redrawn in « kaléidoscope » with 12 petals (Shift+R's work): its
// journal replayed with the panel's symmetry in place of each stroke's.
void redraw_ours(benchmark::State& state) {
    const FiveMinutes& d = five_minutes();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    Redrawing r;
    r.symmetry = Symmetry::kaleidoscope;
    r.petals = "12";
    r.turns = "20";
    r.factor = "975";
    for (auto _ : state) {
        Replay replay(d.journal);
        replay.redraw_with(r);
        replay.to_end();
        benchmark::DoNotOptimize(replay.picture().bits());
    }
}

void replay_real_time(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(double(kDrawingMs) / 1000);
}

// ---- A fill point under a spiral and a shadow ----

// "vitrail", the spiral (20 turns), "ombre 1", fifteen freehand loops at 1920 x 1080, then
// "peind j'usqu'à" clicked on the background: the click's hundreds of images against one fill
// of that region.
struct SpiralFill {
    std::unique_ptr<test::TempDir> dir = std::make_unique<test::TempDir>();
    test::FakePlatform pf;
    std::unique_ptr<Editor> e;
    Picture before;
    Colour pen = 0, paint = 0;
    Point seed{40, 40};
};

SpiralFill& spiral_fill() {
    static SpiralFill f = [] {
        SpiralFill f;
        f.pf.directory = f.dir->path();
        f.pf.width = W;
        f.pf.height = H;
        return f;
    }();
    if (f.e) return f;
    f.e = std::make_unique<Editor>(f.pf);
    Editor& e = *f.e;
    e.parts().history.in_background = false;
    e.start();
    set_seed(11);
    PanelControls& c = e.controls();
    c.symmetry_choice.click_select(Symmetry::stained_glass);
    c.spiral_box.click_check(true);
    test::set_by_arrows(e, c.turns_arrows, 20);
    c.shadow_1_box.click_check(true);
    for (int loop = 0; loop < 15; ++loop) {
        const double cx = 700 + (loop * 97) % 500, cy = 350 + (loop * 61) % 350;
        const double r = 30 + loop % 5 * 15;
        e.on_press(MouseButton::left, int(cx + r), int(cy));
        for (int a = 1; a <= 48; ++a)
            e.on_move(int(std::lround(cx + r * std::cos(a * M_PI / 24))),
                      int(std::lround(cy + r * std::sin(a * M_PI / 24))));
        e.on_release(MouseButton::left, int(cx + r), int(cy));
    }
    c.paint_mode_choice.click_select(PaintMode::fill_until);
    f.before = Picture(e.picture());
    f.pen = e.parts().colours.pen;
    f.paint = e.parts().colours.paint;
    return f;
}

void spiral_fill_ours(benchmark::State& state) {
    SpiralFill& f = spiral_fill();
    Editor& e = *f.e;
    std::int64_t images = 0;
    for (auto _ : state) {
        e.parts().image.draw(0, 0, f.before);
        images = e.parts().renderer.painter().images_painted();
        // The same colours at every click: the border is the pen's.
        e.parts().colours.pen = f.pen;
        e.parts().colours.paint = f.paint;
        const auto begin = std::chrono::steady_clock::now();
        e.on_press(MouseButton::left, f.seed.x, f.seed.y);
        e.on_release(MouseButton::left, f.seed.x, f.seed.y);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["images"] = double(e.parts().renderer.painter().images_painted() - images);
}

// One fill of the click's region, with the same colours, on the same picture.
void spiral_fill_reference(benchmark::State& state) {
    SpiralFill& f = spiral_fill();
    Picture p(f.before);
    for (auto _ : state) {
        p.draw(0, 0, f.before);
        p.set_brush_style(BrushStyle::solid);
        p.set_brush_colour(f.paint);
        const auto begin = std::chrono::steady_clock::now();
        p.flood_fill(f.seed.x, f.seed.y, f.pen, FillStyle::border);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}

// ---- An hour of drawing ----

// An hour at 1920 x 1080 through the editor's entry points on a clock of its own: strokes of
// a hand in the rosette (a move every 16 ms, about two seconds a stroke with its pause), the
// petals and thickness changed now and then, fills, and, as asked, steps through the history
// (F8 mostly, F9 now and then, drawing on between them) and new pictures at even times. The
// journal's largest size in memory over the hour and its file at the end.
struct Hour {
    std::string journal;
    std::size_t largest_in_memory = 0, file_size = 0, moves = 0, steps = 0;
};

Hour make_hour(int history_steps, int new_pictures, bool idle) {
    Hour h;
    test::FakePlatform pf;
    // The undo history where reading it back costs little: in memory where there is some.
    std::unique_ptr<test::TempDir> dir = std::make_unique<test::TempDir>();
    pf.directory = dir->path();
    if (std::filesystem::is_directory("/dev/shm")) {
        char model[] = "/dev/shm/velimo-bench-XXXXXX";
        if (::mkdtemp(model)) pf.directory = std::string(model) + "/";
    }
    constexpr std::int64_t kHourMs = 3600 * 1000;
    std::int64_t now_ms = 0;
    const auto origin = std::chrono::steady_clock::now();
    {
        Editor e(pf);
        e.parts().journal.set_clock([&] { return origin + std::chrono::milliseconds(now_ms); });
        e.start();
        e.on_activation();
        PanelControls& c = e.controls();
        auto keep_largest = [&] {
            h.largest_in_memory = std::max(h.largest_in_memory, e.journal().bytes().capacity());
        };
        if (idle) {
            // The panel hides by itself; nobody touches anything: the timers tick.
            e.user_check(c.auto_hide_box, true);
            e.on_press(MouseButton::left, 900, 500);
            e.on_move(950, 520);
            e.on_release(MouseButton::left, 950, 520);
            const std::size_t before = e.journal().bytes().size();
            for (std::int64_t t = 0; t < kHourMs; t += 20) {
                now_ms += 20;
                e.tick(c.fast_timer);
                if (t % 10000 == 0) e.tick(c.slow_timer);
            }
            h.largest_in_memory = e.journal().bytes().size() - before;
            h.journal = e.journal().bytes();
        } else {
            std::mt19937 g(1414);
            auto uniform = [&](int lo, int hi) { return lo + int(g() % unsigned(hi - lo + 1)); };
            auto by_arrows = [&](Arrows& a, int value) {
                for (int v = read_integer(a.field->text()); v != value;
                     v = read_integer(a.field->text())) {
                    now_ms += 250;
                    e.user_step(a, v < value ? +1 : -1);
                }
            };
            const int petals[] = {6, 8, 12, 16, 24};
            const std::int64_t picture_every = kHourMs / (new_pictures + 1);
            std::int64_t next_picture = picture_every;
            for (int s = 0; now_ms < kHourMs; ++s) {
                if (s % 10 == 0) {
                    by_arrows(c.petals_arrows, petals[s / 10 % 5]);
                    by_arrows(c.thickness_arrows, uniform(1, 6));
                }
                if (s % 15 == 14) {
                    e.user_index(c.paint_mode_choice, static_cast<int>(PaintMode::fill_while));
                    now_ms += 300;
                    e.on_press(MouseButton::left, uniform(300, W - 300), uniform(150, H - 150));
                    e.on_release(MouseButton::left, 0, 0);
                    e.user_index(c.paint_mode_choice, static_cast<int>(PaintMode::draw));
                }
                // A step through the history about every nine strokes, spread over the hour.
                if (int(h.steps) < history_steps &&
                    now_ms * history_steps / kHourMs >= std::int64_t(h.steps)) {
                    now_ms += 400;
                    e.key_down(h.steps % 4 == 3 ? keys::f9 : keys::f8, {});
                    ++h.steps;
                }
                if (new_pictures > 0 && now_ms >= next_picture) {
                    next_picture += picture_every;
                    now_ms += 500;
                    e.key_down(keys::letter_e, {});
                }
                double x = uniform(W / 2 - 500, W / 2 + 500), y = uniform(H / 2 - 400, H / 2 + 400);
                double heading = uniform(0, 359) * M_PI / 180;
                now_ms += uniform(100, 400);
                e.on_press(MouseButton::left, int(x), int(y));
                const int moves = uniform(60, 160);
                for (int m = 0; m < moves; ++m) {
                    heading += (uniform(-20, 20) + 6) * M_PI / 180;
                    const int step = uniform(3, 12);
                    x = std::clamp(x + step * std::cos(heading), 0.0, W - 1.0);
                    y = std::clamp(y + step * std::sin(heading), 0.0, H - 1.0);
                    now_ms += 16;
                    e.on_move(int(std::lround(x)), int(std::lround(y)));
                }
                now_ms += 16;
                e.on_release(MouseButton::left, int(x), int(y));
                h.moves += std::size_t(moves);
                keep_largest();
            }
            h.journal = e.journal().bytes();
        }
        e.parts().history.wait();
        h.file_size = std::filesystem::file_size(e.parts().journal.path());
    }
    if (pf.directory != dir->path()) std::filesystem::remove_all(pf.directory);
    return h;
}

const Hour& hour_with_steps() {
    static const Hour h = make_hour(200, 0, false);
    return h;
}

// The journal of an hour with 200 steps through the history: its size against 64 MB (ours
// in MB in place of a time, the reference 64).
void hour_of_steps(benchmark::State& state) {
    const Hour& h = hour_with_steps();
    for (auto _ : state) state.SetIterationTime(1);
    const double largest = double(std::max(h.largest_in_memory, h.file_size)) / (1 << 20);
    state.counters["median_ms"] = largest;
    state.counters["reference_ms"] = 64;
    state.counters["memory_MB"] = double(h.largest_in_memory) / (1 << 20);
    state.counters["file_MB"] = double(h.file_size) / (1 << 20);
    state.counters["size_MB"] = double(h.journal.size()) / (1 << 20);
    state.counters["moves"] = double(h.moves);
    state.counters["steps"] = double(h.steps);
}

// An idle hour with the panel hiding by itself: what its ticks add to the journal, in MB,
// against 1 MB.
void hour_idle(benchmark::State& state) {
    static const Hour h = make_hour(0, 0, true);
    for (auto _ : state) state.SetIterationTime(1);
    state.counters["median_ms"] = double(h.largest_in_memory) / (1 << 20);
    state.counters["reference_ms"] = 1;
}

// R after an hour with five new pictures: the replay made from the journal and its first
// frame, against 100 ms.
void replay_start_after_hour(benchmark::State& state) {
    static const Hour h = make_hour(0, 5, false);
    std::vector<double> t;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Replay r(h.journal);
        r.advance_to(0);
        benchmark::DoNotOptimize(r.picture().bits());
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - begin;
        t.push_back(took.count());
        state.SetIterationTime(took.count() / 1000);
    }
    std::sort(t.begin(), t.end());
    state.counters["median_ms"] = t[t.size() / 2];
    state.counters["reference_ms"] = 100;
    state.counters["journal_kB"] = double(h.journal.size()) / 1024;
}

// ---- The table ----

struct Line {
    std::string cases, ours, reference, target;
};

class Recorder : public benchmark::ConsoleReporter {
public:
    // By the case's own name: a manual time's "/manual_time" is not part of it.
    std::map<std::string, benchmark::BenchmarkReporter::Run> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medians[r.run_name.function_name] = r;
        ConsoleReporter::ReportRuns(runs);
    }
};

// A case's time: its own median where it gives one, else the time of its iterations.
double ms(const benchmark::BenchmarkReporter::Run& r) {
    if (const auto m = r.counters.find("median_ms"); m != r.counters.end()) return m->second;
    return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
}

// The window rows through a real X server: Xvfb started on a display no server holds (from
// VELIMO_DISPLAY_MIN where the machine hands out ranges), this program run again there with
// --xcb and the same repetitions; the rows of its table come back, the rest of its output is
// passed on. Nothing without Xvfb.
std::vector<std::string> xcb_lines(const char* self_path, int repetitions) {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) return {};
    const char* minimum = std::getenv("VELIMO_DISPLAY_MIN");
    int n = minimum ? std::atoi(minimum) : 90 + int(::getpid() % 100);
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        ++n;
    const std::string display = ":" + std::to_string(n);
    const pid_t xvfb = ::fork();
    if (xvfb == 0) {
        const int dev_null = ::open("/dev/null", O_WRONLY);
        ::dup2(dev_null, 1);
        ::dup2(dev_null, 2);
        ::execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "3840x2160x24",
                "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (xvfb < 0) return {};
    for (int i = 0; i < 100 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n));
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> lines;
    int pipe_ends[2];
    if (::pipe(pipe_ends) == 0) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe_ends[0]);
            ::dup2(pipe_ends[1], 1);
            ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            const std::string r = "--benchmark_repetitions=" + std::to_string(repetitions);
            ::execl(self_path, self_path, "--xcb", r.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe_ends[1]);
        if (std::FILE* f = ::fdopen(pipe_ends[0], "r")) {
            char buffer[4096];
            while (std::fgets(buffer, sizeof buffer, f)) {
                const std::string l = buffer;
                if (l.rfind("| window", 0) == 0)
                    lines.push_back(l);
                else if (l.rfind("| case", 0) != 0 && l.rfind("|---", 0) != 0)
                    std::fputs(buffer, stdout);
            }
            std::fclose(f);
        } else {
            ::close(pipe_ends[0]);
        }
        if (child > 0) ::waitpid(child, nullptr, 0);
    }
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    // --xcb: the window rows alone, through the X server of DISPLAY (the main run starts it).
    const bool xcb = argc > 1 && std::string(argv[1]) == "--xcb";
    if (xcb) {
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
    setenv("QT_QPA_PLATFORM", xcb ? "xcb" : "offscreen", xcb ? 1 : 0);
    QApplication app(argc, argv);
    std::vector<Line> lines;
    using Function = std::function<void(benchmark::State&)>;
    using Setting = std::function<void(benchmark::internal::Benchmark*)>;
    auto pair_of = [&](const std::string& cases, const std::string& target, Function ours,
                       Function ref, Setting setting = Setting()) {
        auto* a = benchmark::RegisterBenchmark((cases + "/ours").c_str(), ours)
                      ->Unit(benchmark::kMillisecond);
        if (setting) setting(a);
        if (ref) {
            auto* b = benchmark::RegisterBenchmark((cases + "/ref").c_str(), ref)
                          ->Unit(benchmark::kMillisecond);
            if (setting) setting(b);
        }
        lines.push_back({cases, cases + "/ours", ref ? cases + "/ref" : "", target});
    };
    const std::vector<std::pair<int, int>> sizes = {{1920, 1080}, {3840, 2160}};
    auto size_name = [](std::pair<int, int> t) {
        return std::to_string(t.first) + "x" + std::to_string(t.second);
    };
    if (xcb) {
        // Through Xvfb, the real presentation path: ours is the whole event, the reference the
        // drawing alone.
        for (const auto& t : sizes)
            pair_of(
                "window " + size_name(t) + " heavy stroke xcb", ">= 0.6 (drawing / whole)",
                [t](benchmark::State& s) { bench::stroke_in_window(s, t.first, t.second); },
                [t](benchmark::State& s) { bench::stroke_in_engine(s, t.first, t.second); });
        // In a window showing the picture at half size (ours) against full screen (reference).
        pair_of(
            "window 2560x1440 half size heavy stroke xcb", ">= 0.67 (<= 1.5x full screen)",
            [](benchmark::State& s) { bench::stroke_in_window(s, 2560, 1440, WindowMode::window); },
            [](benchmark::State& s) { bench::stroke_in_window(s, 2560, 1440); });
    } else {
        for (auto [width, name] : {std::pair{1, "1px"}, std::pair{10, "10px"}})
            for (auto [mode, m] :
                 {std::pair{PenMode::copy, "copy"}, std::pair{PenMode::xor_pen, "xor"}}) {
                const std::string target = width == 1 ? (mode == PenMode::copy ? ">= 1.5" : ">= 10")
                                                      : (mode == PenMode::copy ? ">= 1.0" : ">= 5");
                pair_of(
                    std::string("lines ") + name + " " + m, target,
                    [width, mode](benchmark::State& s) { lines_ours(s, width, mode); },
                    [width, mode](benchmark::State& s) { lines_reference(s, width, mode); });
                // Against the baseline: ratio baseline / ours, at least 1 / 1.5.
                pair_of(
                    std::string("lines ") + name + " " + m + " / baseline",
                    ">= 0.67 (<= 1.5x baseline)",
                    [width, mode](benchmark::State& s) { lines_ours(s, width, mode); },
                    [width, mode](benchmark::State& s) { lines_baseline(s, width, mode); });
            }
        const bool cv = bench::opencv_present();
        for (auto [small_regions, name] :
             {std::pair{false, "one region"}, std::pair{true, "small regions"}})
            for (auto [style, st] : {std::pair{FillStyle::surface, "surface"},
                                     std::pair{FillStyle::border, "border"}}) {
                const std::string cases = std::string("fill ") + st + ", " + name;
                auto ours = [small_regions, style](benchmark::State& s) {
                    fill_ours(s, small_regions, style);
                };
                auto ref = [small_regions, style](benchmark::State& s) {
                    fill_reference(s, small_regions, style);
                };
                if (cv)
                    pair_of(cases, ">= 1.0 (1.5)", ours, ref);
                else
                    pair_of(cases, "(no OpenCV)", ours, Function());
                // The baseline: the same runs written by a plain loop; the one-region fills at
                // most 1.5 times it.
                pair_of(cases + " / baseline",
                        small_regions ? "(small fills)" : ">= 0.67 (<= 1.5x baseline)", ours,
                        [small_regions, style](benchmark::State& s) {
                            fill_baseline(s, small_regions, style);
                        });
            }
        pair_of(
            "stroke 24 petals 20 turns shadow clones", ">= 1.5, < 8 ms",
            [](benchmark::State& s) { stroke_ours(s, 24, 20); }, stroke_reference);
        for (int petals : {6, 24})
            pair_of(
                "stroke kaleidoscope " + std::to_string(petals) + " petals shadow clones", ">= 1.5",
                [petals](benchmark::State& s) { kaleidoscope_ours(s, petals); },
                [petals](benchmark::State& s) { kaleidoscope_reference(s, petals); });
        // From about 6 images (1 petal) to about 2 000 (22 petals): ns/image stays flat.
        for (int petals : {1, 2, 4, 8, 16, 22})
            pair_of(
                "kaleidoscope per image " + std::to_string(petals) + " petals", "flat ns/image",
                [petals](benchmark::State& s) { kaleidoscope_per_image(s, petals); }, Function());
        for (int petals : {1, 10, 100})
            for (int turns : {1, 10, 100})
                pair_of(
                    "growth " + std::to_string(petals) + " x " + std::to_string(turns), "linear",
                    [petals, turns](benchmark::State& s) { stroke_ours(s, petals, turns); },
                    Function());
        for (const auto& t : sizes)
            for (auto [symmetry, name] : {std::pair{Symmetry::quarters, "quarters grid"},
                                          std::pair{Symmetry::rosette, "rosette row 24"}}) {
                auto ours = [symmetry, t](benchmark::State& s) {
                    sweep_ours(s, symmetry, t.first, t.second);
                };
                auto ref = [symmetry, t](benchmark::State& s) {
                    sweep_reference(s, symmetry, t.first, t.second);
                };
                const std::string cases =
                    std::string("colouring ") + name + (t.first == W ? "" : " " + size_name(t));
                if (cv)
                    pair_of(cases, ">= 1.0", ours, ref);
                else
                    pair_of(cases, "(no OpenCV)", ours, Function());
            }
        // The picture panel's eight symmetry thumbnails, redrawn on each change of the petal
        // count: beside the same lines drawn straight on plain pictures, and beside the sample
        // stroke drawn once.
        for (auto [petals, turns] :
             {std::pair{6, 1}, std::pair{24, 20}, std::pair{100, 100}, std::pair{100, -100}}) {
            const std::string cases = "vignettes 8 symetries 96 px " + std::to_string(petals) +
                                      " petales " + std::to_string(std::abs(turns)) + " tours" +
                                      (turns < 0 ? " facteur 1000" : "");
            auto ours = [petals, turns](benchmark::State& s) {
                thumbnails_ours(s, 96, petals, turns);
            };
            pair_of(
                cases, ">= 0.3 (<= 3x its images' lines)", ours,
                [petals, turns](benchmark::State& s) { thumbnails_lines(s, 96, petals, turns); });
            pair_of(cases + " / trait seul", "(all eight < 16 ms)", ours,
                    [](benchmark::State& s) { thumbnail_stroke_once(s, 96); });
        }
        pair_of("wb 1920x1080", "within 1.5 (ratio >= 0.67)", snapshot_ours, snapshot_reference);
        // Opening: ours beside Qt's readers, then hostile and very large files alone.
        pair_of(
            "history read 1920x1080", ">= 1.0",
            [](benchmark::State& s) { open_ours(s, &Reads::history); },
            [](benchmark::State& s) { open_qt(s, &Reads::history); });
        pair_of(
            "open PNG 1920x1080", "within 1.5 (ratio >= 0.67)",
            [](benchmark::State& s) { open_ours(s, &Reads::png); },
            [](benchmark::State& s) { open_qt(s, &Reads::png); });
        pair_of(
            "BMP refused 2 GB 100000x100000", "< 1 ms",
            [](benchmark::State& s) { open_ours(s, &Reads::huge); }, Function());
        pair_of(
            "PNG bomb 1 MB -> 1 GB", "< 100 ms",
            [](benchmark::State& s) { open_ours(s, &Reads::bomb); }, Function());
        pair_of(
            "PNG 16384x16384 RGBA 16 bits interlaced", "(all inflated)",
            [](benchmark::State& s) { open_ours(s, &Reads::interlaced); }, Function());
        // The release event through the window: the history written to the disk (ours)
        // against the same release with the pictures dropped (reference), then with a slow
        // device; both windows in the same case, taking turns, eighty releases each per
        // repetition (bench/window_bench.h).
        for (auto [disk, suffix] :
             {std::pair{bench::Disk::real, ""}, std::pair{bench::Disk::slow, " slow disk"}})
            for (const auto& t : sizes)
                pair_of(
                    "release " + size_name(t) + suffix, ">= 0.67 (within 1.5x)",
                    [t, disk](benchmark::State& s) {
                        bench::window_release(s, t.first, t.second, disk);
                    },
                    Function(),
                    [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(16); });
        // The gallery's first page of a folder of 100 pictures, against its thumbnails made one
        // after the other on the window's thread.
        pair_of(
            "gallery 100 pictures 1920x1080 first page", ">= 1.0 (<= 300 ms, busy <= 50 ms)",
            [](benchmark::State& s) { bench::gallery_first_page(s, false); },
            [](benchmark::State& s) { bench::gallery_first_page(s, true); },
            [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(10); });
        // Films: ours is the encoding, the reference the film's own length, so the ratio is the
        // encoding's frames per second over the film's 30.
        for (auto [format, name] :
             {std::pair{FilmFormat::mp4_h264, "H.264"}, std::pair{FilmFormat::webm_vp9, "VP9"}})
            for (bool held : {false, true}) {
                const std::string cases = std::string("film ") + name + " 1920x1080" +
                                          (held ? " picture held" : " drawing under way");
                benchmark::RegisterBenchmark(
                    (cases + "/ours").c_str(),
                    [format, held](benchmark::State& s) { film_ours(s, format, held); })
                    ->Unit(benchmark::kMillisecond)
                    // The encoder's threads work beside this one: its frames per second
                    // count on the clock, not on this thread's processor time.
                    ->UseRealTime();
                benchmark::RegisterBenchmark((cases + "/ref").c_str(), film_real_time)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime();
                lines.push_back({cases, cases + "/ours", cases + "/ref", ">= 1.0 (fps / 30)"});
            }
        // A film's size and quality: ten and sixty seconds of the five-minute drawing, the
        // program's settings (ours) against the earlier ones (reference) in the same iterations.
        for (int seconds : {10, 60})
            for (auto [format, name] : {std::pair{FilmFormat::mp4_h264, "H.264"},
                                        std::pair{FilmFormat::webm_vp9, "VP9"}}) {
                const std::string cases = std::string("film ") + name + " 1920x1080 " +
                                          std::to_string(seconds) + " s size";
                benchmark::RegisterBenchmark(
                    (cases + "/ours").c_str(),
                    [format, seconds](benchmark::State& s) { film_quality(s, format, seconds); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1);
                lines.push_back({cases, cases + "/ours", "",
                                 format == FilmFormat::mp4_h264
                                     ? ">= 5x smaller, PSNR >= earlier's, < film's length"
                                     : "smaller, PSNR >= earlier's, < film's length"});
            }
        // Replay: ours is the whole five-minute drawing's journal replayed to its end, the
        // reference the drawing's own five minutes, so the ratio is how many times faster
        // than real time the replay goes.
        {
            const std::string cases = "replay 5 min drawing 1920x1080";
            benchmark::RegisterBenchmark((cases + "/ours").c_str(), replay_ours)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((cases + "/ref").c_str(), replay_real_time)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            lines.push_back(
                {cases, cases + "/ours", cases + "/ref", ">= 100 (real time / replay)"});
        }
        // Shift+R: the same journal redrawn in the kaleidoscope, against real time.
        {
            const std::string cases = "redraw 5 min drawing kaleidoscope 12 1920x1080";
            benchmark::RegisterBenchmark((cases + "/ours").c_str(), redraw_ours)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((cases + "/ref").c_str(), replay_real_time)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            lines.push_back(
                {cases, cases + "/ours", cases + "/ref", ">= 100 (real time / redraw)"});
        }
        // A fill point under the spiral and a shadow (hundreds of images) against one fill of
        // its region.
        pair_of("fill stained glass spiral shadow 1920x1080", ">= 0.1 (<= 10x one fill)",
                spiral_fill_ours, spiral_fill_reference,
                [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(10); });
        // A poster: the five-minute drawing four times larger (16 times the pixels) against
        // the same journal replayed at the screen's size.
        pair_of("poster x4 1920x1080", ">= 0.05 (<= 20x the replay)", poster_ours,
                poster_reference);
        // The journal over an hour: its size with 200 steps through the history, what an
        // idle hour adds, and how soon R shows its first frame.
        auto once = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(1); };
        pair_of("journal 1 h 200 steps", ">= 1.0 (64 MB / MB, memory and file)", hour_of_steps,
                Function(), once);
        pair_of("journal 1 h idle", ">= 1.0 (1 MB / MB added)", hour_idle, Function(), once);
        pair_of("replay start after 1 h", ">= 1.0 (100 ms / first frame)", replay_start_after_hour,
                Function(),
                [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(5); });
        // The heavy stroke of the window rows through the editor, its journal written to the
        // disk (ours) against the same stroke with the journal off (reference), both measured
        // in the same case, each event given to both editors in turn: four strokes.
        pair_of(
            "heavy stroke journal 1920x1080", ">= 0.95 (journal on <= 1.05x off)",
            [](benchmark::State& s) { bench::stroke_with_journal(s, W, H); }, Function(),
            [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(4); });
        // Through the window (offscreen): ours is the whole event, the reference the drawing
        // alone, so the ratio is the share of an event spent drawing.
        for (const auto& t : sizes)
            pair_of(
                "window " + size_name(t) + " heavy stroke", ">= 0.75 (drawing / whole)",
                [t](benchmark::State& s) { bench::stroke_in_window(s, t.first, t.second); },
                [t](benchmark::State& s) { bench::stroke_in_engine(s, t.first, t.second); });
        // In a window showing the picture at half size (ours) against full screen (reference).
        pair_of(
            "window 2560x1440 half size heavy stroke", ">= 0.67 (<= 1.5x full screen)",
            [](benchmark::State& s) { bench::stroke_in_window(s, 2560, 1440, WindowMode::window); },
            [](benchmark::State& s) { bench::stroke_in_window(s, 2560, 1440); });
    }

    // Five repetitions unless asked otherwise, their order shuffled so that a machine whose
    // load changes weighs on ours and the references alike.
    std::vector<char*> args(argv, argv + argc);
    int repetitions = 5;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions=", 0) == 0)
            repetitions = std::atoi(argv[i] + std::strlen("--benchmark_repetitions="));
    std::string repetition = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetition.data());
    args.push_back(aggregates.data());
    args.push_back(interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);

    std::vector<std::string> table;
    for (const Line& l : lines) {
        const auto a = recorder.medians.find(l.ours);
        if (a == recorder.medians.end()) continue;
        const double ours = ms(a->second);
        const auto b = recorder.medians.find(l.reference);
        // A case measured beside its reference in its own iterations gives that reference's
        // median as a counter.
        const auto own_reference = a->second.counters.find("reference_ms");
        // It may also give the ratio of each repetition, both measured on the same machine at
        // once: the median of those ratios, steadier than the ratio of the two medians.
        const auto own_ratio = a->second.counters.find("ratio");
        std::string extra;
        if (a->second.counters.count("images")) {
            const double images = a->second.counters.at("images");
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, " (%.0f images, %.2f us/image)", images,
                          images > 0 ? ours * 1e3 / images : 0.0);
            extra = buffer;
        }
        if (a->second.counters.count("kB")) {
            const auto& k = a->second.counters;
            char buffer[200];
            std::snprintf(buffer, sizeof buffer,
                          " (%.0f kB, %.2f dB; earlier settings %.0f kB, %.2f dB: %.2fx smaller, "
                          "%+.2f dB)",
                          k.at("kB").value, k.at("dB").value, k.at("ref_kB").value,
                          k.at("ref_dB").value, k.at("ref_kB").value / k.at("kB").value,
                          k.at("dB").value - k.at("ref_dB").value);
            extra = buffer;
        }
        char line[512];
        if (own_reference != a->second.counters.end())
            std::snprintf(line, sizeof line, "| %s | %.3f%s | %.3f | %.2f | %s |\n",
                          l.cases.c_str(), ours, extra.c_str(), own_reference->second.value,
                          own_ratio != a->second.counters.end()
                              ? own_ratio->second.value
                              : own_reference->second.value / ours,
                          l.target.c_str());
        else if (b == recorder.medians.end())
            std::snprintf(line, sizeof line, "| %s | %.3f%s | – | – | %s |\n", l.cases.c_str(),
                          ours, extra.c_str(), l.target.c_str());
        else
            std::snprintf(line, sizeof line, "| %s | %.3f%s | %.3f | %.2f | %s |\n",
                          l.cases.c_str(), ours, extra.c_str(), ms(b->second), ms(b->second) / ours,
                          l.target.c_str());
        table.push_back(line);
    }
    // The rows through a real X server, unless only some rows were asked for and not these.
    bool xcb_filter = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--benchmark_filter=", 0) == 0) xcb_filter = a.find("xcb") != std::string::npos;
    }
    if (!xcb && xcb_filter)
        for (const std::string& l : xcb_lines(argv[0], repetitions)) table.push_back(l);

    std::printf("\n| case | ours (ms) | reference (ms) | ratio ref/ours | target |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const std::string& l : table) std::fputs(l.c_str(), stdout);
    return 0;
}
