// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/erreur.h"
#include "storage/bmp.h"
#include "storage/images.h"
#include "support/editeur_fixture.h"
#include "support/espace_prive.h"
#include "support/pictures.h"
#include "support/privileges.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::contenu;
using test::ecrit;

class PictureHistory : public test::EditeurFixture {
protected:
    void SetUp() override { demarre(64, 48); }
    // w: a snapshot (the picture marked with its number first), b: back, f: forward.
    void joue(const std::string& ops) {
        for (char op : ops) {
            if (op == 'w') {
                e.image.set_pixel(0, 0, static_cast<Couleur>(++cliches_));
                e.historique.instantane();
            } else if (op == 'b') {
                e.historique.precedente();
            } else {
                e.historique.suivante();
            }
        }
    }
    Couleur marque() const { return e.image.pixel(0, 0); }
    std::pair<int, int> compteurs() const { return {e.historique.courant, e.historique.dernier}; }
    int cliches_ = 0;
};

TEST_F(PictureHistory, FirstSnapshotWritesTheFirstFileAndTheLabels) {
    joue("w");
    EXPECT_EQ(compteurs(), std::make_pair(0, 0));
    EXPECT_EQ(e.historique.fichier_courant, dir.fichier("~100.bmp"));
    EXPECT_FALSE(contenu(dir.fichier("~100.bmp")).empty());
    EXPECT_EQ(e.controles.trace_compteurs_avant.libelle(), "-1/-1");
    EXPECT_EQ(e.controles.trace_compteurs_apres.libelle(), " -> 0/0");
    EXPECT_EQ(e.controles.trace_fichier_historique.libelle(), "save " + dir.fichier("~100.bmp"));
    joue("b");
    EXPECT_EQ(e.controles.trace_compteurs_avant.libelle(), "0/0");
    EXPECT_EQ(e.controles.trace_compteurs_apres.libelle(), "!! -> 0/0");
}

struct CasPas {
    const char* preparation;
    const char* pas;
    std::vector<std::pair<int, int>> compteurs;  // after each step
    std::vector<Couleur> marques;                // the picture shown after each step
};

TEST_F(PictureHistory, CounterSequences) {
    const std::vector<CasPas> cas = {
        {"www", "bbbb", {{1, 2}, {0, 2}, {2, 2}, {1, 2}}, {2, 1, 3, 2}},
        {"www", "f", {{0, 2}}, {1}},
        {"wwwwwbb", "wfff", {{3, 5}, {4, 5}, {5, 5}, {0, 5}}, {6, 5, 5, 1}},
    };
    for (const auto& c : cas) {
        test::RepertoireTemporaire d;
        e.historique.repertoire = d.chemin();
        e.historique.courant = e.historique.dernier = -1;
        cliches_ = 0;
        joue(c.preparation);
        for (std::size_t i = 0; i < c.compteurs.size(); ++i) {
            joue(std::string(1, c.pas[i]));
            EXPECT_EQ(compteurs(), c.compteurs[i]) << c.preparation << " + " << c.pas << " #" << i;
            EXPECT_EQ(marque(), c.marques[i]) << c.preparation << " + " << c.pas << " #" << i;
        }
    }
}

TEST_F(PictureHistory, TheEleventhSnapshotOverwritesTheFirstFile) {
    joue("wwwwwwwwww");
    EXPECT_EQ(compteurs(), std::make_pair(9, 9));
    joue("w");
    EXPECT_EQ(compteurs(), std::make_pair(0, 9));
    EXPECT_EQ(lit_bmp(e.historique.fichier(0)).pixel(0, 0), 11u);
    EXPECT_EQ(lit_bmp(e.historique.fichier(9)).pixel(0, 0), 10u);
}

TEST_F(PictureHistory, SteppingBeforeAnySnapshot) {
    Picture ancienne(64, 48, couleurs::rouge);
    ecrit_bmp(ancienne, dir.fichier("~100.bmp"));  // left by an earlier run
    joue("b");
    EXPECT_EQ(compteurs(), std::make_pair(-1, -1));
    EXPECT_EQ(e.historique.fichier_courant, dir.fichier("~99.bmp"));
    EXPECT_EQ(test::compte(e.image, couleurs::noir), 64 * 48);
    joue("f");
    EXPECT_EQ(compteurs(), std::make_pair(0, -1));
    EXPECT_EQ(test::compte(e.image, couleurs::rouge), 64 * 48);
    joue("w");
    EXPECT_EQ(compteurs(), std::make_pair(1, 0));
}

TEST_F(PictureHistory, PicturesReadBackPixelForPixel) {
    const Picture originale = test::picture_aleatoire(64, 48, 5);
    e.image.draw(0, 0, originale);
    e.historique.instantane();
    e.image.set_brush_colour(couleurs::blanc);
    e.image.fill_rect({0, 0, 64, 48});
    e.historique.precedente();
    EXPECT_EQ(test::differences(e.image, originale), 0);
    // A smaller stored picture covers only the top-left part.
    ecrit_bmp(Picture(10, 6, couleurs::aqua), e.historique.fichier(0));
    e.image.fill_rect({0, 0, 64, 48});
    e.controles.bouton_suivante.clic();
    EXPECT_EQ(test::compte(e.image, couleurs::aqua), 60);
    EXPECT_EQ(e.image.pixel(9, 5), couleurs::aqua);
    EXPECT_EQ(e.image.pixel(10, 5), couleurs::blanc);
    EXPECT_EQ(e.image.width(), 64);
}

std::string octets_bmp(int w, int h) {
    const auto v = encode_bmp(Picture(w, h, couleurs::vert));
    return std::string(v.begin(), v.end());
}

TEST_F(PictureHistory, FilesThatAreNotReadableBmpsChangeNothing) {
    std::string enorme = octets_bmp(4, 4);
    const std::int32_t cote = 100000;
    enorme.replace(18, 4, reinterpret_cast<const char*>(&cote), 4);
    enorme.replace(22, 4, reinterpret_cast<const char*>(&cote), 4);
    std::string profondeur = octets_bmp(4, 4);
    profondeur[28] = 7;  // 7 bits per pixel
    std::string decalage = octets_bmp(4, 4);
    decalage[10] = char(0xF0);  // pixels said to start beyond the end of the file
    decalage[11] = char(0xFF);
    const std::vector<std::pair<const char*, std::string>> cas = {
        {"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(40, '\0')},
        {"truncated", octets_bmp(64, 48).substr(0, 2000)},
        {"100000 x 100000", enorme},
        {"bad depth", profondeur},
        {"bad offset", decalage},
        {"empty", ""},
    };
    for (const auto& [nom, octets] : cas) {
        ecrit(dir.fichier("~100.bmp"), octets);
        e.image.set_pixel(3, 3, couleurs::rouge);
        e.historique.courant = -1;
        try {
            e.historique.suivante();
            ADD_FAILURE() << nom << " was read";
        } catch (const Erreur& err) {
            EXPECT_EQ(std::string(err.what()), "Image bitmap incorrecte") << nom;
        }
        EXPECT_EQ(e.image.pixel(3, 3), couleurs::rouge) << nom;
        EXPECT_EQ(test::compte(e.image, couleurs::noir), 64 * 48 - 1) << nom;
    }
}

TEST(Bmp, EveryDepthAndCompressionOfTheSeedCorpusReads) {
    int fichiers = 0;
    for (const auto& f : std::filesystem::directory_iterator(VELIMO_CORPUS_IMAGES)) {
        const std::string chemin = f.path().string();
        // BMPs as the history reads them, PNGs as "Ouvrir" does.
        const Picture p = nom_png(chemin) ? lit_image(chemin, couleurs::noir) : lit_bmp(chemin);
        EXPECT_EQ(p.width(), 5) << f.path();
        EXPECT_EQ(p.height(), 3) << f.path();
        ++fichiers;
    }
    EXPECT_GE(fichiers, 18);
    // The 24-bit picture stored from the top down reads the right way up: all green.
    const Picture vert = lit_bmp(std::string(VELIMO_CORPUS_IMAGES) + "/24bit_haut_en_bas.bmp");
    EXPECT_EQ(test::compte(vert, rvb(0, 255, 0)), 15);
}

TEST_F(PictureHistory, AReleaseWhoseSnapshotFailsStillEndsTheStroke) {
    e.controles.choix_symetrie.choisis(Symetrie::unique);
    e.historique.repertoire = dir.fichier("absent/");
    const Couleur avant = e.couleurs.crayon;
    e.a_l_appui(BoutonSouris::gauche, 10, 10);
    e.au_deplacement(20, 10);
    EXPECT_THROW(e.au_relachement(BoutonSouris::gauche, 20, 10), Erreur);
    // The bookkeeping of the release is done all the same: the stroke is over, a new random
    // pen colour drawn, the auto-hide armed.
    EXPECT_FALSE(e.gestes.trait_en_cours);
    EXPECT_NE(e.couleurs.crayon, avant);
    EXPECT_TRUE(e.masquage.arme);
    // A move without a button draws nothing.
    const Picture image = e.image;
    e.au_deplacement(60, 40);
    EXPECT_EQ(test::differences(e.image, image), 0);
}

TEST_F(PictureHistory, AFailedSnapshotLeavesTheRingInStep) {
    // A full disk, then space freed: the ring goes on from the last picture written, and
    // stepping reaches every picture of this run.
    VELIMO_EXIGE_ESPACE_PRIVE();
    const int r = test::dans_un_enfant([&] {
        if (!test::entre_espace_prive() || !test::monte_tmpfs(dir.chemin(), "size=256k")) return 10;
        joue("www");  // marks 1, 2, 3 at indexes 0, 1, 2
        test::remplit_blocs(dir.fichier("plein"));
        try {
            joue("w");  // mark 4: the disk is full
            return 11;
        } catch (const Erreur&) {
        }
        if (compteurs() != std::make_pair(2, 2)) return 12;
        ::unlink(dir.fichier("plein").c_str());
        joue("w");  // mark 5, at index 3
        if (compteurs() != std::make_pair(3, 3)) return 13;
        const std::vector<Couleur> attendues = {3, 2, 1, 5, 3};  // back 4 times
        for (Couleur m : attendues) {
            joue("b");
            if (marque() != m) return 14;
        }
        joue("f");  // from index 2
        if (marque() != 5) return 15;
        joue("f");
        return marque() == 1 ? 0 : 16;
    });
    EXPECT_EQ(r, 0);
}

TEST_F(PictureHistory, ASnapshotThatCannotBeWrittenIsReportedAndKeepsTheOldFile) {
    e.historique.repertoire = dir.fichier("absent/");
    try {
        e.historique.instantane();
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()),
                  "Impossible de créer le fichier " + dir.fichier("absent/~100.bmp"));
    }
    // The counters move only once a picture is written; the file looked for is traced.
    EXPECT_EQ(compteurs(), std::make_pair(-1, -1));
    EXPECT_EQ(e.controles.trace_fichier_historique.libelle(),
              "save " + dir.fichier("absent/~100.bmp"));
    EXPECT_EQ(e.controles.trace_compteurs_apres.libelle(), " -> -1/-1");

    // In a read-only directory the picture already there stays whole.
    e.historique.repertoire = dir.chemin();
    e.historique.courant = e.historique.dernier = -1;
    e.historique.instantane();
    const std::string avant = contenu(dir.fichier("~100.bmp"));
    ::chmod(dir.chemin().c_str(), 0555);
    e.historique.courant = -1;
    e.image.set_pixel(1, 1, couleurs::blanc);
    EXPECT_EXIT(
        {
            test::sans_privileges();
            try {
                e.historique.instantane();
            } catch (const Erreur&) {
                ::_exit(contenu(dir.fichier("~100.bmp")) == avant ? 0 : 1);
            }
            ::_exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velimo
