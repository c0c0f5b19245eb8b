// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

class ColourChoices : public test::EditeurFixture {
protected:
    void SetUp() override {
        demarre(200, 150);
        e.couleurs.crayon = 0x111111;
        e.couleurs.crayon_precedent = 0x222222;
    }
};

struct Cas {
    const char* action;
    std::function<void(Editeur&, test::FakePlatform&)> faire;
    // Expected for kind "crayon" then for kind "lignes": drawing choice, kind, pen colour
    // choice, paint colour choice, pen colour.
    DessinPeinture peindre[2];
    TypeTrace type[2];
    SourceCouleur crayon[2], peinture[2];
    Couleur couleur_crayon[2];
    bool peinture_choisie = false;  // the paint colour on "choisie" beforehand
};

TEST_F(ColourChoices, OutcomesOfTheUsersActionsFromDessiner) {
    const Couleur c = 0x111111, prec = 0x222222;
    const std::vector<Cas> cas = {
        {"choose peind tant que",
         [](Editeur& e, auto&) {
             e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
         },
         {DessinPeinture::peindre_tant_que, DessinPeinture::dessiner},
         {TypeTrace::crayon, TypeTrace::crayon},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {c, c}},
        {"choose peind tant que twice",
         [](Editeur& e, auto&) {
             e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
             e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
         },
         {DessinPeinture::peindre_tant_que, DessinPeinture::peindre_tant_que},
         {TypeTrace::crayon, TypeTrace::crayon},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {c, c}},
        {"choose peind j'usqu'à",
         [](Editeur& e, auto&) {
             e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_jusqua);
         },
         {DessinPeinture::peindre_jusqua, DessinPeinture::dessiner},
         {TypeTrace::crayon, TypeTrace::crayon},
         {SourceCouleur::choisie, SourceCouleur::choisie},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {prec, prec}},
        {"change the pen colour choice",
         [](Editeur& e, auto&) {
             e.controles.choix_couleur_crayon.choisis(SourceCouleur::choisie);
         },
         {DessinPeinture::dessiner, DessinPeinture::dessiner},
         {TypeTrace::crayon, TypeTrace::lignes},
         {SourceCouleur::choisie, SourceCouleur::choisie},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {c, c}},
        {"change the paint colour choice",
         [](Editeur& e, auto&) {
             e.controles.choix_couleur_peinture.choisis(SourceCouleur::choisie);
         },
         {DessinPeinture::peindre_tant_que, DessinPeinture::dessiner},
         {TypeTrace::crayon, TypeTrace::crayon},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {SourceCouleur::choisie, SourceCouleur::choisie},
         {c, c}},
        {"choose a stroke kind",
         [](Editeur& e, auto&) {
             e.controles.choix_trace.choisis(e.controles.choix_trace.est(TypeTrace::crayon)
                                                 ? TypeTrace::lignes
                                                 : TypeTrace::eventail);
         },
         {DessinPeinture::dessiner, DessinPeinture::dessiner},
         {TypeTrace::lignes, TypeTrace::eventail},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {c, c}},
        {"pen colour dialog accepted",
         [](Editeur& e, test::FakePlatform& pf) {
             pf.couleurs = {0x0000FE};
             e.controles.bouton_couleur_crayon.clic();
         },
         {DessinPeinture::dessiner, DessinPeinture::dessiner},
         {TypeTrace::crayon, TypeTrace::lignes},
         {SourceCouleur::choisie, SourceCouleur::choisie},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {0x0000FE, 0x0000FE}},
        {"pen colour dialog cancelled",
         [](Editeur& e, auto&) { e.controles.bouton_couleur_crayon.clic(); },
         {DessinPeinture::dessiner, DessinPeinture::dessiner},
         {TypeTrace::crayon, TypeTrace::lignes},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {c, c}},
        {"paint dialog accepted, paint random",
         [](Editeur& e, test::FakePlatform& pf) {
             pf.couleurs = {0x00FE00};
             e.controles.bouton_couleur_peinture.clic();
         },
         {DessinPeinture::peindre_tant_que, DessinPeinture::peindre_tant_que},
         {TypeTrace::crayon, TypeTrace::crayon},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {SourceCouleur::choisie, SourceCouleur::choisie},
         {c, c}},
        {"paint dialog accepted, paint chosen",
         [](Editeur& e, test::FakePlatform& pf) {
             pf.couleurs = {0x00FE00};
             e.controles.bouton_couleur_peinture.clic();
         },
         {DessinPeinture::peindre_tant_que, DessinPeinture::dessiner},
         {TypeTrace::crayon, TypeTrace::crayon},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {SourceCouleur::choisie, SourceCouleur::choisie},
         {c, c},
         true},
        {"paint dialog cancelled",
         [](Editeur& e, auto&) { e.controles.bouton_couleur_peinture.clic(); },
         {DessinPeinture::peindre_tant_que, DessinPeinture::dessiner},
         {TypeTrace::crayon, TypeTrace::crayon},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {SourceCouleur::aleatoire, SourceCouleur::aleatoire},
         {c, c}},
    };
    for (const auto& k : cas) {
        for (int autre = 0; autre < 2; ++autre) {
            test::FakePlatform p;
            p.repertoire = dir.chemin();
            p.largeur = 40;
            p.hauteur = 30;
            Editeur ed(p);
            ed.demarre();
            if (k.peinture_choisie) {
                ed.controles.choix_couleur_peinture.choisis(SourceCouleur::choisie);
                ed.controles.choix_dessin_peinture.choisis(DessinPeinture::dessiner);
            }
            ed.controles.choix_trace.choisis(autre ? TypeTrace::lignes : TypeTrace::crayon);
            ASSERT_EQ(ed.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
            ed.couleurs.crayon = c;
            ed.couleurs.crayon_precedent = prec;
            ed.controles.bouton_couleur_crayon.set_couleur(c);
            ed.controles.temoin_crayon.set_couleur(c);
            ed.masquage.arme = true;
            k.faire(ed, p);
            const std::string quoi = std::string(k.action) + (autre ? " (lignes)" : " (crayon)");
            EXPECT_EQ(ed.controles.choix_dessin_peinture.valeur(), k.peindre[autre]) << quoi;
            EXPECT_EQ(ed.controles.choix_trace.valeur(), k.type[autre]) << quoi;
            EXPECT_EQ(ed.controles.choix_couleur_crayon.valeur(), k.crayon[autre]) << quoi;
            EXPECT_EQ(ed.controles.choix_couleur_peinture.valeur(), k.peinture[autre]) << quoi;
            EXPECT_EQ(ed.couleurs.crayon, k.couleur_crayon[autre]) << quoi;
            EXPECT_EQ(ed.controles.bouton_couleur_crayon.couleur(), ed.couleurs.crayon) << quoi;
            EXPECT_EQ(ed.controles.temoin_crayon.couleur(), ed.couleurs.crayon) << quoi;
        }
    }
}

TEST_F(ColourChoices, FromThePaintModesWithCrayon) {
    // From "peind tant que".
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_jusqua);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_jusqua);
    EXPECT_EQ(e.couleurs.crayon, 0x222222u);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
    e.controles.choix_couleur_peinture.choisis(SourceCouleur::choisie);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::dessiner);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    e.controles.choix_couleur_crayon.choisis(SourceCouleur::aleatoire);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
    // From "peind j'usqu'à".
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_jusqua);
    e.controles.choix_couleur_peinture.choisis(SourceCouleur::aleatoire);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_jusqua);
    e.controles.choix_couleur_crayon.choisis(SourceCouleur::aleatoire);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_jusqua);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
}

TEST_F(ColourChoices, PenModeListAndDisarming) {
    e.controles.liste_modes.set_index(4);  // the list's own setter runs nothing
    EXPECT_EQ(e.couleurs.mode, PenMode::copy);
    e.masquage.arme = true;
    e.controles.liste_modes.clic();
    EXPECT_EQ(e.couleurs.mode, PenMode::xor_pen);
    EXPECT_EQ(e.image.pen_mode(), PenMode::xor_pen);
    EXPECT_FALSE(e.masquage.arme);
    e.controles.liste_modes.set_index(13);
    e.controles.liste_modes.clic();
    EXPECT_EQ(e.couleurs.mode, PenMode::not_merge);
    e.controles.liste_modes.set_index(-1);
    e.controles.liste_modes.clic();
    EXPECT_EQ(e.couleurs.mode, PenMode::not_merge);
    // Choosing the item already selected runs no handler.
    e.masquage.arme = true;
    e.controles.choix_symetrie.choisis(Symetrie::rosace);
    EXPECT_TRUE(e.masquage.arme);
    e.controles.choix_symetrie.choisis(Symetrie::miroir_vertical);
    EXPECT_FALSE(e.masquage.arme);
    // The focus entering the drawing choice brings the other choices in line too.
    e.controles.choix_trace.choisis(TypeTrace::lignes);
    e.masquage.arme = true;
    e.controles.choix_dessin_peinture.entre();
    EXPECT_FALSE(e.masquage.arme);
}

}  // namespace
}  // namespace velimo
