// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "support/editor_fixture.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::contents;
using test::write;

std::string lines(const std::vector<std::string>& l, int total = 20) {
    std::string s;
    for (int i = 0; i < total; ++i) s += (i < static_cast<int>(l.size()) ? l[i] : "") + "\r\n";
    return s;
}

// Line n of the file, its bytes as they are.
std::string raw_line(const std::string& path, int n) {
    std::istringstream f(contents(path));
    std::string l;
    for (int i = 0; i < n && std::getline(f, l); ++i) {
    }
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return l;
}

class SettingsFile : public test::EditorFixture {
protected:
    std::string prm;
    void SetUp() override {
        start(1920, 1080);
        prm = dir.file("velimo.prm");
    }
};

struct ReadingCase {
    const char* name;
    std::string file;  // empty: no file
    std::string thickness;
    int type, symmetry;
    bool auto_hide;
    Colour colour;
    std::string directory;  // "" for the executable's directory
    std::string generic_name;
};

TEST_F(SettingsFile, ReadingAppliesEachLineOrItsDefault) {
    const std::vector<ReadingCase> cases = {
        {"no file", "", "10", 0, 0, false, 4227327, "", "image.bmp"},
        {"3 lines", "7\r\n2\r\n1\r\n", "7", 2, 1, false, 4227327, "", "image.bmp"},
        {"LF only", "7\n2\n1\ntrue\n255\n/d/\nx.bmp", "7", 2, 1, true, 255, "/d/", "x.bmp"},
        {"empty line 6", lines({"3", "1", "3", "true", "4227327", "", "a.bmp"}), "3", 1, 3, true,
         4227327, "", "a.bmp"},
        {"True", lines({"5", "0", "0", "True"}), "5", 0, 0, false, 4227327, "", "image.bmp"},
        {"blank true", lines({"5", "0", "0", " true"}), "5", 0, 0, false, 4227327, "", "image.bmp"},
        {"kind 9", lines({"5", "9", "-7"}), "5", 5, -1, false, 4227327, "", "image.bmp"},
        {"Windows-1252",
         lines({"abc", "1", "4", "false", "-1", "C:\\Dessins\xe9", "\xe9t\xe9.bmp"}), "abc", 1, 4,
         false, 0xFFFFFFFF, "C:\\Dessins\xe9", "été.bmp"},
    };
    for (const auto& c : cases) {
        std::remove(prm.c_str());
        if (!c.file.empty()) write(prm, c.file);
        e.parts().settings.load();
        EXPECT_EQ(e.controls().thickness_field.text(), c.thickness) << c.name;
        EXPECT_EQ(e.controls().stroke_kind_choice.index(), c.type) << c.name;
        EXPECT_EQ(e.controls().symmetry_choice.index(), c.symmetry) << c.name;
        EXPECT_EQ(e.controls().auto_hide_box.checked(), c.auto_hide) << c.name;
        EXPECT_EQ(e.controls().tool_panel.colour(), c.colour) << c.name;
        EXPECT_EQ(e.controls().directory_label.caption(),
                  c.directory.empty() ? dir.path() : c.directory)
            << c.name;
        EXPECT_EQ(e.controls().generic_name_field.text(), c.generic_name) << c.name;
    }
}

TEST_F(SettingsFile, ANonIntegerLineStopsTheReadingAndTheActivation) {
    write(prm, lines({"4", "2", "1", "true", "abc", "/ailleurs/", "autre.bmp"}));
    const Colour before = e.controls().tool_panel.colour();
    try {
        e.on_activation();
        ADD_FAILURE() << "no error";
    } catch (const Error& err) {
        EXPECT_EQ(std::string(err.what()), "'abc' n'est pas une valeur entière correcte");
    }
    EXPECT_EQ(e.controls().thickness_field.text(), "4");
    EXPECT_EQ(e.controls().stroke_kind_choice.value(), StrokeKind::fan);
    EXPECT_EQ(e.controls().symmetry_choice.value(), Symmetry::stained_glass);
    EXPECT_TRUE(e.controls().auto_hide_box.checked());
    EXPECT_EQ(e.controls().tool_panel.colour(), before);
    EXPECT_EQ(e.controls().directory_label.caption(), dir.path());
    EXPECT_EQ(e.controls().generic_name_field.text(), "image.bmp");
    EXPECT_EQ(pf.focus, nullptr);

    std::remove(prm.c_str());
    e.on_activation();
    EXPECT_EQ(pf.focus, &e.controls().focus_trap);
}

TEST_F(SettingsFile, AConfirmedQuitWritesTheTwentyLines) {
    e.controls().thickness_field.type_text("3");
    e.controls().stroke_kind_choice.click_select(StrokeKind::lines);
    e.controls().symmetry_choice.click_select(Symmetry::quarters);
    e.controls().auto_hide_box.click_check(true);
    e.controls().tool_panel.set_colour(0x4080FF);
    e.controls().directory_label.set_caption("/home/moi/dessins/");
    pf.answers = {false};
    e.ask_to_quit();
    EXPECT_EQ(pf.questions, (std::vector<std::string>{"Confirmation: Quitter ?"}));
    EXPECT_EQ(pf.pointer_at, (Point{1920 / 2 - 50, 1080 / 2}));
    EXPECT_EQ(pf.ends, 0);
    EXPECT_EQ(contents(prm), "");
    pf.answers = {true};
    e.controls().quit_button.click();
    EXPECT_EQ(pf.ends, 1);
    EXPECT_EQ(contents(prm),
              "3\r\n1\r\n3\r\ntrue\r\n4227327\r\n/home/moi/dessins/\r\nimage.bmp\r\n"
              "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(SettingsFile, WritingKeepsTheUserLinesAndDropsThoseAfterTheTwentieth) {
    std::vector<std::string> l;
    for (int i = 1; i <= 25; ++i) l.push_back("ligne " + std::to_string(i));
    write(prm, lines(l, 25));
    e.parts().settings.write("neuf", prm, 2);
    l[1] = "neuf";
    l.resize(20);
    EXPECT_EQ(contents(prm), lines(l));

    // A short file grows to 20 lines.
    write(prm, "a\r\nb\r\nc\r\n");
    e.parts().settings.save();
    EXPECT_EQ(read_line(prm, 7), "image.bmp");
    EXPECT_EQ(read_line(prm, 20), "");
    const std::string written = contents(prm);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 20);
}

TEST_F(SettingsFile, SpareLinesGoBackByteForByte) {
    // Lines 8 to 20 belong to no setting: whatever bytes they hold come back unchanged,
    // Windows-1252 and invalid UTF-8 included.
    std::vector<std::string> l(20);
    l[0] = "5";
    l[7] = "\xe9t\xe9 \x80";  // Windows-1252
    l[12] = "n\xc3";          // a cut UTF-8 sequence
    l[19] = "d\xc3\xa9j\xc3\xa0";
    write(prm, lines(l));
    e.parts().settings.load();
    e.parts().settings.save();
    for (int n : {8, 13, 20}) {
        std::vector<std::string> after;
        std::istringstream f(contents(prm));
        for (std::string line; std::getline(f, line);) after.push_back(line);
        ASSERT_EQ(after.size(), 20u);
        EXPECT_EQ(after[n - 1], l[n - 1] + "\r") << "line " << n;
    }
}

TEST_F(SettingsFile, NoValueIsWrittenThatWouldReadBackAsAnother) {
    // A directory may hold a line feed, and a CR at a line's end is taken for the end: such a
    // value leaves its line as the file had it, the other lines are written.
    write(prm, lines({"3", "1", "3", "true", "4227327", "/ancien/", "a.bmp"}));
    for (const std::string& dir_text :
         {dir.path() + "a\nb/", dir.path() + "a\r", dir.path() + "a\r\nb/"}) {
        e.controls().directory_label.set_caption(dir_text);
        e.controls().generic_name_field.type_text("b.bmp");
        e.parts().settings.save();
        const std::string after = contents(prm);
        EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 20);
        EXPECT_EQ(read_line(prm, 6), "/ancien/");
        EXPECT_EQ(read_line(prm, 7), "b.bmp");
        e.parts().settings.load();
        EXPECT_EQ(e.controls().directory_label.caption(), "/ancien/");
    }
    // A directory whose name is not UTF-8 reads back byte for byte.
    const std::string latin1 = dir.path() + "r\xe9p\xe9rtoire/";
    e.controls().directory_label.set_caption(latin1);
    e.parts().settings.save();
    e.controls().directory_label.set_caption("/autre/");
    e.parts().settings.load();
    EXPECT_EQ(e.controls().directory_label.caption(), latin1);
}

TEST_F(SettingsFile, AParameterAboveTwentyIsReportedAndNothingIsWritten) {
    write(prm, "x\r\n");
    e.parts().settings.write("v", prm, 21);
    EXPECT_EQ(
        pf.messages,
        (std::vector<std::string>{" max_parametre = 20\n augmenter ce nombre dans le source..."}));
    EXPECT_EQ(contents(prm), "x\r\n");
    // In English, a sentence.
    use_language("en");
    e.parts().settings.write("v", prm, 21);
    use_language("fr");
    EXPECT_EQ(pf.messages.back(),
              "The settings file holds 20 settings at most: raise max_parameter in the source.");
    EXPECT_EQ(contents(prm), "x\r\n");
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenIsLeftAsItWas) {
    write(prm, "garde\r\n");
    ::chmod(prm.c_str(), 0444);
    // A read-only file in a writable directory, then a read-only directory; the quit goes
    // on silently. Run without root's rights, for which nothing is read-only.
    for (mode_t rights : {0777, 0555}) {
        ::chmod(dir.path().c_str(), rights);
        EXPECT_EXIT(
            {
                test::without_privileges();
                pf.answers = {true};
                e.ask_to_quit();
                ::_exit(pf.ends == 1 && contents(prm) == "garde\r\n" ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << std::oct << rights;
    }
}

struct HostileCase {
    const char* name;
    std::string file;
    std::string error;  // the message, or empty when every line reads
};

TEST_F(SettingsFile, HostileFilesGiveTheMessageOrTheDefaultsAndLoseNothing) {
    std::string ten_thousand;
    for (int i = 0; i < 10000; ++i) ten_thousand += "ligne " + std::to_string(i) + "\r\n";
    const std::string huge(10 << 20, '7');
    const std::vector<HostileCase> cases = {
        {"10 MB line", huge + "\r\n0\r\n0\r\n", ""},
        {"NUL bytes", std::string("3\r\n1%\0\0\0\r\n", 10),
         std::string("'1%") + std::string(3, '\0') + "' n'est pas une valeur entière correcte"},
        {"invalid UTF-8", "4\r\n1\r\n2\r\ntrue\r\n255\r\n/r\xe9p/\xff\xfe\r\nn\xc3\r\n", ""},
        {"10 000 lines", ten_thousand, "'ligne 1' n'est pas une valeur entière correcte"},
        {"line 2 out of range", "3\r\n2147483648\r\n",
         "'2147483648' n'est pas une valeur entière correcte"},
        {"line 3 out of range", "3\r\n1\r\n-2147483649\r\n",
         "'-2147483649' n'est pas une valeur entière correcte"},
        {"line 5 out of range", "3\r\n1\r\n1\r\ntrue\r\n99999999999\r\n",
         "'99999999999' n'est pas une valeur entière correcte"},
    };
    for (const auto& c : cases) {
        write(prm, c.file);
        try {
            e.parts().settings.load();
            EXPECT_EQ(c.error, "") << c.name;
        } catch (const Error& err) {
            EXPECT_EQ(err.text(), c.error) << c.name;
        }
        // Writing the parameters back keeps the spare lines and never grows the file.
        e.parts().settings.save();
        const std::string after = contents(prm);
        EXPECT_EQ(read_line(prm, 1), e.controls().thickness_field.text()) << c.name;
        EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 20) << c.name;
        if (c.name == std::string("invalid UTF-8")) {
            EXPECT_EQ(e.controls().directory_label.caption(), "/r\xe9p/\xff\xfe") << c.name;
            EXPECT_EQ(raw_line(prm, 6), e.controls().directory_label.caption());
        }
        if (c.name == std::string("10 000 lines")) {
            EXPECT_EQ(read_line(prm, 20), "ligne 19");
        }
        // A line that was there (the 10 MB one) is carried over whole.
        if (read_line(prm, 1).size() > 1000) {
            EXPECT_EQ(read_line(prm, 1), read_line(prm, 1).substr(0, 1) +
                                             std::string(read_line(prm, 1).size() - 1, '7'));
        }
    }
    EXPECT_EQ(e.controls().thickness_field.text().size(), 1u);  // the last file's thickness
}

TEST(SettingsText, BooleansAndLines) {
    EXPECT_EQ(bool_to_text(true), "true");
    EXPECT_EQ(bool_to_text(false), "false");
    EXPECT_TRUE(text_to_bool("true"));
    EXPECT_FALSE(text_to_bool("True"));
    EXPECT_FALSE(text_to_bool("true "));
    EXPECT_EQ(read_line("/nonexistent/velimo.prm", 1), "");
    EXPECT_EQ(read_parameter("/nonexistent/velimo.prm", 3, "0"), "0");
    EXPECT_EQ(line_as_utf8("caf\xe9 \x80"), "café €");
    EXPECT_EQ(line_as_utf8("déjà"), "déjà");
}

}  // namespace
}  // namespace velimo
