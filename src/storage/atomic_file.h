// SPDX-License-Identifier: GPL-3.0-or-later
// Files are written whole or not at all, keeping what the user set.
//
// The bytes go to a new file in the target's directory (unnamed where the filesystem allows,
// else under a short name ".velimo-XXXXXX"), which is then renamed over the target: a failed
// write never leaves half a file, never destroys the file that was there, and leaves no
// temporary behind. The new file takes the old one's owner, group and permission bits (never
// its set-user-id, set-group-id or sticky bits); a new file gets 0666 less the umask; a mode
// the filesystem cannot hold is no failure.
//
// The file itself is rewritten in place only where a new file cannot take its place: its
// directory refuses new names (no write access, a read-only mount), it has other hard links,
// it is a bind-mounted file, or its owner cannot be given to a new file. Then the new size is
// reserved first (a refusal leaves the old file untouched), the old bytes are written over and
// the file is cut to its new size last.
//
// A symbolic link is written through (its target replaced, the link kept) only where the
// kernel's protected-symlinks rule would follow it: in a sticky directory that everyone may
// write (/tmp), only links of the user or of the directory's owner. A path that is not a
// regular file (a named pipe, a device, a directory) is never opened. In a sticky directory
// that everyone may write, a file of another user than this one and the directory's owner is
// never written, as the kernel's protected-regular rule has it: its owner may read it.
//
// The program's own files (the undo history's files, the settings file) are written with
// Replaces::own_file: a file there already is replaced only when it is this user's own regular
// file with no other name, reached through no link (storage/own_file.h); anything else under
// that name is left as it is and the write refused.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velimo {

// The system calls that writes go through. Tests put a fault here where a real one cannot be
// made; the program never changes them.
struct FileCalls {
    int (*openat)(int directory, const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    ssize_t (*pwrite)(int fd, const void* data, std::size_t size, off_t position);
    int (*fsync)(int fd);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    // posix_fallocate: 0, or the error number.
    int (*fallocate)(int fd, off_t start, off_t length);
    int (*ftruncate)(int fd, off_t size);
    int (*renameat)(int from_dir, const char* old_name, int to_dir, const char* new_name);
    int (*linkat)(int from_dir, const char* old_name, int to_dir, const char* new_name, int flags);
};
FileCalls& file_calls();

// What a write may take the place of.
enum class Replaces {
    any,       // any regular file this user may write, through the links the kernel would follow
    own_file,  // nothing, or this user's own regular file with one link, the name no link
};

class AtomicFile {
public:
    // Prepares the write; ok() is false when the file cannot be written (no such directory,
    // no write access to an existing file, a link the kernel would not follow, not a regular
    // file, no space for a new file, with Replaces::own_file a name held by something else).
    // With `synchronise` the bytes reach the disk before the file takes the target's place,
    // and the directory after.
    explicit AtomicFile(const std::string& path, bool synchronise = false,
                        Replaces replaces = Replaces::any);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return ok_; }
    // The path is there but is not a regular file.
    bool not_regular() const { return not_regular_; }
    // Why the write cannot be made or failed: the system's error number (EACCES, ENOSPC,
    // ENOENT for a missing folder…), 0 where there is none to tell.
    int error() const { return error_; }
    // The path is another user's file in a sticky directory everyone may write.
    bool another_users() const { return another_users_; }
    void write(const void* data, std::size_t size);
    // Puts the file in place of the target; false (the target untouched, no temporary left)
    // on any failure.
    bool finish();

private:
    bool follow_links(const std::string& path);
    void open_temporary();
    void abandon_temporary();
    bool name_temporary();
    bool reread_temporary();
    bool finish_in_place();
    void synchronise_directory() const;

    std::string target_;        // the target, through the links followed
    std::string name_;          // its name in its directory
    std::string directory_;     // its directory
    int directory_fd_ = -1;     // that directory (a path descriptor)
    std::string temporary_;     // the temporary's name in it, once it has one
    std::vector<char> buffer_;  // in place: everything, written at the end
    unsigned mode_ = 0;
    bool exists_ = false;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    int fd_ = -1;
    bool unnamed_ = false;  // the temporary has no name yet
    bool in_place_ = false;
    bool synchronise_ = false;
    bool ok_ = false;
    bool not_regular_ = false;
    int error_ = 0;
    bool another_users_ = false;
};

// The file written whole; false on a failure, with its error number in `*error` if given.
bool write_atomic_file(const std::string& path, const void* data, std::size_t size,
                       bool synchronise = false, Replaces replaces = Replaces::any,
                       int* error = nullptr);

// What reading a file gave.
enum class ReadResult { read, missing, not_regular, unreadable };
// Reads at most `maximum` bytes of a regular file; a named pipe or a device is never waited
// on. `bytes` receives what was read.
ReadResult read_file(const std::string& path, std::vector<char>& bytes, std::size_t maximum);

// A name this program gives its temporaries (".velimo-" and six letters or digits), or gave
// them before ("velimo.prm.", "~100.bmp." … "~109.bmp." and six).
// A new temporary's name: ".velimo-" and six random letters or digits.
std::string temporary_name();
bool is_temporary(const std::string& name);
// Removes from one of the program's own directories the temporaries that a killed run left:
// regular files of this user with such a name, untouched for a minute (a write in progress is
// younger).
void remove_stale_temporaries(const std::string& directory);

}  // namespace velimo
