// SPDX-License-Identifier: GPL-3.0-or-later
// The picture history: a ring of ten BMP files, "~100.bmp" to "~109.bmp", written after every
// stroke and stepped through backwards and forwards. It is the program's only undo, and it
// survives the program's end.
//
// The end of a stroke does not wait for the disk: the picture is handed, as it is then and
// without a copy (Picture::partage), to a writer on a thread of its own, which writes the
// pictures in the order they came, each into the file after the last one written. The
// window's thread alone moves the counters and the trace labels, when it takes the writer's
// results: at the next snapshot and wherever it waits for the writer. It waits before
// stepping (F8, F9), opening or saving a picture, quitting, and for the colouring sweep's own
// snapshot, so that each of these sees every picture handed before it on the disk. A picture
// that could not be written is said once, as a failure (Erreur) of the first of those points
// that takes its result, with the texts of all the pictures that failed since; at a snapshot
// after the rest of the release's work, as its own failure would be.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/couleur.h"
#include "engine/erreur.h"
#include "engine/picture.h"
#include "engine/platform.h"
#include "panel/controles.h"

namespace velimo {

class Historique {
public:
    // How a picture reaches its file: whole or not at all, an Erreur when it cannot.
    using Sortie = std::function<void(const Picture& image, const std::string& chemin)>;

    // The history writes and draws the picture, and a trace of each operation into three
    // labels that are never shown; pixels a file leaves undefined or transparent are drawn
    // in the background colour; it says through the platform when it cannot keep pictures.
    Historique(Picture& image, const Couleur& fond, Etiquette& trace_avant, Etiquette& trace_apres,
               Etiquette& trace_fichier, Platform& plateforme);
    // Writes what is still waiting.
    ~Historique();
    Historique(const Historique&) = delete;
    Historique& operator=(const Historique&) = delete;

    // Where the ring lives, ending with "/".
    std::string repertoire;
    int courant = -1;  // index written or shown last
    int dernier = -1;  // one less than the snapshots written in this run, at most 9
    std::string fichier_courant;

    // Where each picture goes (the BMP writer); tests and the benchmark put slow, failing or
    // discarding devices here. Each picture keeps the one set when it was handed over.
    Sortie sortie;
    // The pictures are written on a thread of their own (the program); false writes each one
    // on the caller's thread before instantane() returns, the ring's state then readable at
    // once (the tests of what the counters and labels do).
    bool en_fond = true;

    std::string fichier(int index) const;
    // The two counters as the hidden labels show them: "courant/dernier".
    std::string compteurs() const;
    // Back to the start: both counters −1, no file.
    void remet_a_zero();
    // Makes the ring's directory if it is missing (at start-up, and again when the user
    // saves). Without one, strokes go on without history pictures, which is said once.
    void prepare();

    // The picture into the next file of the ring; the counters move once it is written. The
    // failures of earlier pictures whose writing has ended by now are raised on return.
    void instantane();
    // Waits until every picture handed over is written, moves the counters, and raises the
    // failures not yet said.
    void attend();
    // A snapshot that is on the disk when this returns, after every picture before it; the
    // failures of all of them said at once.
    void instantane_ecrite();
    // Pictures handed over whose result the window's thread has not taken yet.
    int en_attente() const { return en_vol_; }
    // Both wait for the writer first.
    void precedente();
    void suivante();
    // Draws a BMP file onto the picture at (0, 0) if the file exists; only the part that lies
    // on the picture is read.
    void dessine_fichier(const std::string& chemin);

    // The writer's side: at most this many pictures wait behind the one being written. A disk
    // that far behind leaves the oldest waiting picture unwritten (and uncounted): the ten
    // that follow it take the whole ring anyway.
    static constexpr int kAttenteMaximale = 10;

private:
    struct Ecrivain;
    struct Resultat;
    // Takes the writer's results (waiting for all of them or not) and moves the counters;
    // the texts of the failures among them.
    std::vector<Erreur> releve(bool tout);
    static void dit(const std::vector<Erreur>& echecs);

    Picture& image_;
    const Couleur& fond_;
    Etiquette& avant_;
    Etiquette& apres_;
    Etiquette& fichier_;
    Platform& plateforme_;
    bool sans_repertoire_ = false;
    bool dit_ = false;
    int en_vol_ = 0;
    std::unique_ptr<Ecrivain> ecrivain_;
};

}  // namespace velimo
