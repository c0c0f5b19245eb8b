// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/erreur.h"

namespace velimo {

Erreur erreur_conversion(const std::string& texte) {
    return Erreur("EConvertError", "'" + texte + "' n'est pas une valeur entière correcte");
}

Erreur erreur_creation(const std::string& chemin) {
    return Erreur("EFCreateError", "Impossible de créer le fichier " + chemin);
}

Erreur erreur_bitmap() {
    return Erreur("EInvalidGraphic", "Image bitmap incorrecte");
}

Erreur erreur_png() {
    return Erreur("EInvalidGraphic", "Image PNG incorrecte");
}

Erreur erreur_trop_grande(int cote) {
    const std::string n = std::to_string(cote);
    return Erreur("EInvalidGraphic", "Image trop grande (maximum " + n + " × " + n + ")");
}

Erreur erreur_non_ordinaire(const std::string& chemin) {
    return Erreur("EInOutError", chemin + " n'est pas un fichier ordinaire");
}

}  // namespace velimo
