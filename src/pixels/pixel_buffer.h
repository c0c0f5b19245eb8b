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

class PixelBuffer {
public:
    PixelBuffer() = default;
    // n pixels of one value.
    PixelBuffer(std::size_t n, std::uint32_t value);
    // A copy of the pixels of its own.
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    // Another holder of the same pixels: no copy until one of the two writes.
    PixelBuffer shared() const;
    // Before a write: the pixels become this holder's alone (a copy if another holder is
    // left).
    void own() {
        if (block_ && block_->holders.load(std::memory_order_acquire) > 1) own_copy();
    }

    std::size_t size() const { return n_; }
    const std::uint32_t* data() const { return p_; }
    // For writing, once own() has made the pixels this holder's.
    std::uint32_t* data() { return p_; }
    bool operator==(const PixelBuffer& other) const;

private:
    struct Block {
        std::atomic<long> holders{1};
        std::uint32_t* pixels = nullptr;
        std::size_t n = 0;
    };
    // A block of n pixels, left unset: the one kept back if it has that size.
    static Block* new_block(std::size_t n);
    static void destroy(Block* b);
    void release_tones();
    void own_copy();

    Block* block_ = nullptr;
    std::uint32_t* p_ = nullptr;
    std::size_t n_ = 0;
};

}  // namespace velimo
