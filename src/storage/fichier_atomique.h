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
// regular file (a named pipe, a device, a directory) is never opened.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velimo {

// The system calls that writes go through. Tests put a fault here where a real one cannot be
// made; the program never changes them.
struct AppelsFichier {
    int (*openat)(int repertoire, const char* chemin, int drapeaux, mode_t mode);
    ssize_t (*write)(int fd, const void* donnees, std::size_t taille);
    ssize_t (*pwrite)(int fd, const void* donnees, std::size_t taille, off_t position);
    int (*fsync)(int fd);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t proprietaire, gid_t groupe);
    // posix_fallocate: 0, or the error number.
    int (*fallocate)(int fd, off_t debut, off_t longueur);
    int (*ftruncate)(int fd, off_t taille);
    int (*renameat)(int depuis, const char* ancien, int vers, const char* nouveau);
    int (*linkat)(int depuis, const char* ancien, int vers, const char* nouveau, int drapeaux);
};
AppelsFichier& appels_fichier();

class FichierAtomique {
public:
    // Prepares the write; ok() is false when the file cannot be written (no such directory,
    // no write access to an existing file, a link the kernel would not follow, not a regular
    // file, no room for a new file). With `synchronise` the bytes reach the disk before the
    // file takes the target's place, and the directory after.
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
    bool suit_liens(const std::string& chemin);
    void ouvre_temporaire();
    void abandonne_temporaire();
    bool nomme_temporaire();
    bool relit_temporaire();
    bool termine_sur_place();
    void synchronise_repertoire() const;

    std::string cible_;         // the target, through the links followed
    std::string nom_;           // its name in its directory
    std::string repertoire_;    // its directory
    int repertoire_fd_ = -1;    // that directory (a path descriptor)
    std::string temporaire_;    // the temporary's name in it, once it has one
    std::vector<char> tampon_;  // in place: everything, written at the end
    unsigned mode_ = 0;
    bool existe_ = false;
    uid_t proprietaire_ = 0;
    gid_t groupe_ = 0;
    dev_t peripherique_ = 0;
    ino_t inode_ = 0;
    int fd_ = -1;
    bool anonyme_ = false;  // the temporary has no name yet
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

// A name this program gives its temporaries (".velimo-" and six letters or digits), or gave
// them before ("velimo.prm.", "~100.bmp." … "~109.bmp." and six).
bool est_temporaire(const std::string& nom);
// Removes from one of the program's own directories the temporaries that a killed run left:
// regular files of this user with such a name, untouched for a minute (a write in progress is
// younger).
void nettoie_temporaires(const std::string& repertoire);

}  // namespace velimo
