#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/editeur_fixture.h"

namespace velimo {
namespace {

class CoulAleatoire : public test::EditeurFixture {
protected:
    void SetUp() override { RandSeed(42); }
};

TEST_F(CoulAleatoire, NormaleAndGrisNeverReach255) {
    for (int type : {0, 3}) {
        e.RadioGroup_coul_type.set_item_index(type);
        int mini = 255, maxi = 0;
        for (int i = 0; i < 20000; ++i) {
            const TColor c = e.coul_aleatoire();
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (type == 3) {
                EXPECT_EQ(r, g);
                EXPECT_EQ(g, b);
            }
            EXPECT_EQ(c >> 24, 0u);
            mini = std::min({mini, r, g, b});
            maxi = std::max({maxi, r, g, b});
        }
        EXPECT_EQ(mini, 0) << type;
        EXPECT_EQ(maxi, 254) << type;
    }
}

TEST_F(CoulAleatoire, ViveHasABrightAndADarkChannelInEachOfSixFamilies) {
    e.RadioGroup_coul_type.set_item_index(1);
    std::set<int> familles;
    for (int i = 0; i < 5000; ++i) {
        const TColor c = e.coul_aleatoire();
        int brillants = 0, sombres = 0, famille = 0;
        for (int k = 0; k < 3; ++k) {
            const int v = (c >> (8 * k)) & 0xFF;
            EXPECT_LE(v, 254);
            if (v >= 128) {
                ++brillants;
                famille |= 1 << k;
            } else {
                ++sombres;
            }
        }
        EXPECT_GE(brillants, 1);
        EXPECT_GE(sombres, 1);
        familles.insert(famille);
    }
    EXPECT_EQ(familles, (std::set<int>{1, 2, 4, 3, 6, 5}));
}

TEST_F(CoulAleatoire, DegradeStaysBelowTheOrigin) {
    e.RadioGroup_coul_type.set_item_index(2);
    for (TColor origine : {clRed, clBlack, RGB(10, 20, 30)}) {
        e.Panel10.set_colour(origine);
        int max_rouge = 0;
        for (int i = 0; i < 3000; ++i) {
            const TColor c = e.coul_aleatoire();
            if (origine == clBlack) {
                EXPECT_EQ(c, clBlack);
                continue;
            }
            EXPECT_LT(GetRValue(c), std::max(GetRValue(origine), 1));
            EXPECT_LE(GetGValue(c), std::max(GetGValue(origine) - 1, 0));
            EXPECT_LE(GetBValue(c), std::max(GetBValue(origine) - 1, 0));
            max_rouge = std::max(max_rouge, GetRValue(c));
        }
        if (origine == clRed) {
            EXPECT_EQ(max_rouge, 254);
        }
    }
}

TEST_F(CoulAleatoire, OriginColourFromTheSharedDialog) {
    pf.couleurs = {std::nullopt, 0x123456};
    e.Panel10.click();
    EXPECT_EQ(e.Panel10.colour(), clRed);
    e.Panel10.click();
    EXPECT_EQ(e.Panel10.colour(), 0x123456u);
    EXPECT_EQ(e.ColorDialog1.Color, 0x123456u);
}

}  // namespace
}  // namespace velimo
