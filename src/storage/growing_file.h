// SPDX-License-Identifier: GPL-3.0-or-later
// A file made whole, then grown by appends: the drawing's journal. Making it puts a new file
// in place of the old one (a temporary in the same directory, written, then renamed over it),
// so that a failure leaves the file that was there; each append goes on the end, and one that
// the disk cuts short is taken back, so that the file always ends where a whole append ends.
#pragma once

#include <string>
#include <string_view>

namespace velimo {

class GrowingFile {
public:
    GrowingFile() = default;
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    // A new file with these bytes in place of `path`, kept open for appends. False when it
    // cannot be made (the reason in error()), or when the name holds anything but this user's
    // own regular file with no other name; the file that was there is then unchanged and
    // nothing is left behind.
    bool replace(const std::string& path, std::string_view bytes);
    // The bytes on the end. False when they cannot all be written: the file is cut back to
    // where it ended before and closed (the reason in error()).
    bool append(std::string_view bytes);
    bool is_open() const { return fd_ >= 0; }
    void close();
    // Why the last replace or append failed, in the system's words.
    const std::string& error() const { return error_; }

private:
    bool fail(int error_number);
    int fd_ = -1;
    off_t size_ = 0;
    std::string error_;
};

}  // namespace velimo
