// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted platform for tests: a fixed screen, a recorded pointer and cursor, and queued
// answers for every dialog.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/audio_output.h"
#include "base/platform.h"
#include "pixels/picture.h"

namespace velimo::test {

// The next scripted answer, or the default when none is left.
template <typename T>
T take(std::deque<T>& file, T fallback = T{}) {
    if (file.empty()) return fallback;
    T v = std::move(file.front());
    file.pop_front();
    return v;
}

// Records what is played; open() fails when `openable` is false.
class RecordedOutput : public AudioOutput {
public:
    bool openable = true;
    int openings = 0, closes = 0;
    std::vector<SoundFormat> formats;
    std::vector<std::vector<std::int32_t>> buffers;
    bool open(const SoundFormat& f) override {
        ++openings;
        formats.push_back(f);
        return openable;
    }
    void play(const std::int32_t* e, std::size_t n) override { buffers.emplace_back(e, e + n); }
    void close() override { ++closes; }
};

// Records each tone and the thread that played it, and can hold every tone until released:
// a tone long enough to see what goes on meanwhile. A tone is held half a second at most, so
// that a fault makes a test fail, never hang.
class HeldOutput : public AudioOutput {
public:
    explicit HeldOutput(bool hold) : hold_(hold) {}
    bool open(const SoundFormat&) override { return true; }
    void play(const std::int32_t* e, std::size_t n) override {
        std::unique_lock<std::mutex> l(m_);
        threads_.push_back(std::this_thread::get_id());
        buffers_.emplace_back(e, e + n);
        cv_.notify_all();
        cv_.wait_for(l, std::chrono::milliseconds(500), [this] { return !hold_; });
    }
    void close() override {}
    // Lets the held tone and all later ones play through.
    void release_tones() {
        std::lock_guard<std::mutex> l(m_);
        hold_ = false;
        cv_.notify_all();
    }
    // Waits (5 s at most) until n tones have started.
    bool wait_for_tones(std::size_t n) {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, std::chrono::seconds(5), [&] { return buffers_.size() >= n; });
    }
    std::vector<std::vector<std::int32_t>> buffers() {
        std::lock_guard<std::mutex> l(m_);
        return buffers_;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard<std::mutex> l(m_);
        return threads_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool hold_;
    std::vector<std::thread::id> threads_;
    std::vector<std::vector<std::int32_t>> buffers_;
};

class FakePlatform : public Platform {
public:
    int width = 1920, height = 1080;
    char separator = '.';
    std::string directory = "/tmp/";

    Cursor cursor = Cursor::arrow;
    Point pointer_at;
    std::vector<Point> moves;
    std::vector<std::string> messages;
    // The notes that went by.
    std::vector<std::string> notes;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    std::vector<Colour> initial_colours;
    std::vector<std::vector<Colour>> custom_colours;
    std::deque<std::optional<Colour>> colours;
    std::vector<SaveDialog> saves;
    std::deque<std::optional<std::string>> save_paths;
    // The type chosen in the save dialog's list with each path (then 0, the first).
    std::deque<int> save_types;
    std::vector<OpenDialog> openings;
    std::deque<std::optional<std::string>> open_paths;
    Control* focus = nullptr;
    int full_screen_calls = 0, repaints = 0, key_drops = 0, ends = 0, stops_handled = 0;
    // Run by handle_stop(): what the user does while a sweep runs.
    std::function<void()> during_sweep;
    // Run by message() once the text is recorded: what a test looks at while the box shows.
    std::function<void(const std::string&)> on_message;
    RecordedOutput output;
    // Another audio output in its place, set before the editor is made.
    AudioOutput* other_output = nullptr;
    // Each call of progress(), and the answers it gives in turn (then true: going on).
    struct ProgressSeen {
        std::string text;
        int done, total;
    };
    std::vector<ProgressSeen> progress_seen;
    std::deque<bool> progress_answers;
    int progress_ends = 0;

    int screen_width() const override { return width; }
    int screen_height() const override { return height; }
    char decimal_separator() const override { return separator; }
    std::string executable_directory() const override { return directory; }
    void set_cursor(Cursor c) override { cursor = c; }
    Point pointer() const override { return pointer_at; }
    void set_pointer(Point p) override {
        pointer_at = p;
        moves.push_back(p);
    }
    void message(const std::string& t) override {
        messages.push_back(t);
        if (on_message) on_message(t);
    }
    void note(const std::string& t) override { notes.push_back(t); }
    bool question(const std::string& t, const std::string& title) override {
        questions.push_back(title + ": " + t);
        return take(answers, false);
    }
    std::optional<Colour> choose_colour(Colour initial,
                                        const std::vector<Colour>& custom) override {
        initial_colours.push_back(initial);
        custom_colours.push_back(custom);
        return take(colours);
    }
    std::optional<SaveAnswer> save_dialog(const SaveDialog& d) override {
        saves.push_back(d);
        const std::optional<std::string> path = take(save_paths);
        const int type = take(save_types, 0);
        if (!path) return std::nullopt;
        return SaveAnswer{*path, type};
    }
    // The print dialog: each answer in turn (then cancelled); a printed picture is asked for
    // at `print_scale` and kept.
    std::deque<bool> print_answers;
    int print_scale = 1;
    int print_dialogs = 0;
    struct Printed {
        int width, height, largest_scale;
        std::optional<Picture> picture;  // nothing when its drawing was stopped
    };
    std::vector<Printed> printed;
    void print(Printing& p) override {
        ++print_dialogs;
        if (!take(print_answers, false)) return;
        const Picture* picture = p.picture(print_scale);
        printed.push_back({p.width(), p.height(), p.largest_scale(),
                           picture ? std::optional<Picture>(*picture) : std::nullopt});
    }
    // The gallery: the pictures it was shown, and the answers in turn (then closed).
    std::vector<std::vector<std::string>> galleries;
    std::deque<std::optional<std::string>> gallery_answers;
    std::optional<std::string> choose_picture(const std::vector<std::string>& paths) override {
        galleries.push_back(paths);
        return take(gallery_answers);
    }
    std::optional<std::string> open_dialog(const OpenDialog& d) override {
        openings.push_back(d);
        return take(open_paths);
    }
    void full_screen() override { ++full_screen_calls; }
    void give_focus(Control& c) override { focus = &c; }
    void repaint_picture() override { ++repaints; }
    void handle_stop() override {
        ++stops_handled;
        if (during_sweep) during_sweep();
    }
    bool progress(const std::string& text, int done, int total) override {
        progress_seen.push_back({text, done, total});
        return take(progress_answers, true);
    }
    void end_progress() override { ++progress_ends; }
    void drop_keys() override { ++key_drops; }
    void finish() override { ++ends; }
    AudioOutput& audio() override { return other_output ? *other_output : output; }

    // The clock of the test: it moves only when the test moves it (clock_ms) and by
    // clock_step at each reading, the cost of what was done since the reading before; no
    // test depends on the machine's speed.
    std::int64_t clock_ms = 0, clock_step = 1;
    std::int64_t milliseconds() override { return clock_ms += clock_step; }
    // A showing as the window runs it: a frame every frame_ms of the clock, each picture
    // shown looked at by on_frame; the clock when it ended.
    std::int64_t frame_ms = 16;
    int frames_shown = 0;
    std::int64_t show_began = 0, show_ended = 0;
    std::function<void(const Picture&)> on_frame;
    void show(Showing& s) override {
        show_began = clock_ms;
        for (;;) {
            const bool going = s.advance();
            ++frames_shown;
            if (on_frame) on_frame(s.picture());
            if (!going) break;
            clock_ms += frame_ms;
        }
        show_ended = clock_ms;
    }
};

}  // namespace velimo::test
