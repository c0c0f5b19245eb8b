// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/replay.h"

#include <algorithm>
#include <utility>

#include "base/audio_output.h"
#include "base/error.h"
#include "base/platform.h"
#include "base/state.h"
#include "base/text.h"
#include "editor/editor.h"

namespace velimo {

namespace {

// Uses the one error kind that step() rethrows, so a mismatch found deep inside the editor's
// dispatch still reaches the caller of the replay.
[[noreturn]] void does_not_replay() {
    throw Error(journal_error_kind, translate("The drawing's journal is damaged."));
}

[[noreturn]] void too_large() {
    throw Error(journal_too_large_kind,
                translate("The drawing's journal is too large to be drawn again."));
}

// What a box or a sweep waits for: while it waits, nothing else waits.
bool is_wait(EntryKind k) {
    return k == EntryKind::question || k == EntryKind::colour || k == EntryKind::save_seen ||
           k == EntryKind::open_seen || k == EntryKind::stop_seen;
}

// Plays nothing.
class Silence : public AudioOutput {
public:
    bool open(const SoundFormat&) override { return true; }
    void play(const std::int32_t*, std::size_t) override {}
    void close() override {}
};

}  // namespace

// The platform of a replay's editor: the screen the journal says, answers from the journal,
// and nothing shown, written, played or asked.
class ReplayPlatform : public Platform {
public:
    explicit ReplayPlatform(Replay& r) : replay_(r) {}
    int width = 0, height = 0, logical_width = 0, logical_height = 0;
    char separator = '.';

    int screen_width() const override { return width; }
    int screen_height() const override { return height; }
    int screen_logical_width() const override { return logical_width; }
    int screen_logical_height() const override { return logical_height; }
    char decimal_separator() const override { return separator; }
    std::string executable_directory() const override { return {}; }
    void set_cursor(Cursor) override {}
    Point pointer() const override {
        const Entry e = replay_.answer(EntryKind::pointer);
        return {static_cast<int>(e.number(0)), static_cast<int>(e.number(1))};
    }
    void set_pointer(Point) override {}
    // A message has no answer: what the live drawing said depended on its files.
    void message(const std::string&) override {}
    void note(const std::string&) override {}
    bool question(const std::string&, const std::string&) override {
        return replay_.answer(EntryKind::question).number(0) != 0;
    }
    std::optional<Colour> choose_colour(Colour, const std::vector<Colour>&) override {
        const Entry e = replay_.answer(EntryKind::colour);
        if (e.number(0) == 0) return std::nullopt;
        return static_cast<Colour>(e.number(1));
    }
    // What was saved changed nothing; what was opened comes as a picture of the journal.
    std::optional<SaveAnswer> save_dialog(const SaveDialog&) override {
        replay_.answer(EntryKind::save_seen);
        return std::nullopt;
    }
    std::optional<std::string> open_dialog(const OpenDialog&) override {
        replay_.answer(EntryKind::open_seen);
        return std::nullopt;
    }
    std::optional<std::string> choose_picture(const std::vector<std::string>&) override {
        replay_.answer(EntryKind::open_seen);
        return std::nullopt;
    }
    void full_screen() override {}
    void give_focus(Control&) override {}
    void repaint_picture() override {}
    void handle_stop() override { replay_.answer(EntryKind::stop_seen); }
    void drop_keys() override {}
    void finish() override {}
    void show(Showing&) override {}
    bool progress(const std::string&, int, int) override { return false; }
    void print(Printing&) override {}
    AudioOutput& audio() override { return silence_; }

    // `first` is where the four screen numbers begin: 0 in a checkpoint or a start, 4 in a resize.
    void take_screen(const Entry& e, std::size_t first) {
        width = static_cast<int>(e.number(first));
        height = static_cast<int>(e.number(first + 1));
        logical_width = static_cast<int>(e.number(first + 2));
        logical_height = static_cast<int>(e.number(first + 3));
    }

private:
    Replay& replay_;
    Silence silence_;
};

// Swaps the replay's generator with the one in use, and back on leaving, also when a throw
// unwinds. step() and answer() count on their caller holding one; a second one nested inside would
// install the moved-from random_.
struct Replay::OwnRandom {
    explicit OwnRandom(Replay& r) : r_(r), saved_(exchange_random(std::move(r.random_))) {}
    ~OwnRandom() { r_.random_ = exchange_random(std::move(saved_)); }
    Replay& r_;
    RandomState saved_;
};

Replay::Replay(std::string_view journal, InputSeen before_input, std::int64_t largest_side)
    : largest_side_(largest_side),
      journal_size_(journal.size()),
      before_input_(std::move(before_input)) {
    ReadJournal read = read_journal(journal);
    entries_ = std::move(read.entries);
    cut_ = read.cut;
    if (!entries_.empty() && entries_.front().kind != EntryKind::start &&
        entries_.front().kind != EntryKind::checkpoint)
        does_not_replay();
    // The timers' ticks, the pointer wandering with no button held and the pen coming near
    // or going come while the user does nothing: a pause is counted from the last thing the
    // user did.
    std::int64_t active = 0, since_active = 0;
    times_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        since_active += i == 0 ? 0 : e.ms;
        const std::int64_t t = active + std::min(since_active, kLongestPause);
        times_.push_back(t);
        const bool idle = e.kind == EntryKind::tick || e.kind == EntryKind::panel_hover ||
                          e.kind == EntryKind::pointer_at_bottom || e.kind == EntryKind::pen_near ||
                          e.kind == EntryKind::pen_away ||
                          (e.kind == EntryKind::move && e.number(2) == 0) || !is_input(e.kind);
        if (!idle) {
            active = t;
            since_active = 0;
        }
        if (i > 0 && e.kind == EntryKind::checkpoint) does_not_replay();
        if (e.kind == EntryKind::picture_again) kept_[e.number(0)];
    }
    random_.source = [this](std::uint32_t) {
        const Entry e = answer(EntryKind::seed);
        return e.numbers.empty() ? 1u : static_cast<std::uint32_t>(e.number(0));
    };
    platform_ = std::make_unique<ReplayPlatform>(*this);
    editor_ = std::make_unique<Editor>(*platform_, EditorMode::replay);
    if (!entries_.empty() && entries_.front().kind == EntryKind::checkpoint) {
        const OwnRandom own(*this);
        start_from(entries_.front());
        next_ = 1;
    }
}

// Defined here because the header only declares Editor and ReplayPlatform, and unique_ptr needs
// the whole types to delete them.
Replay::~Replay() = default;

void Replay::start_from(const Entry& checkpoint) {
    for (std::size_t i = 0; i < 4; ++i)
        if (checkpoint.number(i) < 0 || checkpoint.number(i) > largest_side_) does_not_replay();
    platform_->take_screen(checkpoint, 0);
    platform_->separator = static_cast<char>(checkpoint.number(4));
    try {
        editor_->restore(checkpoint.strings.at(0), largest_side_);
    } catch (const DamagedState&) {
        does_not_replay();
    }
    if (const auto kept = kept_.find(0); kept != kept_.end()) keep(0, kept->second, nullptr);
}

void Replay::keep(std::int64_t number, Kept& kept, const std::string* whole) {
    const Picture& image = editor_->picture();
    kept = Kept{};
    // Most pictures a journal names again differ from the last one kept whole by a few
    // strokes: their difference from it is small. One that differs more is kept whole and
    // becomes the reference.
    if (reference_number_ >= 0 && reference_.width() == image.width() &&
        reference_.height() == image.height()) {
        std::string difference = compress_picture(image, &reference_);
        if (difference.size() <= kept_.at(reference_number_).bytes.size() / 2) {
            kept.bytes = std::move(difference);
            kept.base = reference_number_;
        }
    }
    if (kept.base < 0) {
        kept.bytes = whole ? *whole : compress_picture(image);
        reference_ = image;
        reference_number_ = number;
    }
    kept.known = true;
    // The memory the bytes hold, not only their number.
    kept.bytes.shrink_to_fit();
    kept_bytes_ += kept.bytes.capacity();
    const std::size_t picture_bytes = std::size_t(image.width()) * std::size_t(image.height()) * 4;
    if (kept_bytes_ > kKeptPerJournalByte * journal_size_ + picture_bytes) too_large();
}

std::int64_t Replay::length() const {
    return entries_.empty() ? 0 : times_.back();
}

void Replay::draw_also_into(ScaledCopy& copy) {
    editor_->picture().draw_also_into(&copy);
}

// The count is a minimum unless the journal ends: from entry 10 with a count of 32, the last step
// may start at 41 and read two answers, leaving next_ at 44.
bool Replay::advance_by(std::size_t count) {
    const OwnRandom own(*this);
    for (const std::size_t end = next_ + count; next_ < entries_.size() && next_ < end;) step();
    return !ended();
}

bool Replay::advance_to(std::int64_t ms, const std::function<bool()>& go_on) {
    const OwnRandom own(*this);
    while (next_ < entries_.size() && times_[next_] <= ms) {
        step();
        if (go_on && !go_on()) break;
    }
    return !ended();
}

const Picture& Replay::picture() const {
    return editor_->picture();
}

void Replay::put_picture(const Entry& e) {
    Picture& image = editor_->picture();
    // A copy drawn along takes the pixels that changed.
    const Picture before = image.drawn_also() ? image.shared() : Picture();
    if (e.kind == EntryKind::picture_again) {
        const auto kept = kept_.find(e.number(0));
        if (kept == kept_.end() || !kept->second.known) does_not_replay();
        if (kept->second.base >= 0) {
            uncompress_picture(kept_.at(kept->second.base).bytes, image);
            uncompress_picture(kept->second.bytes, image, &image);
        } else {
            uncompress_picture(kept->second.bytes, image);
        }
        image.written_over(before);
        return;
    }
    const std::int64_t number = ++pictures_;
    // A picture of another size than the drawing's is not one the drawing had.
    if (e.number(0) != image.width() || e.number(1) != image.height() || e.number(2) < 0 ||
        e.number(2) > 1)
        does_not_replay();
    uncompress_picture(e.strings.at(0), image, e.number(2) == 1 ? &image : nullptr);
    image.written_over(before);
    if (const auto kept = kept_.find(number); kept != kept_.end())
        keep(number, kept->second, e.number(2) == 0 ? &e.strings.at(0) : nullptr);
}

Colour Replay::background() const {
    return editor_->parts().sheet.background;
}

void Replay::step() {
    const std::size_t index = next_++;
    Entry e = entries_[index];
    // An answer the replay does not ask for (a message the live drawing's files caused) is
    // passed over.
    if (is_answer(e.kind)) return;
    if (e.kind == EntryKind::picture || e.kind == EntryKind::picture_again) {
        put_picture(e);
        return;
    }
    if (e.kind == EntryKind::redrawn) {
        // A redraw's picture: a redraw of its own draws everything again instead.
        if (redrawing_) return;
        Picture& image = editor_->picture();
        const Picture before = image.drawn_also() ? image.shared() : Picture();
        if (e.number(0) != image.width() || e.number(1) != image.height()) does_not_replay();
        uncompress_picture(e.strings.at(0), image);
        image.written_over(before);
        return;
    }
    if (is_input(e.kind) && before_input_) before_input_(index, editor_->picture());
    // Screens no window has: a journal that says so is not one the program wrote.
    if (e.kind == EntryKind::start || e.kind == EntryKind::resize) {
        const std::size_t first = e.kind == EntryKind::start ? 0 : 4;
        for (std::size_t i = 0; i < 4; ++i)
            if (e.number(i) < 0 || e.number(i) > largest_side_ || e.number(first + i) < 0 ||
                e.number(first + i) > largest_side_)
                does_not_replay();
    }
    if (e.kind == EntryKind::start) {
        platform_->take_screen(e, 0);
        platform_->separator = static_cast<char>(e.number(4));
    }
    if (e.kind == EntryKind::resize) platform_->take_screen(e, 4);
    try {
        editor_->dispatch(e);
    } catch (const Error& x) {
        // What the live drawing said and went on from, the replay goes on from too.
        if (x.kind() == journal_error_kind) throw;
    }
}

Entry Replay::answer(EntryKind kind) {
    // Asked while an input that came during a wait is replayed: the live program waits for
    // one answer at a time.
    const bool inside_wait = waiting_ > 0;
    if (inside_wait && is_wait(kind)) does_not_replay();
    struct Waiting {
        int& n;
        explicit Waiting(int& w) : n(++w) {}
        ~Waiting() { --n; }
    };
    while (next_ < entries_.size()) {
        const Entry& e = entries_[next_];
        if (e.kind == kind) return entries_[next_++];
        if (e.kind == EntryKind::message_seen) {
            ++next_;
            continue;
        }
        // Another answer, an input inside an input's wait, a key where a box or a sweep
        // has them: no journal the program writes.
        if (is_answer(e.kind) || inside_wait || e.kind == EntryKind::key ||
            e.kind == EntryKind::character || e.kind == EntryKind::field_character)
            does_not_replay();
        const Waiting w(waiting_);
        step();
    }
    return Entry{kind, 0, {}, {}};
}

}  // namespace velimo
