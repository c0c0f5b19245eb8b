// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/state.h"

namespace velimo {

void put_varint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

void StateWriter::text(std::string_view s) {
    put_varint(bytes_, s.size());
    bytes_.append(s);
}

std::uint64_t StateReader::varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (p_ == end_) throw DamagedState{};
        const auto b = static_cast<unsigned char>(*p_++);
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    throw DamagedState{};
}

std::int64_t StateReader::number() {
    return unzigzag(varint());
}

std::int64_t StateReader::number(std::int64_t min, std::int64_t max) {
    const std::int64_t v = number();
    if (v < min || v > max) throw DamagedState{};
    return v;
}

std::string StateReader::text(std::size_t longest) {
    const std::uint64_t n = varint();
    if (n > longest || n > std::uint64_t(end_ - p_)) throw DamagedState{};
    std::string s(p_, static_cast<std::size_t>(n));
    p_ += n;
    return s;
}

void StateReader::finish() const {
    if (!at_end()) throw DamagedState{};
}

}  // namespace velimo
