// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the program's parts as bytes, and back: a checkpoint of the drawing (where the
// drawing's journal starts again at each new picture) is every part's state written in turn,
// read back in the same order by an editor of its own.
//
// Numbers are variable-length integers (seven bits a byte, the sign folded into the lowest
// bit), texts their length and then their bytes. Reading checks every length and range: bytes
// that are not a state the program wrote raise DamagedState, never more memory or a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/input.h"

namespace velimo {

// The bytes read are not a state that was written.
struct DamagedState {};

// A variable-length unsigned integer, and a signed one folded into it.
void put_varint(std::string& out, std::uint64_t v);
std::uint64_t zigzag(std::int64_t v);
std::int64_t unzigzag(std::uint64_t v);

class StateWriter {
public:
    void number(std::int64_t v) { put_varint(bytes_, zigzag(v)); }
    void flag(bool b) { number(b ? 1 : 0); }
    void point(Point p) {
        number(p.x);
        number(p.y);
    }
    void text(std::string_view s);
    template <typename E>
    void choice(E e) {
        number(static_cast<std::int64_t>(e));
    }
    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

class StateReader {
public:
    explicit StateReader(std::string_view bytes) : p_(bytes.data()), end_(p_ + bytes.size()) {}
    std::int64_t number();
    // A number that must lie in [min, max].
    std::int64_t number(std::int64_t min, std::int64_t max);
    int integer() { return static_cast<int>(number(INT32_MIN, INT32_MAX)); }
    bool flag() { return number(0, 1) != 0; }
    Point point() {
        const int x = integer();
        return {x, integer()};
    }
    // A text of at most `longest` bytes.
    std::string text(std::size_t longest = std::size_t(1) << 30);
    // An enumeration whose values run from `first` to `last`.
    template <typename E>
    E choice(E first, E last) {
        return static_cast<E>(
            number(static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)));
    }
    bool at_end() const { return p_ == end_; }
    // Throws DamagedState when bytes are left.
    void finish() const;

private:
    std::uint64_t varint();
    const char* p_;
    const char* end_;
};

}  // namespace velimo
