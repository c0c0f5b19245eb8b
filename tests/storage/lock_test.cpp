// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace velimo
