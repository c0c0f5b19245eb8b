// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output through ALSA: signed 32-bit little-endian PCM, played synchronously.
#pragma once

#include <string>

#include "base/audio_output.h"

typedef struct _snd_pcm snd_pcm_t;

namespace velimo {

class AlsaOutput : public AudioOutput {
public:
    // The PCM device name: "default" in the program; tests may name one of ALSA's plugins,
    // such as file:'PATH',raw, which writes what is played into a file.
    explicit AlsaOutput(std::string device);
    ~AlsaOutput() override;
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    bool open(const SoundFormat& format) override;
    void play(const std::int32_t* samples, std::size_t count) override;
    void close() override;

private:
    std::string device_;
    snd_pcm_t* pcm_ = nullptr;
    unsigned channels_ = 1;
};

}  // namespace velimo
