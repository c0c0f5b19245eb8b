// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as the content of a number field, cleaned and converted.
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/numbers.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char sep = data[0] & 1 ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string cleaned = clean_number(text, sep);
    if (cleaned.size() > text.size()) __builtin_trap();
    for (const std::string& s : {text, cleaned}) {
        try {
            const int v = read_integer(s);
            if (read_integer(to_text(v)) != v) __builtin_trap();
        } catch (const Error& err) {
            if (std::string(err.text()) != "'" + s + "' n'est pas une valeur entière correcte")
                __builtin_trap();
        }
    }
    return 0;
}
