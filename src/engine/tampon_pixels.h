// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of a picture's pixels, which a snapshot can share without a copy: the history
// hands the picture to its writer thread as it is at the end of a stroke, and the picture
// copies its pixels only if it is drawn on while the writer still reads them (a slow disk).
//
// A buffer is shared by counting its detenteurs. Only the holder that writes copies, and only
// while another holder is left: the last holder writes in place. The count is atomic, so a
// holder may be released on another thread; the release of the count by the other thread
// happens before the writer's next write (acquire and release on the count), so the writer
// never overwrites a pixel that another thread is still reading.
//
// The last large block let go is kept back for the next copy or picture of its size: mapping
// tens of megabytes anew costs the kernel more than copying them, and a copy made while the
// writer still reads the picture is taken at the start of a stroke.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace velimo {

class TamponPixels {
public:
    TamponPixels() = default;
    // n pixels of one value.
    TamponPixels(std::size_t n, std::uint32_t valeur);
    // A copy of the pixels of its own.
    TamponPixels(const TamponPixels& autre);
    TamponPixels& operator=(const TamponPixels& autre);
    TamponPixels(TamponPixels&& autre) noexcept;
    TamponPixels& operator=(TamponPixels&& autre) noexcept;
    ~TamponPixels();

    // Another holder of the same pixels: no copy until one of the two writes.
    TamponPixels partage() const;
    // Before a write: the pixels become this holder's alone (a copy if another holder is
    // left).
    void a_soi() {
        if (bloc_ && bloc_->detenteurs.load(std::memory_order_acquire) > 1) copie_a_soi();
    }

    std::size_t size() const { return n_; }
    const std::uint32_t* data() const { return p_; }
    // For writing, once a_soi() has made the pixels this holder's.
    std::uint32_t* data() { return p_; }
    bool operator==(const TamponPixels& autre) const;

private:
    struct Bloc {
        std::atomic<long> detenteurs{1};
        std::uint32_t* pixels = nullptr;
        std::size_t n = 0;
    };
    // A block of n pixels, left unset: the one kept back if it has that size.
    static Bloc* nouveau_bloc(std::size_t n);
    static void detruit(Bloc* b);
    void lache();
    void copie_a_soi();

    Bloc* bloc_ = nullptr;
    std::uint32_t* p_ = nullptr;
    std::size_t n_ = 0;
};

}  // namespace velimo
