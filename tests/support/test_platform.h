// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt platform with a fixed screen, an isolated directory and scripted dialogs, so that
// window tests run offscreen without a person to answer.
#pragma once

#include <QGuiApplication>
#include <QPrinter>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "window/qt_platform.h"

namespace velimo::test {

class TestPlatform : public QtPlatform {
public:
    TestPlatform(int width, int height, std::string directory)
        : QtPlatform(output), width_(width), height_(height), directory_(std::move(directory)) {}

    RecordedOutput output;
    Point pointer_at;
    std::vector<std::string> messages, errors, questions;
    std::deque<bool> answers;
    std::deque<std::optional<Colour>> colours;
    std::deque<std::optional<std::string>> save_paths, open_paths;
    int ends = 0;

    // The screen in device pixels; logical ones at the scale Qt runs at (QT_SCALE_FACTOR).
    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }
    int screen_logical_width() const override { return qRound(width_ / qApp->devicePixelRatio()); }
    int screen_logical_height() const override {
        return qRound(height_ / qApp->devicePixelRatio());
    }
    std::string executable_directory() const override { return directory_; }
    char decimal_separator() const override { return '.'; }
    Point pointer() const override { return pointer_at; }
    void set_pointer(Point p) override { pointer_at = p; }
    // Run as each message box would open.
    std::function<void()> on_message;
    void message(const std::string& t) override {
        messages.push_back(t);
        if (on_message) on_message();
    }
    void error(const std::string& t) override { errors.push_back(t); }
    // The notes, recorded and shown over the window.
    std::vector<std::string> notes;
    void note(const std::string& t) override {
        notes.push_back(t);
        QtPlatform::note(t);
    }
    bool question(const std::string& t, const std::string& title) override {
        questions.push_back(title + ": " + t);
        return take(answers, false);
    }
    std::optional<Colour> choose_colour(Colour, const std::vector<Colour>&) override {
        return take(colours);
    }
    std::deque<int> save_types;  // the type chosen with each path (then 0)
    std::optional<SaveAnswer> save_dialog(const SaveDialog&) override {
        const std::optional<std::string> path = take(save_paths);
        const int type = take(save_types, 0);
        if (!path) return std::nullopt;
        return SaveAnswer{*path, type};
    }
    // The print dialog: each answer in turn (then cancelled); a yes prints to this PDF file.
    // The box "background as the paper's white" is left as it opens unless `print_paper` says;
    // `paper_offered` is its state as each dialog opened.
    std::deque<bool> print_answers;
    std::string print_file;
    int print_dialogs = 0;
    std::optional<bool> print_paper;
    std::vector<bool> paper_offered;
    std::optional<std::string> open_dialog(const OpenDialog&) override { return take(open_paths); }
    void show_window(QWidget& f) override { f.show(); }
    // The whole screen: no desktop panel.
    QRect work_area() const override {
        return QRect(0, 0, screen_logical_width(), screen_logical_height());
    }
    bool choose_printer(QPrinter& printer, bool& background_as_paper) override {
        ++print_dialogs;
        paper_offered.push_back(background_as_paper);
        if (print_paper) background_as_paper = *print_paper;
        if (!take(print_answers, false)) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(print_file));
        return true;
    }
    void quit() override { ++ends; }

private:
    int width_, height_;
    std::string directory_;
};

}  // namespace velimo::test
