// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing's journal replayed: an editor of its own, without files, sound or boxes, is
// given every entry again, and answers where the drawing asks come from the journal, so that
// the picture is, after every input, what it was when the user drew it.
//
// A journal holds the making of one picture: it begins with the checkpoint of the drawing's
// state when that picture started (start-up, New, a picture opened), or, cut before its first
// checkpoint, with the program's start. The replay puts that state in place and draws the
// rest. The film's time is the journal's with every pause longer than kLongestPause
// shortened to it: a pause is the time from one thing the user did (a press, a move with a
// button held, a key, a control changed) to the next, whatever ticked meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/colour.h"
#include "base/random.h"
#include "editor/journal.h"
#include "editor/redrawing.h"
#include "pixels/picture.h"

namespace velimo {

class Editor;
class Picture;
class ReplayPlatform;
class ScaledCopy;

class Replay {
public:
    static constexpr std::int64_t kLongestPause = 400;  // ms
    // The largest side of a screen or picture a journal may give.
    static constexpr std::int64_t kLargestScreen = 16384;

    // Called before each input is replayed: its place among the journal's entries, and the
    // picture as it is then.
    using InputSeen = std::function<void(std::size_t, const Picture&)>;
    // Reads the journal and puts its checkpoint in place. Throws Error when the journal is
    // damaged or does not replay (an answer where another was asked for). A journal whose
    // screens are larger than `largest_side` either way is refused as damaged.
    explicit Replay(std::string_view journal, InputSeen before_input = {},
                    std::int64_t largest_side = kLargestScreen);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Every stroke from now on drawn with these settings, and the pictures of earlier redraws
    // passed over: the drawing drawn again (Shift+R).
    void redraw_with(const Redrawing& r);
    // Every change of the replay's picture drawn into `copy` too, at its scale, from now on
    // (its picture as it is now first).
    void draw_also_into(ScaledCopy& copy);
    // The entries replayed, of how many: a long replay's progress.
    std::size_t entries_replayed() const { return next_; }
    std::size_t entry_count() const { return entries_.size(); }
    // Replays the next `count` entries (and the answers they read); false once every entry
    // is replayed.
    bool advance_by(std::size_t count);

    // The film's length in ms, pauses shortened.
    std::int64_t length() const;
    // Replays the entries up to `ms` of the film; false once every entry is replayed. With
    // `go_on`, asked after each entry, it stops early once that says no.
    bool advance_to(std::int64_t ms, const std::function<bool()>& go_on = {});
    void to_end() { advance_to(INT64_MAX); }
    bool ended() const { return next_ >= entries_.size(); }

    const Picture& picture() const;
    // The colour of the replay's next new picture, which a larger one is padded with.
    Colour background() const;
    // The journal was cut inside an entry: what came before it is replayed.
    bool cut() const { return cut_; }

    // Where the replay's editor asks: the next entry of this kind, after the inputs that came
    // while the user was asked; an empty entry once the journal has ended. None of those
    // inputs waits for an answer in its turn (the live program takes none that would while it
    // waits), nor is a key (a box or a sweep takes them): a journal that says otherwise is
    // refused as damaged, and the replay never goes deeper than one wait.
    Entry answer(EntryKind kind);

    // The bytes the replay keeps for the pictures a later entry names again. They stay within
    // kKeptPerJournalByte times the journal's size and one picture (its four bytes a pixel):
    // a journal that would need more is refused as too large (journal_too_large_kind).
    static constexpr std::size_t kKeptPerJournalByte = 2;
    std::size_t kept_bytes() const { return kept_bytes_; }

private:
    void step();
    void start_from(const Entry& checkpoint);
    // A picture of the journal put in place of the drawing.
    void put_picture(const Entry& e);
    // The replay's own random generator, in place while it runs.
    struct OwnRandom;

    std::vector<Entry> entries_;
    std::vector<std::int64_t> times_;  // film time of each entry, pauses shortened
    std::size_t next_ = 0;
    std::int64_t largest_side_;
    // A picture that a later entry names again, by its number: compressed whole, or as its
    // difference from a picture kept whole (its number in `base`).
    struct Kept {
        std::string bytes;
        std::int64_t base = -1;
        bool known = false;
    };
    void keep(std::int64_t number, Kept& kept, const std::string* whole);
    std::map<std::int64_t, Kept> kept_;
    std::size_t kept_bytes_ = 0;
    std::size_t journal_size_ = 0;
    // The last picture kept whole, as its pixels, and its number: the others are kept as
    // their difference from it.
    Picture reference_;
    std::int64_t reference_number_ = -1;
    int waiting_ = 0;  // the waits for an answer under way: 0 or 1
    std::int64_t pictures_ = 0;
    bool cut_ = false;
    bool redrawing_ = false;
    InputSeen before_input_;
    RandomState random_;
    std::unique_ptr<ReplayPlatform> platform_;
    std::unique_ptr<Editor> editor_;
};

}  // namespace velimo
