// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the drawing's journal, replayed to its end: refused with the message, or
// replayed; never a crash.
//
// The journal itself allows screens up to 16384 pixels a side, which a replay draws at that
// size (a gigabyte a picture, a minute a sweep): more than a fuzzer's run may take. Here the
// replay refuses screens larger than kFuzzedSide a side as it refuses any other journal the
// program could not have written, so that every input replays within the fuzzer's limits and
// a finding is a real fault.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <algorithm>

#include "base/error.h"
#include "base/state.h"
#include "base/text.h"
#include "editor/replay.h"

using namespace velimo;

constexpr std::int64_t kFuzzedSide = 256;

namespace {

// Bytes that do not begin as a journal are taken as its records' bodies, each after its
// length, and given the header and checksums a journal has: the fuzzer's changes then reach
// the replay itself rather than stopping at a checksum.
std::string as_journal(std::string_view bytes) {
    if (bytes.substr(0, journal_header.size()) == journal_header) return std::string(bytes);
    std::string j(journal_header);
    while (!bytes.empty()) {
        const std::size_t length = std::min<std::size_t>(
            static_cast<unsigned char>(bytes[0]) |
                (bytes.size() > 1 ? std::size_t(static_cast<unsigned char>(bytes[1])) << 8 : 0),
            bytes.size() - std::min<std::size_t>(bytes.size(), 2));
        bytes.remove_prefix(std::min<std::size_t>(bytes.size(), 2));
        const std::string_view body = bytes.substr(0, length);
        bytes.remove_prefix(length);
        std::string record;
        put_varint(record, body.size());
        record += body;
        const auto c = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                                        reinterpret_cast<const Bytef*>(body.data()),
                                                        static_cast<uInt>(body.size())));
        for (int i = 0; i < 4; ++i) record.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
        j += record;
    }
    return j;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = as_journal({reinterpret_cast<const char*>(data), size});
    try {
        Replay r(bytes, {}, kFuzzedSide);
        r.to_end();
    } catch (const Error& err) {
        if (err.text() != translate("The drawing's journal is damaged.")) __builtin_trap();
    }
    return 0;
}
