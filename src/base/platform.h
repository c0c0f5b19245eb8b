// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the program needs of the desktop goes through this one interface: the window
// implements it with Qt, tests with a scripted fake.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/colour.h"
#include "base/input.h"

namespace velimo {

// The pointer's shape over the whole screen.
enum class Cursor { arrow, cross, hourglass };

struct SaveDialog {
    std::string initial_directory;
    std::string default_extension;  // without the dot
    std::string filter;             // "description|pattern", e.g. "images (*.bmp)|*.bmp"
    std::string title;
    std::string file_name;
};

// What the user chose in the save dialog: the path, and the type of file chosen in its list
// (the place of its description in the filter, from 0).
struct SaveAnswer {
    std::string path;
    int type = 0;
};

struct OpenDialog {
    std::string initial_directory;
    std::string default_extension;
};

class AudioOutput;
class Control;
class Picture;

// Pictures shown in the window in place of the drawing for a while: the making of the
// drawing replayed.
class Showing {
public:
    virtual ~Showing() = default;
    // Moves on to the present moment of the platform's clock (the first call is the showing's
    // beginning); false once it has ended.
    virtual bool advance() = 0;
    // What to show now.
    virtual const Picture& picture() const = 0;
};

// A picture to print, which the platform asks for at the scale the page needs.
class Printing {
public:
    virtual ~Printing() = default;
    // Its size at a scale of 1.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The largest scale it is drawn at, 1 to 4.
    virtual int largest_scale() const = 0;
    // The drawing's background colour, which the print may leave as the paper's white.
    virtual Colour background() const = 0;
    // The picture `scale` times larger (1 to largest_scale()), valid until the next call;
    // nothing when the user stopped its drawing. A failure is an Error.
    virtual const Picture* picture(int scale) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // The screen in device pixels, the picture's pixels: the centre, the clones' spacing and
    // the pointer's moves are in these.
    virtual int screen_width() const = 0;
    virtual int screen_height() const = 0;
    // The screen in the window's own (logical) pixels, which the tool panel is laid out in;
    // the same as the device pixels at a desktop scale of 1.
    virtual int screen_logical_width() const { return screen_width(); }
    virtual int screen_logical_height() const { return screen_height(); }
    // The decimal separator of the user's locale settings.
    virtual char decimal_separator() const = 0;
    // The directory of the running executable, ending with "/".
    virtual std::string executable_directory() const = 0;

    virtual void set_cursor(Cursor c) = 0;
    virtual Point pointer() const = 0;
    virtual void set_pointer(Point p) = 0;

    // A message box with an OK button.
    virtual void message(const std::string& text) = 0;
    // A short text over the picture for a few seconds, which goes by itself: nothing to
    // answer or close, the drawing going on meanwhile.
    virtual void note(const std::string& text) = 0;
    // The yes/no question; true for yes.
    virtual bool question(const std::string& text, const std::string& title) = 0;
    // The colour dialog, opened on `initial` with the sixteen custom colours; the chosen
    // colour, or nothing when the user cancels.
    virtual std::optional<Colour> choose_colour(Colour initial,
                                                const std::vector<Colour>& custom) = 0;
    virtual std::optional<SaveAnswer> save_dialog(const SaveDialog& d) = 0;
    virtual std::optional<std::string> open_dialog(const OpenDialog& d) = 0;
    // The gallery: the pictures of `paths` (newest first) as large thumbnails in a box over
    // the picture, a page at a time; the one the user clicks or taps, or nothing once the
    // box is closed (Escape, a click outside). A file that does not read is a crossed tile.
    virtual std::optional<std::string> choose_picture(const std::vector<std::string>& paths) = 0;

    // The window made borderless and covering the screen (start-up).
    virtual void full_screen() = 0;
    // Gives the keyboard focus to a control.
    virtual void give_focus(Control& c) = 0;
    // Repaints the picture's dirty rectangle now, inside a long command.
    virtual void repaint_picture() = 0;
    // Lets the pending clicks on the "stop" button through during a sweep, and nothing else.
    virtual void handle_stop() = 0;
    // Runs `work` to its end on another thread while the window goes on repainting: a long
    // read must not freeze the screen. The user's input waits until it is done (clicks and
    // the window's closing come after it, keys are dropped). `work` touches nothing the
    // window shows; what it throws is thrown here. Without a window, it simply runs.
    virtual void run_aside(const std::function<void()>& work) { work(); }
    // Shows the pictures of `s` in place of the drawing until it ends or the user ends it
    // (Escape, a click anywhere, "stop"), then the drawing again. Nothing else the user does
    // meanwhile reaches the program. Without a window it runs to its end.
    virtual void show(Showing& s) {
        while (s.advance()) {
        }
    }
    // A steady clock in milliseconds (from any origin): the journal's times, the replay's pace.
    virtual std::int64_t milliseconds() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // A long task's progress, in a box with a "Cancel" button: `done` of `total` steps; false
    // once the user cancelled. end_progress() closes the box.
    virtual bool progress(const std::string& text, int done, int total) {
        (void)text, (void)done, (void)total;
        return true;
    }
    virtual void end_progress() {}
    // The desktop's print dialog, for a picture of p's size; once the user accepts it, the
    // picture printed alone, fitted to the page, at the scale the page's resolution needs
    // (p.picture(scale)). A cancelled dialog prints nothing and asks for no picture. Without
    // a window nothing is printed.
    virtual void print(Printing& p) { (void)p; }
    // Drops every key event waiting in the event queue.
    virtual void drop_keys() = 0;
    // Ends the event loop once the current event has been handled.
    virtual void finish() = 0;

    virtual AudioOutput& audio() = 0;
};

}  // namespace velimo
