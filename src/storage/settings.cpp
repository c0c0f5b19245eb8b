// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "base/colour.h"
#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "storage/atomic_file.h"

namespace velimo {

namespace {

bool utf8_valid(const std::string& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int continuation;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            continuation = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            continuation = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            continuation = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + continuation >= n) return false;
        for (int k = 1; k <= continuation; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((continuation == 2 && cp < 0x800) ||
            (continuation == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += continuation + 1;
    }
    return true;
}

void append_utf8(std::string& r, std::uint32_t cp) {
    if (cp < 0x80) {
        r += static_cast<char>(cp);
    } else if (cp < 0x800) {
        r += static_cast<char>(0xC0 | (cp >> 6));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 between 0x80 and 0x9F; the five unassigned codes keep their C1 value.
constexpr std::array<std::uint16_t, 32> kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Enough for any settings file a person writes.
constexpr std::size_t kMaxSize = std::size_t(64) << 20;

// Up to `maximum` lines of the bytes, as they are; a line ends at LF, a CR before it is
// dropped.
std::vector<std::string> split_lines(const std::vector<char>& bytes, int maximum) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (static_cast<int>(lines.size()) < maximum && start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        std::string l(bytes.data() + start, end - start);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(std::move(l));
        start = end + 1;
    }
    return lines;
}

// The first `maximum` lines of the file as they are in it, bytes unchanged; none when the file
// is missing, unreadable or not a regular file (which is never opened).
std::vector<std::string> read_lines(const std::string& path, int maximum,
                                    ReadResult* reading = nullptr) {
    std::vector<char> bytes;
    const ReadResult l = read_file(path, bytes, kMaxSize);
    if (reading) *reading = l;
    if (l != ReadResult::read) return {};
    return split_lines(bytes, maximum);
}

}  // namespace

std::string line_as_utf8(const std::string& bytes) {
    if (utf8_valid(bytes)) return bytes;
    std::string r;
    r.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        append_utf8(r, c >= 0x80 && c < 0xA0 ? kCp1252[c - 0x80] : c);
    }
    return r;
}

std::string read_line(const std::string& path, int n) {
    if (n < 1) return "";
    const auto lines = read_lines(path, n);
    return static_cast<int>(lines.size()) >= n ? line_as_utf8(lines[n - 1]) : std::string();
}

std::string read_parameter(const std::string& path, int n, const std::string& fallback) {
    const std::string l = read_line(path, n);
    return l.empty() ? fallback : l;
}

std::string bool_to_text(bool b) {
    return b ? "true" : "false";
}

bool text_to_bool(const std::string& t) {
    return t == "true";
}

Settings::Settings(Controls controls, Platform& platform) : c_(controls), platform_(platform) {}

void Settings::write(const std::string& value, const std::string& path, int n) {
    if (n > max_parameter) {
        platform_.message(
            // TRANSLATORS: max_parameter is the name of a constant in the program's source;
            // keep it as it is.
            fill(translate_plural("The settings file holds %1 setting at most: raise "
                                  "max_parameter in the source.",
                                  "The settings file holds %1 settings at most: raise "
                                  "max_parameter in the source.",
                                  static_cast<unsigned long>(max_parameter)),
                 {to_text(max_parameter)}));
        return;
    }
    if (n < 1) return;
    // A value that would read back as another (a line feed in it, a CR at its end, as a
    // directory's name may have) leaves its line as the file has it.
    if (value.find('\n') != std::string::npos || (!value.empty() && value.back() == '\r')) return;
    // The other lines go back as they were, byte for byte.
    std::vector<std::string> table = read_lines(path, max_parameter);
    table.resize(max_parameter);
    table[n - 1] = value;
    std::string contents;
    for (const std::string& l : table) contents += l + "\r\n";
    // A file that cannot be written is left as it was, silently; so is a file that is not
    // this user's own (another user's, a link, another name for a file).
    write_atomic_file(path, contents.data(), contents.size(), true, Replaces::own_file);
}

void Settings::save() {
    const std::string& f = path();
    if (f.empty()) return;
    write(c_.thickness.text(), f, 1);
    write(to_text(c_.stroke_kind.index()), f, 2);
    write(to_text(c_.symmetry.index()), f, 3);
    write(bool_to_text(c_.auto_hide.checked()), f, 4);
    write(to_text(static_cast<std::int32_t>(c_.tool_panel.colour())), f, 5);
    write(c_.pictures_directory.caption(), f, 6);
    write(c_.generic_name.text(), f, 7);
}

void Settings::load() {
    load(read());
}

std::vector<std::string> Settings::read() {
    ReadResult reading;
    std::vector<std::string> lines = read_lines(path(), 7, &reading);
    // A named pipe or a device there is never opened: said once, and the defaults apply.
    if (reading == ReadResult::not_regular) platform_.message(not_regular_error(path()).text());
    return lines;
}

void Settings::load(const std::vector<std::string>& lines) {
    auto parameter = [&](int n, const std::string& fallback) {
        const std::string l =
            static_cast<int>(lines.size()) >= n ? line_as_utf8(lines[n - 1]) : std::string();
        return l.empty() ? fallback : l;
    };
    // The picture directory is a path: its bytes as they are, whatever their encoding.
    auto path = [&](int n, const std::string& fallback) {
        const std::string l = static_cast<int>(lines.size()) >= n ? lines[n - 1] : std::string();
        return l.empty() ? fallback : l;
    };
    c_.thickness.type_text(parameter(1, "10"));
    c_.stroke_kind.click_index(read_integer(parameter(2, "0")));
    c_.symmetry.click_index(read_integer(parameter(3, "0")));
    c_.auto_hide.click_check(text_to_bool(parameter(4, "0")));
    c_.tool_panel.set_colour(static_cast<Colour>(read_integer(parameter(5, "4227327"))));
    c_.pictures_directory.set_caption(path(6, pictures_directory));
    c_.generic_name.type_text(parameter(7, "image.bmp"));
}

}  // namespace velimo
