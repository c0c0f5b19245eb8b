// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services of the program, with Qt: screen, pointer, cursor, message boxes,
// dialogs, and the window's own services (full screen, focus, repaint, key dropping).
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "sound/sortie_audio.h"

class QColorDialog;
class QScreen;
class QFileDialog;
class QWidget;

namespace velimo {

class FenetrePrincipale;

class PlateformeQt : public Platform {
public:
    // The audio output is the sound module's; the window is attached once it exists.
    explicit PlateformeQt(SortieAudio& audio);
    void attache(FenetrePrincipale* fenetre) { fenetre_ = fenetre; }
    // The pointer as the window last saw it, in device pixels.
    void pointeur_vu(QPoint p) {
        pointeur_ = Point{p.x(), p.y()};
        pointeur_connu_ = true;
    }
    // Wayland lets no client move the pointer nor read it outside its own events, nor move
    // its own windows.
    static bool wayland();

    int screen_width() const override;
    int screen_height() const override;
    int screen_logical_width() const override;
    int screen_logical_height() const override;
    char decimal_separator() const override;
    std::string executable_directory() const override;
    void set_cursor(Curseur c) override;
    Point pointer() const override;
    void set_pointer(Point p) override;
    void message(const std::string& texte) override;
    bool question(const std::string& texte, const std::string& titre) override;
    std::optional<Couleur> choisir_couleur(Couleur initiale,
                                           const std::vector<Couleur>& perso) override;
    std::optional<std::string> dialogue_enregistrer(const DialogueEnregistrement& d) override;
    std::optional<std::string> dialogue_ouvrir(const DialogueOuverture& d) override;
    void plein_ecran() override;
    void donne_focus(Controle& c) override;
    void repeindre_image() override;
    void traite_arret() override;
    void run_aside(const std::function<void()>& work) override;
    void vide_clavier() override;
    void termine() override;
    SortieAudio& audio() override { return audio_; }

    // Shows the window: full screen in the program.
    virtual void montre_fenetre(QWidget& fenetre);
    // Ends the event loop.
    virtual void quitte();
    // The box that shows a failure's text where the window dispatches events.
    virtual void erreur(const std::string& texte);
    // Puts the sixteen custom colours into Qt's colour dialog.
    static void applique_couleurs_perso(const std::vector<Couleur>& perso);
    // A message box lays its whole text out: a text of megabytes (a settings file can put one
    // in a field) is shown by its beginning and its end.
    static QString abrege(const std::string& texte);
    // The dialogs as the program shows them (Qt's own, whose texts Qt's catalogue translates).
    static void prepare(QColorDialog& dlg, Couleur initiale);
    static void prepare(QFileDialog& dlg, const DialogueEnregistrement& d);
    static void prepare(QFileDialog& dlg, const DialogueOuverture& d);
    // "images (*.bmp)|*.bmp" → "images (*.bmp)"
    static QString filtre_qt(const std::string& filtre);

protected:
    QWidget* parent() const;
    // The screen the window is on (before the window, the primary one).
    QScreen* ecran() const;
    // Device pixels per logical pixel: the desktop's scale.
    double ratio() const;
    QSize pixels_ecran() const;
    // A dialog no larger than the screen, over the window and wholly on the screen.
    void garde_sur_ecran(QWidget& dialogue) const;
    FenetrePrincipale* fenetre_ = nullptr;

private:
    SortieAudio& audio_;
    bool curseur_force_ = false;
    Point pointeur_;
    bool pointeur_connu_ = false;
    // The device pixels last measured, and for which screen, logical size and scale.
    mutable struct {
        const QScreen* ecran = nullptr;
        QSize logique;
        double ratio = 0;
        QSize pixels;
    } mesure_;
};

}  // namespace velimo
