// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/pixel_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace velimo {

namespace {
// Blocks of at least a million pixels are worth keeping back.
constexpr std::size_t kLarge = std::size_t(1) << 20;
}  // namespace

// The block kept back, taken and given with exchanges so that what one thread wrote into it
// happens before another writes.
static std::atomic<void*> g_reserve{nullptr};

PixelBuffer::Block* PixelBuffer::new_block(std::size_t n) {
    if (n >= kLarge) {
        if (Block* b =
                static_cast<Block*>(g_reserve.exchange(nullptr, std::memory_order_acq_rel))) {
            if (b->n == n) {
                b->holders.store(1, std::memory_order_relaxed);
                return b;
            }
            destroy(b);
        }
    }
    Block* b = new Block;
    // Left unset: every caller writes all of it at once.
    b->pixels = new (std::nothrow) std::uint32_t[n];
    if (!b->pixels) {
        delete b;
        throw std::bad_alloc();
    }
    b->n = n;
    return b;
}

void PixelBuffer::destroy(Block* b) {
    delete[] b->pixels;
    delete b;
}

PixelBuffer::PixelBuffer(std::size_t n, std::uint32_t value) : n_(n) {
    if (n == 0) return;
    block_ = new_block(n);
    p_ = block_->pixels;
    std::fill(p_, p_ + n, value);
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : n_(other.n_) {
    if (n_ == 0) return;
    block_ = new_block(n_);
    p_ = block_->pixels;
    std::memcpy(p_, other.p_, n_ * sizeof(std::uint32_t));
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : block_(other.block_), p_(other.p_), n_(other.n_) {
    other.block_ = nullptr;
    other.p_ = nullptr;
    other.n_ = 0;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        release_tones();
        block_ = other.block_;
        p_ = other.p_;
        n_ = other.n_;
        other.block_ = nullptr;
        other.p_ = nullptr;
        other.n_ = 0;
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    release_tones();
}

void PixelBuffer::release_tones() {
    // The last holder frees the pixels; what the others read happens before (release), and
    // before the free (acquire).
    if (block_ && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (block_->n >= kLarge) {
            if (void* old_name = g_reserve.exchange(block_, std::memory_order_acq_rel))
                destroy(static_cast<Block*>(old_name));
        } else {
            destroy(block_);
        }
    }
    block_ = nullptr;
    p_ = nullptr;
    n_ = 0;
}

PixelBuffer PixelBuffer::shared() const {
    PixelBuffer t;
    if (!block_) return t;
    block_->holders.fetch_add(1, std::memory_order_relaxed);
    t.block_ = block_;
    t.p_ = p_;
    t.n_ = n_;
    return t;
}

void PixelBuffer::own_copy() {
    PixelBuffer copy_of(*this);
    *this = std::move(copy_of);
}

bool PixelBuffer::operator==(const PixelBuffer& other) const {
    if (n_ != other.n_) return false;
    return p_ == other.p_ || n_ == 0 || std::memcmp(p_, other.p_, n_ * sizeof(std::uint32_t)) == 0;
}

}  // namespace velimo
