// SPDX-License-Identifier: GPL-3.0-or-later
#include "film/film_encoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "pixels/picture.h"
#include "support/film_drawing.h"
#include "support/film_reader.h"
#include "support/private_space.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::contents;
using test::names;
using test::write;

// The encoder takes its format from the name of the file, so this ending is what makes a test film
// H.264 or VP9.
std::string extension(FilmFormat f) {
    return f == FilmFormat::mp4_h264 ? ".mp4" : ".webm";
}

// GoogleTest accepts only letters, digits and underscores in these names, so the extension with
// its dot would not do.
std::string format_name(const ::testing::TestParamInfo<FilmFormat>& info) {
    return info.param == FilmFormat::mp4_h264 ? "H264" : "VP9";
}

// PSNR of a decoded frame (film_w wide) against the picture, over the picture's pixels.
double psnr(const std::vector<std::uint32_t>& film, int film_w, const Picture& p) {
    // A frame with too few pixels scores 0 and fails the caller's lower bound, instead of being
    // read past its end.
    if (film.size() < static_cast<std::size_t>(film_w) * p.height()) return 0;
    return test::psnr_rgb(film.data(), film_w, p.bits(), p.width(), p.width(), p.height());
}

// The largest difference of a red, green or blue value between a decoded frame (film_w wide)
// and the picture, over the rectangle.
int max_difference(const std::vector<std::uint32_t>& film, int film_w, const Picture& p, Rect r) {
    // One more than two 8-bit values can differ, so a frame that is too small fails whatever limit
    // the caller sets.
    if (film.size() < static_cast<std::size_t>(film_w) * p.height()) return 256;
    // Offsets 0, 8 and 16 take blue, green and red and leave the top byte out. The values become
    // int before the subtraction, since 3 - 5 in unsigned arithmetic would wrap round.
    int difference = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            for (int offset = 0; offset < 24; offset += 8)
                difference =
                    std::max(difference, std::abs(int((film[y * film_w + x] >> offset) & 255) -
                                                  int((p.line(y)[x] >> offset) & 255)));
    return difference;
}

// A picture of noise, which no encoder makes small.
Picture noise(int w, int h, std::uint32_t seed) {
    // The seed fixes the picture, so a run can be repeated. Frames with different seeds have
    // nothing in common that an encoder could predict from one to the next.
    Picture p(w, h);
    std::mt19937 g(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.line(y)[x] = 0xFF000000u | (g() & 0xFFFFFF);
    return p;
}

// ---- Names ----

TEST(FilmFormats, TheExtensionChoosesTheFilm) {
    // Case does not matter, and the text after the last dot of the last path component decides: a
    // dot in a directory name does not count, nor does one that begins the file name.
    const std::vector<std::pair<std::string, std::optional<FilmFormat>>> cases = {
        {"drawing.mp4", FilmFormat::mp4_h264},
        {"/home/u/Pictures/DRAWING.MP4", FilmFormat::mp4_h264},
        {"a.b.webm", FilmFormat::webm_vp9},
        {"x.WebM", FilmFormat::webm_vp9},
        {"drawing.png", std::nullopt},
        {"drawing.mp4.bmp", std::nullopt},
        {"drawing.mp", std::nullopt},
        {"mp4", std::nullopt},
        {"/films.webm/drawing", std::nullopt},
        {".webm", std::nullopt},  // a hidden file without an extension
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(film_format(name), expected) << name;
}

// ---- A film as players read it ----

class FilmTest : public ::testing::TestWithParam<FilmFormat> {
protected:
    // GoogleTest builds a new fixture for each test and format, so a test starts in a directory of
    // its own and can compare the complete list of names in it.
    test::TempDir dir;
    std::string target() const { return dir.file("drawing" + extension(GetParam())); }
    std::string codec() const { return GetParam() == FilmFormat::mp4_h264 ? "h264" : "vp9"; }
};

// Runs the whole group of FilmTest tests once for each format; GetParam() tells a test which one
// it has.
INSTANTIATE_TEST_SUITE_P(Formats, FilmTest,
                         ::testing::Values(FilmFormat::mp4_h264, FilmFormat::webm_vp9),
                         format_name);

TEST_P(FilmTest, ADrawingBecomesAFilmFromTheBlankPictureToTheFinishedOne) {
    // The blank picture, 19 frames of drawing, the finished picture held for 10 frames.
    constexpr int W = 320, H = 180, kDrawing = 20, kHeld = 10, kTotal = kDrawing + kHeld;
    test::FilmDrawing d(W, H);
    // A copy, because d.next() goes on drawing in the same picture and the first decoded frame is
    // compared with the blank one.
    const Picture blank = d.picture;
    std::vector<std::pair<int, int>> progress;
    FilmEncoder film(target(), W, H, kTotal, [&](int done, int planned) {
        progress.emplace_back(done, planned);
        // Returning true lets the film go on; false would cancel it.
        return true;
    });
    EXPECT_EQ(film.format(), GetParam());
    EXPECT_EQ(film.film_width(), W);
    EXPECT_EQ(film.film_height(), H);
    ASSERT_TRUE(film.frame(d.picture));
    // Starts at 1 because the blank picture was already frame 1 of the 20.
    for (int i = 1; i < kDrawing; ++i) {
        d.next();
        ASSERT_TRUE(film.frame(d.picture));
    }
    ASSERT_TRUE(film.repeat(kHeld));
    EXPECT_EQ(film.frames_written(), kTotal);
    ASSERT_TRUE(film.finish());
    EXPECT_FALSE(film.cancelled());

    std::vector<std::pair<int, int>> expected;
    // Progress is told once per frame, held frames included, and counts from 1: (1, 30), (2, 30)
    // up to (30, 30).
    for (int i = 1; i <= kTotal; ++i) expected.emplace_back(i, kTotal);
    EXPECT_EQ(progress, expected);
    // The encoder is still alive here, so finish() alone must have put the film under its name and
    // left no working file beside it.
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"drawing" + extension(GetParam())});

    const test::ReadFilm decoded = test::read_film(target());
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.codec, codec());
    EXPECT_EQ(decoded.width, W);
    EXPECT_EQ(decoded.height, H);
    // Compares the rates as fractions, so that an equal rate written otherwise, such as 60/2,
    // passes too.
    EXPECT_EQ(av_cmp_q(decoded.rate, AVRational{30, 1}), 0);
    EXPECT_EQ(decoded.frames, kTotal);
    // 30 frames at 30 a second last 1 second. The tolerance is half a frame, about 0.017 s, so a
    // single frame too many or too few is noticed.
    EXPECT_NEAR(decoded.duration, kTotal / 30.0, 0.5 / 30);
    // The colours are tagged as they were stored, so that players show them right.
    EXPECT_EQ(decoded.matrix, AVCOL_SPC_BT709);
    EXPECT_EQ(decoded.range, AVCOL_RANGE_MPEG);
    EXPECT_EQ(decoded.primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(decoded.transfer, AVCOL_TRC_IEC61966_2_1);
    // Black is black, to a level or two; the finished picture's thin coloured lines lose some
    // colour to 4:2:0 (PSNR over red, green and blue, the frame converted back as the file's
    // tags say).
    EXPECT_LE(max_difference(decoded.first, W, blank, {0, 0, W, H}), 2);
    const double quality = psnr(decoded.last, W, d.picture);
    // 28 dB is a root mean square error of about 10 levels out of 255: 255² / 10^2.8 is about 103,
    // whose square root is 10.2.
    EXPECT_GE(quality, 28.0);
    RecordProperty("psnr_last_frame", std::to_string(quality));

    const auto probe = test::ffprobe(target());
    // Has to stop the test here, as the at() calls below would throw on an empty map.
    ASSERT_FALSE(probe.empty()) << "ffprobe (package ffmpeg) missing or failing";
    EXPECT_EQ(probe.at("codec_name"), codec());
    EXPECT_EQ(probe.at("width"), std::to_string(W));
    EXPECT_EQ(probe.at("height"), std::to_string(H));
    EXPECT_EQ(probe.at("r_frame_rate"), "30/1");
    EXPECT_EQ(probe.at("nb_read_frames"), std::to_string(kTotal));
    EXPECT_NEAR(std::stod(probe.at("duration")), kTotal / 30.0, 0.5 / 30);
}

TEST_P(FilmTest, AFullHdDrawingKeepsItsLines) {
    // 1080 is not a multiple of 16, the side of an H.264 macroblock (67.5 of them), so the height
    // read back also shows that the coded picture is cropped to its true size.
    constexpr int W = 1920, H = 1080;
    test::FilmDrawing d(W, H);
    FilmEncoder film(target(), W, H, 12);
    // Eight drawn frames and four held ones make up the 12 announced to the encoder. Without a
    // progress function nothing can refuse a frame.
    for (int i = 0; i < 8; ++i) {
        d.next();
        ASSERT_TRUE(film.frame(d.picture));
    }
    ASSERT_TRUE(film.repeat(4));
    ASSERT_TRUE(film.finish());
    const test::ReadFilm decoded = test::read_film(target());
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, W);
    EXPECT_EQ(decoded.height, H);
    EXPECT_EQ(decoded.frames, 12);
    EXPECT_GE(psnr(decoded.last, W, d.picture), 28.0);
}

// The resident memory of this process, in bytes.
std::size_t resident_bytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "re")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE));
}

// A film's memory goes back to the system once it is written: after three 1920 × 1080 films
// (hundreds of megabytes at their peak, on the encoder's threads) the process holds within
// 30 MB of what it held before them.
TEST_P(FilmTest, AFilmsMemoryComesBackOnceItIsWritten) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps what it frees";
#endif
    constexpr int W = 1920, H = 1080, kFrames = 90;
    test::FilmDrawing d(W, H);
    // The libraries loaded and their tables made first, by a small film.
    {
        FilmEncoder film(target(), 64, 48, 1);
        film.frame(test::FilmDrawing(64, 48).picture);
        ASSERT_TRUE(film.finish());
    }
    const std::size_t before = resident_bytes();
    std::size_t peak = before;
    for (int f = 0; f < 3; ++f) {
        FilmEncoder film(target(), W, H, kFrames);
        for (int i = 0; i < kFrames; ++i) {
            d.next();
            ASSERT_TRUE(film.frame(d.picture));
        }
        peak = std::max(peak, resident_bytes());
        ASSERT_TRUE(film.finish());
    }
    const std::size_t after = resident_bytes();
    EXPECT_GT(peak, before + (50u << 20)) << "the films used too little to show anything";
    EXPECT_LT(after, before + (30u << 20))
        << "before " << (before >> 20) << " MB, peak " << (peak >> 20) << " MB, after "
        << (after >> 20) << " MB";
}

TEST_P(FilmTest, AHeldFrameIsTheFrameAsItWasGiven) {
    // The held frame is not read again: the picture drawn on since does not show.
    Picture p(64, 48, colours::black);
    FilmEncoder film(target(), 64, 48, 4);
    // There is no frame to hold yet. The refused call adds nothing, so the film still ends with 1
    // + 3 = 4 frames.
    EXPECT_THROW(film.repeat(), std::logic_error);
    ASSERT_TRUE(film.frame(p));
    // Keeps the black picture for the comparison, since p is about to turn white; a film that read
    // p again would differ by about 255.
    const Picture black_picture = p;
    p.set_brush_colour(colours::white);
    p.fill_rect({0, 0, 64, 48});
    ASSERT_TRUE(film.repeat(3));
    // A picture of another size (46 rows instead of 48) is refused by an exception, but the film
    // stays usable and can still be finished.
    EXPECT_THROW(film.frame(Picture(64, 46)), std::invalid_argument);
    ASSERT_TRUE(film.finish());
    const test::ReadFilm decoded = test::read_film(target());
    EXPECT_EQ(decoded.frames, 4);
    EXPECT_LE(max_difference(decoded.last, 64, black_picture, {0, 0, 64, 48}), 2);
}

TEST_P(FilmTest, OddSizesAreFilmedOneLargerWithTheirLastColumnAndRowRepeated) {
    // A black picture framed in white on its right and bottom edges, with a red dot inside:
    // the film's extra column and row are white too.
    for (auto [w, h] : {std::pair{33, 20}, std::pair{32, 21}, std::pair{33, 21}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Picture p(w, h, colours::black);
        p.set_brush_colour(colours::white);
        p.fill_rect({w - 1, 0, w, h});
        p.fill_rect({0, h - 1, w, h});
        // In the 1 × 1 picture this is the one pixel there is, so red replaces the white and the
        // whole 2 × 2 film is expected red.
        p.set_pixel(w / 2, h / 2, colours::red);
        // 4:2:0 keeps one colour sample for 2 × 2 pixels, which calls for even sizes: 33 becomes
        // 34 and 32 stays 32.
        const int fw = w + w % 2, fh = h + h % 2;
        Picture expected(fw, fh);
        // Clamping the coordinates repeats the edge: in a picture 33 wide, column 33 of the film
        // reads column 32.
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                expected.set_pixel(x, y, p.pixel(std::min(x, w - 1), std::min(y, h - 1)));
        {
            // The inner block closes this encoder before the film is read and before the next size
            // writes over the same name.
            FilmEncoder film(target(), w, h, 3);
            EXPECT_EQ(film.film_width(), fw);
            EXPECT_EQ(film.film_height(), fh);
            ASSERT_TRUE(film.frame(p));
            ASSERT_TRUE(film.repeat(2));
            ASSERT_TRUE(film.finish());
        }
        const test::ReadFilm decoded = test::read_film(target());
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, fw);
        EXPECT_EQ(decoded.height, fh);
        EXPECT_EQ(decoded.frames, 3);
        EXPECT_GE(psnr(decoded.last, fw, expected), 30.0);
        // Padding with black instead would leave the extra column or row dark.
        EXPECT_LE(max_difference(decoded.last, fw, expected, {w - 1, 0, fw, fh}), 48);
        // The rectangles start at the picture's own last column or row, so they still hold pixels
        // to compare when a side is even and nothing was added.
        EXPECT_LE(max_difference(decoded.last, fw, expected, {0, h - 1, fw, fh}), 48);
    }
}

TEST_P(FilmTest, FlatColoursComeBackAsTheyWere) {
    // Patches of one colour lose nothing to 4:2:0: what is left is the encoder's rounding. A
    // matrix or range other than the one the file is tagged with shows here.
    const Colour tints[] = {colours::red,     rgb(0, 255, 0),   rgb(0, 0, 255), rgb(255, 255, 0),
                            rgb(0, 255, 255), rgb(255, 0, 255), colours::grey,  colours::white,
                            rgb(255, 128, 0), rgb(30, 60, 90)};
    // The side is even, so the borders between patches fall between the 2 × 2 blocks and no colour
    // sample mixes two tints.
    constexpr int kSide = 32, kCount = 10;
    Picture p(kSide * kCount, kSide, colours::black);
    for (int i = 0; i < kCount; ++i) {
        p.set_brush_colour(tints[i]);
        p.fill_rect({i * kSide, 0, (i + 1) * kSide, kSide});
    }
    {
        FilmEncoder film(target(), p.width(), p.height(), 1);
        ASSERT_TRUE(film.frame(p));
        ASSERT_TRUE(film.finish());
    }
    const test::ReadFilm decoded = test::read_film(target());
    ASSERT_EQ(decoded.frames, 1);
    // Leaves out 4 pixels on each side, where the encoder may smear one patch into the next: patch
    // 1 is checked from x = 36 to x = 59.
    for (int i = 0; i < kCount; ++i)
        EXPECT_LE(max_difference(decoded.last, p.width(), p,
                                 {i * kSide + 4, 4, (i + 1) * kSide - 4, kSide - 4}),
                  3)
            << i;
}

// ---- Whole or nothing ----

enum class Ending { progress_refused, cancelled, abandoned };

// Tries the three endings both with and without an older film under the name. An abandoned film is
// one whose encoder is destroyed without finish() or cancel().
TEST_P(FilmTest, ACancelledOrAbandonedFilmLeavesNoFileAndTheOldOneWhole) {
    for (Ending end : {Ending::progress_refused, Ending::cancelled, Ending::abandoned})
        for (bool old_file : {true, false}) {
            // Gives each combination its own number: the ending times 2, plus 1 when there is an
            // older file, so 0 to 5.
            SCOPED_TRACE(static_cast<int>(end) * 2 + old_file);
            if (old_file)
                write(target(), "an older film");
            else
                std::filesystem::remove(target());
            // Either the older film's name or nothing, depending on the branch above.
            const auto before = names(dir.path());
            test::FilmDrawing d(64, 48);
            int calls = 0;
            {
                FilmEncoder film(target(), 64, 48, 20, [&](int done, int) {
                    ++calls;
                    // Refuses from the fifth frame on, and in the first ending alone; the four
                    // frames of the loop below pass in all three.
                    return end != Ending::progress_refused || done < 5;
                });
                for (int i = 0; i < 4; ++i) {
                    d.next();
                    ASSERT_TRUE(film.frame(d.picture));
                }
                if (end == Ending::progress_refused) {
                    EXPECT_FALSE(film.frame(d.picture));
                    EXPECT_TRUE(film.cancelled());
                } else if (end == Ending::cancelled) {
                    film.cancel();
                    EXPECT_TRUE(film.cancelled());
                }
                if (end != Ending::abandoned) {
                    // Everything after is refused quietly.
                    EXPECT_FALSE(film.frame(d.picture));
                    EXPECT_FALSE(film.repeat(3));
                    EXPECT_FALSE(film.finish());
                    // The fifth call is the one that refused. Once the film is cancelled, frame(),
                    // repeat() and finish() no longer call the progress function.
                    EXPECT_EQ(calls, end == Ending::progress_refused ? 5 : 4);
                }
            }
            // Checked after the block, since an abandoned film has nothing but its destructor to
            // clean up after it.
            EXPECT_EQ(names(dir.path()), before);
            if (old_file) {
                EXPECT_EQ(contents(target()), "an older film");
            }
        }
}

TEST_P(FilmTest, AKilledProgramLeavesNothingBehind) {
    write(target(), "an older film");
    // SIGKILL cannot be caught and no destructor runs, so the unfinished film must at no time have
    // a name in the directory that would need removing.
    const int r = test::in_a_child([&] {
        test::FilmDrawing d(64, 48);
        FilmEncoder film(target(), 64, 48, 20);
        for (int i = 0; i < 10; ++i) {
            d.next();
            film.frame(d.picture);
        }
        ::kill(::getpid(), SIGKILL);
        // Not reached; it gives the lambda the int result that in_a_child takes.
        return 0;
    });
    // A death by signal is reported as a shell does it, 128 plus the signal's number: 128 + 9 =
    // 137.
    EXPECT_EQ(r, 128 + SIGKILL);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"drawing" + extension(GetParam())});
    EXPECT_EQ(contents(target()), "an older film");
}

TEST_P(FilmTest, WhatCannotBeWrittenIsSaidInFrench) {
    const std::string missing = dir.file("missing/drawing" + extension(GetParam()));
    try {
        FilmEncoder film(missing, 64, 48, 1);
        FAIL() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Impossible de créer le fichier " + missing + " : le répertoire " +
                                dir.file("missing") + " n'existe pas.");
    }
    const std::string directory = dir.file("folder" + extension(GetParam()));
    std::filesystem::create_directory(directory);
    try {
        FilmEncoder film(directory, 64, 48, 1);
        FAIL() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), directory + " n'est pas un fichier ordinaire");
    }
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"folder" + extension(GetParam())});
}

TEST(FilmFailures, ANameWithoutAFilmExtensionIsRefusedInTheUsersLanguage) {
    struct French {
        // The language is shared by the whole program. The destructor sets French again however
        // the test ends, as other tests compare French messages.
        ~French() { use_language("fr"); }
    } back_to_french;
    const std::pair<const char*, std::string> cases[] = {
        {"fr", "Impossible d'enregistrer le film : le nom doit finir par .mp4 ou .webm"},
        {"en", "Cannot save the film: the name must end in .mp4 or .webm"},
    };
    test::TempDir dir;
    for (const auto& [language, expected] : cases) {
        use_language(language);
        try {
            FilmEncoder film(dir.file("drawing.avi"), 64, 48, 1);
            // Lets the loop go on to the other language, where FAIL would leave the test.
            ADD_FAILURE() << "no failure";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), expected) << language;
        }
    }
    EXPECT_TRUE(names(dir.path()).empty());
}

TEST_P(FilmTest, APictureTheEncoderRefusesLeavesTheOldFileWhole) {
    // Wider than either encoder takes (16384 pixels in Debian's builds): x264 refuses it when
    // the film opens, libvpx at its first frame.
    write(target(), "an older film");
    const std::string expected = GetParam() == FilmFormat::mp4_h264
                                     ? "Impossible d'enregistrer le film : le codeur libx264 "
                                       "refuse une image de 16386 × 2"
                                     : "Impossible d'enregistrer le film : le codeur libvpx-vp9 "
                                       "a échoué";
    try {
        // The odd width 16385 is filmed as 16386, the size the x264 message gives. The try block
        // covers all three calls because the two encoders fail at different ones.
        FilmEncoder film(target(), 16385, 2, 2);
        film.frame(Picture(16385, 2));
        film.finish();
        FAIL() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), expected);
    }
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"drawing" + extension(GetParam())});
    EXPECT_EQ(contents(target()), "an older film");
}

// ---- Real filesystems ----

TEST_P(FilmTest, AFullDiskStopsTheFilmAndKeepsTheOldFileWhole) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    // Nearly seven seconds of noise, which no encoder makes small: the muxers hold up to five
    // seconds before they write.
    constexpr int kFrames = 200, W = 64, H = 48;
    std::vector<Picture> pictures;
    for (int i = 0; i < kFrames; ++i) pictures.push_back(noise(W, H, i));
    auto run = [&](const std::string& path) {
        FilmEncoder film(path, W, H, kFrames);
        for (const Picture& p : pictures) film.frame(p);
        film.finish();
    };
    // The film's size, on a disk with space.
    const std::string measure = dir.file("measure" + extension(GetParam()));
    run(measure);
    const auto size = std::filesystem::file_size(measure);
    ASSERT_GT(size, 300u << 10);
    std::filesystem::remove(measure);
    // Space for a fifth of the film: it stops while it is encoded. Space for one and a half:
    // it is encoded, and stops when it is put in place.
    for (double room : {0.2, 1.5}) {
        SCOPED_TRACE(room);
        const int r = test::in_a_child([&] {
            const std::string options =
                "size=" + std::to_string(std::size_t(size * room) + (64 << 10));
            if (!test::enter_private_space() || !test::mount_tmpfs(dir.path(), options)) return 10;
            write(target(), std::string(60 << 10, 'a'));
            const std::string before = contents(target());
            FilmEncoder film(target(), W, H, kFrames);
            try {
                for (const Picture& p : pictures) film.frame(p);
                if (room < 1) return 11;
                film.finish();
                return 12;
            } catch (const Error& e) {
                if (e.text() != "Impossible de créer le fichier " + target() +
                                    " : il n'y a plus de place sur le disque.")
                    return 13;
            }
            if (contents(target()) != before) return 14;
            return names(dir.path()) == std::vector<std::string>{"drawing" + extension(GetParam())}
                       ? 0
                       : 15;
        });
        EXPECT_EQ(r, 0);
    }
}

TEST_P(FilmTest, ADirectoryThatRefusesNewNames) {
    VELIMO_REQUIRE_ROOT();
    // A directory its user cannot add to: a new film is refused at once; a film over a file
    // they may write is written into it, encoded in memory meanwhile.
    ::chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.file("read_only");
    ::mkdir(folder.c_str(), 0755);
    const std::string fresh = folder + "/new" + extension(GetParam());
    const std::string old_file = folder + "/old" + extension(GetParam());
    write(old_file, "an older film");
    ::chmod(old_file.c_str(), 0666);
    struct stat before {};
    ::stat(old_file.c_str(), &before);
    const int r = test::in_a_child([&] {
        test::without_privileges();
        try {
            FilmEncoder film(fresh, 64, 48, 1);
            return 11;
        } catch (const Error& e) {
            if (e.text() != "Impossible de créer le fichier " + fresh +
                                " : permission refusée ; choisissez un autre répertoire.")
                return 12;
        }
        test::FilmDrawing d(64, 48);
        FilmEncoder film(old_file, 64, 48, 5);
        for (int i = 0; i < 5; ++i) {
            d.next();
            film.frame(d.picture);
        }
        return film.finish() ? 0 : 13;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(names(folder), std::vector<std::string>{"old" + extension(GetParam())});
    struct stat after {};
    ::stat(old_file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(test::read_film(old_file).frames, 5);
}

}  // namespace
}  // namespace velimo
