// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture under a free name in the last directory, and opening a picture file
// onto it.
#pragma once

#include <string>

#include "engine/couleur.h"
#include "engine/picture.h"
#include "engine/platform.h"
#include "panel/controles.h"

namespace velimo {

class Enregistrement {
public:
    // The directory label shows the directory of the last save; the generic name field
    // gives the names proposed; pixels a picture file leaves undefined or transparent open in
    // the background colour.
    Enregistrement(Picture& image, const Couleur& fond, Etiquette& repertoire,
                   const Champ& nom_generique, Platform& plateforme);

    // A file name, free in the directory of the label, derived from the generic name:
    // the name itself, else base_1.ext, base_2.ext, …
    std::string nom_libre(const std::string& generique);
    // The save dialog on a free name; the picture written where the user says, as PNG for
    // a ".png" name, as BMP otherwise.
    void enregistre();
    // The open dialog; the chosen file drawn onto the picture at (0, 0), only the part that
    // lies on the picture being read.
    void ouvre();

private:
    std::string chemin_dans_repertoire(const std::string& nom) const;

    Picture& image_;
    const Couleur& fond_;
    Etiquette& repertoire_;
    const Champ& nom_generique_;
    Platform& plateforme_;
};

}  // namespace velimo
