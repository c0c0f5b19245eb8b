// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the drawing's journal, replayed to its end: refused with the message, or
// replayed; never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/text.h"
#include "editor/replay.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        Replay r(bytes);
        r.to_end();
    } catch (const Error& err) {
        if (err.text() != translate("The drawing's journal is damaged.")) __builtin_trap();
    }
    return 0;
}
