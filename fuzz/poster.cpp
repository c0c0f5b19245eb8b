// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz_poster: any bytes as the drawing's journal, replayed to its end into a copy 2 to 4
// times larger (the poster's drawing): refused with the message, too large for the copy, or
// drawn; never a crash. The first byte chooses the scale, the rest is the journal as
// fuzz_journal takes it.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/text.h"
#include "editor/replay.h"
#include "fuzz/journal_bytes.h"
#include "pixels/scaled_copy.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int scale = 2 + data[0] % 3;
    const std::string bytes = fuzzed_journal({reinterpret_cast<const char*>(data + 1), size - 1});
    try {
        // The copy outlives the replay whose picture draws into it.
        ScaledCopy copy(scale);
        Replay r(bytes, {}, kFuzzedSide);
        r.draw_also_into(copy);
        r.to_end();
        if (copy.picture().width() != r.picture().width() * scale ||
            copy.picture().height() != r.picture().height() * scale)
            __builtin_trap();
    } catch (const CopyTooLarge&) {
    } catch (const Error& err) {
        if (err.text() != translate("The drawing's journal is damaged.") &&
            err.text() != translate("The drawing's journal is too large to be drawn again."))
            __builtin_trap();
    }
    return 0;
}
