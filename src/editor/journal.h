// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a drawing: every input that can change the picture or what the drawing
// reads, and every external answer, appended as it happens, so that the making of the
// picture can be replayed exactly (editor/replay.h).
//
// What is recorded, as entries:
// - inputs, as the view hands them to the editor: the pointer over the picture and at the
//   bottom edge, the fingers and the pen on the picture (their points, ids, the pen's
//   pressure and end, how long a press was held), keys and typed characters, the user's changes of
//   the tool panel's controls, the timers' ticks, the window's start, activation (with the settings
//   file's lines) and size;
// - external answers, where the drawing asks: a seed for the random generator, the
//   pointer's position, the end of a message, the yes/no answer, the chosen colour, the end
//   of the save and open dialogs, each look at the "stop" button during a sweep;
// - pictures brought back from the history, compressed: as their difference from the picture
//   before where that is smaller, as a reference where the journal holds the same picture
//   already, not at all where nothing changed;
// - the picture drawn again in another symmetry (Shift+R), compressed;
// - what was reported to the user between two inputs (a file that could not be written).
// Inputs that come while the editor waits for an answer (a click on "stop" during a sweep, a
// timer's tick under a dialog) come before that answer in the journal, as they came.
//
// The journal holds the making of the current picture only: at each new picture (start-up,
// New, a picture opened) it starts again from a checkpoint, the whole state of the drawing
// then, so that its size is what this picture's making costs, not what the session did.
//
// The file: a header line, then one record per entry, each written by one write() as it
// comes: [body length][body][CRC-32 of the body, 4 bytes], body = [kind][ms since the entry
// before][integers][byte strings], numbers as variable-length integers. At each checkpoint a
// new file takes the old one's place whole. A journal cut at any byte reads up to its last
// whole entry; a record whose checksum or content is wrong makes the whole journal refused.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pixels/picture.h"
#include "storage/growing_file.h"

namespace velimo {

// The kinds keep their numbers: a new kind takes the next one.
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
    // Pictures that came from the undo history's files.
    picture,        // w, h, how (0: the pixels, 1: their difference from the picture before);
                    // strings: compressed
    picture_again,  // the same picture as the n-th the journal holds (0: its checkpoint's)
    // Where the journal begins: the drawing's state at its last new picture.
    checkpoint,  // screen w, h, logical w, h, decimal separator; strings: the state
    // Between two inputs: an external failure reported to the user (a history picture or the
    // journal that could not be written, a picture that could not be saved or read).
    reported,  // strings: the text
    // Inputs: the fingers and the pen on the picture.
    touch_begin,  // finger id, x, y
    touch_move,   // finger id, x, y
    touch_end,    // finger id, x, y, ms it was down
    touch_cancel,
    pen_press,    // x, y, pressure (1/65536), eraser
    pen_move,     // x, y, pressure (1/65536)
    pen_release,  // x, y, ms it was down
    pen_near,
    pen_away,
    // The drawing drawn again in another symmetry (Shift+R), in place of the picture.
    redrawn,  // w, h; strings: compressed
    // Inputs: a key that went up (the Ctrl key).
    key_up,  // code
    // Inputs: the tool panel's switch between words and pictures.
    panel_mode,  // the mode
    last = panel_mode
};

// What an entry is: something the user or the window did (an input), an answer the drawing
// asked for, or neither (pictures, the checkpoint, what was reported to the user).
enum class EntryClass { input, answer, other };
constexpr EntryClass classify(EntryKind k) {
    switch (k) {
        case EntryKind::start:
        case EntryKind::activation:
        case EntryKind::resize:
        case EntryKind::press:
        case EntryKind::move:
        case EntryKind::release:
        case EntryKind::pointer_at_bottom:
        case EntryKind::key:
        case EntryKind::character:
        case EntryKind::field_character:
        case EntryKind::click:
        case EntryKind::choose_index:
        case EntryKind::check:
        case EntryKind::type_text:
        case EntryKind::step:
        case EntryKind::enter:
        case EntryKind::panel_hover:
        case EntryKind::panel_press:
        case EntryKind::tick:
        case EntryKind::close_help:
        case EntryKind::ask_to_quit:
        case EntryKind::touch_begin:
        case EntryKind::touch_move:
        case EntryKind::touch_end:
        case EntryKind::touch_cancel:
        case EntryKind::pen_press:
        case EntryKind::pen_move:
        case EntryKind::pen_release:
        case EntryKind::pen_near:
        case EntryKind::pen_away:
        case EntryKind::key_up:
        case EntryKind::panel_mode:
            return EntryClass::input;
        case EntryKind::seed:
        case EntryKind::pointer:
        case EntryKind::message_seen:
        case EntryKind::question:
        case EntryKind::colour:
        case EntryKind::save_seen:
        case EntryKind::open_seen:
        case EntryKind::stop_seen:
            return EntryClass::answer;
        case EntryKind::picture:
        case EntryKind::picture_again:
        case EntryKind::checkpoint:
        case EntryKind::reported:
        case EntryKind::redrawn:
            return EntryClass::other;
    }
    return EntryClass::other;
}
constexpr bool is_input(EntryKind k) {
    return classify(k) == EntryClass::input;
}
constexpr bool is_answer(EntryKind k) {
    return classify(k) == EntryClass::answer;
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
// A journal whose replay would keep more than its bounds allow (Replay::kept_bytes).
constexpr const char* journal_too_large_kind = "EJournalTooLarge";

// The first line of every journal.
constexpr std::string_view journal_header = "velimo journal 2\n";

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
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Off, nothing is recorded (a replay's editor, benchmarks without it).
    bool on = true;
    // Where the entries' times come from from now on (tests and benchmarks put a clock of
    // their own; empty: the steady clock).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void set_clock(Clock c) {
        clock_ = std::move(c);
        last_ = now();
    }

    // From now on written to this file too, from its first entry: a journal there before is
    // replaced. A file that cannot be made or written leaves the journal in memory only, and
    // says so once (failure()).
    void open(const std::string& path);
    bool on_disk() const { return file_.is_open(); }
    const std::string& path() const { return path_; }

    void add(EntryKind kind, std::vector<std::int64_t> numbers = {},
             std::vector<std::string> strings = {});
    // A picture that came from the undo history's files over `before` (the picture as it was just
    // before): nothing when they are the same, a reference when the journal holds it already, else
    // the smaller of its pixels and its difference from `before`.
    void add_picture(const Picture& now, const Picture& before);
    // Starts again from a checkpoint (its screen numbers and state): the entries before it
    // are let go, and a new file takes the old one's place.
    void restart(std::vector<std::int64_t> screen, std::string state, const Picture& picture);
    // Called with each entry before it is added (tests compare the picture there).
    std::function<void(EntryKind)> before_add;
    // Called with the whole journal just before a checkpoint lets it go (tests replay it).
    std::function<void(const std::string&)> before_restart;

    // The whole journal since its checkpoint.
    const std::string& bytes() const { return bytes_; }
    std::size_t entries() const { return count_; }

    // Why the file stopped, the first time it did since it last worked; empty otherwise.
    std::string failure();

private:
    void append(const Entry& e);
    void write_file(bool whole);

public:
    // The drawing's clock (the entries' times).
    std::chrono::steady_clock::time_point now() const;

private:
    std::string bytes_{journal_header};
    std::size_t last_record_ = journal_header.size();  // where the last entry begins
    std::size_t count_ = 0;
    GrowingFile file_;
    std::string path_;
    // The file stopped and was not reported yet; it was reported.
    bool unreported_ = false, reported_ = false;
    Clock clock_;
    std::chrono::steady_clock::time_point last_ = now();
    // The pictures the journal holds (its checkpoint's first), by their pixels' hash.
    std::unordered_map<std::uint64_t, std::int64_t> pictures_;
    std::int64_t picture_count_ = 0;
};

// A picture's pixels compressed for the journal, and back; the back way throws Error when the
// bytes are not a picture of that size. With a base, the difference from the base's pixels.
std::string compress_picture(const Picture& p, const Picture* base = nullptr);
void uncompress_picture(const std::string& bytes, Picture& into, const Picture* base = nullptr);
// A hash of a picture's size and pixels.
std::uint64_t picture_hash(const Picture& p);

}  // namespace velimo
