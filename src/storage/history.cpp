// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/history.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "formats/bmp.h"
#include "storage/locations.h"

namespace velimo {

namespace {

std::string history_path(const std::string& directory, int index) {
    return directory + "~" + to_text(100 + index) + ".bmp";
}

}  // namespace

// What became of one picture handed to the writer.
struct History::Result {
    enum class State { write, failure, abandoned };
    State state = State::abandoned;
    int index = -1;
    std::string path;
    std::string kind;
    std::string text;
};

// The writer's thread and what it shares with the window's thread, under one lock: the
// pictures waiting, the results not yet taken, and where the history stands as the writer
// counts it.
struct History::Writer {
    struct Job {
        Picture image;
        std::string directory;
        Output output;
    };

    std::mutex queue_lock;
    std::condition_variable wake;  // a picture to write, or the end
    std::condition_variable done;  // nothing waiting, nothing being written
    std::deque<Job> queue;
    // Pictures left out, let go on this thread rather than the window's.
    std::vector<Job> left_over;
    std::vector<Result> results;
    int last_written = -1;  // the index of the last picture written (−1: none)
    bool busy = false;
    bool stop_requested = false;
    std::thread thread_main;

    // One picture into the file after `since`.
    static Result write(Job& t, int since) {
        Result r;
        r.index = (since + 1) % 10;
        r.path = history_path(t.directory, r.index);
        try {
            t.output(t.image, r.path);
            r.state = Result::State::write;
        } catch (const Error& e) {
            r.state = Result::State::failure;
            r.kind = e.kind();
            r.text = e.text();
        } catch (const std::bad_alloc&) {
            r.state = Result::State::failure;
            r.kind = "EOutOfMemory";
            r.text = translate("Out of memory");
        } catch (const std::exception& e) {
            r.state = Result::State::failure;
            r.kind = "Exception";
            r.text = e.what();
        }
        return r;
    }

    // Writes one picture and hands its result over.
    void handle(Job t) {
        std::unique_lock l(queue_lock);
        const int since = last_written;
        busy = true;
        l.unlock();
        Result r = write(t, since);
        // The picture is let go before the result is handed back: the window's thread, drawing on,
        // then finds its pixels its own.
        t = Job{};
        l.lock();
        if (r.state == Result::State::write) last_written = r.index;
        results.push_back(std::move(r));
        busy = false;
        if (queue.empty()) done.notify_all();
    }

    void loop() {
        // Background work: the window's thread goes first when both want a processor.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        std::unique_lock l(queue_lock);
        for (;;) {
            wake.wait(l, [this] { return stop_requested || !queue.empty(); });
            // Stopped: what waits is written all the same.
            std::vector<Job> to_release;
            to_release.swap(left_over);
            if (queue.empty()) return;
            Job t = std::move(queue.front());
            queue.pop_front();
            // Busy from the moment the picture leaves the queue, under the same lock: wait()
            // must not see an empty queue and an idle writer while this one is on its way.
            busy = true;
            l.unlock();
            to_release.clear();
            handle(std::move(t));
            l.lock();
        }
    }
};

History::History(Picture& image, const Colour& background, Label& before_label, Label& after_label,
                 Label& file_label)
    : output([](const Picture& p, const std::string& path) {
          // The history's files are the program's own: never another user's file, nor through a
          // link.
          write_bmp(p, path, false, Replaces::own_file);
      }),
      image_(image),
      background_(background),
      before_(before_label),
      after_(after_label),
      file_label_(file_label),
      writer_(std::make_unique<Writer>()) {}

History::~History() {
    if (!writer_->thread_main.joinable()) return;
    {
        const std::lock_guard l(writer_->queue_lock);
        writer_->stop_requested = true;
    }
    writer_->wake.notify_all();
    writer_->thread_main.join();
}

std::string History::counters() const {
    return to_text(current) + "/" + to_text(last);
}

std::string History::file(int index) const {
    return history_path(directory, index);
}

void History::reset() {
    current = -1;
    last = -1;
    before_.set_caption(counters());
    after_.set_caption(" -> " + counters());
    current_file.clear();
    current_unshown_ = false;
}

void History::take_up() {
    if (off) return;
    struct Found {
        int index;
        timespec time;
    };
    std::vector<Found> found;
    for (int i = 0; i < 10; ++i) {
        struct stat s {};
        if (::lstat(file(i).c_str(), &s) == 0 && S_ISREG(s.st_mode))
            found.push_back({i, s.st_mtim});
    }
    if (found.empty()) return;
    auto later = [](const timespec& a, const timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    timespec newest = found.front().time;
    for (const Found& f : found)
        if (later(f.time, newest)) newest = f.time;
    auto is_newest = [&](int index) {
        return std::any_of(found.begin(), found.end(), [&](const Found& f) {
            return f.index == index && !later(newest, f.time);
        });
    };
    // Of the newest ones, the last written: the one whose next index is not one of them (the
    // highest such index should there be several).
    int newest_index = -1;
    for (const Found& f : found)
        if (is_newest(f.index) && !is_newest((f.index + 1) % 10)) newest_index = f.index;
    // Ten files of one time: the history's own order.
    if (newest_index < 0) newest_index = 9;
    before_.set_caption(counters());
    current = newest_index;
    last = found.back().index;
    current_file = file(current);
    after_.set_caption(" -> " + counters());
    current_unshown_ = true;
}

void History::keep_for_stepping() {
    if (off) return;
    for (int i = 9; i >= 0; --i) {
        struct stat s {};
        if (::lstat(file(i).c_str(), &s) == 0 && S_ISREG(s.st_mode)) {
            last = i;
            after_.set_caption(" -> " + counters());
            return;
        }
    }
}

void History::prepare() {
    no_directory_ = !make_directory(directory, 0700);
}

void History::recorder(bool all) {
    std::vector<Result> results;
    {
        std::unique_lock l(writer_->queue_lock);
        if (all) writer_->done.wait(l, [this] { return writer_->queue.empty() && !writer_->busy; });
        results.swap(writer_->results);
    }
    for (Result& r : results) {
        --in_flight_;
        if (r.state == Result::State::abandoned) continue;
        // The labels as the snapshot leaves them: the counters before, the file, and once
        // it is written the counters after.
        before_.set_caption(counters());
        current_file = r.path;
        // untranslated: a hidden trace
        file_label_.set_caption("save " + current_file);
        if (r.state == Result::State::failure) {
            keep_unreported(r.text);
            continue;
        }
        current = r.index;
        current_unshown_ = false;
        last = std::min(last + 1, 9);
        after_.set_caption(" -> " + counters());
    }
}

void History::keep_unreported(const std::string& text) {
    unreported_ += (unreported_.empty() ? "" : "\n") + text;
}

std::string History::unreported() {
    return std::exchange(unreported_, {});
}

void History::snapshot() {
    if (off) return;
    Writer& e = *writer_;
    bool here = !in_background;
    if (!here && !e.thread_main.joinable()) {
        try {
            e.thread_main = std::thread(&Writer::loop, &e);
        } catch (const std::system_error&) {
            here = true;  // no thread to be had: written here, as it comes
        }
    }
    // Written here, this picture comes after those already handed over.
    recorder(here);
    if (no_directory_) {
        before_.set_caption(counters());
        current_file = file((current + in_flight_ + 1) % 10);
        // untranslated: a hidden trace
        file_label_.set_caption("save " + current_file);
        if (!said_)
            keep_unreported(
                fill(translate("Cannot create the folder %1: drawing goes on without a history."),
                     {directory}));
        said_ = true;
        return;
    }
    Writer::Job job{image_.shared(), directory, output};
    {
        const std::lock_guard l(e.queue_lock);
        // Nothing pending: the history stands where this thread last saw it (a step may have
        // moved it).
        if (in_flight_ == 0) e.last_written = current;
        if (!here) {
            e.queue.push_back(std::move(job));
            if (static_cast<int>(e.queue.size()) > kLongestWait) {
                e.left_over.push_back(std::move(e.queue.front()));
                e.queue.pop_front();
                e.results.push_back(Result{});
            }
        }
    }
    ++in_flight_;
    if (here) {
        // Its own failure kept after the earlier ones.
        e.handle(std::move(job));
        recorder(false);
    } else {
        e.wake.notify_one();
    }
}

void History::wait() {
    if (off) return;
    recorder(true);
}

void History::snapshot_written() {
    if (off) return;
    snapshot();
    recorder(true);
}

void History::previous() {
    if (off) return;
    wait();
    before_.set_caption(counters());
    // The history taken up at start-up: its newest picture is the first step back.
    if (!current_unshown_) --current;
    current_unshown_ = false;
    if (current < 0) current = last;
    current_file = file(current);
    draw_file(current_file);
    after_.set_caption("!! -> " + counters());
}

void History::next() {
    if (off) return;
    wait();
    before_.set_caption(counters());
    current_unshown_ = false;
    ++current;
    if (current > last) current = 0;
    current_file = file(current);
    draw_file(current_file);
    after_.set_caption(" -> " + counters());
}

void History::draw_file(const std::string& path) {
    if (const auto bitmap =
            read_bmp_if_present(path, background_, {image_.width(), image_.height()})) {
        if (before_drawn) before_drawn();
        image_.draw(0, 0, *bitmap);
        if (on_drawn) on_drawn();
    }
}

}  // namespace velimo
