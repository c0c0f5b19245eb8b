// SPDX-License-Identifier: GPL-3.0-or-later
// One running program per files directory, as real users on one computer: the first program
// of user A listens where no one else can take the name, hears only A's programs and never
// more than a short message, and leaves no socket behind; another user B tries to get in the
// way. Each case runs in a private mount namespace with a /tmp of its own.
#include "window/single_instance.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/private_space.h"

namespace velimo {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kA = test::kUserA, kB = test::kUserB;
const std::string kUserTemporary = "/tmp/velimo-" + std::to_string(kA);

#define CHECK_OR_RETURN(condition, code)                                         \
    do {                                                                         \
        if (!(condition)) {                                                      \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            return code;                                                         \
        }                                                                        \
    } while (0)

// Lines passed between the test's processes.
class Channel {
public:
    Channel() {
        if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Channel() {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    void say(const std::string& line) const {
        const std::string l = line + "\n";
        (void)!::write(fds_[1], l.data(), l.size());
    }
    // The next line, waiting at most this long.
    std::optional<std::string> hear(std::chrono::milliseconds within) {
        const auto end = std::chrono::steady_clock::now() + within;
        for (;;) {
            const std::size_t at = held_.find('\n');
            if (at != std::string::npos) {
                std::string line = held_.substr(0, at);
                held_.erase(0, at + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fds_[0], POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char block[256];
            const ssize_t n = ::read(fds_[0], block, sizeof block);
            if (n <= 0) return std::nullopt;
            held_.append(block, static_cast<std::size_t>(n));
        }
    }
    // The writing end closed: the processes that wait on the reading end go on.
    void close_writing() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }
    int reading() const { return fds_[0]; }

private:
    int fds_[2];
    std::string held_;
};

// A process of the test's, killed and waited for at the latest when the test ends.
class Process {
public:
    explicit Process(const std::function<int()>& f) {
        pid_ = ::fork();
        if (pid_ == 0) {
            int r = 1;
            try {
                r = f();
            } catch (...) {
                r = 99;
            }
            std::fflush(stderr);
            ::_exit(r);
        }
    }
    ~Process() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    pid_t pid() const { return pid_; }
    // Its status (128 + a signal), or -1 when it has not ended within this time.
    int wait(std::chrono::milliseconds within = 30s) {
        const auto end = std::chrono::steady_clock::now() + within;
        while (status_ < 0) {
            int state = 0;
            const pid_t r = ::waitpid(pid_, &state, WNOHANG);
            if (r == pid_) {
                status_ = WIFEXITED(state) ? WEXITSTATUS(state) : 128 + WTERMSIG(state);
                break;
            }
            if (std::chrono::steady_clock::now() >= end) return -1;
            std::this_thread::sleep_for(10ms);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs in a child with its own mount namespace and an empty /tmp; its return value.
int in_a_private_tmp(const std::function<int()>& f) {
    return test::in_a_child([&] {
        if (!test::enter_private_space() || !test::mount_tmpfs("/tmp", "mode=1777,size=128m"))
            return 90;
        return f();
    });
}

// A files directory of A's alone, with its lock file; the lock file's device and inode.
std::string files_of_a(const std::string& name, std::string* identity = nullptr) {
    const std::string files = "/tmp/" + name + "/";
    ::mkdir(files.c_str(), 0700);
    ::chown(files.c_str(), kA, kA);
    const std::string lock = files + "velimo.lock";
    ::close(::open(lock.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ::chown(lock.c_str(), kA, kA);
    struct stat state {};
    ::stat(lock.c_str(), &state);
    if (identity) *identity = std::to_string(state.st_dev) + "-" + std::to_string(state.st_ino);
    return files;
}

struct Environment {
    std::string runtime;  // XDG_RUNTIME_DIR, or none when empty
};

void take_on_a(const Environment& environment) {
    if (!test::become(kA, kA)) ::_exit(80);
    if (environment.runtime.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", environment.runtime.c_str(), 1);
}

// A's first program in that files directory: says "listening" once it has taken the lock,
// "woken <token>" when a second start asks, then ends as the program does.
int first_program(const std::string& files, Channel& said, const Environment& environment = {}) {
    take_on_a(environment);
    int argc = 1;
    char name[] = "velimo";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    SingleInstance instance;
    if (!instance.take(files)) return 11;
    instance.on_wake = [&](const QByteArray& token) {
        said.say("woken " + token.toStdString());
        application.quit();
    };
    said.say("listening");
    QTimer::singleShot(60s, &application, [&] { application.exit(12); });
    return application.exec();
}

// A's second start there, with an activation token: 0 when it asked the first and ended.
int second_start(const std::string& files, const std::string& token,
                 const Environment& environment = {}) {
    take_on_a(environment);
    ::setenv("XDG_ACTIVATION_TOKEN", token.c_str(), 1);
    int argc = 1;
    char name[] = "velimo";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    SingleInstance instance;
    return instance.take(files) ? 1 : 0;
}

// The sockets of a user in /tmp and in the directories just below it, and in `also`.
std::vector<std::string> sockets_of(uid_t user, const std::string& also = "") {
    std::vector<std::string> found;
    std::function<void(const std::string&, int)> look = [&](const std::string& directory,
                                                            int depth) {
        DIR* d = ::opendir(directory.c_str());
        if (!d) return;
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = directory + "/" + name;
            struct stat state {};
            if (::lstat(path.c_str(), &state) != 0) continue;
            if (S_ISSOCK(state.st_mode) && state.st_uid == user) found.push_back(path);
            if (S_ISDIR(state.st_mode) && depth > 0) look(path, depth - 1);
        }
        ::closedir(d);
    };
    look("/tmp", 1);
    if (!also.empty() && also.rfind("/tmp/", 0) != 0) look(also, 0);
    std::sort(found.begin(), found.end());
    return found;
}

std::string parent_of(const std::string& path) {
    return path.substr(0, path.find_last_of('/'));
}

// A directory only its owner may enter, not a link.
bool private_to(const std::string& directory, uid_t user) {
    struct stat state {};
    return ::lstat(directory.c_str(), &state) == 0 && S_ISDIR(state.st_mode) &&
           state.st_uid == user && (state.st_mode & 077) == 0;
}

// Binds a socket at the path and listens (or not, for a socket nobody listens on any more).
int bind_socket(const std::string& path, bool listening) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (listening && ::listen(fd, 8) != 0))
        return -1;
    if (!listening) {
        ::close(fd);
        return 0;
    }
    return fd;
}

void an_hour_ago(const std::string& path) {
    const std::time_t t = std::time(nullptr) - 3600;
    const timespec times[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

bool exists(const std::string& path) {
    struct stat state {};
    return ::lstat(path.c_str(), &state) == 0;
}

// B in the way: B's sockets at these paths (B's directories made first), listening until the
// test closes `until`; the bytes they received (at most 100).
int squatter(const std::vector<std::string>& directories, const std::vector<std::string>& paths,
             Channel& said, int until) {
    if (!test::become(kB, kB)) return 80;
    ::umask(0);
    for (const std::string& d : directories) ::mkdir(d.c_str(), 0777);
    std::vector<pollfd> waiting = {{until, POLLIN, 0}};
    for (const std::string& p : paths) {
        const int fd = bind_socket(p, true);
        if (fd < 0) return 81;
        waiting.push_back({fd, POLLIN, 0});
    }
    said.say("ready");
    int received = 0;
    for (;;) {
        if (::poll(waiting.data(), waiting.size(), 60000) <= 0) return 82;
        if (waiting[0].revents) return std::min(received, 100);
        for (std::size_t i = 1; i < waiting.size(); ++i) {
            if (!waiting[i].revents) continue;
            const int c = ::accept(waiting[i].fd, nullptr, nullptr);
            char block[4096];
            for (ssize_t n; c >= 0 && (n = ::read(c, block, sizeof block)) > 0;) received += n;
            if (c >= 0) ::close(c);
        }
    }
}

enum class Where { runtime, user_temporary, own_temporary };

struct PlaceCase {
    const char* name;
    // The runtime directory: none, A's own (0700), A's open to all, B's.
    const char* runtime;
    bool squatted;  // B has made /tmp/velimo-<A's uid> and bound the names A would use
    Where where;
};

TEST(SingleInstance, TheFirstListensWhereOnlyItsUserCanAndTheSecondFindsIt) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    const std::vector<PlaceCase> cases = {
        {"no runtime directory", "", false, Where::user_temporary},
        {"no runtime directory, B took the names first", "", true, Where::own_temporary},
        {"A's runtime directory", "a", false, Where::runtime},
        {"A's runtime directory open to all", "a-open", false, Where::user_temporary},
        {"B's runtime directory", "b", true, Where::own_temporary},
    };
    for (const auto& c : cases) {
        const int r = in_a_private_tmp([&] {
            std::string identity;
            const std::string files = files_of_a("fichiers-a", &identity);
            Environment environment;
            const std::string runtime = c.runtime;
            if (!runtime.empty()) {
                environment.runtime = "/tmp/run-" + runtime;
                ::mkdir(environment.runtime.c_str(), 0700);
                ::chown(environment.runtime.c_str(), runtime == "b" ? kB : kA,
                        runtime == "b" ? kB : kA);
                ::chmod(environment.runtime.c_str(), runtime == "a-open" ? 0777 : 0700);
            }
            // B binds every name A's programs have used or would use.
            Channel squatting;
            Channel stop;
            std::vector<std::string> directories, paths;
            if (c.squatted) {
                directories = {kUserTemporary};
                paths = {kUserTemporary + "-" + identity, kUserTemporary + "/velimo-" + identity};
                if (runtime == "b") paths.push_back(environment.runtime + "/velimo-" + identity);
            }
            std::optional<Process> b;
            if (c.squatted) {
                b.emplace([&] {
                    stop.close_writing();  // the test's end alone
                    return squatter(directories, paths, squatting, stop.reading());
                });
                CHECK_OR_RETURN(squatting.hear(10s) == "ready", 1);
            }
            Channel said;
            Process first([&] { return first_program(files, said, environment); });
            CHECK_OR_RETURN(said.hear(10s) == "listening", 2);
            // Its one socket, in a directory of A's alone.
            const std::vector<std::string> sockets = sockets_of(kA, environment.runtime);
            CHECK_OR_RETURN(sockets.size() == 1, 3);
            const std::string directory = parent_of(sockets[0]);
            CHECK_OR_RETURN(private_to(directory, kA), 4);
            switch (c.where) {
                case Where::runtime:
                    CHECK_OR_RETURN(directory == environment.runtime, 5);
                    break;
                case Where::user_temporary:
                    CHECK_OR_RETURN(directory == kUserTemporary, 6);
                    break;
                case Where::own_temporary:
                    CHECK_OR_RETURN(directory.rfind(kUserTemporary + "-", 0) == 0, 7);
                    break;
            }
            // A second start, without the first's environment, finds it and brings it forward.
            Process second([&] { return second_start(files, "jeton-a"); });
            CHECK_OR_RETURN(second.wait() == 0, 8);
            CHECK_OR_RETURN(said.hear(10s) == "woken jeton-a", 9);
            CHECK_OR_RETURN(first.wait() == 0, 10);
            // B heard nothing.
            if (b) {
                stop.close_writing();
                CHECK_OR_RETURN(b->wait() == 0, 11);
            }
            // The socket went with its program.
            CHECK_OR_RETURN(!exists(sockets[0]), 12);
            return 0;
        });
        EXPECT_EQ(r, 0) << c.name;
    }
}

// Connects to the socket as A and sends up to `most` bytes without a line feed; the bytes
// the other end took before it closed the connection, or -1 when it never did.
long long flood(const std::string& path, long long most) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -2;
    const std::vector<char> block(1 << 16, 'x');
    long long sent = 0;
    while (sent < most) {
        const ssize_t n = ::send(fd, block.data(), block.size(), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            ::close(fd);
            return sent;
        }
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 10000) <= 0) break;  // nothing taken for ten seconds
    }
    ::close(fd);
    return -1;
}

// The peak of the process's resident memory, in KiB.
long peak_memory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST(SingleInstance, TheFirstReadsAShortMessageAtMostAndClosesTheRest) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    const int r = in_a_private_tmp([&] {
        const std::string files = files_of_a("fichiers-a");
        Channel said;
        Process first([&] { return first_program(files, said); });
        CHECK_OR_RETURN(said.hear(10s) == "listening", 1);
        const std::vector<std::string> sockets = sockets_of(kA);
        CHECK_OR_RETURN(sockets.size() == 1, 2);
        const long before = peak_memory(first.pid());
        // 300 MiB without a line feed: closed after a few KiB (and what the kernel holds).
        Process flooding([&] {
            if (!test::become(kA, kA)) return 80;
            const long long taken = flood(sockets[0], 300ll << 20);
            std::fprintf(stderr, "taken before the end: %lld bytes\n", taken);
            return taken >= 0 && taken < (4 << 20) ? 0 : 1;
        });
        CHECK_OR_RETURN(flooding.wait(60s) == 0, 3);
        CHECK_OR_RETURN(peak_memory(first.pid()) - before < 16 * 1024, 4);
        // A connection that says nothing is closed within seconds.
        Process silent([&] {
            if (!test::become(kA, kA)) return 80;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::strncpy(a.sun_path, sockets[0].c_str(), sizeof a.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return 81;
            pollfd p{fd, POLLIN, 0};
            char c;
            return ::poll(&p, 1, 10000) == 1 && ::read(fd, &c, 1) == 0 ? 0 : 1;
        });
        CHECK_OR_RETURN(silent.wait() == 0, 5);
        // The first still hears a second start.
        Process second([&] { return second_start(files, "jeton"); });
        CHECK_OR_RETURN(second.wait() == 0, 6);
        CHECK_OR_RETURN(said.hear(10s) == "woken jeton", 7);
        CHECK_OR_RETURN(first.wait() == 0, 8);
        return 0;
    });
    EXPECT_EQ(r, 0);
}

TEST(SingleInstance, AProgramRemovesItsSocketAtTheEndAndStaleOnesOfItsUserAtStart) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    const int r = in_a_private_tmp([&] {
        const std::string own_directory = kUserTemporary + "-Ab12Cd";
        // A's sockets nobody listens on: of earlier versions in /tmp, in a directory of a
        // program's own; B's socket of the same kind.
        const std::vector<std::string> stale_of_a = {kUserTemporary + "-1-2",
                                                     own_directory + "/velimo-5-6"};
        const std::string of_b = "/tmp/velimo-" + std::to_string(kB) + "-1-2";
        Process making([&] {
            if (!test::become(kA, kA)) return 80;
            ::mkdir(own_directory.c_str(), 0700);
            for (const std::string& p : stale_of_a)
                if (bind_socket(p, false) != 0) return 81;
            return 0;
        });
        CHECK_OR_RETURN(making.wait() == 0, 1);
        Process making_b(
            [&] { return test::become(kB, kB) && bind_socket(of_b, false) == 0 ? 0 : 80; });
        CHECK_OR_RETURN(making_b.wait() == 0, 2);
        // A program of A's that runs (another files directory), and one that was killed.
        Channel said_running, said_killed, said;
        // (Each makes its socket; the stale ones are too young yet to go.)
        std::vector<std::string> known = stale_of_a;
        auto new_sockets = [&] {
            std::vector<std::string> fresh;
            for (const std::string& s : sockets_of(kA))
                if (std::find(known.begin(), known.end(), s) == known.end()) fresh.push_back(s);
            known.insert(known.end(), fresh.begin(), fresh.end());
            return fresh;
        };
        CHECK_OR_RETURN(new_sockets().empty(), 3);
        Process running([&] { return first_program(files_of_a("autres"), said_running); });
        CHECK_OR_RETURN(said_running.hear(10s) == "listening", 3);
        const std::vector<std::string> running_socket = new_sockets();
        CHECK_OR_RETURN(running_socket.size() == 1, 4);
        Process killed([&] { return first_program(files_of_a("tues"), said_killed); });
        CHECK_OR_RETURN(said_killed.hear(10s) == "listening", 4);
        const std::vector<std::string> killed_socket = new_sockets();
        CHECK_OR_RETURN(killed_socket.size() == 1, 5);
        ::kill(killed.pid(), SIGKILL);
        CHECK_OR_RETURN(killed.wait() == 128 + SIGKILL, 6);
        CHECK_OR_RETURN(exists(killed_socket[0]), 7);
        // All of them made long ago.
        for (const std::string& p : {stale_of_a[0], stale_of_a[1], of_b, running_socket.at(0),
                                     killed_socket[0], own_directory})
            an_hour_ago(p);
        // A new start clears A's stale sockets, and only those.
        const std::string files = files_of_a("fichiers-a");
        Process first([&] { return first_program(files, said); });
        CHECK_OR_RETURN(said.hear(10s) == "listening", 8);
        for (const std::string& p : stale_of_a) CHECK_OR_RETURN(!exists(p), 9);
        CHECK_OR_RETURN(!exists(killed_socket[0]), 10);
        CHECK_OR_RETURN(!exists(own_directory), 11);
        CHECK_OR_RETURN(exists(of_b), 12);
        CHECK_OR_RETURN(exists(running_socket[0]), 13);
        const std::vector<std::string> now = sockets_of(kA);
        CHECK_OR_RETURN(now.size() == 2, 14);
        // Each program's socket goes with it when it ends.
        Process second([&] { return second_start(files, "fin"); });
        CHECK_OR_RETURN(second.wait() == 0, 15);
        CHECK_OR_RETURN(first.wait() == 0, 16);
        CHECK_OR_RETURN(sockets_of(kA) == running_socket, 17);
        Process second_running([&] { return second_start("/tmp/autres/", "fin"); });
        CHECK_OR_RETURN(second_running.wait() == 0, 18);
        CHECK_OR_RETURN(running.wait() == 0, 19);
        CHECK_OR_RETURN(sockets_of(kA).empty(), 20);
        return 0;
    });
    EXPECT_EQ(r, 0);
}

}  // namespace
}  // namespace velimo
