// SPDX-License-Identifier: GPL-3.0-or-later
// Sine tones synthesised into one buffer of 32-bit mono samples at 44100 per second, played
// synchronously, and the random melody of 10 to 39 of them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "sound/sortie_audio.h"

namespace velimo {

using Echantillons = std::vector<std::int32_t>;

class Musique {
public:
    // Tones are played through `audio`; the synthesiser's diagnostic lines go to `sortie`,
    // the process's standard output in the program.
    explicit Musique(SortieAudio& audio);
    Musique(SortieAudio& audio, std::ostream& sortie);
    void set_sortie(std::ostream& sortie) { sortie_ = &sortie; }

    // The buffer of the last tone generated, and the format it is played in.
    Echantillons echantillons;
    FormatSon format;
    // The tone the melody plays now.
    int frequence = 0;     // hertz
    int duree = 0;         // milliseconds
    double amplitude = 0;  // fraction of full scale

    void prepare_format();
    // Fills the buffer with a tone: frequency in hertz, duration in milliseconds.
    void genere(int frequence_hz, int duree_ms, double amplitude_son);
    // Plays the buffer and returns once the device is done with it.
    void joue_tampon();
    // prepare_format, genere and joue_tampon; an error is printed, never let out.
    void son(int frequence_hz, int duree_ms, double amplitude_son);
    // A random melody: 10 to 39 tones of 120 to 5119 Hz and 20 to 99 ms.
    void joue();

private:
    SortieAudio& audio_;
    std::ostream* sortie_;
};

}  // namespace velimo
