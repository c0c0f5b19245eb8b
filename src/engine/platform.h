// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the program needs of the desktop goes through this one interface: the window
// implements it with Qt, tests with a scripted fake.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/couleur.h"
#include "engine/entrees.h"

namespace velimo {

// The pointer's shape over the whole screen.
enum class Curseur { fleche, croix, sablier };

struct DialogueEnregistrement {
    std::string repertoire_initial;
    std::string extension_defaut;  // without the dot
    std::string filtre;            // "description|pattern", e.g. "images (*.bmp)|*.bmp"
    std::string titre;
    std::string nom_fichier;
};

struct DialogueOuverture {
    std::string repertoire_initial;
    std::string extension_defaut;
};

class SortieAudio;
class Controle;

class Platform {
public:
    virtual ~Platform() = default;

    // The screen in device pixels, the picture's pixels: the centre, the clones' spacing and
    // the pointer's moves are in these.
    virtual int screen_width() const = 0;
    virtual int screen_height() const = 0;
    // The screen in the window's own (logical) pixels, which the tool panel is laid out in;
    // the same as the device pixels at a desktop scale of 1.
    virtual int screen_logical_width() const { return screen_width(); }
    virtual int screen_logical_height() const { return screen_height(); }
    // The decimal separator of the user's locale settings.
    virtual char decimal_separator() const = 0;
    // The directory of the running executable, ending with "/".
    virtual std::string executable_directory() const = 0;

    virtual void set_cursor(Curseur c) = 0;
    virtual Point pointer() const = 0;
    virtual void set_pointer(Point p) = 0;

    // A message box with an OK button.
    virtual void message(const std::string& texte) = 0;
    // The yes/no question; true for yes.
    virtual bool question(const std::string& texte, const std::string& titre) = 0;
    // The colour dialog, opened on `initiale` with the sixteen custom colours; the chosen
    // colour, or nothing when the user cancels.
    virtual std::optional<Couleur> choisir_couleur(Couleur initiale,
                                                   const std::vector<Couleur>& perso) = 0;
    virtual std::optional<std::string> dialogue_enregistrer(const DialogueEnregistrement& d) = 0;
    virtual std::optional<std::string> dialogue_ouvrir(const DialogueOuverture& d) = 0;

    // The window made borderless and covering the screen (start-up).
    virtual void plein_ecran() = 0;
    // Gives the keyboard focus to a control.
    virtual void donne_focus(Controle& c) = 0;
    // Repaints the picture's dirty rectangle now, inside a long command.
    virtual void repeindre_image() = 0;
    // Lets the pending clicks on the "stop" button through during a sweep, and nothing else.
    virtual void traite_arret() = 0;
    // Runs `work` to its end on another thread while the window goes on repainting: a long
    // read must not freeze the screen. The user's input waits until it is done (clicks and
    // the window's closing come after it, keys are dropped). `work` touches nothing the
    // window shows; what it throws is thrown here. Without a window, it simply runs.
    virtual void run_aside(const std::function<void()>& work) { work(); }
    // Drops every key event waiting in the event queue.
    virtual void vide_clavier() = 0;
    // Ends the event loop once the current event has been handled.
    virtual void termine() = 0;

    virtual SortieAudio& audio() = 0;
};

}  // namespace velimo
