// SPDX-License-Identifier: GPL-3.0-or-later
// The picture history: a ring of ten BMP files, "~100.bmp" to "~109.bmp", written after every
// stroke and stepped through backwards and forwards. It is the program's only undo, and it
// survives the program's end.
#pragma once

#include <string>

#include "engine/couleur.h"
#include "engine/picture.h"
#include "engine/platform.h"
#include "panel/controles.h"

namespace velimo {

class Historique {
public:
    // The history writes and draws the picture, and a trace of each operation into three
    // labels that are never shown; pixels a file leaves undefined or transparent are drawn
    // in the background colour; it says through the platform when it cannot keep pictures.
    Historique(Picture& image, const Couleur& fond, Etiquette& trace_avant, Etiquette& trace_apres,
               Etiquette& trace_fichier, Platform& plateforme);

    // Where the ring lives, ending with "/".
    std::string repertoire;
    int courant = -1;  // index written or shown last
    int dernier = -1;  // one less than the snapshots written in this run, at most 9
    std::string fichier_courant;

    std::string fichier(int index) const;
    // The two counters as the hidden labels show them: "courant/dernier".
    std::string compteurs() const;
    // Back to the start: both counters −1, no file.
    void remet_a_zero();
    // Makes the ring's directory if it is missing (at start-up, and again when the user
    // saves). Without one, strokes go on without history pictures, which is said once.
    void prepare();

    // The picture into the next file of the ring; the counters move once it is written.
    void instantane();
    void precedente();
    void suivante();
    // Draws a BMP file onto the picture at (0, 0) if the file exists; only the part that lies
    // on the picture is read.
    void dessine_fichier(const std::string& chemin);

private:
    Picture& image_;
    const Couleur& fond_;
    Etiquette& avant_;
    Etiquette& apres_;
    Etiquette& fichier_;
    Platform& plateforme_;
    bool sans_repertoire_ = false;
    bool dit_ = false;
};

}  // namespace velimo
