// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the drawing's journal, replayed to its end: refused with the message, or
// replayed; never a crash.
//
// The journal itself allows screens up to 16384 pixels a side, which a replay draws at that
// size (a gigabyte a picture, a minute a sweep): more than a fuzzer's run may take. Here the
// replay refuses screens larger than kFuzzedSide a side as it refuses any other journal the
// program could not have written, so that every input replays within the fuzzer's limits and
// a finding is a real fault.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/text.h"
#include "editor/replay.h"
#include "fuzz/journal_bytes.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzzed_journal({reinterpret_cast<const char*>(data), size});
    try {
        Replay r(bytes, {}, kFuzzedSide);
        r.to_end();
    } catch (const Error& err) {
        if (err.text() != translate("The drawing's journal is damaged.") &&
            err.text() != translate("The drawing's journal is too large to be drawn again."))
            __builtin_trap();
    }
    return 0;
}
