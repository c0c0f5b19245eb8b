// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output through ALSA: signed 32-bit little-endian PCM, played synchronously.
#pragma once

#include <string>

#include "sound/sortie_audio.h"

typedef struct _snd_pcm snd_pcm_t;

namespace velimo {

class SortieAlsa : public SortieAudio {
public:
    // The PCM device name: "default" in the program; tests may name one of ALSA's plugins,
    // such as file:'PATH',raw, which writes what is played into a file.
    explicit SortieAlsa(std::string peripherique);
    ~SortieAlsa() override;
    SortieAlsa(const SortieAlsa&) = delete;
    SortieAlsa& operator=(const SortieAlsa&) = delete;

    bool ouvre(const FormatSon& format) override;
    void joue(const std::int32_t* echantillons, std::size_t nombre) override;
    void ferme() override;

private:
    std::string peripherique_;
    snd_pcm_t* pcm_ = nullptr;
    unsigned canaux_ = 1;
};

}  // namespace velimo
