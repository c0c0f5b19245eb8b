// The audio output the tone synthesiser plays through: one buffer of samples at a time,
// synchronously. ALSA in the program, a recorder in tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velimo {

// The wave format record: integer PCM samples.
struct FormatSon {
    std::uint16_t wFormatTag = 0;
    std::uint16_t nChannels = 0;
    std::uint32_t nSamplesPerSec = 0;
    std::uint32_t nAvgBytesPerSec = 0;
    std::uint16_t nBlockAlign = 0;
    std::uint16_t wBitsPerSample = 0;
    std::uint16_t cbSize = 0;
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
