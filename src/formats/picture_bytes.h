// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a picture file, read where a reader needs them and no more: a regular file
// opened without waiting on a pipe, whose size is known before anything is read, or bytes
// already in memory. A reader checks the header against the size first, so a file that
// claims more than it holds is refused before its pixels are read, whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/atomic_file.h"

namespace velimo {

class PictureBytes {
public:
    // Opens the file; state() says whether it could be read.
    explicit PictureBytes(const std::string& path);
    // Bytes in memory, which must outlive this object; `name` is what messages call them.
    PictureBytes(const char* data, std::size_t size, std::string name);
    ~PictureBytes();
    PictureBytes(const PictureBytes&) = delete;
    PictureBytes& operator=(const PictureBytes&) = delete;

    ReadResult state() const { return state_; }
    std::uint64_t size() const { return size_; }
    // The file's path, as messages name it.
    const std::string& name() const { return name_; }
    // True once a read failed for another reason than the file's end (an I/O error): what
    // the file holds beyond could not be seen.
    bool failed() const { return failed_; }
    // Copies up to n bytes from `position` to `destination`; how many there were (fewer at
    // the end of the file or on a read error).
    std::size_t read(std::uint64_t position, void* destination, std::size_t n) const;

private:
    std::string name_;
    int fd_ = -1;
    const char* memory_ = nullptr;
    mutable bool failed_ = false;
    std::uint64_t size_ = 0;
    ReadResult state_ = ReadResult::unreadable;
};

// Reads on from a position through a buffer, and counts what it gave: for the formats read
// from start to end (compressed rows, PNG chunks).
class PictureStream {
public:
    PictureStream(const PictureBytes& bytes, std::uint64_t origin);
    // One byte; false at the end.
    bool byte(std::uint8_t& o) {
        if (start_ == end_ && !fill()) return false;
        o = buffer_[start_++];
        ++handed_out_;
        return true;
    }
    // Up to n bytes; how many there were.
    std::size_t read(void* destination, std::size_t n);
    // Makes at least n bytes (n at most 4096) lie side by side from the next one, fewer only
    // at the end; how many there are at peek(). advance() hands them out.
    std::size_t ensure(std::size_t n) { return end_ - start_ >= n ? end_ - start_ : gather(n); }
    const std::uint8_t* peek() const { return buffer_.data() + start_; }
    void advance(std::size_t k) {
        start_ += k;
        handed_out_ += k;
    }
    // The bytes handed out so far.
    std::uint64_t handed_out() const { return handed_out_; }

private:
    bool fill();
    std::size_t gather(std::size_t n);

    const PictureBytes& bytes_;
    std::uint64_t position_;  // of the byte after the buffer
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0, end_ = 0;
    std::uint64_t handed_out_ = 0;
};

}  // namespace velimo
