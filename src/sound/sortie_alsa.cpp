// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sortie_alsa.h"

#include <alsa/asoundlib.h>

#include <cstdarg>

namespace velimo {

namespace {
// ALSA reports its failures on stderr by default; a device that cannot be opened is silent.
void silence(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

SortieAlsa::SortieAlsa(std::string peripherique) : peripherique_(std::move(peripherique)) {
    snd_lib_error_set_handler(silence);
}

SortieAlsa::~SortieAlsa() {
    ferme();
}

bool SortieAlsa::ouvre(const FormatSon& format) {
    ferme();
    // Opened without blocking, so that a busy device does not hold the program.
    if (snd_pcm_open(&pcm_, peripherique_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        pcm_ = nullptr;
        return false;
    }
    canaux_ = format.canaux ? format.canaux : 1;
    const snd_pcm_format_t echantillon =
        format.bits_par_echantillon == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_S32_LE;
    if (snd_pcm_nonblock(pcm_, 0) < 0 ||
        snd_pcm_set_params(pcm_, echantillon, SND_PCM_ACCESS_RW_INTERLEAVED, canaux_,
                           format.echantillons_par_seconde, 1, 100000) < 0) {
        ferme();
        return false;
    }
    return true;
}

void SortieAlsa::joue(const std::int32_t* echantillons, std::size_t nombre) {
    if (!pcm_) return;
    std::size_t trames = nombre / canaux_;
    const std::int32_t* p = echantillons;
    while (trames > 0) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, trames);
        if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
        if (n < 0) return;
        p += static_cast<std::size_t>(n) * canaux_;
        trames -= static_cast<std::size_t>(n);
    }
    snd_pcm_drain(pcm_);
}

void SortieAlsa::ferme() {
    if (pcm_) snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

}  // namespace velimo
