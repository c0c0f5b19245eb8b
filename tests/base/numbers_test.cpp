// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"

namespace velimo {
namespace {

struct CleaningCase {
    std::string text;
    char sep;
    std::string expected;
};

TEST(NumberFields, CleanNumber) {
    const std::vector<CleaningCase> cases = {
        {" 12 ", '.', "12"},    {"1 2", '.', "12"},  {"abc", '.', ""},    {"1e3", '.', "13"},
        {"1E3", '.', "1E3"},    {"2.5", ',', "2,5"}, {"2,5", '.', "2.5"}, {"1.2.3", ',', "1,23"},
        {"", '.', ""},          {"   ", '.', ""},    {"-7", '.', "-7"},   {"*+/", '.', "*+/"},
        {"1 000", ',', "1000"}, {"é9", '.', "9"},    {"3.", '.', "3."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clean_number(c.text, c.sep), c.expected) << "'" << c.text << "' " << c.sep;
}

TEST(NumberFields, Trimming) {
    EXPECT_EQ(trim_start("   "), " ");
    EXPECT_EQ(trim_spaces("   "), "");
    EXPECT_EQ(trim_start(""), "");
    EXPECT_EQ(trim_end(""), "");
    EXPECT_EQ(trim_start("  a b "), "a b ");
    EXPECT_EQ(trim_end("  a b  "), "  a b");
    EXPECT_EQ(trim_spaces(std::string(300, ' ') + "7" + std::string(300, ' ')), "7");
}

TEST(NumberFields, IntegerReadingAcceptsSigned32BitDecimalsOnly) {
    EXPECT_EQ(read_integer("42"), 42);
    EXPECT_EQ(read_integer("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(read_integer("2147483647"), 2147483647);
    EXPECT_EQ(read_integer("+5"), 5);
    EXPECT_EQ(read_integer(" 3"), 3);
    for (const char* t : {"", "-", "2147483648", "-2147483649", "1E3", "2,5", "3 ", "abc",
                          "99999999999999999999"}) {
        try {
            read_integer(t);
            ADD_FAILURE() << "'" << t << "' converted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(t) + "' n'est pas une valeur entière correcte");
        }
    }
}

}  // namespace
}  // namespace velimo
