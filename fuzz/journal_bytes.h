// SPDX-License-Identifier: GPL-3.0-or-later
// The journal fuzzers' inputs: bytes that begin as a journal are one; others are taken as its
// records' bodies, each after its length on two bytes, and given the header and checksums a
// journal has, so that the fuzzer's changes reach the replay itself rather than stopping at
// a checksum.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/state.h"
#include "editor/journal.h"

namespace velimo {

// The journal itself allows screens up to 16384 pixels a side; the fuzzers' replays refuse
// larger than this, as any other journal the program could not have written.
constexpr std::int64_t kFuzzedSide = 256;

inline std::string fuzzed_journal(std::string_view bytes) {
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

}  // namespace velimo
