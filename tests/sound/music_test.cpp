// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/random.h"
#include "base/text.h"
#include "sound/alsa_output.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

TEST(ToneSynthesis, FormatRecord) {
    test::RecordedOutput output;
    Music m(output);
    m.prepare_format();
    EXPECT_EQ(m.format.pcm_format, 1);
    EXPECT_EQ(m.format.channels, 1);
    EXPECT_EQ(m.format.samples_per_second, 44100u);
    EXPECT_EQ(m.format.bytes_per_second, 176400u);
    EXPECT_EQ(m.format.block_align, 4);
    EXPECT_EQ(m.format.bits_per_sample, 32);
    EXPECT_EQ(m.format.extra_size, 0);
}

TEST(ToneSynthesis, SampleCountsAndBounds) {
    test::RecordedOutput output;
    Music m(output);
    m.prepare_format();
    for (auto [ms, n] :
         std::vector<std::pair<int, std::size_t>>{{20, 882}, {25, 1102}, {45, 1985}, {99, 4366}}) {
        m.generate(440, ms, 0.5);
        EXPECT_EQ(m.samples.size(), n) << ms << " ms";
    }
    for (int f : {120, 1000, 4999, 5119}) {
        m.generate(f, 99, 0.5);
        EXPECT_EQ(m.samples[0], 0);
        std::int64_t maxi = 0;
        for (std::int32_t s : m.samples) maxi = std::max<std::int64_t>(maxi, std::llabs(s));
        EXPECT_LE(maxi, 1073741824);
        EXPECT_GT(maxi, 1073000000);
    }
    // A quarter period of 1102.5 Hz is 10 samples: sample 10 is the crest.
    m.generate(1102, 20, 1.0);
    EXPECT_GT(m.samples[10], 2147000000);
}

TEST(ToneSynthesis, EmptyAndFailingTones) {
    test::RecordedOutput output;
    std::ostringstream text;
    Music m(output, text);
    m.tone(440, 0, 0.5);
    EXPECT_EQ(text.str(), "Error: No audio has been created yet.\n");
    EXPECT_EQ(output.openings, 0);
    text.str("");
    m.tone(440, -5, 0.5);
    EXPECT_EQ(text.str(), "ERangeError: Erreur de vérification d'étendue\n");
    // In English, a sentence of this program's, not another platform's error.
    text.str("");
    use_language("en");
    m.tone(440, -5, 0.5);
    use_language("fr");
    EXPECT_EQ(text.str(), "Velimo: a tone was not played (negative length).\n");
    // A device that cannot be opened: silent, nothing printed, nothing to close.
    output.openable = false;
    text.str("");
    m.tone(440, 25, 0.5);
    EXPECT_EQ(text.str(), "");
    EXPECT_EQ(output.openings, 1);
    EXPECT_EQ(output.closes, 0);
    EXPECT_TRUE(output.buffers.empty());
    // Opened, played, closed.
    output.openable = true;
    m.tone(440, 25, 0.5);
    ASSERT_EQ(output.buffers.size(), 1u);
    EXPECT_EQ(output.buffers[0], m.samples);
    EXPECT_EQ(output.closes, 1);
    EXPECT_EQ(output.formats[1].samples_per_second, 44100u);
}

TEST(ToneSynthesis, MelodiesStayInTheirRanges) {
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        replace_clock(seed);
        test::RecordedOutput output;
        std::ostringstream text;
        Music m(output, text);
        m.play();
        EXPECT_GE(output.buffers.size(), 10u);
        EXPECT_LE(output.buffers.size(), 39u);
        EXPECT_EQ(output.closes, static_cast<int>(output.buffers.size()));
        EXPECT_EQ(text.str(), "");
        for (const auto& t : output.buffers) {
            EXPECT_GE(t.size(), 882u);
            EXPECT_LE(t.size(), 4366u);
            // Sign changes give the pitch: two per period.
            int changes = 0;
            for (std::size_t i = 1; i < t.size(); ++i) changes += (t[i - 1] < 0) != (t[i] < 0);
            const double hz = changes / 2.0 / (t.size() / 44100.0);
            EXPECT_GE(hz, 100);
            EXPECT_LE(hz, 5150);
        }
        EXPECT_EQ(m.amplitude, 0.5);
        EXPECT_GE(m.frequency, 120);
        EXPECT_LE(m.frequency, 5119);
        EXPECT_GE(m.duration, 20);
        EXPECT_LE(m.duration, 99);
        // The same seed plays the same melody.
        test::RecordedOutput again;
        Music m2(again, text);
        m2.play();
        EXPECT_EQ(again.buffers, output.buffers);
    }
    replace_clock(0);
}

TEST(ToneSynthesis, ARealRoundTripThroughAlsasFilePlugin) {
    test::TempDir dir;
    const std::string file = dir.file("joue.raw");
    AlsaOutput alsa("file:'" + file + "',raw");
    std::ostringstream text;
    Music m(alsa, text);
    m.tone(440, 25, 0.5);
    if (test::contents(file).empty()) GTEST_SKIP() << "ALSA's file plugin is not available here";
    const std::string bytes = test::contents(file);
    ASSERT_EQ(bytes.size(), 1102u * 4);
    EXPECT_EQ(std::memcmp(bytes.data(), m.samples.data(), bytes.size()), 0);
    EXPECT_EQ(text.str(), "");
    // A device that does not exist: silent.
    AlsaOutput missing("velimo_pas_de_tel_peripherique");
    Music m2(missing, text);
    m2.tone(440, 25, 0.5);
    EXPECT_EQ(text.str(), "");
}

TEST(Melody, ALaunchedMelodyIsTheOneDrawnHereAndLeavesTheGeneratorAsPlayingItDoes) {
    // The melody shares the program's random generator with the drawing: it is drawn on the
    // caller's thread, which then sees the same values as after a melody played here.
    for (std::uint32_t seed : {5u, 6u}) {
        replace_clock(seed);
        std::ostringstream text;
        test::RecordedOutput here;
        Music(here, text).play();
        std::vector<int> after_play;
        for (int i = 0; i < 5; ++i) after_play.push_back(random_below(1000000));

        test::HeldOutput la(false);
        Music m(la, text);
        m.launch();
        std::vector<int> after_launch;
        for (int i = 0; i < 5; ++i) after_launch.push_back(random_below(1000000));
        m.wait();
        EXPECT_EQ(after_launch, after_play);
        EXPECT_EQ(la.buffers(), here.buffers);
        for (std::thread::id f : la.threads()) EXPECT_NE(f, std::this_thread::get_id());
        EXPECT_EQ(text.str(), "");
    }
    replace_clock(0);
}

TEST(Melody, StoppedAfterItsToneAndNothingLeftWhenDone) {
    test::HeldOutput tone(true);
    std::ostringstream text;
    Music m(tone, text);
    m.wait();  // nothing to wait for
    m.launch();
    ASSERT_TRUE(tone.wait_for_tones(1));
    std::thread release_tones([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tone.release_tones();
    });
    m.stop();
    release_tones.join();
    EXPECT_EQ(tone.buffers().size(), 1u);
}

}  // namespace
}  // namespace velimo
