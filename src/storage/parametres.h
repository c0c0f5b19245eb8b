// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file "velimo.prm": 20 text lines, line n holding parameter n; seven are used
// (thickness, stroke kind, symmetry, auto-hide, menu colour, picture directory, generic name).
#pragma once

#include <string>

#include "engine/platform.h"
#include "panel/controles.h"

namespace velimo {

constexpr int max_parametre = 20;

// Line n (from 1) of the file, in UTF-8 (a line that is not valid UTF-8 is read as
// Windows-1252); empty when the file does not exist or has fewer lines.
std::string lire_ligne(const std::string& chemin, int n);
// Line n, or the default when that line is empty.
std::string lire_parametre(const std::string& chemin, int n, const std::string& defaut);
std::string bool_vers_texte(bool b);
// True exactly for "true" (case-sensitive, no trimming).
bool texte_vers_bool(const std::string& t);
// A line of bytes as UTF-8: unchanged when valid, else read as Windows-1252.
std::string ligne_en_utf8(const std::string& octets);

// Reads the seven settings into the tool panel at start-up and writes them back at a
// confirmed quit. Reading and writing never report a missing or unwritable file. The picture
// directory (line 6) is read as the bytes of a path; the other lines as text.
class Parametres {
public:
    // The controls the settings are read into and written from.
    struct Controles {
        Champ& epaisseur;
        GroupeOptions& trace;
        GroupeOptions& symetrie;
        CaseACocher& masquage_auto;
        Panneau& panneau_outils;  // its colour is the menu colour
        Etiquette& repertoire_images;
        Champ& nom_generique;
    };
    Parametres(Controles controles, Platform& plateforme);

    // Where the file lives, and the picture directory it gives when its line 6 is empty.
    std::string fichier;
    std::string repertoire_images;
    const std::string& chemin() const { return fichier; }
    // Makes line n of the 20-line file hold the value; a message for n above 20. A value
    // that would read back as another (one holding a line feed, or ending with a CR) is not
    // written: the line keeps what the file held.
    void ecrit(const std::string& valeur, const std::string& chemin, int n);
    void sauve();
    void charge();

private:
    Controles c_;
    Platform& plateforme_;
};

}  // namespace velimo
