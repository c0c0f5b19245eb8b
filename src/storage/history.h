// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history: ten BMP files, "~100.bmp" to "~109.bmp", written in turn after every
// stroke (after the tenth, the first again) and stepped through backwards and forwards. It is
// the program's only undo, and it survives the program's end.
//
// The end of a stroke does not wait for the disk: the picture is handed, as it is then and
// without a copy (Picture::shared), to a writer on a thread of its own, which writes the
// pictures in the order they came, each into the file after the last one written. The
// window's thread alone moves the counters and the trace labels, when it takes the writer's
// results: at the next snapshot and wherever it waits for the writer. It waits before
// stepping (F8, F9), opening or saving a picture, quitting, and for the colouring sweep's own
// snapshot, so that each of these sees every picture handed before it on the disk. A picture
// that could not be written changes nothing of what the user is doing: its text waits in
// unreported() until the editor reports it, once the user's input is done.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/colour.h"
#include "base/error.h"
#include "panel/controls.h"
#include "pixels/picture.h"

namespace velimo {

class History {
public:
    // How a picture reaches its file: whole or not at all, an Error when it cannot.
    using Output = std::function<void(const Picture& image, const std::string& path)>;

    // The history writes and draws the picture, and a trace of each operation into three
    // labels that are never shown; pixels a file leaves undefined or transparent are drawn
    // in the background colour.
    History(Picture& image, const Colour& background, Label& before_label, Label& after_label,
            Label& file_label);
    // Writes what is still waiting.
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Where the history's files live, ending with "/".
    std::string directory;
    int current = -1;  // index written or shown last
    int last = -1;     // one less than the snapshots written in this run, at most 9
    std::string current_file;

    // Where each picture goes (the BMP writer); tests and the benchmark put slow, failing or
    // discarding devices here. Each picture keeps the one set when it was handed over.
    Output output;
    // The pictures are written on a thread of their own (the program); false writes each one
    // on the caller's thread before snapshot() returns, the history's state then readable at
    // once (the tests of what the counters and labels do).
    bool in_background = true;
    // Off, the history writes, reads and waits for nothing (a replay's editor: the pictures
    // it brought back come from the journal).
    bool off = false;
    // Called after a history picture was drawn onto the picture.
    std::function<void()> on_drawn;

    std::string file(int index) const;
    // The two counters as the hidden labels show them: "courant/dernier".
    std::string counters() const;
    // Back to the start: both counters −1, no file.
    void reset();
    // The history where an earlier run left it (at start-up, once the directory is known): its
    // newest picture, by the files' modification times, is the current one, and the next
    // snapshot comes after it; stepping runs up to the highest picture there. Files of the
    // same time were written in the history's order: the last of such a run is the newest. What
    // is not a regular file counts as missing. Until a history picture is written or
    // shown, the current picture is not the one on the screen: the first step back shows it.
    void take_up();
    // The history as an earlier run left it, for stepping only (a start on a new picture): the
    // counters as at the start (the next snapshot is the history's first), but stepping back
    // runs through the pictures there, from the highest.
    void keep_for_stepping();
    // Makes the history directory if it is missing (at start-up, and again when the user
    // saves). Without one, strokes go on without history pictures, which is said once.
    void prepare();

    // The picture into the history's next file; the counters move once it is written.
    void snapshot();
    // Waits until every picture handed over is written and moves the counters.
    void wait();
    // A snapshot that is on the disk when this returns, after every picture before it.
    void snapshot_written();
    // The texts of the pictures that could not be written (and of a history that has no
    // directory) since the last call, a line each, in their order; empty when there are none.
    std::string unreported();
    // Pictures handed over whose result the window's thread has not taken yet.
    int waiting() const { return in_flight_; }
    // Both wait for the writer first. A history file that cannot be read raises its
    // Error, the picture unchanged.
    void previous();
    void next();
    // Draws a BMP file onto the picture at (0, 0) if the file exists; only the part that lies
    // on the picture is read.
    void draw_file(const std::string& path);
    // Called just before a history picture is drawn onto the picture.
    std::function<void()> before_drawn;

    // The writer's side: at most this many pictures wait behind the one being written. A disk
    // that far behind leaves the oldest waiting picture unwritten (and uncounted): the ten
    // that follow it take the whole history anyway.
    static constexpr int kLongestWait = 10;

private:
    struct Writer;
    struct Result;
    // Takes the writer's results (waiting for all of them or not), moves the counters and
    // keeps the texts of the failures among them.
    void recorder(bool all);
    void keep_unreported(const std::string& text);

    Picture& image_;
    const Colour& background_;
    Label& before_;
    Label& after_;
    Label& file_label_;
    bool no_directory_ = false;
    // Taken up at start-up: the current history picture is not the one shown.
    bool current_unshown_ = false;
    bool said_ = false;
    std::string unreported_;
    int in_flight_ = 0;
    std::unique_ptr<Writer> writer_;
};

}  // namespace velimo
