// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a drawing: every input that can change the picture or what the drawing
// reads, and every answer from outside, appended as it happens, so that the making of the
// picture can be replayed exactly (editor/replay.h).
//
// What is recorded, as entries:
// - inputs, as the view hands them to the editor: the pointer over the picture and at the
//   bottom edge, keys and typed characters, the user's changes of the tool panel's controls,
//   the timers' ticks, the window's start, activation (with the settings file's lines) and
//   size;
// - answers from outside, where the drawing asks: a seed for the random generator, the
//   pointer's position, the end of a message, the yes/no answer, the chosen colour, the end
//   of the save and open dialogs, each look at the "stop" button during a sweep;
// - pictures that came from outside (a picture opened, one brought back from the history),
//   compressed, and the marks where a new picture starts.
// Inputs that come while the editor waits for an answer (a click on "stop" during a sweep, a
// timer's tick under a dialog) come before that answer in the journal, as they came.
//
// The file: a header line, then one record per entry, each written by one write() as it
// comes: [body length][body][CRC-32 of the body, 4 bytes], body = [kind][ms since the entry
// before][integers][byte strings], numbers as variable-length integers. A journal cut at any
// byte reads up to its last whole entry; a record whose checksum or content is wrong makes
// the whole journal refused.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velimo {

enum class EntryKind : std::uint8_t {
    // Inputs.
    start = 1,   // screen w, h, logical w, h, decimal separator
    activation,  // strings: the settings file's lines
    resize,      // w, h, pixel w, pixel h, screen w, h, logical w, h
    press,       // button, x, y
    move,        // x, y, held
    release,     // button, x, y
    pointer_at_bottom,
    key,              // code, shift, alt, ctrl, repeated
    character,        // character
    field_character,  // control, character
    click,            // control
    choose_index,     // control, index (options and the list)
    check,            // control, checked
    type_text,        // control; strings: the text
    step,             // control, delta
    enter,            // control
    panel_hover,      // x, y
    panel_press,      // button
    tick,             // timer (0 slow, 1 fast)
    close_help,
    ask_to_quit,
    // Answers.
    seed,          // seed
    pointer,       // x, y
    message_seen,  //
    question,      // yes
    colour,        // chosen, colour
    save_seen,     //
    open_seen,     //
    stop_seen,     //
    // Pictures.
    picture,        // w, h; strings: the pixels, compressed
    picture_start,  // a new picture starts here
    last = picture_start
};

constexpr bool is_input(EntryKind k) {
    return k >= EntryKind::start && k <= EntryKind::ask_to_quit;
}
constexpr bool is_answer(EntryKind k) {
    return k >= EntryKind::seed && k <= EntryKind::stop_seen;
}

struct Entry {
    EntryKind kind = EntryKind::start;
    std::uint32_t ms = 0;  // since the entry before
    std::vector<std::int64_t> numbers;
    std::vector<std::string> strings;

    std::int64_t number(std::size_t i) const { return i < numbers.size() ? numbers[i] : 0; }
};

// The kind of the Error a damaged journal raises.
constexpr const char* journal_error_kind = "EJournalError";

// The first line of every journal.
constexpr std::string_view journal_header = "velimo journal 1\n";

// One entry as its record.
std::string encode_entry(const Entry& e);

struct ReadJournal {
    std::vector<Entry> entries;
    // The file ended inside a record: what came before it is read.
    bool cut = false;
};
// The entries of a journal's bytes; throws Error ("The drawing's journal is damaged.") when a
// record is wrong or the header is not a journal's.
ReadJournal read_journal(std::string_view bytes);

// The journal being written: kept in memory, and appended to its file as each entry comes.
class Journal {
public:
    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Off, nothing is recorded (a replay's editor, benchmarks without it).
    bool on = true;

    // From now on written to this file too, from its first entry: a journal there before is
    // replaced. A file that cannot be made or written leaves the journal in memory only.
    void open(const std::string& path);
    bool on_disk() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    void add(EntryKind kind, std::vector<std::int64_t> numbers = {},
             std::vector<std::string> strings = {});
    // Told of each entry before it is added (tests compare the picture there).
    std::function<void(EntryKind)> before_add;

    // The whole journal so far.
    const std::string& bytes() const { return bytes_; }
    std::size_t entries() const { return count_; }

private:
    void write_out(std::string_view bytes);
    std::string bytes_{journal_header};
    std::size_t count_ = 0;
    int fd_ = -1;
    std::string path_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// A picture's pixels compressed for the journal, and back; the back way throws Error when the
// bytes are not a picture of that size.
class Picture;
std::string compress_picture(const Picture& p);
void uncompress_picture(const std::string& bytes, Picture& into);

}  // namespace velimo
