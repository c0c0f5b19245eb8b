// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/journal.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/state.h"
#include "base/text.h"
#include "pixels/picture.h"

namespace velimo {

namespace {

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
            return {3, 1};
        case EntryKind::picture_again:
            return {1, 0};
        case EntryKind::checkpoint:
            return {5, 1};
        case EntryKind::reported:
            return {0, 1};
        case EntryKind::touch_begin:
        case EntryKind::touch_move:
            return {3, 0};
        case EntryKind::touch_end:
            return {4, 0};
        case EntryKind::touch_cancel:
            return {0, 0};
        case EntryKind::pen_press:
            return {4, 0};
        case EntryKind::pen_move:
        case EntryKind::pen_release:
            return {3, 0};
        case EntryKind::pen_near:
        case EntryKind::pen_away:
            return {0, 0};
        case EntryKind::redrawn:
            return {2, 1};
        case EntryKind::key_up:
        case EntryKind::panel_mode:
            return {1, 0};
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

std::chrono::steady_clock::time_point Journal::now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void Journal::open(const std::string& path) {
    if (!on) return;
    path_ = path;
    write_file(true);
}

// The whole journal into a new file in place of the old one, or the last entry on its end.
void Journal::write_file(bool whole) {
    if (path_.empty()) return;
    const bool written =
        whole ? file_.replace(path_, bytes_)
              : file_.is_open() && file_.append(std::string_view(bytes_).substr(last_record_));
    if (written) {
        reported_ = false;
        return;
    }
    if (!file_.is_open() && !reported_) unreported_ = true;
}

std::string Journal::failure() {
    if (!unreported_) return {};
    unreported_ = false;
    reported_ = true;
    // TRANSLATORS: the journal is the file in which Velimo records the drawing as it is made
    // (R replays it, films and posters are made from it). %1 is its path, %2 the system's
    // reason.
    return fill(translate("The drawing's journal cannot be written to %1 (%2): the drawing goes "
                          "on, and R and films still show it, but it will not outlast the "
                          "program."),
                {path_, file_.error()});
}

void Journal::append(const Entry& e) {
    last_record_ = bytes_.size();
    const std::string record = encode_entry(e);
    // The memory grows by an eighth at a time, not double: what the journal holds is what it
    // costs.
    if (bytes_.size() + record.size() > bytes_.capacity()) {
        // (A string's own reserve would double it.)
        std::string larger;
        larger.reserve(std::max(bytes_.size() + record.size(), bytes_.size() + bytes_.size() / 8));
        larger += bytes_;
        bytes_.swap(larger);
    }
    bytes_ += record;
    ++count_;
    write_file(false);
}

void Journal::add(EntryKind kind, std::vector<std::int64_t> numbers,
                  std::vector<std::string> strings) {
    if (!on) return;
    if (before_add) before_add(kind);
    const auto t = now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - last_).count();
    Entry e{kind, static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, UINT32_MAX)),
            std::move(numbers), std::move(strings)};
    // The time the entry is counted from moves on only by whole milliseconds: the film's
    // clock never loses the time between entries that come faster.
    last_ += std::chrono::milliseconds(e.ms);
    append(e);
}

void Journal::add_picture(const Picture& now, const Picture& before) {
    if (!on) return;
    const bool comparable = before.width() == now.width() && before.height() == now.height();
    std::size_t differing = 0;
    if (comparable) {
        const std::size_t n = std::size_t(now.width()) * std::size_t(now.height());
        const std::uint32_t* a = now.bits();
        const std::uint32_t* b = before.bits();
        for (std::size_t i = 0; i < n; ++i) differing += a[i] != b[i];
        // Nothing changed: a replay has this picture already.
        if (differing == 0) return;
    }
    const std::uint64_t hash = picture_hash(now);
    if (const auto known = pictures_.find(hash); known != pictures_.end()) {
        add(EntryKind::picture_again, {known->second});
        return;
    }
    pictures_.emplace(hash, ++picture_count_);
    // Most pixels the same (a step back over a stroke): the difference compresses to little.
    const bool as_difference =
        comparable && differing < std::size_t(now.width()) * std::size_t(now.height()) / 2;
    add(EntryKind::picture, {now.width(), now.height(), as_difference ? 1 : 0},
        {compress_picture(now, as_difference ? &before : nullptr)});
}

void Journal::restart(std::vector<std::int64_t> screen, std::string state, const Picture& picture) {
    if (!on) return;
    if (before_restart) before_restart(bytes_);
    // A new string: the memory of the journal let go goes with it.
    bytes_ = std::string(journal_header);
    count_ = 0;
    pictures_.clear();
    picture_count_ = 0;
    pictures_.emplace(picture_hash(picture), 0);
    last_ = now();
    last_record_ = bytes_.size();
    bytes_ += encode_entry({EntryKind::checkpoint, 0, std::move(screen), {std::move(state)}});
    ++count_;
    write_file(true);
}

std::uint64_t picture_hash(const Picture& p) {
    // Four lanes of multiply and rotate over the pixels two at a time, folded with the size.
    const std::size_t n = std::size_t(p.width()) * std::size_t(p.height());
    const std::uint32_t* px = p.bits();
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                              0x27D4EB2F165667C5ull};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 4; ++k) {
            const std::uint64_t v = std::uint64_t(px[i + 2 * k]) | std::uint64_t(px[i + 2 * k + 1])
                                                                       << 32;
            lanes[k] = ((lanes[k] ^ v) * 0x9FB21C651E98DF25ull);
            lanes[k] = lanes[k] << 29 | lanes[k] >> 35;
        }
    std::uint64_t h = std::uint64_t(p.width()) << 32 ^ std::uint64_t(p.height());
    for (; i < n; ++i) h = (h ^ px[i]) * 0x100000001B3ull;
    for (std::uint64_t lane : lanes) {
        h ^= lane;
        h *= 0x9FB21C651E98DF25ull;
        h ^= h >> 32;
    }
    return h;
}

std::string compress_picture(const Picture& p, const Picture* base) {
    const std::size_t n = std::size_t(p.width()) * std::size_t(p.height());
    const auto size = static_cast<uLong>(n * 4);
    std::vector<std::uint32_t> difference;
    const std::uint32_t* pixels = p.bits();
    if (base) {
        difference.resize(n);
        for (std::size_t i = 0; i < n; ++i) difference[i] = pixels[i] ^ base->bits()[i];
        pixels = difference.data();
    }
    uLongf out_size = compressBound(size);
    std::string out(out_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &out_size,
                  reinterpret_cast<const Bytef*>(pixels), size, 1) != Z_OK)
        return {};
    out.resize(out_size);
    // The worst case's spare capacity released: a picture kept holds what it takes.
    out.shrink_to_fit();
    return out;
}

void uncompress_picture(const std::string& bytes, Picture& into, const Picture* base) {
    const std::size_t n = std::size_t(into.width()) * std::size_t(into.height());
    if (base && (base->width() != into.width() || base->height() != into.height())) damaged();
    const auto size = static_cast<uLongf>(n * 4);
    std::vector<std::uint32_t> pixels(n);
    uLongf got = size;
    if (uncompress(reinterpret_cast<Bytef*>(pixels.data()), &got,
                   reinterpret_cast<const Bytef*>(bytes.data()),
                   static_cast<uLong>(bytes.size())) != Z_OK ||
        got != size)
        damaged();
    if (base)
        for (std::size_t i = 0; i < n; ++i) pixels[i] ^= base->bits()[i];
    for (int y = 0; y < into.height(); ++y)
        std::memcpy(into.line(y), pixels.data() + std::size_t(y) * std::size_t(into.width()),
                    std::size_t(into.width()) * 4);
    into.mark_all_dirty();
}

}  // namespace velimo
