// Files are written whole or not at all: the bytes go to a temporary file beside the target,
// which is then renamed over it, so a failed write never leaves half a file or destroys the
// file that was there.
#pragma once

#include <cstddef>
#include <string>

namespace velimo {

// False when the file cannot be written (no such directory, no write access to the
// directory or to an existing file, disk full…); the target is then untouched.
bool ecrit_fichier_atomique(const std::string& chemin, const void* donnees, std::size_t taille);

}  // namespace velimo
