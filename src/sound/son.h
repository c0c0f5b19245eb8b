// Sine tones synthesised into one buffer of 32-bit mono samples at 44100 per second, played
// synchronously, and the random melody of 10 to 39 of them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "sound/sortie_audio.h"

namespace velimo {

using TWaveformSamples = std::vector<std::int32_t>;

// The module's five globals.
extern TWaveformSamples echantillons;
extern FormatSon format_son;
extern int frequence;
extern int duree;
extern double amplitude;

void prepare_format_son();
// Fills `echantillons` with a tone: frequency in hertz, duration in milliseconds.
void genere_son(int frequence_hz, int duree_ms, double amplitude_son);
// Plays `echantillons` and returns once the device is done with them; the diagnostic line
// goes to `sortie` (the process's standard output in the program).
void joue_son(SortieAudio& audio, std::ostream& sortie);
// prepare_format_son, genere_son and joue_son; an error is printed, never let out.
void son(SortieAudio& audio, int frequence_hz, int duree_ms, double amplitude_son,
         std::ostream& sortie);
// A random melody: 10 to 39 tones of 120 to 5119 Hz and 20 to 99 ms.
void musique(SortieAudio& audio, std::ostream& sortie);

}  // namespace velimo
