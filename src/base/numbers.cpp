// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/numbers.h"

#include <cstdint>

#include "base/error.h"

namespace velimo {

std::string trim_end(const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

std::string trim_start(const std::string& s) {
    if (s.empty()) return s;
    std::size_t i = 0;
    while (i + 1 < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

std::string trim_spaces(const std::string& s) {
    return trim_end(trim_start(s));
}

std::string clean_number(const std::string& text, char sep) {
    std::string s = text;
    const std::size_t point = s.find('.'), comma = s.find(',');
    if (point != std::string::npos && sep != '.')
        s[point] = sep;
    else if (comma != std::string::npos && sep != ',')
        s[comma] = sep;
    s = trim_spaces(s);
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        if (c == '*' || c == '+' || c == '-' || c == '/' || (c >= '0' && c <= '9') || c == 'E' ||
            c == sep)
            r += c;
    }
    return r;
}

int read_integer(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= s.size()) throw conversion_error(s);
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') throw conversion_error(s);
        v = v * 10 + (s[i] - '0');
        if (v > std::int64_t(INT32_MAX) + 1) throw conversion_error(s);
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) throw conversion_error(s);
    return static_cast<int>(v);
}

std::string to_text(long long v) {
    return std::to_string(v);
}

}  // namespace velimo
