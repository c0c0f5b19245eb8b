// SPDX-License-Identifier: GPL-3.0-or-later
// Files are written whole or not at all, keeping what the user set: the bytes go to a
// temporary file beside the target, which is then renamed over it, so a failed write never
// leaves half a file or destroys the file that was there. A replaced file keeps its mode (a
// new one gets 0666 less the umask); a symbolic link is written through, its target replaced
// and the link kept; a writable file in a directory where no temporary can be made is
// rewritten in place from a buffer prepared whole. A path that is not a regular file (a named
// pipe, a device, a directory) is never opened.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velimo {

class FichierAtomique {
public:
    // Prepares the write; ok() is false when the file cannot be written (no such directory,
    // no write access to an existing file, not a regular file). With `synchronise` the bytes
    // reach the disk before the file takes the target's place.
    explicit FichierAtomique(const std::string& chemin, bool synchronise = false);
    ~FichierAtomique();
    FichierAtomique(const FichierAtomique&) = delete;
    FichierAtomique& operator=(const FichierAtomique&) = delete;

    bool ok() const { return ok_; }
    // The path is there but is not a regular file.
    bool non_ordinaire() const { return non_ordinaire_; }
    void ecrit(const void* donnees, std::size_t taille);
    // Puts the file in place of the target; false (the target untouched, no temporary left)
    // on any failure.
    bool termine();

private:
    bool termine_sur_place();

    std::string cible_;  // the target, through its symbolic links
    std::vector<char> temporaire_;
    std::vector<char> tampon_;  // in place: everything, written at the end
    unsigned mode_ = 0;
    int fd_ = -1;
    bool sur_place_ = false;
    bool synchronise_ = false;
    bool ok_ = false;
    bool non_ordinaire_ = false;
};

bool ecrit_fichier_atomique(const std::string& chemin, const void* donnees, std::size_t taille,
                            bool synchronise = false);

// What reading a file gave.
enum class Lecture { lu, absent, non_ordinaire, illisible };
// Reads at most `maximum` bytes of a regular file; a named pipe or a device is never waited
// on. `octets` receives what was read.
Lecture lit_fichier(const std::string& chemin, std::vector<char>& octets, std::size_t maximum);

// The path, through its symbolic links (as far as they lead).
std::string resout_liens(const std::string& chemin);

}  // namespace velimo
