// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output the tone synthesiser plays through: one buffer of samples at a time,
// synchronously. ALSA in the program, a recorder in tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velimo {

// The wave format record: integer PCM samples.
struct FormatSon {
    std::uint16_t format_pcm = 0;
    std::uint16_t canaux = 0;
    std::uint32_t echantillons_par_seconde = 0;
    std::uint32_t octets_par_seconde = 0;
    std::uint16_t alignement_bloc = 0;
    std::uint16_t bits_par_echantillon = 0;
    std::uint16_t taille_extra = 0;
};

class SortieAudio {
public:
    virtual ~SortieAudio() = default;
    // Opens the device for this format; false when it cannot be opened.
    virtual bool ouvre(const FormatSon& format) = 0;
    // Plays the buffer and returns once the device has finished with it.
    virtual void joue(const std::int32_t* echantillons, std::size_t nombre) = 0;
    // Releases the device.
    virtual void ferme() = 0;
};

}  // namespace velimo
