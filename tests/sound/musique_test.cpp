// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/musique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/hasard.h"
#include "sound/sortie_alsa.h"
#include "support/fake_platform.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

TEST(ToneSynthesis, FormatRecord) {
    test::SortieEnregistree sortie;
    Musique m(sortie);
    m.prepare_format();
    EXPECT_EQ(m.format.format_pcm, 1);
    EXPECT_EQ(m.format.canaux, 1);
    EXPECT_EQ(m.format.echantillons_par_seconde, 44100u);
    EXPECT_EQ(m.format.octets_par_seconde, 176400u);
    EXPECT_EQ(m.format.alignement_bloc, 4);
    EXPECT_EQ(m.format.bits_par_echantillon, 32);
    EXPECT_EQ(m.format.taille_extra, 0);
}

TEST(ToneSynthesis, SampleCountsAndBounds) {
    test::SortieEnregistree sortie;
    Musique m(sortie);
    m.prepare_format();
    for (auto [ms, n] :
         std::vector<std::pair<int, std::size_t>>{{20, 882}, {25, 1102}, {45, 1985}, {99, 4366}}) {
        m.genere(440, ms, 0.5);
        EXPECT_EQ(m.echantillons.size(), n) << ms << " ms";
    }
    for (int f : {120, 1000, 4999, 5119}) {
        m.genere(f, 99, 0.5);
        EXPECT_EQ(m.echantillons[0], 0);
        std::int64_t maxi = 0;
        for (std::int32_t s : m.echantillons) maxi = std::max<std::int64_t>(maxi, std::llabs(s));
        EXPECT_LE(maxi, 1073741824);
        EXPECT_GT(maxi, 1073000000);
    }
    // A quarter period of 1102.5 Hz is 10 samples: sample 10 is the crest.
    m.genere(1102, 20, 1.0);
    EXPECT_GT(m.echantillons[10], 2147000000);
}

TEST(ToneSynthesis, EmptyAndFailingTones) {
    test::SortieEnregistree sortie;
    std::ostringstream texte;
    Musique m(sortie, texte);
    m.son(440, 0, 0.5);
    EXPECT_EQ(texte.str(), "Error: No audio has been created yet.\n");
    EXPECT_EQ(sortie.ouvertures, 0);
    texte.str("");
    m.son(440, -5, 0.5);
    EXPECT_EQ(texte.str(), "ERangeError: Erreur de vérification d'étendue\n");
    // A device that cannot be opened: silent, nothing printed, nothing to close.
    sortie.ouvrable = false;
    texte.str("");
    m.son(440, 25, 0.5);
    EXPECT_EQ(texte.str(), "");
    EXPECT_EQ(sortie.ouvertures, 1);
    EXPECT_EQ(sortie.fermetures, 0);
    EXPECT_TRUE(sortie.tampons.empty());
    // Opened, played, closed.
    sortie.ouvrable = true;
    m.son(440, 25, 0.5);
    ASSERT_EQ(sortie.tampons.size(), 1u);
    EXPECT_EQ(sortie.tampons[0], m.echantillons);
    EXPECT_EQ(sortie.fermetures, 1);
    EXPECT_EQ(sortie.formats[1].echantillons_par_seconde, 44100u);
}

TEST(ToneSynthesis, MelodiesStayInTheirRanges) {
    for (std::uint32_t graine : {1u, 2u, 3u, 99u}) {
        remplace_horloge(graine);
        test::SortieEnregistree sortie;
        std::ostringstream texte;
        Musique m(sortie, texte);
        m.joue();
        EXPECT_GE(sortie.tampons.size(), 10u);
        EXPECT_LE(sortie.tampons.size(), 39u);
        EXPECT_EQ(sortie.fermetures, static_cast<int>(sortie.tampons.size()));
        EXPECT_EQ(texte.str(), "");
        for (const auto& t : sortie.tampons) {
            EXPECT_GE(t.size(), 882u);
            EXPECT_LE(t.size(), 4366u);
            // Sign changes give the pitch: two per period.
            int changements = 0;
            for (std::size_t i = 1; i < t.size(); ++i) changements += (t[i - 1] < 0) != (t[i] < 0);
            const double hz = changements / 2.0 / (t.size() / 44100.0);
            EXPECT_GE(hz, 100);
            EXPECT_LE(hz, 5150);
        }
        EXPECT_EQ(m.amplitude, 0.5);
        EXPECT_GE(m.frequence, 120);
        EXPECT_LE(m.frequence, 5119);
        EXPECT_GE(m.duree, 20);
        EXPECT_LE(m.duree, 99);
        // The same seed plays the same melody.
        test::SortieEnregistree encore;
        Musique m2(encore, texte);
        m2.joue();
        EXPECT_EQ(encore.tampons, sortie.tampons);
    }
    remplace_horloge(0);
}

TEST(ToneSynthesis, ARealRoundTripThroughAlsasFilePlugin) {
    test::RepertoireTemporaire dir;
    const std::string fichier = dir.fichier("joue.raw");
    SortieAlsa alsa("file:'" + fichier + "',raw");
    std::ostringstream texte;
    Musique m(alsa, texte);
    m.son(440, 25, 0.5);
    if (test::contenu(fichier).empty()) GTEST_SKIP() << "ALSA's file plugin is not available here";
    const std::string octets = test::contenu(fichier);
    ASSERT_EQ(octets.size(), 1102u * 4);
    EXPECT_EQ(std::memcmp(octets.data(), m.echantillons.data(), octets.size()), 0);
    EXPECT_EQ(texte.str(), "");
    // A device that does not exist: silent.
    SortieAlsa absente("velimo_pas_de_tel_peripherique");
    Musique m2(absente, texte);
    m2.son(440, 25, 0.5);
    EXPECT_EQ(texte.str(), "");
}

TEST(Melody, ALaunchedMelodyIsTheOneDrawnHereAndLeavesTheGeneratorAsPlayingItDoes) {
    // The melody shares the program's random generator with the drawing: it is drawn on the
    // caller's thread, which then sees the same values as after a melody played here.
    for (std::uint32_t graine : {5u, 6u}) {
        remplace_horloge(graine);
        std::ostringstream texte;
        test::SortieEnregistree ici;
        Musique(ici, texte).joue();
        std::vector<int> apres_joue;
        for (int i = 0; i < 5; ++i) apres_joue.push_back(hasard(1000000));

        test::SortieTenue la(false);
        Musique m(la, texte);
        m.lance();
        std::vector<int> apres_lance;
        for (int i = 0; i < 5; ++i) apres_lance.push_back(hasard(1000000));
        m.attend();
        EXPECT_EQ(apres_lance, apres_joue);
        EXPECT_EQ(la.tampons(), ici.tampons);
        for (std::thread::id f : la.fils()) EXPECT_NE(f, std::this_thread::get_id());
        EXPECT_EQ(texte.str(), "");
    }
    remplace_horloge(0);
}

TEST(Melody, StoppedAfterItsToneAndNothingLeftWhenDone) {
    test::SortieTenue son(true);
    std::ostringstream texte;
    Musique m(son, texte);
    m.attend();  // nothing to wait for
    m.lance();
    ASSERT_TRUE(son.attend_tons(1));
    std::thread lache([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        son.lache();
    });
    m.arrete();
    lache.join();
    EXPECT_EQ(son.tampons().size(), 1u);
}

}  // namespace
}  // namespace velimo
