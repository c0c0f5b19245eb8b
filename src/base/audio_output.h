// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output the tone synthesiser plays through: one buffer of samples at a time,
// synchronously. ALSA in the program, a recorder in tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velimo {

// The wave format record: integer PCM samples.
struct SoundFormat {
    std::uint16_t pcm_format = 0;
    std::uint16_t channels = 0;
    std::uint32_t samples_per_second = 0;
    std::uint32_t bytes_per_second = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits_per_sample = 0;
    std::uint16_t extra_size = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the device for this format; false when it cannot be opened.
    virtual bool open(const SoundFormat& format) = 0;
    // Plays the buffer and returns once the device has finished with it.
    virtual void play(const std::int32_t* samples, std::size_t count) = 0;
    // Releases the device.
    virtual void close() = 0;
};

}  // namespace velimo
