// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/journal.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/text.h"
#include "pixels/picture.h"
#include "storage/own_file.h"

namespace velimo {

namespace {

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

std::uint32_t crc(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                            reinterpret_cast<const Bytef*>(bytes.data()),
                                            static_cast<uInt>(bytes.size())));
}

[[noreturn]] void damaged() {
    throw Error(journal_error_kind, translate("The drawing's journal is damaged."));
}

// Reads within [p, end): false when the bytes end first.
struct Cursor {
    const char* p;
    const char* end;
    bool varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p == end) return false;
            const auto b = static_cast<unsigned char>(*p++);
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        damaged();  // longer than any number
    }
};

// The numbers and strings each kind carries.
struct Shape {
    std::size_t numbers, strings;
};
Shape shape(EntryKind k) {
    switch (k) {
        case EntryKind::start:
            return {5, 0};
        case EntryKind::activation:
            return {0, 7};
        case EntryKind::resize:
            return {8, 0};
        case EntryKind::press:
        case EntryKind::move:
        case EntryKind::release:
            return {3, 0};
        case EntryKind::pointer_at_bottom:
            return {0, 0};
        case EntryKind::key:
            return {5, 0};
        case EntryKind::character:
            return {1, 0};
        case EntryKind::field_character:
            return {2, 0};
        case EntryKind::click:
            return {1, 0};
        case EntryKind::choose_index:
        case EntryKind::check:
            return {2, 0};
        case EntryKind::type_text:
            return {1, 1};
        case EntryKind::step:
            return {2, 0};
        case EntryKind::enter:
            return {1, 0};
        case EntryKind::panel_hover:
            return {2, 0};
        case EntryKind::panel_press:
            return {1, 0};
        case EntryKind::tick:
            return {1, 0};
        case EntryKind::close_help:
        case EntryKind::ask_to_quit:
            return {0, 0};
        case EntryKind::seed:
            return {1, 0};
        case EntryKind::pointer:
            return {2, 0};
        case EntryKind::message_seen:
            return {0, 0};
        case EntryKind::question:
            return {1, 0};
        case EntryKind::colour:
            return {2, 0};
        case EntryKind::save_seen:
        case EntryKind::open_seen:
        case EntryKind::stop_seen:
            return {0, 0};
        case EntryKind::picture:
            return {2, 1};
        case EntryKind::picture_start:
            return {0, 0};
    }
    damaged();
}

}  // namespace

std::string encode_entry(const Entry& e) {
    std::string body;
    body.push_back(static_cast<char>(e.kind));
    put_varint(body, e.ms);
    put_varint(body, e.numbers.size());
    for (std::int64_t n : e.numbers) put_varint(body, zigzag(n));
    put_varint(body, e.strings.size());
    for (const std::string& s : e.strings) {
        put_varint(body, s.size());
        body += s;
    }
    std::string record;
    record.reserve(body.size() + 8);
    put_varint(record, body.size());
    record += body;
    const std::uint32_t c = crc(body);
    for (int i = 0; i < 4; ++i) record.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
    return record;
}

ReadJournal read_journal(std::string_view bytes) {
    ReadJournal r;
    if (bytes.size() < journal_header.size()) {
        // A journal cut inside its header holds nothing yet.
        if (journal_header.substr(0, bytes.size()) != bytes) damaged();
        r.cut = true;
        return r;
    }
    if (bytes.substr(0, journal_header.size()) != journal_header) damaged();
    Cursor c{bytes.data() + journal_header.size(), bytes.data() + bytes.size()};
    while (c.p != c.end) {
        std::uint64_t length = 0;
        if (!c.varint(length) || length > std::uint64_t(c.end - c.p) ||
            std::uint64_t(c.end - c.p) - length < 4) {
            // A record that ends past the file's end: the journal was cut there.
            if (length > (std::uint64_t(1) << 32)) damaged();
            r.cut = true;
            return r;
        }
        const std::string_view body(c.p, static_cast<std::size_t>(length));
        c.p += length;
        std::uint32_t stored = 0;
        for (int i = 0; i < 4; ++i)
            stored |= std::uint32_t(static_cast<unsigned char>(*c.p++)) << (8 * i);
        if (stored != crc(body) || body.empty()) damaged();
        Cursor b{body.data(), body.data() + body.size()};
        const auto kind = static_cast<unsigned char>(*b.p++);
        if (kind < static_cast<unsigned char>(EntryKind::start) ||
            kind > static_cast<unsigned char>(EntryKind::last))
            damaged();
        Entry e;
        e.kind = static_cast<EntryKind>(kind);
        std::uint64_t v = 0, count = 0;
        if (!b.varint(v) || v > UINT32_MAX) damaged();
        e.ms = static_cast<std::uint32_t>(v);
        const Shape s = shape(e.kind);
        if (!b.varint(count) || count > 64) damaged();
        for (std::uint64_t i = 0; i < count; ++i) {
            if (!b.varint(v)) damaged();
            e.numbers.push_back(unzigzag(v));
        }
        if (!b.varint(count) || count > 64) damaged();
        for (std::uint64_t i = 0; i < count; ++i) {
            if (!b.varint(v) || v > std::uint64_t(b.end - b.p)) damaged();
            e.strings.emplace_back(b.p, static_cast<std::size_t>(v));
            b.p += v;
        }
        if (b.p != b.end) damaged();
        // The activation carries as many lines as the settings file had, up to seven.
        const bool strings_fit = e.kind == EntryKind::activation ? e.strings.size() <= s.strings
                                                                 : e.strings.size() == s.strings;
        if (e.numbers.size() != s.numbers || !strings_fit) damaged();
        r.entries.push_back(std::move(e));
    }
    return r;
}

Journal::~Journal() {
    if (fd_ >= 0) ::close(fd_);
}

void Journal::open(const std::string& path) {
    if (!on) return;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
    // The program's own file: made anew, or this user's own (never another user's, a link,
    // a pipe, another name for a file).
    const int fd = open_own_file(path, O_WRONLY | O_TRUNC);
    if (fd < 0) return;
    fd_ = fd;
    path_ = path;
    write_out(bytes_);
}

void Journal::write_out(std::string_view bytes) {
    // Where the file ends when none of these bytes are in it: the end of a whole record.
    const auto whole = static_cast<off_t>(bytes_.size() - bytes.size());
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A full disk: the journal goes on in memory; the file keeps its whole records
            // (a record written in part is cut off, so that it reads as a cut journal).
            (void)!::ftruncate(fd_, whole);
            ::close(fd_);
            fd_ = -1;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Journal::add(EntryKind kind, std::vector<std::int64_t> numbers,
                  std::vector<std::string> strings) {
    if (!on) return;
    if (before_add) before_add(kind);
    const auto now = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_).count();
    Entry e{kind, static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, UINT32_MAX)),
            std::move(numbers), std::move(strings)};
    // The time the entry is counted from moves on only by whole milliseconds: the film's
    // clock never loses the time between entries that come faster.
    last_ += std::chrono::milliseconds(e.ms);
    const std::string record = encode_entry(e);
    const std::size_t before = bytes_.size();
    bytes_ += record;
    ++count_;
    if (fd_ >= 0) write_out(std::string_view(bytes_).substr(before));
}

std::string compress_picture(const Picture& p) {
    const auto size = static_cast<uLong>(std::size_t(p.width()) * std::size_t(p.height()) * 4);
    uLongf out_size = compressBound(size);
    std::string out(out_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &out_size,
                  reinterpret_cast<const Bytef*>(p.bits()), size, 1) != Z_OK)
        return {};
    out.resize(out_size);
    return out;
}

void uncompress_picture(const std::string& bytes, Picture& into) {
    const auto size =
        static_cast<uLongf>(std::size_t(into.width()) * std::size_t(into.height()) * 4);
    std::vector<std::uint32_t> pixels(std::size_t(into.width()) * std::size_t(into.height()));
    uLongf got = size;
    if (uncompress(reinterpret_cast<Bytef*>(pixels.data()), &got,
                   reinterpret_cast<const Bytef*>(bytes.data()),
                   static_cast<uLong>(bytes.size())) != Z_OK ||
        got != size)
        damaged();
    for (int y = 0; y < into.height(); ++y)
        std::memcpy(into.line(y), pixels.data() + std::size_t(y) * std::size_t(into.width()),
                    std::size_t(into.width()) * 4);
    into.mark_all_dirty();
}

}  // namespace velimo
