// SPDX-License-Identifier: GPL-3.0-or-later
// The picture conformance suites kept in tests/data (bmpsuite and PngSuite), read as "Ouvrir"
// reads a picture.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "formats/picture_files.h"
#include "pixels/picture.h"

namespace velimo::test {

inline std::string data(const std::string& name) {
    return std::string(VELIMO_TEST_DATA) + "/" + name;
}

// The files of a folder of the test data, sorted by name.
inline std::vector<std::string> files(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(data(folder)))
        names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What opening a file gives: its picture, or the message.
struct Opening {
    Picture image;
    std::string message;  // empty when it opened
};

inline Opening open(const std::string& path, Colour background, Crop crop = {}) {
    try {
        return {read_picture(path, background, crop), {}};
    } catch (const Error& e) {
        return {{}, e.text()};
    }
}

inline bool close_enough(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int k = 0; k < 24; k += 8)
        if (std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)) > tolerance) return false;
    return true;
}

// The first pixel where two pictures differ by more than `tolerance` in a channel, as text,
// or "" when there is none.
inline std::string difference(const Picture& got, const Picture& expected, int tolerance = 0) {
    if (got.width() != expected.width() || got.height() != expected.height())
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height()) +
               " instead of " + std::to_string(expected.width()) + "x" +
               std::to_string(expected.height());
    int n = 0;
    std::string first;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (!close_enough(got.line(y)[x], expected.line(y)[x], tolerance) && n++ == 0) {
                char t[96];
                std::snprintf(t, sizeof t, "(%d, %d): %06X instead of %06X", x, y,
                              got.line(y)[x] & 0xFFFFFFu, expected.line(y)[x] & 0xFFFFFFu);
                first = t;
            }
    return n ? std::to_string(n) + " pixels differ, first " + first : "";
}

}  // namespace velimo::test
