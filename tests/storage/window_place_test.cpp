// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/window_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

using namespace velimo;

namespace {

WindowPlace place(WindowMode m, int w, int h, bool position = false, int x = 0, int y = 0) {
    WindowPlace p;
    p.mode = m;
    p.width = w;
    p.height = h;
    p.has_position = position;
    p.x = x;
    p.y = y;
    return p;
}

std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(WindowPlace, WrittenAndReadBack) {
    test::TempDir dir;
    const std::string path = dir.file(kWindowPlaceFile);
    for (const WindowPlace& p :
         {place(WindowMode::window, 1280, 720, true, -40, 60), place(WindowMode::full_screen, 0, 0),
          place(WindowMode::full_screen, 1100, 650), place(WindowMode::window, 1024, 576)}) {
        ASSERT_TRUE(write_window_place(path, p));
        EXPECT_EQ(read_window_place(path), p) << window_place_text(p);
    }
    EXPECT_EQ(read_all(path), "mode window\nsize 1024 576\n");
}

// What the file says, line by line; what it does not say soundly is the default.
TEST(WindowPlace, WhatIsNotSoundIsTheDefault) {
    const struct {
        const char* text;
        WindowPlace expected;
    } cases[] = {
        {"", place(WindowMode::full_screen, 0, 0)},
        {"mode window\n", place(WindowMode::window, 0, 0)},
        {"mode window\r\nsize 800 600\r\n", place(WindowMode::window, 800, 600)},
        {"mode windowed\nsize 800 600\n", place(WindowMode::full_screen, 800, 600)},
        {"mode window extra\n", place(WindowMode::full_screen, 0, 0)},
        {"size 0 600\nmode window\n", place(WindowMode::window, 0, 0)},
        {"size -800 600\n", place(WindowMode::full_screen, 0, 0)},
        {"size 800\n", place(WindowMode::full_screen, 0, 0)},
        {"size 800 600 7\n", place(WindowMode::full_screen, 0, 0)},
        {"size 99999999999999999999 600\n", place(WindowMode::full_screen, 0, 0)},
        {"size 65537 600\n", place(WindowMode::full_screen, 0, 0)},
        {"size 8O0 600\n", place(WindowMode::full_screen, 0, 0)},
        {"size 800 600\nposition -10 20\n",
         place(WindowMode::full_screen, 800, 600, true, -10, 20)},
        {"position 10\n", place(WindowMode::full_screen, 0, 0)},
        {"\x01\xff garbage\nmode window", place(WindowMode::window, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(window_place_from_text(c.text), c.expected) << c.text;
}

// A missing file, a directory, a named pipe (never waited on) or a file too long: the defaults.
TEST(WindowPlace, AFileThatIsNotOneGivesTheDefaults) {
    test::TempDir dir;
    const std::string path = dir.file(kWindowPlaceFile);
    EXPECT_EQ(read_window_place(path), WindowPlace{});
    std::filesystem::create_directory(path);
    EXPECT_EQ(read_window_place(path), WindowPlace{});
    EXPECT_FALSE(write_window_place(path, place(WindowMode::window, 900, 600)));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(read_window_place(path), WindowPlace{});
    EXPECT_FALSE(write_window_place(path, place(WindowMode::window, 900, 600)));
    std::filesystem::remove(path);
    std::ofstream(path) << "mode window\n" << std::string(5000, ' ') << "\n";
    EXPECT_EQ(read_window_place(path), WindowPlace{});
}

// Someone else's file under that name, reached through a link: left as it is, not written.
TEST(WindowPlace, ALinkIsNotWrittenThrough) {
    test::TempDir dir;
    const std::string path = dir.file(kWindowPlaceFile);
    const std::string target = dir.file("elsewhere");
    std::ofstream(target) << "kept\n";
    std::filesystem::create_symlink(target, path);
    EXPECT_FALSE(write_window_place(path, place(WindowMode::window, 900, 600)));
    EXPECT_EQ(read_all(target), "kept\n");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
}
