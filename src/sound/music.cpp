// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/music.h"

#include <cmath>
#include <iostream>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/random.h"
#include "base/text.h"

namespace velimo {

namespace {

void fill_format(SoundFormat& f) {
    f.pcm_format = 1;  // integer PCM
    f.channels = 1;
    f.samples_per_second = 44100;
    f.bits_per_sample = 32;
    f.bytes_per_second = (f.channels * f.samples_per_second * f.bits_per_sample) >> 3;
    f.block_align = static_cast<std::uint16_t>((f.channels * f.bits_per_sample) >> 3);
    f.extra_size = 0;
}

void generate_into(const SoundFormat& f, int frequency_hz, int duration_ms, double amplitude,
                   Samples& samples) {
    const long double rate = f.samples_per_second;
    const double omega = frequency_hz * 6.283185307179586477L;
    const double dt = 1 / rate;
    const double peak = 2147483647.0L * amplitude;
    // The division first, then the product, then the rounding.
    const long long count = std::llrint(static_cast<long double>(duration_ms) / 1000 * rate);
    if (count < 0) throw Error("ERangeError", translate("negative length"));
    try {
        samples.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        throw Error("EOutOfMemory", translate("Out of memory"));
    } catch (const std::length_error&) {
        throw Error("EOutOfMemory", translate("Out of memory"));
    }
    // t is a running sum, each step rounded to a double, not i × dt.
    double t = 0.0;
    for (long long i = 0; i < count; ++i) {
        const long double v = std::sin(static_cast<long double>(omega) * t) * peak;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(std::llrint(v)));
        t = static_cast<long double>(t) + dt;
    }
}

// The line a failed tone writes, made of the error's kind and its message as the catalogue
// says: in French the kind, ": " and the message.
std::string failure_line(std::string_view kind, std::string_view text) {
    // TRANSLATORS: %1 is the kind of the failure (ERangeError, EOutOfMemory…), %2 its text.
    return fill(translate("Velimo: a tone was not played (%2)."), {kind, text});
}

void report(std::ostream& output) {
    try {
        throw;
    } catch (const Error& e) {
        output << failure_line(e.kind(), e.text()) << std::endl;
    } catch (const std::bad_alloc&) {
        output << failure_line("EOutOfMemory", translate("Out of memory")) << std::endl;
    } catch (const std::exception& e) {
        output << failure_line("Exception", e.what()) << std::endl;
    }
}

}  // namespace

Music::Music(AudioOutput& audio) : Music(audio, std::cout) {}

Music::Music(AudioOutput& audio, std::ostream& output) : audio_(audio), output_(&output) {}

Music::~Music() {
    {
        std::lock_guard<std::mutex> l(m_);
        end_ = true;
        waiting_.clear();
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Music::prepare_format() {
    fill_format(format);
}

void Music::generate(int frequency_hz, int duration_ms, double amplitude) {
    generate_into(format, frequency_hz, duration_ms, amplitude, samples);
}

void Music::play_into(const SoundFormat& f, const Samples& e) {
    if (e.empty()) {
        *output_ << "Error: No audio has been created yet." << std::endl;
        return;
    }
    // A device that cannot be opened leaves the tone silent, without a word.
    if (!audio_.open(f)) return;
    struct DeviceCloser {
        AudioOutput& a;
        ~DeviceCloser() { a.close(); }
    } closing{audio_};
    audio_.play(e.data(), e.size() * f.channels);
}

void Music::play_buffer() {
    play_into(format, samples);
}

void Music::tone(int frequency_hz, int duration_ms, double amplitude) {
    try {
        prepare_format();
        generate(frequency_hz, duration_ms, amplitude);
        play_buffer();
    } catch (...) {
        report(*output_);
    }
}

void Music::tone_alone(const Tone& t) {
    try {
        SoundFormat f;
        fill_format(f);
        Samples e;
        generate_into(f, t.frequency, t.duration, t.amplitude, e);
        play_into(f, e);
    } catch (...) {
        report(*output_);
    }
}

std::vector<Music::Tone> Music::draw_melody() {
    const std::uint32_t seed = seed_from_clock();
    if (seeded) seeded(seed);
    const int n = random_below(30) + 10;
    std::vector<Tone> tones;
    tones.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        frequency = random_below(5000) + 120;
        duration = random_below(80) + 20;
        amplitude = 0.5;
        tones.push_back({frequency, duration, amplitude});
    }
    return tones;
}

void Music::play() {
    for (const Tone& t : draw_melody()) tone(t.frequency, t.duration, t.amplitude);
}

void Music::launch() {
    std::vector<Tone> tones = draw_melody();
    {
        std::lock_guard<std::mutex> l(m_);
        waiting_ = std::move(tones);
        ++generation_;
        if (!thread_.joinable()) thread_ = std::thread([this] { thread_main(); });
    }
    cv_.notify_all();
}

void Music::wait() {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [this] { return waiting_.empty() && !busy_; });
}

void Music::stop() {
    {
        std::lock_guard<std::mutex> l(m_);
        waiting_.clear();
        ++generation_;
    }
    cv_.notify_all();
    wait();
}

// The melody's thread: it plays what it is given, tone after tone, and leaves a melody as
// soon as another one replaces it or the program ends.
void Music::thread_main() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        cv_.wait(l, [this] { return end_ || !waiting_.empty(); });
        if (end_) return;
        const std::vector<Tone> tones = std::move(waiting_);
        waiting_.clear();
        const std::uint64_t generation = generation_;
        busy_ = true;
        for (const Tone& t : tones) {
            if (end_ || generation_ != generation) break;
            l.unlock();
            tone_alone(t);
            l.lock();
        }
        busy_ = false;
        cv_.notify_all();
    }
}

}  // namespace velimo
