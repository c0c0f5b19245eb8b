// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/editeur_fixture.h"

namespace velimo {
namespace {

class RandomColours : public test::EditeurFixture {
protected:
    void SetUp() override { fixe_graine(42); }
};

TEST_F(RandomColours, NormaleAndGrisNeverReach255) {
    for (TypeCouleur type : {TypeCouleur::normale, TypeCouleur::gris}) {
        e.controles.choix_type_couleur.choisis(type);
        int mini = 255, maxi = 0;
        for (int i = 0; i < 20000; ++i) {
            const Couleur c = e.couleurs.aleatoire();
            const int r = rouge_de(c), g = vert_de(c), b = bleu_de(c);
            if (type == TypeCouleur::gris) {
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

TEST_F(RandomColours, ViveHasABrightAndADarkChannelInEachOfSixFamilies) {
    e.controles.choix_type_couleur.choisis(TypeCouleur::vive);
    std::set<int> familles;
    for (int i = 0; i < 5000; ++i) {
        const Couleur c = e.couleurs.aleatoire();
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

TEST_F(RandomColours, DegradeStaysBelowTheOrigin) {
    e.controles.choix_type_couleur.choisis(TypeCouleur::degrade);
    for (Couleur origine : {couleurs::rouge, couleurs::noir, rvb(10, 20, 30)}) {
        e.controles.bouton_origine_degrade.set_couleur(origine);
        int max_rouge = 0;
        for (int i = 0; i < 3000; ++i) {
            const Couleur c = e.couleurs.aleatoire();
            if (origine == couleurs::noir) {
                EXPECT_EQ(c, couleurs::noir);
                continue;
            }
            EXPECT_LT(rouge_de(c), std::max(rouge_de(origine), 1));
            EXPECT_LE(vert_de(c), std::max(vert_de(origine) - 1, 0));
            EXPECT_LE(bleu_de(c), std::max(bleu_de(origine) - 1, 0));
            max_rouge = std::max(max_rouge, rouge_de(c));
        }
        if (origine == couleurs::rouge) {
            EXPECT_EQ(max_rouge, 254);
        }
    }
}

TEST_F(RandomColours, OriginColourFromTheSharedDialog) {
    pf.couleurs = {std::nullopt, 0x123456};
    e.controles.bouton_origine_degrade.clic();
    EXPECT_EQ(e.controles.bouton_origine_degrade.couleur(), couleurs::rouge);
    e.controles.bouton_origine_degrade.clic();
    EXPECT_EQ(e.controles.bouton_origine_degrade.couleur(), 0x123456u);
    EXPECT_EQ(e.dialogue_couleur.derniere, 0x123456u);
}

}  // namespace
}  // namespace velimo
