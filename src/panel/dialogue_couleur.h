// SPDX-License-Identifier: GPL-3.0-or-later
// The colour dialog shared by every colour choice (pen, paint, gradient origin, menu): it
// opens on the colour chosen last in it and offers sixteen custom colours, each kept as a
// text "ColorA=BBGGRR".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/couleur.h"
#include "engine/platform.h"

namespace velimo {

class DialogueCouleur {
public:
    explicit DialogueCouleur(Platform& plateforme) : plateforme_(plateforme) {}

    // Runs the dialog; the chosen colour, or nothing when the user cancels.
    std::optional<Couleur> ouvre();
    // Appends the sixteen custom colours, the first being the menu colour of the moment.
    void ajoute_couleurs_perso(Couleur couleur_menu);

    Couleur derniere = couleurs::noir;
    std::vector<std::string> couleurs_perso;
    // The colours of couleurs_perso, in order (a text that does not parse gives black).
    std::vector<Couleur> valeurs_perso() const;

private:
    Platform& plateforme_;
};

}  // namespace velimo
