// SPDX-License-Identifier: GPL-3.0-or-later
// The platform as the editor's parts reach it: before any box that holds the user (a message,
// the yes/no question, the colour, save and open dialogs) opens, the stroke in progress ends,
// since the release of its button goes to the box and never reaches the picture. Each answer
// that the drawing reads (the boxes', the pointer's position, a look at "stop") goes into the
// drawing's journal as it returns. Everything else is handed on as it is.
#pragma once

#include <functional>
#include <utility>

#include "base/platform.h"
#include "editor/journal.h"

namespace velimo {

class ModalPlatform : public Platform {
public:
    explicit ModalPlatform(Platform& p) : p_(p) {}
    // Run before every modal box.
    void before_box(std::function<void()> f) { before_box_ = std::move(f); }
    Platform& underlying() { return p_; }
    // Where the answers are recorded (none: not recorded).
    void record_into(Journal* j) { journal_ = j; }

    int screen_width() const override { return p_.screen_width(); }
    int screen_height() const override { return p_.screen_height(); }
    int screen_logical_width() const override { return p_.screen_logical_width(); }
    int screen_logical_height() const override { return p_.screen_logical_height(); }
    char decimal_separator() const override { return p_.decimal_separator(); }
    std::string executable_directory() const override { return p_.executable_directory(); }
    void set_cursor(Cursor c) override { p_.set_cursor(c); }
    Point pointer() const override {
        const Point p = p_.pointer();
        note(EntryKind::pointer, {p.x, p.y});
        return p;
    }
    void set_pointer(Point p) override { p_.set_pointer(p); }

    void message(const std::string& text) override {
        open();
        p_.message(text);
        note(EntryKind::message_seen);
    }
    // A note holds nothing: no stroke ends, nothing is recorded.
    void note(const std::string& text) override { p_.note(text); }
    bool question(const std::string& text, const std::string& title) override {
        open();
        const bool yes = p_.question(text, title);
        note(EntryKind::question, {yes});
        return yes;
    }
    std::optional<Colour> choose_colour(Colour initial,
                                        const std::vector<Colour>& custom) override {
        open();
        const auto c = p_.choose_colour(initial, custom);
        note(EntryKind::colour, {c.has_value(), c.value_or(0)});
        return c;
    }
    std::optional<SaveAnswer> save_dialog(const SaveDialog& d) override {
        open();
        auto answer = p_.save_dialog(d);
        note(EntryKind::save_seen);
        return answer;
    }
    std::optional<std::string> open_dialog(const OpenDialog& d) override {
        open();
        auto path = p_.open_dialog(d);
        note(EntryKind::open_seen);
        return path;
    }
    std::optional<std::string> choose_picture(const std::vector<std::string>& paths) override {
        open();
        auto path = p_.choose_picture(paths);
        note(EntryKind::open_seen);
        return path;
    }

    void full_screen() override { p_.full_screen(); }
    void give_focus(Control& c) override { p_.give_focus(c); }
    void repaint_picture() override { p_.repaint_picture(); }
    void handle_stop() override {
        p_.handle_stop();
        note(EntryKind::stop_seen);
    }
    void run_aside(const std::function<void()>& work) override { p_.run_aside(work); }
    void drop_keys() override { p_.drop_keys(); }
    void show(Showing& s) override { p_.show(s); }
    std::int64_t milliseconds() override { return p_.milliseconds(); }
    bool progress(const std::string& text, int done, int total) override {
        return p_.progress(text, done, total);
    }
    void end_progress() override { p_.end_progress(); }
    // Printing changes nothing of the drawing: nothing is recorded, and a replay, whose
    // platform prints nothing, ends the stroke in progress here as the live drawing did.
    void print(Printing& p) override {
        open();
        p_.print(p);
    }
    void finish() override { p_.finish(); }
    AudioOutput& audio() override { return p_.audio(); }

private:
    void open() {
        if (before_box_) before_box_();
    }
    void note(EntryKind k, std::vector<std::int64_t> numbers = {}) const {
        if (journal_) journal_->add(k, std::move(numbers));
    }
    Platform& p_;
    std::function<void()> before_box_;
    Journal* journal_ = nullptr;
};

}  // namespace velimo
