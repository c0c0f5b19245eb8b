// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/window_place.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "storage/atomic_file.h"

namespace velimo {

const char* const kWindowPlaceFile = "velimo.window";

namespace {

constexpr std::size_t kMaxSize = 4096;

// A whole decimal number within ±kLargestWindowSide, nothing else.
std::optional<int> number(const std::string& word) {
    int v = 0;
    const char* end = word.data() + word.size();
    const auto [p, error] = std::from_chars(word.data(), end, v);
    if (word.empty() || error != std::errc() || p != end) return std::nullopt;
    if (v < -kLargestWindowSide || v > kLargestWindowSide) return std::nullopt;
    return v;
}

}  // namespace

std::string window_place_text(const WindowPlace& p) {
    std::string t = "mode " + std::string(window_mode_name(p.mode)) + "\n";
    if (p.width > 0 && p.height > 0)
        t += "size " + std::to_string(p.width) + " " + std::to_string(p.height) + "\n";
    if (p.has_position) t += "position " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    return t;
}

WindowPlace window_place_from_text(const std::string& text) {
    WindowPlace place;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string key, a, b, more;
        words >> key >> a >> b;
        if (words >> more) continue;  // a line with more than it should have: ignored
        if (key == "mode" && b.empty()) {
            if (const auto m = window_mode_named(a)) place.mode = *m;
        } else if (key == "size") {
            const auto w = number(a), h = number(b);
            if (w && h && *w > 0 && *h > 0) {
                place.width = *w;
                place.height = *h;
            }
        } else if (key == "position") {
            const auto x = number(a), y = number(b);
            if (x && y) {
                place.has_position = true;
                place.x = *x;
                place.y = *y;
            }
        }
    }
    return place;
}

WindowPlace read_window_place(const std::string& path) {
    std::vector<char> bytes;
    if (read_file(path, bytes, kMaxSize + 1) != ReadResult::read || bytes.size() > kMaxSize)
        return {};
    return window_place_from_text(std::string(bytes.begin(), bytes.end()));
}

bool write_window_place(const std::string& path, const WindowPlace& p) {
    const std::string t = window_place_text(p);
    return write_atomic_file(path, t.data(), t.size(), false, Replaces::own_file);
}

}  // namespace velimo
