// SPDX-License-Identifier: GPL-3.0-or-later
// The making of the drawing saved as a film from "Sauve": its frames as planned, from the
// picture as it started to the finished one held; cancelled from the progress box, no file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "editor/editor.h"
#include "editor/replay.h"
#include "film/film_encoder.h"
#include "panel/keyboard.h"
#include "pixels/picture.h"
#include "support/arrows.h"
#include "support/fake_platform.h"
#include "support/film_reader.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace velimo::test {
namespace {

TEST(FilmPlans, TheMakingLastsEightToFiftyEightSecondsThenTheFinishedPictureTwo) {
    struct Case {
        std::int64_t making_ms;
        int making_frames;
    };
    const std::vector<Case> cases = {
        {0, 240},      {1, 240},        {7999, 240},  {8000, 240},       {8001, 240},
        {8034, 241},   {20000, 600},    {33333, 999}, {57999, 1739},     {58000, 1740},
        {58001, 1740}, {3600000, 1740}, {-5, 240},    {INT64_MAX, 1740},
    };
    for (const Case& c : cases) {
        const FilmPlan p = plan_film(c.making_ms);
        EXPECT_EQ(p.making_frames, c.making_frames) << c.making_ms;
        EXPECT_EQ(p.held_frames, 60) << c.making_ms;
    }
}

// PSNR over red, green and blue of a decoded frame (as wide as the picture) against it.
double psnr(const std::vector<std::uint32_t>& frame, const Picture& p) {
    if (frame.size() < static_cast<std::size_t>(p.width()) * p.height()) return 0;
    return psnr_rgb(frame.data(), p.width(), p.bits(), p.width(), p.width(), p.height());
}

// PSNR of the brightness of a decoded frame (as wide as the picture) against it.
double luma_psnr(const std::vector<std::uint32_t>& frame, const Picture& p) {
    if (frame.size() < static_cast<std::size_t>(p.width()) * p.height()) return 0;
    return psnr_luma(frame.data(), p.width(), p.bits(), p.width(), p.width(), p.height());
}

class FilmSaved : public ::testing::Test {
protected:
    TempDir dir;
    FakePlatform pf;
    Editor e{pf};
    PanelControls& c = e.controls();
    Picture before_new, started, before_last;

    FilmSaved() {
        e.parts().history.in_background = false;
        pf.directory = dir.path();
        pf.width = 320;
        pf.height = 240;
        // The generic name's picture exists: "Sauve" says nothing of it.
        write(dir.file("image.bmp"), "");
        // The same random colours in every run: how far the last stroke shows in the film's
        // brightness depends on its colour.
        replace_clock(20261216);
    }
    ~FilmSaved() override { replace_clock(0); }

    void stroke(std::initializer_list<Point> points) {
        auto p = points.begin();
        e.on_press(MouseButton::left, p->x, p->y);
        for (++p; p != points.end(); ++p) e.on_move(p->x, p->y);
        const Point last = *(points.end() - 1);
        e.on_release(MouseButton::left, last.x, last.y);
    }

    // A stroke, then a new picture (black) started, and strokes of several kinds and
    // symmetries on it: the film is the making of the new picture.
    void draw() {
        e.start();
        e.on_activation();
        stroke({{10, 10}, {300, 230}});
        before_new = e.picture();
        e.user_click(c.new_black_button);
        started = e.picture();
        set_by_arrows(e, c.thickness_arrows, 2);
        stroke({{40, 50}, {90, 60}, {130, 110}, {150, 140}});
        e.user_index(c.symmetry_choice, 0);
        e.user_index(c.stroke_kind_choice, 3);
        stroke({{100, 100}, {200, 180}});
        e.user_index(c.stroke_kind_choice, 1);
        before_last = e.picture();
        stroke({{20, 200}, {300, 30}});
    }

    // Through "Sauve", the dialog answered with `name` in the test's directory.
    std::string save(const std::string& name) {
        const std::string path = dir.file(name);
        pf.save_paths.push_back(path);
        e.user_click(c.save_button);
        return path;
    }
};

TEST_F(FilmSaved, TheFilmGoesFromThePictureStartedToTheFinishedOneHeld) {
    draw();
    const Picture finished = e.picture();
    ASSERT_NE(finished, started);
    for (const char* name : {"drawing.mp4", "drawing.webm"}) {
        pf.progress_seen.clear();
        const std::string path = save(name);
        // The making as the film saw it: the journal up to the save, the film's click in it.
        const std::int64_t length = Replay(e.journal().bytes()).length();
        EXPECT_LT(length, FilmPlan::kShortestMaking);
        const FilmPlan plan = plan_film(length);
        const int frames = plan.making_frames + plan.held_frames;
        EXPECT_EQ(frames, 8 * 30 + 2 * 30);
        EXPECT_TRUE(pf.messages.empty()) << pf.messages.front();
        // The drawing itself is left as it was.
        EXPECT_EQ(e.picture(), finished);

        const ReadFilm film = read_film(path);
        ASSERT_TRUE(film.ok) << name;
        EXPECT_EQ(film.codec, std::string(name).ends_with(".mp4") ? "h264" : "vp9");
        EXPECT_EQ(film.width, 320);
        EXPECT_EQ(film.height, 240);
        EXPECT_EQ(film.frames, frames) << name;
        // The new picture to a level or two (not the drawing before it); the finished picture
        // within the codec's error, which the picture before the last stroke is not.
        EXPECT_GE(psnr(film.first, started), 40.0) << name;
        EXPECT_LT(psnr(film.first, before_new), 30.0) << name;
        EXPECT_GE(luma_psnr(film.last, finished), 30.0) << name;
        EXPECT_LT(luma_psnr(film.last, before_last), 25.0) << name;

        // The progress box: opened at 0, then updated at every frame, and closed.
        ASSERT_EQ(pf.progress_seen.size(), std::size_t(frames + 1)) << name;
        for (std::size_t i = 0; i < pf.progress_seen.size(); ++i) {
            EXPECT_EQ(pf.progress_seen[i].done, static_cast<int>(i));
            EXPECT_EQ(pf.progress_seen[i].total, frames);
        }
        EXPECT_EQ(pf.progress_seen[0].text, "Enregistrement du film " + path);
    }
    EXPECT_EQ(pf.progress_ends, 2);
}

// A film saved after Shift+R ends on the redrawn picture, not on the drawing before it.
TEST_F(FilmSaved, AFilmAfterARedrawEndsOnTheRedrawnPicture) {
    draw();
    const Picture drawn = e.picture();
    e.user_index(c.symmetry_choice, static_cast<int>(Symmetry::kaleidoscope));
    set_by_arrows(e, c.petals_arrows, 5);
    e.key_down(keys::letter_r, {.shift = true});
    const Picture redrawn = e.picture();
    ASSERT_GT(test::differences(redrawn, drawn), 1000);
    const std::string path = save("redrawn.mp4");
    EXPECT_TRUE(pf.messages.empty()) << pf.messages.front();
    const ReadFilm film = read_film(path);
    ASSERT_TRUE(film.ok);
    EXPECT_GE(luma_psnr(film.last, redrawn), 30.0);
    EXPECT_LT(luma_psnr(film.last, drawn), 25.0);
}

// A drawing made of fingers and the pen is filmed as the mouse's is: from the picture it
// started on to the finished one.
TEST_F(FilmSaved, FingersAndThePenAreFilmedToo) {
    e.start();
    e.on_activation();
    started = e.picture();
    set_by_arrows(e, c.thickness_arrows, 3);
    // Three fingers at once, then a line by a finger, then the pen pressing harder and its
    // eraser across all of it.
    for (int step = 0; step < 6; ++step)
        for (int finger = 0; finger < 3; ++finger) {
            const int x = 40 + 30 * finger + 8 * step, y = 60 + 20 * finger + 5 * step;
            if (step == 0)
                e.touch_begin(finger, x, y);
            else
                e.touch_move(finger, x, y);
        }
    for (int finger = 0; finger < 3; ++finger) e.touch_end(finger, 80 + 30 * finger, 85, 200);
    e.user_index(c.stroke_kind_choice, 1);
    e.touch_begin(5, 20, 220);
    e.touch_move(5, 200, 120);
    e.touch_end(5, 300, 20, 400);
    e.user_index(c.stroke_kind_choice, 0);
    e.pen_near();
    e.pen_press(30, 30, kFullPressure / 4, false);
    for (int i = 1; i <= 8; ++i) e.pen_move(30 + 30 * i, 30 + 5 * i, kFullPressure * i / 8);
    e.pen_release(270, 70, 300);
    before_last = e.picture();
    e.pen_press(160, 10, kFullPressure, true);
    e.pen_move(160, 230, kFullPressure);
    e.pen_release(160, 230, 300);
    e.pen_away();
    const Picture finished = e.picture();
    ASSERT_NE(finished, before_last);
    const std::string path = save("fingers.mp4");
    EXPECT_TRUE(pf.messages.empty()) << pf.messages.front();
    const ReadFilm film = read_film(path);
    ASSERT_TRUE(film.ok);
    const FilmPlan plan = plan_film(Replay(e.journal().bytes()).length());
    EXPECT_EQ(film.frames, plan.making_frames + plan.held_frames);
    EXPECT_GE(psnr(film.first, started), 40.0);
    EXPECT_GE(luma_psnr(film.last, finished), 30.0);
    EXPECT_LT(luma_psnr(film.last, before_last), luma_psnr(film.last, finished));
    // The replay the film is made of ends on the drawing itself.
    Replay r(e.journal().bytes());
    r.to_end();
    EXPECT_EQ(r.picture(), finished);
}

// A platform that records the size of every picture shown in place of the drawing.
class Watching : public FakePlatform {
public:
    std::set<std::pair<int, int>> sizes;
    Watching() {
        on_frame = [this](const Picture& p) { sizes.insert({p.width(), p.height()}); };
    }
};

// The screen changed while drawing: the drawing went on at the new size, and so does its
// film, at the finished picture's size, each picture before the change at its top left (cut,
// or padded with the background colour); R shows it at that size too.
TEST_F(FilmSaved, AFilmAcrossANewScreenHasTheFinishedPicturesSize) {
    struct Case {
        int w, h;
    };
    for (const Case screen : {Case{256, 192}, Case{400, 300}}) {
        const std::string what = std::to_string(screen.w) + "x" + std::to_string(screen.h);
        TempDir d;
        Watching p;
        p.directory = d.path();
        p.width = 320;
        p.height = 240;
        Editor ed(p);
        ed.parts().history.in_background = false;
        write(d.file("image.bmp"), "");
        ed.start();
        ed.on_activation();
        // Each stroke a second long on the test's clock, a second's pause after it.
        auto draw = [&ed, &p](Point a, Point b) {
            ed.on_press(MouseButton::left, a.x, a.y);
            p.clock_ms += 1000;
            ed.on_move(b.x, b.y);
            ed.on_release(MouseButton::left, b.x, b.y);
            p.clock_ms += 1000;
        };
        draw({10, 10}, {300, 230});
        p.width = screen.w;
        p.height = screen.h;
        ed.resize(screen.w, screen.h);
        draw({40, 150}, {200, 20});
        const Picture finished = ed.picture();
        const std::string path = d.file("drawing.mp4");
        p.save_paths.push_back(path);
        ed.user_click(ed.controls().save_button);
        EXPECT_TRUE(p.messages.empty()) << what << ": " << p.messages.front();
        const ReadFilm film = read_film(path);
        ASSERT_TRUE(film.ok) << what;
        EXPECT_EQ(film.width, screen.w) << what;
        EXPECT_EQ(film.height, screen.h) << what;
        // From the blank picture of the start to the finished one.
        EXPECT_GE(psnr(film.first, Picture(screen.w, screen.h, colours::black)), 40.0) << what;
        EXPECT_GE(luma_psnr(film.last, finished), 30.0) << what;

        // R: the making (strokes of a second, pauses shortened to 400 ms) at a frame every
        // 16 ms of the test's clock.
        const std::int64_t length = Replay(ed.journal().bytes()).length();
        EXPECT_GE(length, 1400) << what;
        p.clock_step = 0;  // drawing costs no time here
        ed.key_down(keys::letter_r, {});
        EXPECT_GE(p.frames_shown, length / 16) << what;
        EXPECT_LE(p.frames_shown, length / 16 + 2) << what;
        EXPECT_EQ(p.sizes, (std::set<std::pair<int, int>>{{screen.w, screen.h}})) << what;
        EXPECT_TRUE(ed.picture() == finished) << what;
    }
}

// An hour of drawing on the test's clock: strokes of three seconds in the rosette, a second's
// pause after each.
class AnHourOfDrawing : public ::testing::Test {
protected:
    TempDir dir;
    FakePlatform pf;
    Editor e{pf};
    Picture finished;
    void SetUp() override {
        pf.directory = dir.path();
        pf.width = 160;
        pf.height = 120;
        e.parts().history.in_background = false;
        write(dir.file("image.bmp"), "");
        e.start();
        e.on_activation();
        pf.clock_step = 0;
        std::uint32_t g = 5;
        auto next = [&g](int n) {
            g = g * 1103515245u + 12345u;
            return int((g >> 8) % unsigned(n));
        };
        while (pf.clock_ms < 3600 * 1000) {
            e.on_press(MouseButton::left, next(160), next(120));
            for (int m = 0; m < 60; ++m) {
                pf.clock_ms += 50;
                e.on_move(next(160), next(120));
            }
            e.on_release(MouseButton::left, next(160), next(120));
            pf.clock_ms += 1000;
        }
        finished = e.picture();
    }
};

// R lasts 30 s at most (and one slice of drawing) whatever the drawing costs: where drawing
// the entries falls behind, fewer pictures are shown, each call holding the window for at
// most a slice, and it ends on the finished picture.
TEST_F(AnHourOfDrawing, RLastsThirtySecondsWhateverTheDrawingCosts) {
    const std::int64_t length = Replay(e.journal().bytes()).length();
    ASSERT_GT(length, 40 * 60 * 1000);
    struct Case {
        std::int64_t ms_per_entry;  // what drawing one entry costs on the clock
        int fewest_frames, most_frames;
    };
    // 2 ms an entry: the hour's 50 000 entries would take 100 s.
    for (const Case c : {Case{0, 1870, 1880}, Case{2, 200, 600}}) {
        pf.frames_shown = 0;
        std::vector<std::int64_t> times;
        bool ends_finished = false;
        pf.on_frame = [&](const Picture& p) {
            times.push_back(pf.clock_ms);
            ends_finished = p == finished;
        };
        pf.clock_step = c.ms_per_entry;
        e.key_down(keys::letter_r, {});
        pf.on_frame = nullptr;
        pf.clock_step = 0;
        const std::int64_t took = pf.show_ended - pf.show_began;
        EXPECT_LE(took, 30000 + 100 + 16 + c.ms_per_entry) << c.ms_per_entry;
        EXPECT_GE(took, 30000 - 16) << c.ms_per_entry;
        EXPECT_GE(pf.frames_shown, c.fewest_frames) << c.ms_per_entry;
        EXPECT_LE(pf.frames_shown, c.most_frames) << c.ms_per_entry;
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_LE(times[i] - times[i - 1], 16 + 100 + 2 * c.ms_per_entry + 1)
                << c.ms_per_entry << " at frame " << i;
        EXPECT_TRUE(ends_finished) << c.ms_per_entry;
    }
}

// The film of the same hour keeps its length: 58 s of making, the finished picture held 2 s.
TEST_F(AnHourOfDrawing, ItsFilmKeepsItsLength) {
    const std::string path = dir.file("hour.mp4");
    pf.save_paths.push_back(path);
    pf.clock_step = 2;
    e.user_click(e.controls().save_button);
    EXPECT_TRUE(pf.messages.empty()) << pf.messages.front();
    const ReadFilm film = read_film(path);
    ASSERT_TRUE(film.ok);
    EXPECT_EQ(film.frames, 1740 + 60);
    EXPECT_GE(luma_psnr(film.last, finished), 30.0);
}

TEST_F(FilmSaved, ACancelledFilmLeavesNoFileAndSaysSo) {
    draw();
    const std::string other = dir.file("other.mp4");
    write(other, "a film that was there");
    const auto names = [&] {
        std::vector<std::string> r;
        for (const auto& f : std::filesystem::directory_iterator(dir.path()))
            if (f.path().extension() != ".bmp") r.push_back(f.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    };
    const std::vector<std::string> before = names();
    const FilmPlan plan = plan_film(Replay(e.journal().bytes()).length());
    const auto frames = static_cast<std::size_t>(plan.making_frames + plan.held_frames);
    // Cancelled as the box opens, at the first frame, after some, at the last one.
    for (std::size_t going : {std::size_t(0), std::size_t(1), std::size_t(50), frames}) {
        for (const char* name : {"drawing.mp4", "other.mp4", "drawing.webm"}) {
            pf.messages.clear();
            pf.progress_seen.clear();
            const int ends = pf.progress_ends;
            pf.progress_answers.assign(going, true);
            pf.progress_answers.push_back(false);
            const std::string path = save(name);
            EXPECT_EQ(pf.messages, std::vector<std::string>{"Le film " + path +
                                                            " n'a pas été enregistré : annulé."})
                << name << " " << going;
            EXPECT_EQ(pf.progress_seen.size(), going + 1) << name;
            EXPECT_EQ(pf.progress_ends, ends + 1) << name;
            EXPECT_EQ(names(), before) << name << " " << going;
            pf.progress_answers.clear();
        }
    }
    // The film that was there stays whole.
    EXPECT_EQ(contents(other), "a film that was there");
}

}  // namespace
}  // namespace velimo::test
