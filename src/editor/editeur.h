// SPDX-License-Identifier: GPL-3.0-or-later
// The editor: the window's behaviour without the window, and the one place where its parts
// are built and wired together. Each part owns its state and is told in its constructor what
// else it may touch; the click chains between them are wired in cablage.cpp, start-up and
// the quit question are in demarrage.cpp. The view calls the entry points below for every
// user action.
#pragma once

#include <cstdint>
#include <string>

#include "colour/coloriage.h"
#include "colour/couleurs.h"
#include "editor/plateforme_modale.h"
#include "engine/courbe.h"
#include "engine/feuille.h"
#include "engine/gestes.h"
#include "engine/marque_centre.h"
#include "engine/platform.h"
#include "engine/reglages_trace.h"
#include "engine/rendu_symetrique.h"
#include "panel/clavier.h"
#include "panel/controles_panneau.h"
#include "panel/dialogue_couleur.h"
#include "panel/masquage.h"
#include "sound/musique.h"
#include "storage/emplacements.h"
#include "storage/enregistrement.h"
#include "storage/historique.h"
#include "storage/parametres.h"

namespace velimo {

class Editeur {
public:
    explicit Editeur(Platform& plateforme);
    Editeur(const Editeur&) = delete;
    Editeur& operator=(const Editeur&) = delete;

private:
    // Every part reaches the platform through this: a modal box ends the stroke first.
    PlateformeModale plateforme_modale_;

public:
    Platform& plateforme;
    ControlesPanneau controles;
    DialogueCouleur dialogue_couleur;
    Feuille feuille;
    Picture& image = feuille.image;
    RenduSymetrique rendu;
    Couleurs couleurs;
    Gestes gestes;
    Historique historique;
    Courbe courbe;
    Enregistrement enregistrement;
    Parametres parametres;
    Coloriage coloriage;
    Masquage masquage;
    Musique musique;
    Clavier clavier;

    // The executable's directory, ending with "/", and where the files live.
    std::string repertoire_programme;
    Emplacements emplacements;

    // ---- What the view calls ----
    // Creation: the start values, in their fixed order of steps.
    void demarre();
    // The window's first activation: the settings file is read, the focus goes to its trap.
    void a_l_activation();
    // The window's client area has this size in its own (logical) pixels, and the picture
    // this size in device pixels; a change starts a blank picture. Once started, a new size
    // (the screen changed under the window) also lays the tool panel out afresh, puts it at
    // its new home and the centre in the middle of the new picture.
    void redimensionne(int largeur, int hauteur, int largeur_pixels, int hauteur_pixels);
    // At a desktop scale of 1.
    void redimensionne(int largeur, int hauteur) {
        redimensionne(largeur, hauteur, largeur, hauteur);
    }
    // The pointer over the picture, in picture pixels. A move that comes with no button held
    // ends a stroke whose release never came (it went to a box, or elsewhere). A failure
    // during a stroke ends it, so that it is reported once.
    void a_l_appui(BoutonSouris bouton, int x, int y);
    void au_deplacement(int x, int y, bool bouton_tenu = true);
    void au_relachement(BoutonSouris bouton, int x, int y);
    // The pointer at the bottom edge of the screen.
    void pointeur_en_bas() { masquage.pointeur_en_bas(); }
    // Keys: every key code (`repetee` for a held key's repeats), then the characters.
    void touche_enfoncee(std::uint16_t code, Modificateurs m, bool repetee = false) {
        clavier.touche_enfoncee(code, m, repetee);
    }
    void caractere_tape(char& c) { clavier.caractere(c); }
    // A control the user types into: its keys are its own (the keyboard's commands leave
    // them alone but for Escape, Return and the F-keys). The focus trap is not one.
    bool prend_la_saisie(const Controle& c) const;
    // The stroke of a held button ends as its release would end it (its history picture,
    // the next random colour), without the panel's toggle and auto-hide, which answer a
    // button the user released. Nothing happens when no stroke is held.
    void interrompt_trait();

    // ---- Chains that several controls and keys share ----
    // A new picture in the background colour.
    void nouvelle_image();
    void efface_avec_fond(Couleur fond);
    // The two "New" buttons.
    void nouveau_sur_fond(Couleur fond);
    // The "Centre" button and the C key: the next click sets the centre.
    void arme_choix_centre();
    // Ctrl: the next click sets the centre, in drawing mode.
    void choix_centre_au_ctrl();
    // Ctrl+Z: a centre choice that Ctrl armed is withdrawn.
    void annule_centre_au_ctrl();
    // The colouring sweep, then its history picture; keys pressed meanwhile are dropped.
    void lance_coloriage();
    void bascule_aide();
    void ferme_aide();
    // "Quitter ?": on yes the settings are written and the program ends.
    void demande_quitter();

    // The centre and the symmetry's axes, shown over the picture while the centre is chosen.
    MarqueCentre marque_centre() const;

    // What the drawing reads of the tool panel now.
    ReglagesTrace reglages_trace() const;
    // A segment through the renderer with the present settings.
    void trace(Point debut, Point fin, PenMode mode, Couleur couleur);

private:
    void cable();
    // The end of a stroke: by the release of this button, or without one.
    void termine_trait(const BoutonSouris* bouton);
    // Before a new picture: a held stroke ends, a pending line's rubber band comes off, a
    // curve in progress ends.
    void termine_tout();
    // A failure during a stroke: the stroke and a pending line end.
    void abandonne_trait();
    // The picture's size in device pixels.
    int largeur_image_ = 0, hauteur_image_ = 0;
    bool demarre_ = false;
    // The centre choice was armed by the Ctrl key.
    bool centre_au_ctrl_ = false;
    void pointeur_au_centre();
};

}  // namespace velimo
