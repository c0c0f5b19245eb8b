// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/suites.h"
#include "support/temp_dir.h"

extern char** environ;

namespace velimo {
namespace {

// Every file of both suites over black and over white: its name and a digest of its pixels,
// or the message it gives.
std::string fingerprints() {
    std::string s;
    for (const char* folder :
         {"bmpsuite/g", "bmpsuite/q", "bmpsuite/b", "bmpsuite/x", "pngsuite/png"}) {
        for (const auto& name : test::files(folder)) {
            for (const Colour background : {colours::black, colours::white}) {
                const auto value_read = test::open(test::data(folder) + "/" + name, background);
                std::uint64_t h = 14695981039346656037ull;  // FNV-1a
                for (int y = 0; y < value_read.image.height(); ++y)
                    for (int x = 0; x < value_read.image.width(); ++x)
                        h = (h ^ value_read.image.line(y)[x]) * 1099511628211ull;
                s += std::string(folder) + "/" + name + " " +
                     std::to_string(value_read.image.width()) + "x" +
                     std::to_string(value_read.image.height()) + " " +
                     (value_read.message.empty() ? std::to_string(h) : value_read.message) + "\n";
            }
        }
    }
    return s;
}

// Where a file leaves pixels undefined, they are the background colour, never what the
// allocator had there: the same pictures come out of this process and of two copies of it
// whose fresh heap memory is filled with other bytes (glibc's MALLOC_PERTURB_, and
// AddressSanitizer's fill in the sanitizer build).
TEST(PicturesFromOtherPrograms, EveryFileGivesTheSamePicturesWhateverTheHeapHeld) {
    if (const char* output = std::getenv("VELIMO_FINGERPRINTS")) {
        test::write(output, fingerprints());
        return;
    }
    const std::string here = fingerprints();
    test::TempDir dir;
    for (const std::string byte : {"85", "170"}) {
        const std::string output = dir.file("empreintes-" + byte);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                      ":max_malloc_fill_size=1000000000:malloc_fill_byte=" + byte);
        env.push_back("MALLOC_PERTURB_=" + byte);
        env.push_back("VELIMO_FINGERPRINTS=" + output);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter =
            "--gtest_filter=PicturesFromOtherPrograms."
            "EveryFileGivesTheSamePicturesWhateverTheHeapHeld";
        char* argv[] = {program.data(), filter.data(), nullptr};
        // The copy's own report stays out of this one's.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int launch =
            ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(launch, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << byte;
        EXPECT_EQ(test::contents(output), here) << "MALLOC_PERTURB_=" << byte;
    }
}

}  // namespace
}  // namespace velimo
