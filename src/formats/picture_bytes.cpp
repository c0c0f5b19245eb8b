// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/picture_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace velimo {

PictureBytes::PictureBytes(const std::string& path) : name_(path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        state_ = ReadResult::missing;
        return;
    }
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        state_ = ReadResult::not_regular;
        return;
    }
    // Opened without waiting all the same: a named pipe put there since would hold the
    // program.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        const int e = errno;
        struct stat state {};
        if (e == ENOENT || e == ENOTDIR)
            state_ = ReadResult::missing;
        else if (::stat(path.c_str(), &state) == 0 && !S_ISREG(state.st_mode))
            state_ = ReadResult::not_regular;
        return;
    }
    struct stat state {};
    if (::fstat(fd_, &state) != 0 || !S_ISREG(state.st_mode)) {
        state_ = ReadResult::not_regular;
        return;
    }
    size_ = static_cast<std::uint64_t>(state.st_size);
    state_ = ReadResult::read;
}

PictureBytes::PictureBytes(const char* data, std::size_t size, std::string name)
    : name_(std::move(name)), memory_(data), size_(size), state_(ReadResult::read) {}

PictureBytes::~PictureBytes() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t PictureBytes::read(std::uint64_t position, void* destination, std::size_t n) const {
    if (state_ != ReadResult::read || position >= size_) return 0;
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - position));
    if (memory_) {
        std::memcpy(destination, memory_ + position, n);
        return n;
    }
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, static_cast<char*>(destination) + got, n - got,
                                  static_cast<off_t>(position + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) failed_ = true;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

PictureStream::PictureStream(const PictureBytes& bytes, std::uint64_t origin)
    : bytes_(bytes), position_(origin), buffer_(std::size_t(1) << 16) {}

bool PictureStream::fill() {
    start_ = 0;
    end_ = bytes_.read(position_, buffer_.data(), buffer_.size());
    position_ += end_;
    return end_ > 0;
}

std::size_t PictureStream::gather(std::size_t n) {
    const std::size_t remainder = end_ - start_;
    std::memmove(buffer_.data(), buffer_.data() + start_, remainder);
    start_ = 0;
    end_ = remainder;
    while (end_ < n) {
        const std::size_t r = bytes_.read(position_, buffer_.data() + end_, buffer_.size() - end_);
        if (r == 0) break;
        position_ += r;
        end_ += r;
    }
    return end_;
}

std::size_t PictureStream::read(void* destination, std::size_t n) {
    auto* d = static_cast<std::uint8_t*>(destination);
    std::size_t given = 0;
    while (given < n) {
        if (start_ == end_) {
            // A large request goes straight to its place.
            if (n - given >= buffer_.size()) {
                const std::size_t r = bytes_.read(position_, d + given, n - given);
                position_ += r;
                given += r;
                break;
            }
            if (!fill()) break;
        }
        const std::size_t k = std::min(n - given, end_ - start_);
        std::memcpy(d + given, buffer_.data() + start_, k);
        start_ += k;
        given += k;
    }
    handed_out_ += given;
    return given;
}

}  // namespace velimo
