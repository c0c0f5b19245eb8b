// SPDX-License-Identifier: GPL-3.0-or-later
// A platform with no desktop behind it, for drawing that shows, asks and plays nothing: the
// pictures of the picture panel are drawn through the symmetric renderer with it. The screen
// is the size it is given; every box is cancelled or answered no, the pointer stays at the
// top left, nothing is shown, written or played, and a look at "stop" finds none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/audio_output.h"
#include "base/platform.h"

namespace velimo {

class QuietPlatform : public Platform {
public:
    QuietPlatform(int width, int height) : width_(width), height_(height) {}

    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }
    char decimal_separator() const override { return '.'; }
    std::string executable_directory() const override { return {}; }
    void set_cursor(Cursor) override {}
    Point pointer() const override { return {}; }
    void set_pointer(Point) override {}
    void message(const std::string&) override {}
    void note(const std::string&) override {}
    bool question(const std::string&, const std::string&) override { return false; }
    std::optional<Colour> choose_colour(Colour, const std::vector<Colour>&) override {
        return std::nullopt;
    }
    std::optional<SaveAnswer> save_dialog(const SaveDialog&) override { return std::nullopt; }
    std::optional<std::string> open_dialog(const OpenDialog&) override { return std::nullopt; }
    std::optional<std::string> choose_picture(const std::vector<std::string>&) override {
        return std::nullopt;
    }
    void full_screen() override {}
    void give_focus(Control&) override {}
    void repaint_picture() override {}
    void handle_stop() override {}
    void show(Showing&) override {}
    bool progress(const std::string&, int, int) override { return false; }
    void print(Printing&) override {}
    void drop_keys() override {}
    void finish() override {}
    AudioOutput& audio() override { return silence_; }

private:
    // Plays nothing.
    class Silence : public AudioOutput {
    public:
        bool open(const SoundFormat&) override { return false; }
        void play(const std::int32_t*, std::size_t) override {}
        void close() override {}
    };
    int width_, height_;
    Silence silence_;
};

}  // namespace velimo
