// Files are written whole or not at all: the bytes go to a temporary file beside the target,
// which is then renamed over it, so a failed write never leaves half a file or destroys the
// file that was there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velimo {

class FichierAtomique {
public:
    // Opens the temporary file; ok() is false when the file cannot be written (no such
    // directory, no write access to the directory or to an existing file).
    explicit FichierAtomique(const std::string& chemin);
    ~FichierAtomique();
    FichierAtomique(const FichierAtomique&) = delete;
    FichierAtomique& operator=(const FichierAtomique&) = delete;

    bool ok() const { return fd_ >= 0 && ok_; }
    void ecrit(const void* donnees, std::size_t taille);
    // Puts the file in place of the target; false (and the target untouched) on any failure.
    bool termine();

private:
    std::string chemin_;
    std::vector<char> temporaire_;
    int fd_ = -1;
    bool ok_ = true;
};

bool ecrit_fichier_atomique(const std::string& chemin, const void* donnees, std::size_t taille);

}  // namespace velimo
