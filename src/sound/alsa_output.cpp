// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/alsa_output.h"

#include <alsa/asoundlib.h>

#include <cstdarg>

namespace velimo {

namespace {
// ALSA reports its failures on stderr by default; a device that cannot be opened is silent.
void silence(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

AlsaOutput::AlsaOutput(std::string device) : device_(std::move(device)) {
    snd_lib_error_set_handler(silence);
}

AlsaOutput::~AlsaOutput() {
    close();
}

bool AlsaOutput::open(const SoundFormat& format) {
    close();
    // Opened without blocking, so that a busy device does not hold the program.
    if (snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        pcm_ = nullptr;
        return false;
    }
    channels_ = format.channels ? format.channels : 1;
    const snd_pcm_format_t sample =
        format.bits_per_sample == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_S32_LE;
    if (snd_pcm_nonblock(pcm_, 0) < 0 ||
        snd_pcm_set_params(pcm_, sample, SND_PCM_ACCESS_RW_INTERLEAVED, channels_,
                           format.samples_per_second, 1, 100000) < 0) {
        close();
        return false;
    }
    return true;
}

void AlsaOutput::play(const std::int32_t* samples, std::size_t count) {
    if (!pcm_) return;
    std::size_t frames = count / channels_;
    const std::int32_t* p = samples;
    while (frames > 0) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, frames);
        if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
        if (n < 0) return;
        p += static_cast<std::size_t>(n) * channels_;
        frames -= static_cast<std::size_t>(n);
    }
    snd_pcm_drain(pcm_);
}

void AlsaOutput::close() {
    if (pcm_) snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

}  // namespace velimo
