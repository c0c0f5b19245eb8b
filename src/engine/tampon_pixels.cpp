// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/tampon_pixels.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace velimo {

namespace {
// Blocks of at least a million pixels are worth keeping back.
constexpr std::size_t kGrand = std::size_t(1) << 20;
}  // namespace

// The block kept back, taken and given with exchanges so that what one thread wrote into it
// happens before another writes.
static std::atomic<void*> g_reserve{nullptr};

TamponPixels::Bloc* TamponPixels::nouveau_bloc(std::size_t n) {
    if (n >= kGrand) {
        if (Bloc* b = static_cast<Bloc*>(g_reserve.exchange(nullptr, std::memory_order_acq_rel))) {
            if (b->n == n) {
                b->detenteurs.store(1, std::memory_order_relaxed);
                return b;
            }
            detruit(b);
        }
    }
    Bloc* b = new Bloc;
    // Left unset: every caller writes all of it at once.
    b->pixels = new (std::nothrow) std::uint32_t[n];
    if (!b->pixels) {
        delete b;
        throw std::bad_alloc();
    }
    b->n = n;
    return b;
}

void TamponPixels::detruit(Bloc* b) {
    delete[] b->pixels;
    delete b;
}

TamponPixels::TamponPixels(std::size_t n, std::uint32_t valeur) : n_(n) {
    if (n == 0) return;
    bloc_ = nouveau_bloc(n);
    p_ = bloc_->pixels;
    std::fill(p_, p_ + n, valeur);
}

TamponPixels::TamponPixels(const TamponPixels& autre) : n_(autre.n_) {
    if (n_ == 0) return;
    bloc_ = nouveau_bloc(n_);
    p_ = bloc_->pixels;
    std::memcpy(p_, autre.p_, n_ * sizeof(std::uint32_t));
}

TamponPixels& TamponPixels::operator=(const TamponPixels& autre) {
    if (this != &autre) *this = TamponPixels(autre);
    return *this;
}

TamponPixels::TamponPixels(TamponPixels&& autre) noexcept
    : bloc_(autre.bloc_), p_(autre.p_), n_(autre.n_) {
    autre.bloc_ = nullptr;
    autre.p_ = nullptr;
    autre.n_ = 0;
}

TamponPixels& TamponPixels::operator=(TamponPixels&& autre) noexcept {
    if (this != &autre) {
        lache();
        bloc_ = autre.bloc_;
        p_ = autre.p_;
        n_ = autre.n_;
        autre.bloc_ = nullptr;
        autre.p_ = nullptr;
        autre.n_ = 0;
    }
    return *this;
}

TamponPixels::~TamponPixels() {
    lache();
}

void TamponPixels::lache() {
    // The last holder frees the pixels; what the others read happens before (release), and
    // before the free (acquire).
    if (bloc_ && bloc_->detenteurs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (bloc_->n >= kGrand) {
            if (void* ancien = g_reserve.exchange(bloc_, std::memory_order_acq_rel))
                detruit(static_cast<Bloc*>(ancien));
        } else {
            detruit(bloc_);
        }
    }
    bloc_ = nullptr;
    p_ = nullptr;
    n_ = 0;
}

TamponPixels TamponPixels::partage() const {
    TamponPixels t;
    if (!bloc_) return t;
    bloc_->detenteurs.fetch_add(1, std::memory_order_relaxed);
    t.bloc_ = bloc_;
    t.p_ = p_;
    t.n_ = n_;
    return t;
}

void TamponPixels::copie_a_soi() {
    TamponPixels copie(*this);
    *this = std::move(copie);
}

bool TamponPixels::operator==(const TamponPixels& autre) const {
    if (n_ != autre.n_) return false;
    return p_ == autre.p_ || n_ == 0 || std::memcmp(p_, autre.p_, n_ * sizeof(std::uint32_t)) == 0;
}

}  // namespace velimo
