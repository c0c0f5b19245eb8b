// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/editor_fixture.h"

namespace velimo {
namespace {

class RandomColours : public test::EditorFixture {
protected:
    void SetUp() override { set_seed(42); }
};

TEST_F(RandomColours, NormalAndGreyNeverReach255) {
    for (ColourType type : {ColourType::normal, ColourType::grey}) {
        e.controls().colour_type_choice.click_select(type);
        int mini = 255, maxi = 0;
        for (int i = 0; i < 20000; ++i) {
            const Colour c = e.parts().colours.random_colour();
            const int r = red_of(c), g = green_of(c), b = blue_of(c);
            if (type == ColourType::grey) {
                EXPECT_EQ(r, g);
                EXPECT_EQ(g, b);
            }
            EXPECT_EQ(c >> 24, 0u);
            mini = std::min({mini, r, g, b});
            maxi = std::max({maxi, r, g, b});
        }
        EXPECT_EQ(mini, 0) << int(type);
        EXPECT_EQ(maxi, 254) << int(type);
    }
}

TEST_F(RandomColours, VividHasABrightAndADarkChannelInEachOfSixFamilies) {
    e.controls().colour_type_choice.click_select(ColourType::vivid);
    std::set<int> families;
    for (int i = 0; i < 5000; ++i) {
        const Colour c = e.parts().colours.random_colour();
        int bright_count = 0, dark_count = 0, family = 0;
        for (int k = 0; k < 3; ++k) {
            const int v = (c >> (8 * k)) & 0xFF;
            EXPECT_LE(v, 254);
            if (v >= 128) {
                ++bright_count;
                family |= 1 << k;
            } else {
                ++dark_count;
            }
        }
        EXPECT_GE(bright_count, 1);
        EXPECT_GE(dark_count, 1);
        families.insert(family);
    }
    EXPECT_EQ(families, (std::set<int>{1, 2, 4, 3, 6, 5}));
}

TEST_F(RandomColours, GradientStaysBelowTheOrigin) {
    e.controls().colour_type_choice.click_select(ColourType::gradient);
    for (Colour origin : {colours::red, colours::black, rgb(10, 20, 30)}) {
        e.controls().gradient_origin_button.set_colour(origin);
        int max_red = 0;
        for (int i = 0; i < 3000; ++i) {
            const Colour c = e.parts().colours.random_colour();
            if (origin == colours::black) {
                EXPECT_EQ(c, colours::black);
                continue;
            }
            EXPECT_LT(red_of(c), std::max(red_of(origin), 1));
            EXPECT_LE(green_of(c), std::max(green_of(origin) - 1, 0));
            EXPECT_LE(blue_of(c), std::max(blue_of(origin) - 1, 0));
            max_red = std::max(max_red, red_of(c));
        }
        if (origin == colours::red) {
            EXPECT_EQ(max_red, 254);
        }
    }
}

TEST_F(RandomColours, OriginColourFromTheSharedDialog) {
    pf.colours = {std::nullopt, 0x123456};
    e.controls().gradient_origin_button.click();
    EXPECT_EQ(e.controls().gradient_origin_button.colour(), colours::red);
    e.controls().gradient_origin_button.click();
    EXPECT_EQ(e.controls().gradient_origin_button.colour(), 0x123456u);
    EXPECT_EQ(e.parts().colour_dialog.last, 0x123456u);
}

}  // namespace
}  // namespace velimo
