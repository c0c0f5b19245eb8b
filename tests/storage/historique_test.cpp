// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/erreur.h"
#include "panel/clavier.h"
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

// ---- The writer's own thread ----

std::string bmp_de(const Picture& p) {
    const auto v = encode_bmp(p);
    return std::string(v.begin(), v.end());
}

// A disk the test holds: each picture waits at its door until the test lets it through; the
// ones the test names are then refused, the others written as the program writes them.
class DisqueTenu {
public:
    Historique::Sortie sortie() {
        return [etat = etat_](const Picture& image, const std::string& chemin) {
            std::unique_lock l(etat->m);
            const int k = etat->arrivees++;
            etat->cv.notify_all();
            etat->cv.wait(l, [&] { return etat->permis > k; });
            const bool refuse = etat->refus.count(k) > 0;
            l.unlock();
            if (refuse) throw erreur_creation(chemin);
            ecrit_bmp(image, chemin);
        };
    }
    // Lets n more pictures through.
    void laisse(int n = 1000) {
        const std::lock_guard l(etat_->m);
        etat_->permis += n;
        etat_->cv.notify_all();
    }
    // The k-th picture (from 0) will be refused.
    void refuse(int k) {
        const std::lock_guard l(etat_->m);
        etat_->refus.insert(k);
    }
    int arrivees() {
        const std::lock_guard l(etat_->m);
        return etat_->arrivees;
    }
    // Waits until n pictures have reached the disk's door.
    void attend_arrivees(int n) {
        std::unique_lock l(etat_->m);
        etat_->cv.wait(l, [&] { return etat_->arrivees >= n; });
    }

private:
    struct Etat {
        std::mutex m;
        std::condition_variable cv;
        int arrivees = 0, permis = 0;
        std::set<int> refus;
    };
    std::shared_ptr<Etat> etat_ = std::make_shared<Etat>();
};

class HistoryWriter : public PictureHistory {
protected:
    void SetUp() override {
        PictureHistory::SetUp();
        e.historique.en_fond = true;
        e.historique.sortie = disque.sortie();
        e.controles.choix_symetrie.choisis(Symetrie::unique);
        e.controles.choix_couleur_crayon.choisis(SourceCouleur::choisie);
        e.controles.champ_epaisseur.set_texte("1");
    }
    void TearDown() override { disque.laisse(); }
    // One stroke marked with its number in the top left pixel.
    void trait() {
        e.image.set_pixel(0, 0, static_cast<Couleur>(++cliches_));
        e.a_l_appui(BoutonSouris::gauche, 10, 10 + cliches_);
        e.au_deplacement(30, 12 + cliches_);
        e.au_relachement(BoutonSouris::gauche, 30, 12 + cliches_);
    }
    DisqueTenu disque;
};

TEST_F(HistoryWriter, TheReleaseHandsThePictureToTheWriterAndGoesOn) {
    trait();  // the disk holds it: the release came back all the same
    disque.attend_arrivees(1);
    EXPECT_EQ(e.historique.en_attente(), 1);
    EXPECT_EQ(compteurs(), std::make_pair(-1, -1));  // nothing written yet
    EXPECT_FALSE(e.gestes.trait_en_cours);
    const Picture au_relachement = e.image;
    // Drawing goes on while the writer reads the picture: it reads the picture of the release.
    e.image.set_pixel(0, 0, couleurs::blanc);
    e.a_l_appui(BoutonSouris::gauche, 5, 40);
    e.au_deplacement(60, 40);
    disque.laisse();
    e.historique.attend();
    EXPECT_EQ(e.historique.en_attente(), 0);
    EXPECT_EQ(compteurs(), std::make_pair(0, 0));
    EXPECT_EQ(contenu(dir.fichier("~100.bmp")), bmp_de(au_relachement));
    // The labels as the snapshot leaves them.
    EXPECT_EQ(e.controles.trace_compteurs_avant.libelle(), "-1/-1");
    EXPECT_EQ(e.controles.trace_compteurs_apres.libelle(), " -> 0/0");
    EXPECT_EQ(e.controles.trace_fichier_historique.libelle(), "save " + dir.fichier("~100.bmp"));
}

// The same strokes with the writer's thread and without it: the same files byte for byte, the
// same counters and labels.
TEST_F(HistoryWriter, PicturesAreWrittenInTheirOrderAsTheyWereWrittenBefore) {
    disque.laisse();
    test::RepertoireTemporaire ici;
    struct Etat {
        std::vector<std::string> fichiers;
        std::pair<int, int> compteurs;
        std::string avant, apres, fichier;
    };
    auto joue_tout = [&](bool en_fond, const std::string& repertoire) {
        e.historique.repertoire = repertoire;
        e.historique.en_fond = en_fond;
        e.historique.courant = e.historique.dernier = -1;
        for (int i = 0; i < 13; ++i) {
            e.image.draw(0, 0, test::picture_aleatoire(64, 48, static_cast<std::uint32_t>(i)));
            e.historique.instantane();
            if (i == 6) {  // two steps back, and on
                e.historique.precedente();
                e.historique.precedente();
            }
        }
        e.historique.attend();
        Etat r;
        for (int i = 0; i < 10; ++i) r.fichiers.push_back(contenu(e.historique.fichier(i)));
        r.compteurs = compteurs();
        r.avant = e.controles.trace_compteurs_avant.libelle();
        r.apres = e.controles.trace_compteurs_apres.libelle();
        r.fichier = e.controles.trace_fichier_historique.libelle();
        return r;
    };
    const Etat seul = joue_tout(false, ici.chemin());
    const Etat fond = joue_tout(true, dir.chemin());
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(fond.fichiers[i].empty()) << i;
        EXPECT_TRUE(fond.fichiers[i] == seul.fichiers[i]) << i;
    }
    EXPECT_EQ(fond.compteurs, seul.compteurs);
    EXPECT_EQ(fond.avant, seul.avant);
    EXPECT_EQ(fond.apres, seul.apres);
    EXPECT_EQ(fond.fichier.substr(0, 5), "save ");
}

TEST_F(HistoryWriter, AFailedWriteIsSaidOnceAtTheNextSnapshotAfterTheReleasesWork) {
    disque.refuse(0);
    trait();  // held at the disk's door, to be refused
    trait();  // nothing said: the first is not done
    disque.laisse(1);
    disque.attend_arrivees(2);  // the second at the door: the writer is done with the first
    e.controles.case_masquage_auto.set_cochee(true);
    e.masquage.desarme();
    try {
        trait();
        ADD_FAILURE() << "not said";
    } catch (const Erreur& err) {
        EXPECT_EQ(err.texte(), "Impossible de créer le fichier " + dir.fichier("~100.bmp"));
    }
    // The release's own work was done, and its picture handed over.
    EXPECT_FALSE(e.gestes.trait_en_cours);
    EXPECT_TRUE(e.masquage.arme);
    EXPECT_EQ(e.historique.en_attente(), 2);
    disque.laisse();
    e.historique.attend();  // said once: nothing more
    // The counters moved only for the pictures written, from the file the refused one missed.
    EXPECT_EQ(compteurs(), std::make_pair(1, 1));
    EXPECT_EQ(lit_bmp(dir.fichier("~100.bmp")).pixel(0, 0), 2u);
    EXPECT_EQ(lit_bmp(dir.fichier("~101.bmp")).pixel(0, 0), 3u);
}

TEST_F(HistoryWriter, SeveralFailuresAreSaidTogetherAndTheRingStaysInStep) {
    disque.refuse(2);
    disque.refuse(3);
    for (int i = 0; i < 5; ++i) trait();  // all held at the disk's door
    disque.laisse();
    try {
        e.historique.attend();
        ADD_FAILURE() << "not said";
    } catch (const Erreur& err) {
        EXPECT_EQ(err.texte(), "Impossible de créer le fichier " + dir.fichier("~102.bmp") +
                                   "\nImpossible de créer le fichier " + dir.fichier("~102.bmp"));
    }
    EXPECT_EQ(compteurs(), std::make_pair(2, 2));
    EXPECT_EQ(lit_bmp(dir.fichier("~100.bmp")).pixel(0, 0), 1u);
    EXPECT_EQ(lit_bmp(dir.fichier("~101.bmp")).pixel(0, 0), 2u);
    EXPECT_EQ(lit_bmp(dir.fichier("~102.bmp")).pixel(0, 0), 5u);
}

// Stepping, opening, saving, quitting and the sweep's own picture wait for the writer: each
// sees the ring as every earlier picture left it. A picture that could not be written is
// said instead of what was asked, so that it is known before the user goes on.
TEST_F(HistoryWriter, CommandsThatNeedTheRingWaitForTheWriterAndSayAFailureFirst) {
    struct Cas {
        const char* nom;
        std::function<void()> commande;
        std::function<bool()> a_agi;  // what the command does, seen
    };
    const std::vector<Cas> cas = {
        {"F8", [&] { e.touche_enfoncee(touches::f8, {}); }, [&] { return marque() == 1u; }},
        {"F9", [&] { e.touche_enfoncee(touches::f9, {}); }, [&] { return marque() == 1u; }},
        {"Ouvrir", [&] { e.controles.bouton_ouvrir.clic(); },
         [&] { return !pf.ouvertures.empty(); }},
        {"Sauve", [&] { e.controles.bouton_enregistrer.clic(); },
         [&] { return !pf.enregistrements.empty(); }},
        {"Quitter", [&] { e.demande_quitter(); }, [&] { return !pf.questions.empty(); }},
    };
    int k = 0;
    for (const Cas& c : cas) {
        for (bool refuse : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (refuse ? ", refused" : ""));
            e.historique.courant = e.historique.dernier = -1;
            cliches_ = 0;
            pf.ouvertures.clear();
            pf.enregistrements.clear();
            pf.questions.clear();
            trait();  // mark 1, the only picture of the ring when written
            if (refuse) disque.refuse(k);
            ++k;
            disque.attend_arrivees(k);
            e.image.set_pixel(0, 0, couleurs::blanc);
            // The disk lets the picture through a moment after the command started.
            std::thread plus_tard([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                disque.laisse(1);
            });
            try {
                c.commande();
                EXPECT_FALSE(refuse) << "not said";
                EXPECT_EQ(compteurs().second, 0);
                EXPECT_TRUE(c.a_agi());
            } catch (const Erreur& err) {
                EXPECT_TRUE(refuse) << err.texte();
                EXPECT_EQ(err.texte(), "Impossible de créer le fichier " + dir.fichier("~100.bmp"));
                EXPECT_FALSE(c.a_agi());
                EXPECT_EQ(compteurs(), std::make_pair(-1, -1));
            }
            plus_tard.join();
            EXPECT_EQ(e.historique.en_attente(), 0);
        }
    }
    EXPECT_EQ(pf.terminaisons, 0);  // no answer to the question: the program goes on
}

TEST_F(HistoryWriter, TheSweepsPictureIsOnTheDiskWhenTheSweepEnds) {
    disque.refuse(0);
    trait();
    disque.attend_arrivees(1);
    std::thread plus_tard([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        disque.laisse();
    });
    try {
        e.lance_coloriage();
        ADD_FAILURE() << "not said";
    } catch (const Erreur& err) {
        EXPECT_EQ(err.texte(), "Impossible de créer le fichier " + dir.fichier("~100.bmp"));
    }
    plus_tard.join();
    EXPECT_EQ(e.historique.en_attente(), 0);
    EXPECT_EQ(compteurs(), std::make_pair(0, 0));
    EXPECT_EQ(test::differences(lit_bmp(dir.fichier("~100.bmp")), e.image), 0);
}

// A failure already known when the sweep ends is said together with the sweep's own picture
// written: the sweep's picture is on the disk all the same.
TEST_F(HistoryWriter, AFailureKnownBeforeTheSweepStillLeavesTheSweepsPictureOnTheDisk) {
    disque.refuse(0);
    trait();  // refused
    trait();  // held at the disk's door once the first is done
    disque.laisse(1);
    disque.attend_arrivees(2);
    std::thread plus_tard([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        disque.laisse();
    });
    try {
        e.lance_coloriage();
        ADD_FAILURE() << "not said";
    } catch (const Erreur& err) {
        EXPECT_EQ(err.texte(), "Impossible de créer le fichier " + dir.fichier("~100.bmp"));
    }
    plus_tard.join();
    EXPECT_EQ(e.historique.en_attente(), 0);
    EXPECT_EQ(compteurs(), std::make_pair(1, 1));
    EXPECT_EQ(lit_bmp(dir.fichier("~100.bmp")).pixel(0, 0), 2u);
    EXPECT_EQ(test::differences(lit_bmp(dir.fichier("~101.bmp")), e.image), 0);
}

TEST_F(HistoryWriter, ADiskFarBehindLeavesTheOldestWaitingPicturesOut) {
    trait();  // mark 1, held at the disk's door
    disque.attend_arrivees(1);
    for (int i = 0; i < 12; ++i) trait();  // marks 2 to 13 wait behind it
    disque.laisse();
    e.historique.attend();  // nothing to say
    EXPECT_EQ(e.historique.en_attente(), 0);
    EXPECT_EQ(disque.arrivees(), 11);
    // Marks 2 and 3 were left out; the ring holds the last ten, the newest at index 0.
    EXPECT_EQ(compteurs(), std::make_pair(0, 9));
    std::vector<Couleur> vues;
    for (int i = 0; i < 10; ++i) {
        e.historique.precedente();
        vues.push_back(marque());
    }
    EXPECT_EQ(vues, (std::vector<Couleur>{12, 11, 10, 9, 8, 7, 6, 5, 4, 13}));
}

TEST_F(HistoryWriter, PicturesStillWaitingAreWrittenWhenTheProgramEnds) {
    test::RepertoireTemporaire ailleurs;
    {
        test::FakePlatform pf2;
        pf2.largeur = 64;
        pf2.hauteur = 48;
        pf2.repertoire = ailleurs.chemin();
        Editeur e2(pf2);
        e2.demarre();
        e2.historique.sortie = [](const Picture& image, const std::string& chemin) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ecrit_bmp(image, chemin);
        };
        for (Couleur m = 1; m <= 3; ++m) {
            e2.image.set_pixel(0, 0, m);
            e2.historique.instantane();
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lit_bmp(ailleurs.fichier("~10" + std::to_string(i) + ".bmp")).pixel(0, 0),
                  static_cast<Couleur>(i + 1));
}

}  // namespace
}  // namespace velimo
