// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a real X server, driven with xdotool as a person would: strokes,
// keys, the quit button; then a soak of 10 000 pointer and key events.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "formats/bmp.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

extern char** environ;

namespace velimo {
namespace {

using namespace std::chrono_literals;

// The program under test; VELIMO_E2E_PROGRAM and VELIMO_E2E_BUILD_DIR put another build's
// program and build tree in its place (to see a test fail on an earlier version).
std::string executable() {
    const char* other = std::getenv("VELIMO_E2E_PROGRAM");
    return other && *other ? other : VELIMO_EXECUTABLE;
}
std::string construction() {
    const char* other = std::getenv("VELIMO_E2E_BUILD_DIR");
    return other && *other ? other : VELIMO_BUILD_DIR;
}

bool available(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with its output (standard and error) into a file, in this environment
// (by default the test's own).
pid_t launch(const std::vector<std::string>& args, const std::string& output = "/dev/null",
             char* const* environment = environ) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// What a command writes on its standard output.
std::string output_of(const std::string& command) {
    std::string text;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
        pclose(f);
    }
    return text;
}

// A display number that no X server holds, from `start` on.
int free_display(int start) {
    int n = start;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        ++n;
    return n;
}

// Waits for the process to end; its exit status, or -1 if it is still running at the end.
int wait(pid_t pid, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        int state = 0;
        if (waitpid(pid, &state, WNOHANG) == pid)
            return WIFEXITED(state) ? WEXITSTATUS(state) : 128;
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

int xdotool(const std::string& commands) {
    return std::system(("xdotool " + commands + " >/dev/null 2>&1").c_str());
}

// What xdotool prints, one word a line (window ids).
std::vector<std::string> xdotool_read(const std::string& commands) {
    std::vector<std::string> r;
    if (FILE* f = ::popen(("xdotool " + commands + " 2>/dev/null").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::string l(line);
            while (!l.empty() && (l.back() == '\n' || l.back() == ' ')) l.pop_back();
            if (!l.empty()) r.push_back(l);
        }
        ::pclose(f);
    }
    return r;
}

// The focus reaches the window within the delay.
bool focus_on(const std::string& window, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (xdotool_read("getwindowfocus") == std::vector<std::string>{window}) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

std::vector<std::string> velimo_windows() {
    return xdotool_read("search --onlyvisible --name '^Velimo$'");
}

// A history picture, read once the program's writer has put it there: the release does not
// wait for the disk, so the file comes a moment after it. Read again until `wanted` holds or
// five seconds have passed; what was read last.
Picture picture_written(const std::string& path,
                        const std::function<bool(const Picture&)>& wanted) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        try {
            Picture p = read_bmp(path);
            if (wanted(p) || std::chrono::steady_clock::now() >= end) return p;
        } catch (const std::exception&) {
            if (std::chrono::steady_clock::now() >= end) return Picture();
        }
        std::this_thread::sleep_for(50ms);
    }
}

bool file_written(const std::string& path) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    return std::filesystem::exists(path);
}

// The program's window, once it shows.
std::string window_of(pid_t pid, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        const auto f = xdotool_read("search --all --onlyvisible --pid " + std::to_string(pid) +
                                    " --name '^Velimo$'");
        if (!f.empty()) return f.front();
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

// A window of that name appears within the delay.
bool window(const std::string& name, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (xdotool("search --onlyvisible --name '^" + name + "$'") == 0) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

long peak_memory_kb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind("VmHWM:", 0) == 0) return std::stol(l.substr(6));
    return -1;
}

class EndToEnd : public ::testing::Test {
protected:
    std::string screen_ = "1920x1080";
    pid_t xvfb_ = -1;
    pid_t handler_ = -1;  // the window manager, when the test starts one
    test::TempDir dir;
    std::string program;

    void SetUp() override {
        if (!available("Xvfb") || !available("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs both): the program "
                            "is not run under a real X server";
        // A display number that no server holds (from VELIMO_DISPLAY_MIN where the machine
        // hands out ranges); the server keeps its screen settings when its clients come and go,
        // and is not reset when the last program ends: the next one may be starting.
        const char* minimum = std::getenv("VELIMO_DISPLAY_MIN");
        const std::string display =
            ":" + std::to_string(free_display(minimum ? std::atoi(minimum)
                                                      : 90 + static_cast<int>(getpid() % 100)));
        xvfb_ = launch(
            {"Xvfb", display, "-screen", "0", screen_ + "x24", "-nolisten", "tcp", "-noreset"});
        ASSERT_GT(xvfb_, 0);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        for (int i = 0; i < 100 && xdotool("getmouselocation") != 0; ++i)
            std::this_thread::sleep_for(50ms);
        // The program in a directory of its own: its settings and history stay there.
        program = dir.file("velimo");
        std::filesystem::copy_file(executable(), program);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        if (handler_ > 0) {
            kill(handler_, SIGTERM);
            wait(handler_, 5s);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            wait(xvfb_, 5s);
        }
    }
    pid_t start() {
        const pid_t pid = launch({program}, dir.file("sortie.txt"));
        EXPECT_TRUE(window("Velimo", 20s)) << "the window did not appear";
        std::this_thread::sleep_for(500ms);
        return pid;
    }
    // A freehand stroke with the left button.
    static void stroke(int x0, int y0, int x1, int y1) {
        std::ostringstream c;
        c << "mousemove " << x0 << " " << y0 << " sleep 0.1 mousedown 1";
        for (int i = 1; i <= 10; ++i)
            c << " mousemove " << x0 + (x1 - x0) * i / 10 << " " << y0 + (y1 - y0) * i / 10;
        c << " sleep 0.1 mouseup 1 sleep 0.3";
        xdotool(c.str());
    }
    // Openbox manages the windows from now on.
    bool window_manager() {
        handler_ = launch({"openbox"}, dir.file("openbox.txt"));
        for (int i = 0; i < 100; ++i) {
            if (output_of("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
                std::string::npos)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // The Velimo window's place and size: x, y, width, height.
    static std::vector<int> window_geometry() {
        const std::string g = output_of(
            "xdotool search --onlyvisible --name '^Velimo$' getwindowgeometry 2>/dev/null");
        int x = -1, y = -1, w = -1, h = -1;
        const auto p = g.find("Position:"), t = g.find("Geometry:");
        if (p != std::string::npos) std::sscanf(g.c_str() + p, "Position: %d,%d", &x, &y);
        if (t != std::string::npos) std::sscanf(g.c_str() + t, "Geometry: %dx%d", &w, &h);
        return {x, y, w, h};
    }
    // Waits until the window has this geometry.
    static bool window_at(const std::vector<int>& expected, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (window_geometry() == expected) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // Return into the question once it has the keyboard.
    static void answer_yes() {
        for (int i = 0; i < 50; ++i) {
            if (output_of("xdotool getwindowfocus getwindowname 2>/dev/null") == "Confirmation\n")
                break;
            std::this_thread::sleep_for(100ms);
        }
        xdotool("key Return");
    }
    // The middle of the non-black pixels of a picture: where a rosette is centred.
    static std::pair<double, double> middle(const Picture& p) {
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.pixel(x, y) != colours::black) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        return n ? std::pair{sx / n, sy / n} : std::pair{-1.0, -1.0};
    }
    // Esc until the quit question shows, then "Oui".
    static bool quit_by_keyboard() {
        for (int i = 0; i < 4; ++i) {
            xdotool("key Escape");
            if (window("Confirmation", 15s)) return xdotool("key Return") == 0;
        }
        return false;
    }
};

TEST_F(EndToEnd, StrokesKeysHistoryAndTheQuitButton) {
    const pid_t pid = start();
    // A stroke in "rosace" (24 petals around the screen's centre, 960, 540).
    stroke(1100, 540, 1160, 560);
    ASSERT_TRUE(file_written(dir.file("~100.bmp")));
    const Picture first =
        picture_written(dir.file("~100.bmp"), [](const Picture&) { return true; });
    int images = 0;
    for (int k = 0; k < 24; ++k) {
        const double theta = M_PI / 2 + k * M_PI / 12;
        const int x = 960 + int(std::lround(140 * std::sin(theta)));
        const int y = 540 + int(std::lround(140 * std::cos(theta)));
        images += first.pixel(x, y) == colours::green;
    }
    EXPECT_EQ(images, 24) << "the stroke's rotated images";
    // E: a new picture, a step of the history (~101.bmp); another stroke; its snapshot holds
    // only that stroke.
    xdotool("key e sleep 0.3");
    stroke(700, 300, 760, 330);
    const Picture second = picture_written(
        dir.file("~102.bmp"), [](const Picture& p) { return p.pixel(700, 300) != colours::black; });
    EXPECT_EQ(second.pixel(1100, 540), colours::black);
    EXPECT_NE(second.pixel(700, 300), colours::black);
    // F8 twice shows the first picture again (past the new picture): a right click writes what
    // is shown into the undo history, after it.
    xdotool(
        "key F8 sleep 0.3 key F8 sleep 0.3 mousemove 500 200 click 3 sleep 0.5 key space "
        "sleep 0.3");
    const Picture shown_picture = picture_written(dir.file("~101.bmp"), [](const Picture& p) {
        return p.pixel(1100, 540) == colours::green;
    });
    EXPECT_EQ(shown_picture.pixel(1100, 540), colours::green);
    EXPECT_EQ(shown_picture.pixel(700, 300), colours::black);

    const long kb = peak_memory_kb(pid);
    std::printf("peak resident memory at 1920x1080: %.1f MB\n", kb / 1024.0);
    RecordProperty("peak_rss_mb", std::to_string(kb / 1024));
    EXPECT_LE(kb, 120 * 1024);

    // "Quit" on the tool panel (docked at the bottom, its content centred: shift 271).
    xdotool("mousemove " + std::to_string(1156 + 271 + 24) + " " + std::to_string(948 + 22 + 14) +
            " click 1");
    ASSERT_TRUE(window("Confirmation", 15s));
    xdotool("key Return");
    EXPECT_EQ(wait(pid, 20s), 0);
    std::string lines = "10\r\n0\r\n0\r\nfalse\r\n4227327\r\n" + dir.path() + "\r\nimage.bmp\r\n";
    for (int i = 0; i < 13; ++i) lines += "\r\n";
    EXPECT_EQ(test::contents(dir.file("velimo.prm")), lines);
}

TEST_F(EndToEnd, InEnglishItsDialogsSpeakEnglishAndItsFilesStayTheSame) {
    // An English locale for this program alone (the tests run in French).
    const char* before = std::getenv("LC_ALL");
    const std::string kept = before ? before : "";
    setenv("LC_ALL", "en_US.UTF-8", 1);
    const pid_t pid = start();
    if (before)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
    stroke(1100, 540, 1160, 560);
    ASSERT_TRUE(file_written(dir.file("~100.bmp")));
    // "Open" on the tool panel (docked at the bottom, its content centred: shift 271): the
    // dialog's title is English; Escape closes it.
    xdotool("mousemove " + std::to_string(871 + 271 + 22) + " " + std::to_string(948 + 22 + 14) +
            " click 1");
    ASSERT_TRUE(window("Open", 15s)) << "no dialog titled Open";
    for (int i = 0; i < 50 && window("Open", 100ms); ++i) xdotool("key Escape sleep 0.2");
    ASSERT_FALSE(window("Open", 100ms)) << "the dialog did not close";
    // Then the question (its title is the same word in both languages).
    EXPECT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(pid, 20s), 0);
    // The settings file is the same in every language.
    std::string lines = "10\r\n0\r\n0\r\nfalse\r\n4227327\r\n" + dir.path() + "\r\nimage.bmp\r\n";
    for (int i = 0; i < 13; ++i) lines += "\r\n";
    EXPECT_EQ(test::contents(dir.file("velimo.prm")), lines);
}

// The times the program's threads went to sleep and were woken, each thread's by its name.
std::map<std::string, long> wakeups(pid_t pid) {
    std::map<std::string, long> counts;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& t : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream f(t.path() / "status");
        std::string line, name;
        long n = 0;
        while (std::getline(f, line)) {
            if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) n = std::atol(line.c_str() + 24);
        }
        counts[name + " " + t.path().filename().string()] += n;
    }
    return counts;
}

// Left alone with the panel shown (no slide under way, no auto-hide armed, no sound), nothing
// wakes the program: over ten seconds its threads are woken a few times at most, where the
// timers and the focus trap's blinking caret woke it seven times a second. It still answers
// after.
TEST_F(EndToEnd, LeftAloneNothingWakesIt) {
    ASSERT_TRUE(window_manager());
    const pid_t pid = start();
    // Settled: the window shown, the first pictures written.
    std::this_thread::sleep_for(3s);
    const std::map<std::string, long> before = wakeups(pid);
    std::this_thread::sleep_for(10s);
    const std::map<std::string, long> after = wakeups(pid);
    long woken = 0;
    std::string threads;
    for (const auto& [thread, n] : after) {
        const auto b = before.find(thread);
        const long more = n - (b == before.end() ? 0 : b->second);
        woken += more;
        threads += " " + thread + ": " + std::to_string(more);
    }
    EXPECT_LE(woken, 5) << "woken" << threads;
    std::printf("woken %ld times in 10 s:%s\n", woken, threads.c_str());
    EXPECT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(pid, 30s), 0);
    if (wait(pid, 0s) == -1) kill(pid, SIGKILL);
}

TEST_F(EndToEnd, TenThousandEventsLeaveItAliveAndResponsive) {
    const pid_t pid = start();
    const std::vector<std::string> keys = {"e",     "p",  "c",  "k",  "m",    "space", "Left",
                                           "Right", "F8", "F9", "F1", "1",    "5",     "9",
                                           "q",     "h",  "w",  "x",  "ctrl", "Up"};
    std::mt19937 g(4);
    const auto start = std::chrono::steady_clock::now();
    int events = 0;
    while (events < 10000 && std::chrono::steady_clock::now() - start < 240s) {
        std::ostringstream batch;
        for (int i = 0; i < 250; ++i, ++events) {
            const int choice = int(g() % 10);
            if (choice < 6)
                batch << " mousemove " << g() % 1920 << " " << g() % 900;
            else if (choice < 8)
                batch << " mousedown " << (g() % 4 ? 1 : 3) << " mouseup 1 mouseup 3";
            else
                batch << " key " << keys[g() % keys.size()];
        }
        xdotool(batch.str());
        ASSERT_EQ(kill(pid, 0), 0) << "the program ended after " << events << " events";
    }
    std::printf("%d events in %.1f s\n", events,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_EQ(events, 10000);
    EXPECT_EQ(wait(pid, 1s), -1) << "the program ended";
    // Responsive: the quit question comes and the program ends.
    EXPECT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(pid, 60s), 0);
    if (wait(pid, 0s) == -1) kill(pid, SIGKILL);
}

TEST_F(EndToEnd, ASecondStartInTheSameDirectoryBringsTheFirstToTheFrontAndEnds) {
    // The program in a directory whose name is not UTF-8: its files are found there.
    const std::string here = dir.file("d\xe9j\xe0/");
    std::filesystem::create_directory(here);
    std::filesystem::copy_file(executable(), here + "velimo");
    std::filesystem::permissions(here + "velimo", std::filesystem::perms::owner_all);
    const pid_t first = launch({here + "velimo"});
    const std::string window_of_first = window_of(first, 20s);
    ASSERT_FALSE(window_of_first.empty());
    std::this_thread::sleep_for(500ms);
    stroke(1100, 540, 1160, 560);
    EXPECT_TRUE(file_written(here + "~100.bmp"));
    // Another Velimo, with files of its own, comes over it and takes the focus.
    const pid_t other = launch({program});
    const std::string window_of_other = window_of(other, 20s);
    ASSERT_FALSE(window_of_other.empty());
    std::this_thread::sleep_for(500ms);
    xdotool("windowraise " + window_of_other + " windowfocus " + window_of_other);
    ASSERT_TRUE(focus_on(window_of_other, 10s));
    ASSERT_EQ(velimo_windows(), (std::vector<std::string>{window_of_first, window_of_other}));
    // A second start where the first runs (a double click on the menu entry): no window of its
    // own, the first one in front with the focus, status 0.
    const pid_t second = launch({here + "velimo"}, dir.file("second.txt"));
    EXPECT_EQ(wait(second, 10s), 0);
    if (wait(second, 0s) == -1) kill(second, SIGKILL);
    EXPECT_TRUE(focus_on(window_of_first, 10s)) << "the first window did not come to the front";
    // Both windows still there, the first on top (windows come bottom to top).
    EXPECT_EQ(velimo_windows(), (std::vector<std::string>{window_of_other, window_of_first}));
    // The first one's undo history is its own: the second start drew nothing into it.
    EXPECT_FALSE(std::filesystem::exists(here + "~101.bmp"));
    kill(other, SIGKILL);
    wait(other, 5s);
    // A program that was killed never blocks the next start.
    kill(first, SIGKILL);
    wait(first, 5s);
    const pid_t after = launch({here + "velimo"}, dir.file("apres.txt"));
    EXPECT_FALSE(window_of(after, 20s).empty())
        << "the next start did not show its window: " << test::contents(dir.file("apres.txt"))
        << " status " << wait(after, 0s);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(after, 20s), 0);
    if (wait(after, 0s) == -1) kill(after, SIGKILL);
}

TEST_F(EndToEnd, AnInstalledCopyKeepsItsFilesInTheUsersDirectoriesEvenForRoot) {
    // Installed with a prefix of its own; run by a user who may write the program's directory
    // (root may write any).
    const std::string prefix = dir.file("prefixe");
    ASSERT_EQ(std::system(
                  ("cmake --install '" + construction() + "' --prefix '" + prefix + "' >/dev/null")
                      .c_str()),
              0);
    const std::string home_dir = dir.file("maison");
    std::filesystem::create_directory(home_dir);
    // The user's environment for this test alone.
    struct TestEnvironment {
        std::vector<std::pair<std::string, std::optional<std::string>>> before;
        void set(const char* name, const char* value) {
            const char* v = std::getenv(name);
            before.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            value ? setenv(name, value, 1) : unsetenv(name);
        }
        ~TestEnvironment() {
            for (const auto& [name, v] : before)
                v ? setenv(name.c_str(), v->c_str(), 1) : unsetenv(name.c_str());
        }
    } environment;
    environment.set("HOME", home_dir.c_str());
    environment.set("XDG_STATE_HOME", nullptr);
    environment.set("XDG_CONFIG_HOME", nullptr);
    std::filesystem::permissions(prefix + "/bin", std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    const pid_t pid = launch({prefix + "/bin/velimo"});
    ASSERT_FALSE(window_of(pid, 20s).empty());
    std::this_thread::sleep_for(500ms);
    stroke(1100, 540, 1160, 560);
    EXPECT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(pid, 20s), 0);
    if (wait(pid, 0s) == -1) kill(pid, SIGKILL);
    EXPECT_TRUE(std::filesystem::exists(home_dir + "/.local/state/velimo/~100.bmp"));
    EXPECT_TRUE(std::filesystem::exists(home_dir + "/.config/velimo/velimo.prm"));
    std::vector<std::string> alongside;
    for (const auto& f : std::filesystem::directory_iterator(prefix + "/bin"))
        alongside.push_back(f.path().filename().string());
    EXPECT_EQ(alongside, std::vector<std::string>{"velimo"});
}

TEST_F(EndToEnd, UnderAWindowManagerItFollowsTheScreenAndClosesWithTheQuestion) {
    if (!available("openbox") || !available("xrandr") || !available("xprop"))
        GTEST_SKIP() << "openbox or xrandr is missing (scripts/setup installs them)";
    ASSERT_TRUE(window_manager());
    const pid_t pid = start();
    EXPECT_TRUE(window_at({0, 0, 1920, 1080}, 10s));
    // The screen shrinks under it, as a laptop's lid closing on a larger monitor.
    std::system(
        "xrandr --newmode velimo_1280 74.25 1280 1390 1430 1650 720 725 730 750 "
        ">/dev/null 2>&1; xrandr --addmode screen velimo_1280 >/dev/null 2>&1; "
        "xrandr --output screen --mode velimo_1280 --fb 1280x720 >/dev/null 2>&1");
    ASSERT_TRUE(window_at({0, 0, 1280, 720}, 10s)) << "the window did not follow the screen";
    std::this_thread::sleep_for(500ms);
    // A stroke near the new centre: the picture is the new size, the rosette around its middle.
    stroke(700, 360, 720, 370);
    ASSERT_TRUE(std::filesystem::exists(dir.file("~100.bmp")));
    const Picture image = read_bmp(dir.file("~100.bmp"));
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 720);
    const auto [mx, my] = middle(image);
    EXPECT_NEAR(mx, 640, 1.5);
    EXPECT_NEAR(my, 360, 1.5);
    // Alt+F4 asks "Quitter ?"; no, and the program goes on.
    xdotool("key alt+F4");
    ASSERT_TRUE(window("Confirmation", 15s)) << "closing did not ask";
    xdotool("key Escape");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(wait(pid, 0ms), -1) << "the program ended without the question";
    // "Quit", where the panel laid out for 1280 pixels puts it.
    test::FakePlatform p;
    p.width = 1280;
    p.height = 720;
    p.directory = dir.path();
    Editor plan(p);
    plan.start();
    const Control& quit = plan.controls().quit_button;
    const int x = quit.left() + quit.width() / 2;
    const int y = plan.controls().tool_panel.top() + quit.top() + quit.height() / 2;
    xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    ASSERT_TRUE(window("Confirmation", 15s)) << "Quit is not where the panel shows it";
    answer_yes();
    EXPECT_EQ(wait(pid, 20s), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("velimo.prm")));
}

// Started with --window under a window manager: a framed window smaller than the screen, the
// picture the screen's size shown at half size in it, and a stroke drawn into the window lands
// in the history picture where the scale puts it. The window's place is kept for the next start.
class EndToEndLargeScreen : public EndToEnd {
protected:
    EndToEndLargeScreen() { screen_ = "2560x1440"; }
};

TEST_F(EndToEndLargeScreen, WithWindowItOpensAFramedWindowThatDrawsAtItsScale) {
    if (!available("openbox") || !available("xprop"))
        GTEST_SKIP() << "openbox or xprop is missing (scripts/setup installs them)";
    ASSERT_TRUE(window_manager());
    test::write(dir.file("velimo.window"), "mode fullscreen\nsize 1280 720\nposition 100 80\n");
    const pid_t pid = launch({program, "--window"}, dir.file("sortie.txt"));
    const std::string id = window_of(pid, 20s);
    ASSERT_FALSE(id.empty()) << "the window did not appear";
    std::this_thread::sleep_for(500ms);
    const std::vector<int> g = window_geometry();
    EXPECT_EQ(g[2], 1280);
    EXPECT_EQ(g[3], 720);
    // Framed: the window manager gives it a title bar.
    const std::string extents = output_of("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
    int left = -1, right = -1, top = -1, bottom = -1;
    const auto at = extents.find('=');
    ASSERT_NE(at, std::string::npos) << extents;
    std::sscanf(extents.c_str() + at + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
    EXPECT_GT(top, 0) << extents;
    EXPECT_EQ(output_of("xprop -id " + id + " _NET_WM_STATE 2>/dev/null")
                  .find("_NET_WM_STATE_FULLSCREEN"),
              std::string::npos);
    // A stroke in "rosace" from the window's (710, 360): the picture's (1420, 720), 140 pixels
    // from its centre (1280, 720), where the 24 rotated images start.
    std::ostringstream c;
    c << "mousemove --window " << id << " 710 360 sleep 0.1 mousedown 1";
    for (int i = 1; i <= 10; ++i)
        c << " mousemove --window " << id << " " << 710 + 3 * i << " " << 360 + i;
    c << " sleep 0.1 mouseup 1 sleep 0.3";
    xdotool(c.str());
    ASSERT_TRUE(file_written(dir.file("~100.bmp")));
    const Picture first =
        picture_written(dir.file("~100.bmp"), [](const Picture&) { return true; });
    EXPECT_EQ(first.width(), 2560);
    EXPECT_EQ(first.height(), 1440);
    int images = 0;
    for (int k = 0; k < 24; ++k) {
        const double theta = M_PI / 2 + k * M_PI / 12;
        const int x = 1280 + int(std::lround(140 * std::sin(theta)));
        const int y = 720 + int(std::lround(140 * std::cos(theta)));
        images += first.pixel(x, y) == colours::green;
    }
    EXPECT_EQ(images, 24) << "the stroke's rotated images, where the scale puts them";
    // Nothing where the window's pixels are, one to one.
    EXPECT_EQ(first.pixel(710, 360), colours::black);
    // Resized by the window manager, then F11 to full screen and back: no pixel changes, no
    // history picture comes.
    const std::string before = test::contents(dir.file("~100.bmp"));
    xdotool("windowsize " + id + " 1500 900");
    EXPECT_TRUE(window_at({g[0], g[1], 1500, 900}, 10s)) << "not resized";
    xdotool("key F11");
    EXPECT_TRUE(window_at({0, 0, 2560, 1440}, 10s)) << "F11 did not make it full screen";
    xdotool("key F11");
    EXPECT_TRUE(window_at({g[0], g[1], 1500, 900}, 10s)) << "F11 did not give the window back";
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(std::filesystem::exists(dir.file("~101.bmp")));
    EXPECT_EQ(test::contents(dir.file("~100.bmp")), before);
    // Closing the window asks; yes ends the program, which keeps the window's mode and size.
    ASSERT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(pid, 20s), 0);
    const std::string kept = test::contents(dir.file("velimo.window"));
    EXPECT_NE(kept.find("mode window\nsize 1500 900\n"), std::string::npos) << kept;
}

// The undo history survives the program: killed outright after three strokes and
// started again, its last stroke is one F8 away, and what comes next goes after it.
TEST_F(EndToEnd, AKilledProgramsLastStrokeIsOneF8AwayAfterARestart) {
    const pid_t pid = start();
    stroke(1100, 540, 1160, 560);
    stroke(700, 300, 760, 330);
    stroke(1300, 700, 1250, 760);
    const Picture last = picture_written(dir.file("~102.bmp"), [](const Picture& p) {
        return p.pixel(1300, 700) != colours::black;
    });
    ASSERT_NE(last.pixel(1300, 700), colours::black) << "the third stroke was not written";
    const std::string first = test::contents(dir.file("~100.bmp"));
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(wait(pid, 10s), 128);

    const pid_t again = start();
    ASSERT_FALSE(window_of(again, 20s).empty());
    // F8, then a right click, which writes the picture shown into the undo history.
    xdotool("key F8 sleep 0.3 mousemove 500 200 click 3 sleep 0.5 key space sleep 0.3");
    const Picture shown =
        picture_written(dir.file("~103.bmp"), [&](const Picture& p) { return p == last; });
    EXPECT_TRUE(shown == last) << "F8 did not bring back the last drawing";
    EXPECT_TRUE(test::contents(dir.file("~100.bmp")) == first) << "the undo history started over";
    EXPECT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(again, 20s), 0);
    if (wait(again, 0s) == -1) kill(again, SIGKILL);
}

// The screen changes size under a drawing, and back: the drawing stays, at the top left, cut
// and then padded with black, each change a step of the history; F8 gives the first picture
// back whole.
TEST_F(EndToEnd, UnderAWindowManagerANewScreenKeepsTheDrawing) {
    if (!available("openbox") || !available("xrandr") || !available("xprop"))
        GTEST_SKIP() << "openbox or xrandr is missing (scripts/setup installs them)";
    ASSERT_TRUE(window_manager());
    const pid_t pid = start();
    ASSERT_TRUE(window_at({0, 0, 1920, 1080}, 10s));
    // A rosette wide enough to reach beyond 1280 × 720.
    stroke(1500, 900, 1600, 980);
    const Picture original = picture_written(dir.file("~100.bmp"), [](const Picture& p) {
        return p.pixel(1500, 900) != colours::black;
    });
    ASSERT_NE(original.pixel(1500, 900), colours::black);
    // The newest history picture once it has this size, and how many pictures it holds.
    auto ring_file = [this](int index) {
        std::string name = "~";
        name += std::to_string(100 + index);
        name += ".bmp";
        return dir.file(name);
    };
    auto newest = [&ring_file](int w, int h, int& pictures) {
        Picture p;
        const auto end = std::chrono::steady_clock::now() + 10s;
        do {
            std::this_thread::sleep_for(200ms);
            pictures = 0;
            while (std::filesystem::exists(ring_file(pictures))) ++pictures;
            try {
                p = read_bmp(ring_file(pictures - 1));
            } catch (const std::exception&) {
                p = Picture();
            }
        } while ((p.width() != w || p.height() != h) && std::chrono::steady_clock::now() < end);
        return p;
    };
    auto top_left = [](const Picture& p, int w, int h) {
        Picture r(w, h, colours::black);
        r.draw(0, 0, p);
        return r;
    };
    std::system(
        "xrandr --newmode velimo_1280 74.25 1280 1390 1430 1650 720 725 730 750 "
        ">/dev/null 2>&1; xrandr --addmode screen velimo_1280 >/dev/null 2>&1; "
        "xrandr --output screen --mode velimo_1280 --fb 1280x720 >/dev/null 2>&1");
    ASSERT_TRUE(window_at({0, 0, 1280, 720}, 10s)) << "the window did not follow the screen";
    int pictures = 0;
    const Picture smaller = newest(1280, 720, pictures);
    EXPECT_TRUE(smaller == top_left(original, 1280, 720)) << "the drawing was not kept";
    std::system("xrandr --output screen --mode 1920x1080 --fb 1920x1080 >/dev/null 2>&1");
    ASSERT_TRUE(window_at({0, 0, 1920, 1080}, 10s)) << "the window did not follow the screen";
    const Picture larger = newest(1920, 1080, pictures);
    EXPECT_TRUE(larger == top_left(smaller, 1920, 1080)) << "the drawing was not kept";
    EXPECT_EQ(pictures, 3) << "each change of size is one step of the history";
    // Back over the changes: the first picture whole; a right click writes it into the undo
    // history.
    std::string back;
    for (int i = 1; i < pictures; ++i) back += "key F8 sleep 0.3 ";
    xdotool(back + "mousemove 500 200 click 3 sleep 0.5 key space sleep 0.3");
    const Picture shown =
        picture_written(dir.file("~101.bmp"), [&](const Picture& p) { return p == original; });
    EXPECT_TRUE(shown == original) << "F8 did not give the picture before the changes whole";
    EXPECT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(pid, 20s), 0);
    if (wait(pid, 0s) == -1) kill(pid, SIGKILL);
}

class EndToEndTwoScreens : public EndToEnd {
protected:
    EndToEndTwoScreens() { screen_ = "2560x1024"; }
};

TEST_F(EndToEndTwoScreens, OnTwoMonitorsItFillsTheOneItIsStartedOn) {
    if (!available("xrandr")) GTEST_SKIP() << "xrandr is missing (scripts/setup installs it)";
    // Two monitors side by side; the pointer on the right one when the program starts.
    std::system(
        "xrandr --setmonitor gauche 1280/338x1024/270+0+0 none >/dev/null 2>&1; "
        "xrandr --setmonitor droite 1280/338x1024/270+1280+0 screen >/dev/null 2>&1");
    if (output_of("xrandr --listmonitors").find("Monitors: 2") == std::string::npos)
        GTEST_SKIP() << "this X server does not take two monitors";
    xdotool("mousemove 1800 500");
    const pid_t pid = start();
    EXPECT_TRUE(window_at({1280, 0, 1280, 1024}, 10s));
    // The pointer's moves are that monitor's: a stroke near its middle, in its picture.
    stroke(1280 + 700, 512, 1280 + 720, 522);
    ASSERT_TRUE(std::filesystem::exists(dir.file("~100.bmp")));
    const Picture image = read_bmp(dir.file("~100.bmp"));
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 1024);
    const auto [mx, my] = middle(image);
    EXPECT_NEAR(mx, 640, 1.5);
    EXPECT_NEAR(my, 512, 1.5);
    EXPECT_GT(image.pixel(700, 512), 0u);
    // "Quitter ?" puts the pointer left of that monitor's middle.
    xdotool("key Escape");
    ASSERT_TRUE(window("Confirmation", 15s));
    EXPECT_NE(output_of("xdotool getmouselocation").find("x:1870 y:512"), std::string::npos);
    answer_yes();
    EXPECT_EQ(wait(pid, 20s), 0);
}

// The drawing's making: saved as a picture and as films through "Save" and the save dialog,
// the films read back by ffprobe and ffmpeg, and replayed on the screen with R. On a small
// screen of odd size (the films are made even) so that the films are quick to encode.
class EndToEndFilm : public EndToEnd {
protected:
    static constexpr int kWidth = 801, kHeight = 601;
    EndToEndFilm() { screen_ = std::to_string(kWidth) + "x" + std::to_string(kHeight); }

    // Pixels, three bytes each (red, green, blue), row after row.
    using Rgb = std::vector<unsigned char>;

    // What a command writes on its standard output, as bytes.
    static Rgb bytes_of(const std::string& command) {
        Rgb bytes;
        if (FILE* f = popen(command.c_str(), "r")) {
            unsigned char buffer[65536];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                bytes.insert(bytes.end(), buffer, buffer + n);
            pclose(f);
        }
        return bytes;
    }
    // The frames ffmpeg decodes from its input (the arguments before the output), as RGB.
    static Rgb decoded(const std::string& input) {
        return bytes_of("ffmpeg -nostdin -v error " + input + " -f rawvideo -pix_fmt rgb24 -");
    }
    // The X server's screen as it shows now, without the pointer.
    static Rgb screenshot() {
        return decoded("-f x11grab -draw_mouse 0 -video_size " + std::to_string(kWidth) + "x" +
                       std::to_string(kHeight) + " -i " + std::getenv("DISPLAY") + " -frames:v 1");
    }
    // The top-left w × h pixels of a picture `width` pixels wide; empty when it is smaller.
    static Rgb top_left(const Rgb& p, int width, int w, int h) {
        if (p.size() < std::size_t(3) * width * h || width < w) return {};
        Rgb r;
        for (int y = 0; y < h; ++y)
            r.insert(r.end(), p.begin() + 3 * width * y, p.begin() + 3 * (width * y + w));
        return r;
    }
    // PSNR in dB over every byte of two pictures of the same size; 99 when they are equal,
    // -1 when their sizes differ.
    static double psnr(const Rgb& a, const Rgb& b) {
        if (a.size() != b.size() || a.empty()) return -1;
        double sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i) sum += (int(a[i]) - b[i]) * (int(a[i]) - b[i]);
        const double mse = sum / double(a.size());
        return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
    }
    static long lit(const Rgb& p) {
        long n = 0;
        for (std::size_t i = 0; i + 2 < p.size(); i += 3) n += p[i] || p[i + 1] || p[i + 2];
        return n;
    }
    // What ffprobe reads of a film's video stream and container, field by field.
    static std::map<std::string, std::string> probe(const std::string& path) {
        std::map<std::string, std::string> fields;
        std::istringstream lines(
            output_of("ffprobe -v error -select_streams v:0 -show_entries "
                      "stream=codec_name,width,height,r_frame_rate:format=duration -of "
                      "default=noprint_wrappers=1 '" +
                      path + "' 2>/dev/null"));
        for (std::string l; std::getline(lines, l);)
            if (const auto equals = l.find('='); equals != std::string::npos)
                fields[l.substr(0, equals)] = l.substr(equals + 1);
        return fields;
    }
    static std::string focused_window_name() {
        std::string name = output_of("xdotool getwindowfocus getwindowname 2>/dev/null");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        return name;
    }
    // Waits until the condition holds; whether it did within the delay.
    static bool until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (condition()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(100ms);
        }
    }
    // "Save", the name typed into the save dialog and Return; then waits until the file is
    // there and every window of the program but its own is gone (a film's progress).
    void save_as(const std::string& name, Point save_button, std::chrono::seconds timeout) {
        xdotool("mousemove " + std::to_string(save_button.x) + " " + std::to_string(save_button.y) +
                " click 1");
        // The proposed name is the generic one, image.bmp, which does not exist in the
        // picture directory: the program says so first (in a box titled Velimo), then asks.
        bool dialog = false;
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!dialog && std::chrono::steady_clock::now() < end) {
            const std::string focused = focused_window_name();
            dialog = focused.size() > 9 && focused.compare(focused.size() - 9, 9, "image.bmp") == 0;
            if (!dialog && focused == "Velimo" && velimo_windows().size() > 1) {
                xdotool("key Return");
                until([] { return velimo_windows().size() == 1; }, 5s);
            }
            if (!dialog) std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(dialog) << "no save dialog; the focus is on \"" << focused_window_name()
                            << "\"";
        xdotool("key ctrl+a type --delay 20 '" + name + "'");
        xdotool("key Return");
        const std::string path = dir.file(name);
        EXPECT_TRUE(until(
            [&] {
                return std::filesystem::exists(path) && velimo_windows().size() == 1 &&
                       focused_window_name() == "Velimo";
            },
            timeout))
            << name << " was not saved; the focus is on \"" << focused_window_name() << "\"";
    }
};

TEST_F(EndToEndFilm, ItsMakingSavedAsFilmsAndReplayedOnTheScreen) {
    if (!available("ffmpeg") || !available("ffprobe"))
        GTEST_SKIP() << "ffmpeg or ffprobe is missing (scripts/setup installs them): the films "
                        "are not read back";
    // A window manager gives the keyboard back to the window when a dialog closes.
    if (!available("openbox") || !available("xprop"))
        GTEST_SKIP() << "openbox or xprop is missing (scripts/setup installs them)";
    ASSERT_TRUE(window_manager());
    const pid_t pid = start();
    // Where the panel, laid out for this screen, puts its controls.
    test::FakePlatform p;
    p.width = kWidth;
    p.height = kHeight;
    p.directory = dir.path();
    Editor plan(p);
    plan.start();
    const PanelControls& c = plan.controls();
    const int panel = c.tool_panel.top();
    const Point save{c.save_button.left() + c.save_button.width() / 2,
                     panel + c.save_button.top() + c.save_button.height() / 2};
    // "lines", the second of the stroke kinds, each a row of its framed column.
    const Choice<StrokeKind>& kinds = c.stroke_kind_choice;
    const int rows = int(kinds.options.size());
    const Point lines{kinds.left() + 12,
                      panel + kinds.top() + 3 + (kinds.height() - 7) * (2 * 1 + 1) / (2 * rows)};

    // A freehand stroke; then lines: a press, moves and a release.
    stroke(470, 300, 520, 330);
    ASSERT_TRUE(file_written(dir.file("~100.bmp")));
    xdotool("mousemove " + std::to_string(lines.x) + " " + std::to_string(lines.y) +
            " click 1 sleep 0.3");
    stroke(400, 150, 300, 100);
    ASSERT_TRUE(file_written(dir.file("~101.bmp")));

    const auto saving = std::chrono::steady_clock::now();
    save_as("drawing.png", save, 20s);
    save_as("drawing.mp4", save, 180s);
    save_as("drawing.webm", save, 180s);
    std::printf("the three saves: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - saving).count());
    const Rgb finished = decoded("-i '" + dir.file("drawing.png") + "'");
    ASSERT_EQ(finished.size(), std::size_t(3) * kWidth * kHeight);
    ASSERT_GT(lit(finished), 1000) << "nothing drawn";

    // The films: the screen's size made even, 30 frames a second, 10 to 60 seconds; the
    // first frame the blank picture, the last the picture saved.
    const int even_width = (kWidth + 1) & ~1, even_height = (kHeight + 1) & ~1;
    const Rgb black(std::size_t(3) * kWidth * kHeight, 0);
    for (const char* name : {"drawing.mp4", "drawing.webm"}) {
        SCOPED_TRACE(name);
        const std::string film = dir.file(name);
        auto fields = probe(film);
        EXPECT_EQ(fields["codec_name"], std::string(name).ends_with(".mp4") ? "h264" : "vp9");
        EXPECT_EQ(fields["width"], std::to_string(even_width));
        EXPECT_EQ(fields["height"], std::to_string(even_height));
        EXPECT_EQ(fields["r_frame_rate"], "30/1");
        const double duration = std::atof(fields["duration"].c_str());
        EXPECT_GE(duration, 10.0);
        EXPECT_LE(duration, 60.0);
        std::printf("%s: %s x %s, %.2f s\n", name, fields["width"].c_str(),
                    fields["height"].c_str(), duration);

        const Rgb first =
            top_left(decoded("-i '" + film + "' -frames:v 1"), even_width, kWidth, kHeight);
        // The last second's frames: the last is the end of them.
        const Rgb end = decoded("-sseof -1 -i '" + film + "'");
        const std::size_t frame = std::size_t(3) * even_width * even_height;
        ASSERT_GE(end.size(), frame);
        const Rgb last = top_left(Rgb(end.end() - frame, end.end()), even_width, kWidth, kHeight);
        const double blank = psnr(first, black), saved = psnr(last, finished);
        std::printf("%s: first frame against black %.1f dB, last against drawing.png %.1f dB\n",
                    name, blank, saved);
        EXPECT_GE(blank, 35.0);
        EXPECT_GE(saved, 28.0);
    }

    // The screen shows the picture saved, above the panel.
    const Rgb saved = top_left(finished, kWidth, kWidth, panel);
    ASSERT_TRUE(until([&] { return top_left(screenshot(), kWidth, kWidth, panel) == saved; }, 10s))
        << "the screen does not show the picture saved";
    // One more line after the saves: the making ends with it.
    stroke(600, 150, 650, 100);
    ASSERT_TRUE(file_written(dir.file("~102.bmp")));
    Rgb finished_on_screen;
    ASSERT_TRUE(until(
        [&] {
            finished_on_screen = top_left(screenshot(), kWidth, kWidth, panel);
            return !finished_on_screen.empty() && finished_on_screen != saved;
        },
        10s))
        << "the last line is not on the screen";

    // R replays the making on the screen: at first part of the drawing is missing.
    xdotool("key r");
    Rgb replayed;
    EXPECT_TRUE(until(
        [&] {
            replayed = top_left(screenshot(), kWidth, kWidth, panel);
            return !replayed.empty() && replayed != finished_on_screen;
        },
        10s))
        << "R did not replay the making";
    EXPECT_LT(lit(replayed), lit(finished_on_screen)) << "part of the drawing should be missing";
    // Escape ends it: the finished drawing comes back at once. Left to itself the replay would
    // show the last line only at its end, the time of the saves later (seconds).
    xdotool("key Escape");
    EXPECT_TRUE(until(
        [&] { return top_left(screenshot(), kWidth, kWidth, panel) == finished_on_screen; }, 2s))
        << "Escape did not end the replay";
    EXPECT_EQ(wait(pid, 0ms), -1) << "the program ended";

    EXPECT_TRUE(quit_by_keyboard());
    EXPECT_EQ(wait(pid, 20s), 0);
    if (wait(pid, 0s) == -1) kill(pid, SIGKILL);
    // The click on "lines" landed: the stroke kind kept (the second line) is the second kind.
    EXPECT_EQ(test::contents(dir.file("velimo.prm")).substr(0, 7), "10\r\n1\r\n");
}

TEST(Display, ADisplayThatDoesNotAnswerGivesTheProgramsMessage) {
    test::TempDir dir;
    const std::string output = dir.file("sortie.txt");
    std::vector<std::string> variables = {
        "PATH=/usr/bin:/bin", "HOME=" + dir.path(), "XDG_RUNTIME_DIR=" + dir.path(),
        "DISPLAY=:" + std::to_string(free_display(340 + static_cast<int>(getpid() % 50)))};
    for (bool wayland : {false, true}) {
        if (wayland) variables.back() = "WAYLAND_DISPLAY=velimo-personne";
        std::vector<char*> env;
        for (auto& v : variables) env.push_back(v.data());
        env.push_back(nullptr);
        const pid_t pid = launch({VELIMO_EXECUTABLE}, output, env.data());
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait(pid, 30s), 1) << variables.back();
        const std::string text = test::contents(output);
        EXPECT_EQ(text.rfind("Velimo : ", 0), 0u) << text;
        EXPECT_EQ(text.find("failed to start"), std::string::npos) << text;
        // It names the display that does not answer.
        if (!wayland) {
            EXPECT_NE(text.find(variables.back()), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace velimo
