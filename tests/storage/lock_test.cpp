// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/private_space.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

int state_in_a_child(const std::string& directory) {
    return test::in_a_child([&] { return static_cast<int>(DirectoryLock(directory).state()); });
}

TEST(OneProgramPerFilesDirectory, ASecondProgramFindsTheDirectoryTakenWhateverThePath) {
    test::TempDir dir, other;
    std::filesystem::create_directory(dir.file("fichiers"));
    std::filesystem::create_directory_symlink(dir.file("fichiers"), dir.file("raccourci"));
    DirectoryLock first(dir.file("fichiers/"));
    ASSERT_EQ(first.state(), DirectoryLock::State::taken);
    EXPECT_EQ(state_in_a_child(dir.file("fichiers/")), int(DirectoryLock::State::busy));
    EXPECT_EQ(state_in_a_child(dir.file("raccourci/")), int(DirectoryLock::State::busy));
    // Both find the same name for it.
    const std::string identity = first.identity();
    EXPECT_FALSE(identity.empty());
    EXPECT_EQ(test::in_a_child([&] {
                  return DirectoryLock(dir.file("raccourci/")).identity() == identity ? 0 : 1;
              }),
              0);
    // Another directory is free.
    EXPECT_EQ(state_in_a_child(other.path()), int(DirectoryLock::State::taken));
}

TEST(OneProgramPerFilesDirectory, AProgramThatWasKilledNeverBlocksTheNextStart) {
    test::TempDir dir;
    const int r = test::in_a_child([&] {
        DirectoryLock v(dir.path());
        if (v.state() != DirectoryLock::State::taken) return 1;
        ::kill(::getpid(), SIGKILL);
        return 2;
    });
    EXPECT_EQ(r, 128 + SIGKILL);
    EXPECT_TRUE(std::filesystem::exists(dir.file("velimo.lock")));
    EXPECT_EQ(DirectoryLock(dir.path()).state(), DirectoryLock::State::taken);
}

TEST(OneProgramPerFilesDirectory, WithoutALockFileTheProgramRunsAlone) {
    test::TempDir dir;
    EXPECT_EQ(DirectoryLock(dir.file("absent/")).state(), DirectoryLock::State::impossible);
    ::mkfifo(dir.file("velimo.lock").c_str(), 0600);
    EXPECT_EQ(DirectoryLock(dir.path()).state(), DirectoryLock::State::impossible);
}

// A program of another user's that holds the lock of its own file, until the test ends.
class LockHolder {
public:
    LockHolder(uid_t user, const std::string& path) {
        int ready[2], until[2];
        if (::pipe(ready) != 0 || ::pipe(until) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(until[1]);
            if (!test::become(user, user)) ::_exit(10);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
            (void)!::write(ready[1], &held, 1);
            char end;
            (void)!::read(until[0], &end, 1);  // until the test closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(until[0]);
        until_ = until[1];
        char answer = 0;
        held_ = ::read(ready[0], &answer, 1) == 1 && answer == 1;
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (until_ >= 0) ::close(until_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int until_ = -1;
    bool held_ = false;
};

struct LockFileCase {
    const char* name;
    uid_t owner;  // of the file; another name or a link when `how` says so
    mode_t mode;
    const char* how;  // "file", "link" (A's link to A's lock file elsewhere), "second name"
    bool held;        // by a program of the owner's
    DirectoryLock::State state;
};

TEST(OneProgramPerFilesDirectory, OnlyALockFileOfTheUsersOwnCounts) {
    VELIMO_REQUIRE_ROOT();
    using S = DirectoryLock::State;
    const uid_t a = test::kUserA, b = test::kUserB;
    const std::vector<LockFileCase> cases = {
        {"B's lock file, open to all, held by B", b, 0666, "file", true, S::impossible},
        {"B's lock file, held by B", b, 0644, "file", true, S::impossible},
        {"B's lock file, not held", b, 0666, "file", false, S::impossible},
        {"A's link to A's lock file elsewhere, held", a, 0600, "link", true, S::impossible},
        {"A's lock file with a second name, held", a, 0600, "second name", true, S::impossible},
        {"A's lock file, held by another program of A's", a, 0600, "file", true, S::busy},
        {"A's lock file, free", a, 0600, "file", false, S::taken},
    };
    for (const auto& c : cases) {
        test::TempDir d;
        ::chmod(d.path().c_str(), 0755);
        const std::string shared = d.file("partage/"), elsewhere = d.file("ailleurs/");
        ::mkdir(shared.c_str(), 01777);
        ::chmod(shared.c_str(), 01777);
        ::mkdir(elsewhere.c_str(), 0700);
        ::chown(elsewhere.c_str(), a, a);
        const std::string lock = shared + "velimo.lock";
        const std::string file = std::string(c.how) == "link" ? elsewhere + "velimo.lock" : lock;
        test::write(file, "verrou");
        ::chown(file.c_str(), c.owner, c.owner);
        ::chmod(file.c_str(), c.mode);
        if (std::string(c.how) == "link") {
            ::symlink(file.c_str(), lock.c_str());
            ::lchown(lock.c_str(), a, a);
        } else if (std::string(c.how) == "second name") {
            ::link(lock.c_str(), (elsewhere + "autre").c_str());
        }
        std::unique_ptr<LockHolder> holder;
        if (c.held) {
            holder = std::make_unique<LockHolder>(c.owner, file);
            ASSERT_TRUE(holder->held()) << c.name;
        }
        const int r = test::in_a_child([&] {
            if (!test::become(a, a)) return 10;
            return static_cast<int>(DirectoryLock(shared).state());
        });
        EXPECT_EQ(r, static_cast<int>(c.state)) << c.name;
        // Another user's file is left as it was.
        EXPECT_EQ(test::contents(file), c.state == S::taken ? "" : "verrou") << c.name;
        struct stat state {};
        ::stat(file.c_str(), &state);
        EXPECT_EQ(state.st_uid, c.owner) << c.name;
    }
}

TEST(OneProgramPerFilesDirectory, TheHoldersNoteIsReadByTheNextStartAndGoesWithTheHolder) {
    test::TempDir dir;
    {
        DirectoryLock first(dir.path());
        ASSERT_EQ(first.state(), DirectoryLock::State::taken);
        EXPECT_TRUE(first.write_note("/run/user/1/velimo-1-2"));
        EXPECT_EQ(test::in_a_child([&] {
                      DirectoryLock second(dir.path());
                      return second.state() == DirectoryLock::State::busy &&
                                     second.note() == "/run/user/1/velimo-1-2"
                                 ? 0
                                 : 1;
                  }),
                  0);
        // A note never grows without bound.
        EXPECT_FALSE(first.write_note(std::string(DirectoryLock::kLongestNote + 1, 'x')));
    }
    // The next holder starts without the note of the one before.
    DirectoryLock next(dir.path());
    ASSERT_EQ(next.state(), DirectoryLock::State::taken);
    EXPECT_EQ(next.note(), "");
}

}  // namespace
}  // namespace velimo
