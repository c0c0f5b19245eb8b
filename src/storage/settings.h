// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file "velimo.prm": 20 text lines, line n holding parameter n; seven are used
// (thickness, stroke kind, symmetry, auto-hide, menu colour, picture directory, generic name).
#pragma once

#include <string>
#include <vector>

#include "base/platform.h"
#include "panel/controls.h"

namespace velimo {

constexpr int max_parameter = 20;

// Line n (from 1) of the file, in UTF-8 (a line that is not valid UTF-8 is read as
// Windows-1252); empty when the file does not exist or has fewer lines.
std::string read_line(const std::string& path, int n);
// Line n, or the default when that line is empty.
std::string read_parameter(const std::string& path, int n, const std::string& fallback);
std::string bool_to_text(bool b);
// True exactly for "true" (case-sensitive, no trimming).
bool text_to_bool(const std::string& t);
// A line of bytes as UTF-8: unchanged when valid, else read as Windows-1252.
std::string line_as_utf8(const std::string& bytes);

// Reads the seven settings into the tool panel at start-up and writes them back at a
// confirmed quit. Reading and writing never report a missing or unwritable file. The picture
// directory (line 6) is read as the bytes of a path; the other lines as text.
class Settings {
public:
    // The controls the settings are read into and written from.
    struct Controls {
        Field& thickness;
        OptionGroup& stroke_kind;
        OptionGroup& symmetry;
        CheckBox& auto_hide;
        Panel& tool_panel;  // its colour is the menu colour
        Label& pictures_directory;
        Field& generic_name;
    };
    Settings(Controls controls, Platform& platform);

    // Where the file lives, and the picture directory it gives when its line 6 is empty.
    std::string file;
    std::string pictures_directory;
    const std::string& path() const { return file; }
    // Makes line n of the 20-line file hold the value; a message for n above 20. A value
    // that would read back as another (one holding a line feed, or ending with a CR) is not
    // written: the line keeps what the file held.
    void write(const std::string& value, const std::string& path, int n);
    // Nothing is written while `file` is empty.
    void save();
    void load();
    // The same in two steps: the file's lines (at most seven), then the lines into the
    // controls.
    std::vector<std::string> read();
    void load(const std::vector<std::string>& lines);

private:
    Controls c_;
    Platform& platform_;
};

}  // namespace velimo
