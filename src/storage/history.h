// SPDX-License-Identifier: GPL-3.0-or-later
// The picture history: a ring of ten BMP files, "~100.bmp" to "~109.bmp", written after every
// stroke and stepped through backwards and forwards. It is the program's only undo, and it
// survives the program's end.
#pragma once

#include <string>

#include "base/colour.h"
#include "base/platform.h"
#include "panel/controls.h"
#include "pixels/picture.h"

namespace velimo {

class History {
public:
    // The history writes and draws the picture, and a trace of each operation into three
    // labels that are never shown; pixels a file leaves undefined or transparent are drawn
    // in the background colour; it says through the platform when it cannot keep pictures.
    History(Picture& image, const Colour& background, Label& before_label, Label& after_label,
            Label& file_label, Platform& platform);

    // Where the ring lives, ending with "/".
    std::string directory;
    int current = -1;  // index written or shown last
    int last = -1;     // one less than the snapshots written in this run, at most 9
    std::string current_file;

    std::string file(int index) const;
    // The two counters as the hidden labels show them: "courant/dernier".
    std::string counters() const;
    // Back to the start: both counters −1, no file.
    void reset();
    // Makes the ring's directory if it is missing (at start-up, and again when the user
    // saves). Without one, strokes go on without history pictures, which is said once.
    void prepare();

    // The picture into the next file of the ring; the counters move once it is written.
    void snapshot();
    void previous();
    void next();
    // Draws a BMP file onto the picture at (0, 0) if the file exists; only the part that lies
    // on the picture is read.
    void draw_file(const std::string& path);

private:
    Picture& image_;
    const Colour& background_;
    Label& before_;
    Label& after_;
    Label& file_label_;
    Platform& platform_;
    bool no_directory_ = false;
    bool said_ = false;
};

}  // namespace velimo
