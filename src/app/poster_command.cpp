// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/poster_command.h"

#include <chrono>
#include <new>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "editor/journal.h"
#include "editor/poster.h"
#include "formats/picture_files.h"
#include "storage/atomic_file.h"
#include "storage/locations.h"

namespace velimo {

namespace {

// A journal is read whole, and its replay holds its bytes, its entries (about 10 bytes for
// each byte of a journal of small entries: 290 MB for 2 million moves, 28 MB), what it keeps
// (Replay::kept_bytes, at most twice the journal), the picture, the poster and the picture
// kept as the reference (a gigabyte each at the largest): a journal of 128 MiB stays under
// 5 GB, within a machine of 8 GB. Larger is refused as too large.
constexpr std::size_t kLargestJournal = std::size_t(128) << 20;

// The progress on one line of the terminal, once the drawing has taken a while, at most five
// times a second.
class ProgressLine {
public:
    ProgressLine(std::string_view language, std::ostream& err, bool terminal,
                 std::chrono::milliseconds after)
        : language_(language), err_(err), terminal_(terminal), after_(after) {}
    ~ProgressLine() { end(); }
    bool show(std::size_t done, std::size_t total) {
        if (!terminal_) return true;
        const auto now = Clock::now();
        if (now - start_ < after_ || (shown_ && now - last_ < std::chrono::milliseconds(200)))
            return true;
        last_ = now;
        const std::size_t percent = total ? done * 100 / total : 100;
        err_ << "\r"
             // TRANSLATORS: %1 is how much of the poster is drawn, a percentage: write the
             // percent sign as your language writes it after a number ("50 %", "50%").
             << fill(translate_in(language_, "velimo: drawing the poster… %1 %"),
                     {std::to_string(percent)})
             << std::flush;
        shown_ = true;
        return true;
    }
    // The line ends before anything else is said.
    void end() {
        if (shown_) err_ << "\n" << std::flush;
        shown_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string_view language_;
    std::ostream& err_;
    bool terminal_;
    std::chrono::milliseconds after_;
    bool shown_ = false;
    Clock::time_point start_ = Clock::now(), last_{};
};

}  // namespace

std::string default_journal_path(const std::string& program_directory) {
    return choose_locations(program_directory).history + "journal";
}

int make_poster(const PosterRequest& request, std::string_view language, std::ostream& err,
                bool terminal) {
    auto fail = [&](int status, std::string_view text,
                    std::initializer_list<std::string_view> values) {
        err << fill(text, values) << std::flush;
        return status;
    };
    const std::string& out = request.out;
    if (!saved_format(out))
        return fail(2,
                    translate_in(
                        language,
                        "velimo: cannot save %1: the name of a picture ends in .png, .bmp, .jpg or "
                        ".jpeg\n"),
                    {out});
    // OUT where it can be written, before the drawing: the write itself says so again at the
    // end, whole or not at all.
    {
        const AtomicFile probe(out);
        if (probe.not_regular())
            return fail(
                1,
                translate_in(language,
                             "velimo: cannot write the poster %1: it is not a regular file\n"),
                {out});
        if (probe.another_users())
            return fail(
                1,
                translate_in(language,
                             "velimo: cannot write the poster %1: it belongs to another user\n"),
                {out});
        if (!probe.ok())
            return fail(1, translate_in(language, "velimo: cannot write the poster %1\n"), {out});
    }
    const std::string path =
        request.journal ? *request.journal : default_journal_path(executable_directory_path());
    std::vector<char> bytes;
    switch (read_file(path, bytes, kLargestJournal + 1)) {
        case ReadResult::read:
            break;
        case ReadResult::missing:
            return fail(1, translate_in(language, "velimo: there is no journal %1\n"), {path});
        case ReadResult::not_regular:
            return fail(1, translate_in(language, "velimo: the journal %1 is not a regular file\n"),
                        {path});
        case ReadResult::unreadable:
            return fail(1, translate_in(language, "velimo: cannot read the journal %1\n"), {path});
    }
    if (bytes.size() > kLargestJournal)
        return fail(1, translate_in(language, "velimo: the journal %1 is too large\n"), {path});
    std::optional<Picture> poster;
    ProgressLine line(language, err, terminal, request.progress_after);
    try {
        poster = draw_poster(
            std::string_view(bytes.data(), bytes.size()), request.scale,
            [&line](std::size_t done, std::size_t total) { return line.show(done, total); });
        line.end();
        std::vector<char>().swap(bytes);
        if (!poster || poster->width() == 0 || poster->height() == 0)
            return fail(1, translate_in(language, "velimo: the journal %1 holds no picture\n"),
                        {path});
        write_picture(*poster, out, true);
    } catch (const CopyTooLarge& t) {
        line.end();
        return fail(
            1,
            translate_in(
                language,
                "velimo: the poster would be %1 × %2 pixels, more than %3 on a side: choose "
                "a smaller scale\n"),
            {std::to_string(t.width), std::to_string(t.height),
             std::to_string(kLargestPosterSide)});
    } catch (const std::bad_alloc&) {
        line.end();
        return fail(1, translate_in(language, "velimo: not enough memory for the poster\n"), {});
    } catch (const Error& x) {
        line.end();
        if (x.kind() == journal_error_kind)
            return fail(1, translate_in(language, "velimo: the journal %1 is damaged\n"), {path});
        if (x.kind() == journal_too_large_kind)
            return fail(1, translate_in(language, "velimo: the journal %1 is too large\n"), {path});
        return fail(1, translate_in(language, "velimo: cannot write the poster %1\n"), {out});
    }
    return 0;
}

}  // namespace velimo
