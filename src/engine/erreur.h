// SPDX-License-Identifier: GPL-3.0-or-later
// The one exception of the program: a failure the user must see, with its French text.
// It unwinds the current handler, leaving what was already done, and is shown in a message
// box where the window dispatches events.
#pragma once

#include <stdexcept>
#include <string>

namespace velimo {

class Erreur : public std::runtime_error {
public:
    // genre names the kind of failure ("EConvertError", "EFCreateError", …), which the tone
    // synthesiser prints before the text.
    Erreur(std::string genre, const std::string& texte)
        : std::runtime_error(texte), genre_(std::move(genre)), texte_(texte) {}
    const std::string& genre() const { return genre_; }
    // The whole text, also when it holds a NUL character (what() stops there).
    const std::string& texte() const { return texte_; }

private:
    std::string genre_;
    std::string texte_;
};

// "'%s' n'est pas une valeur entière correcte"
Erreur erreur_conversion(const std::string& texte);
// "Impossible de créer le fichier %s"
Erreur erreur_creation(const std::string& chemin);
// "Image bitmap incorrecte"
Erreur erreur_bitmap();
// "Image PNG incorrecte"
Erreur erreur_png();
// "Image trop grande (maximum %d × %d)": a picture file larger than the readers open, `cote`
// pixels each way.
Erreur erreur_trop_grande(int cote);
// "%s n'est pas un fichier ordinaire": a named pipe, a device or a directory where a file was
// expected; it is never opened.
Erreur erreur_non_ordinaire(const std::string& chemin);

}  // namespace velimo
