// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/nombres.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/erreur.h"

namespace velimo {
namespace {

struct CasNettoyage {
    std::string texte;
    char sep;
    std::string attendu;
};

TEST(NumberFields, NettoieNombre) {
    const std::vector<CasNettoyage> cas = {
        {" 12 ", '.', "12"},    {"1 2", '.', "12"},  {"abc", '.', ""},    {"1e3", '.', "13"},
        {"1E3", '.', "1E3"},    {"2.5", ',', "2,5"}, {"2,5", '.', "2.5"}, {"1.2.3", ',', "1,23"},
        {"", '.', ""},          {"   ", '.', ""},    {"-7", '.', "-7"},   {"*+/", '.', "*+/"},
        {"1 000", ',', "1000"}, {"é9", '.', "9"},    {"3.", '.', "3."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(nettoie_nombre(c.texte, c.sep), c.attendu) << "'" << c.texte << "' " << c.sep;
}

TEST(NumberFields, Trimming) {
    EXPECT_EQ(coupe_debut("   "), " ");
    EXPECT_EQ(coupe_espaces("   "), "");
    EXPECT_EQ(coupe_debut(""), "");
    EXPECT_EQ(coupe_fin(""), "");
    EXPECT_EQ(coupe_debut("  a b "), "a b ");
    EXPECT_EQ(coupe_fin("  a b  "), "  a b");
    EXPECT_EQ(coupe_espaces(std::string(300, ' ') + "7" + std::string(300, ' ')), "7");
}

TEST(NumberFields, IntegerReadingAcceptsSigned32BitDecimalsOnly) {
    EXPECT_EQ(lit_entier("42"), 42);
    EXPECT_EQ(lit_entier("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(lit_entier("2147483647"), 2147483647);
    EXPECT_EQ(lit_entier("+5"), 5);
    EXPECT_EQ(lit_entier(" 3"), 3);
    for (const char* t : {"", "-", "2147483648", "-2147483649", "1E3", "2,5", "3 ", "abc",
                          "99999999999999999999"}) {
        try {
            lit_entier(t);
            ADD_FAILURE() << "'" << t << "' converted";
        } catch (const Erreur& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(t) + "' n'est pas une valeur entière correcte");
        }
    }
}

}  // namespace
}  // namespace velimo
