// SPDX-License-Identifier: GPL-3.0-or-later
// The platform as the editor's parts reach it: before any box that holds the user (a message,
// the yes/no question, the colour, save and open dialogs) opens, the stroke in progress ends,
// since the release of its button goes to the box and never reaches the picture. Everything
// else is handed on as it is.
#pragma once

#include <functional>
#include <utility>

#include "engine/platform.h"

namespace velimo {

class PlateformeModale : public Platform {
public:
    explicit PlateformeModale(Platform& p) : p_(p) {}
    // Run before every modal box.
    void avant_boite(std::function<void()> f) { avant_boite_ = std::move(f); }
    Platform& sous_jacente() { return p_; }

    int screen_width() const override { return p_.screen_width(); }
    int screen_height() const override { return p_.screen_height(); }
    int screen_logical_width() const override { return p_.screen_logical_width(); }
    int screen_logical_height() const override { return p_.screen_logical_height(); }
    char decimal_separator() const override { return p_.decimal_separator(); }
    std::string executable_directory() const override { return p_.executable_directory(); }
    void set_cursor(Curseur c) override { p_.set_cursor(c); }
    Point pointer() const override { return p_.pointer(); }
    void set_pointer(Point p) override { p_.set_pointer(p); }

    void message(const std::string& texte) override {
        ouvre();
        p_.message(texte);
    }
    bool question(const std::string& texte, const std::string& titre) override {
        ouvre();
        return p_.question(texte, titre);
    }
    std::optional<Couleur> choisir_couleur(Couleur initiale,
                                           const std::vector<Couleur>& perso) override {
        ouvre();
        return p_.choisir_couleur(initiale, perso);
    }
    std::optional<std::string> dialogue_enregistrer(const DialogueEnregistrement& d) override {
        ouvre();
        return p_.dialogue_enregistrer(d);
    }
    std::optional<std::string> dialogue_ouvrir(const DialogueOuverture& d) override {
        ouvre();
        return p_.dialogue_ouvrir(d);
    }

    void plein_ecran() override { p_.plein_ecran(); }
    void donne_focus(Controle& c) override { p_.donne_focus(c); }
    void repeindre_image() override { p_.repeindre_image(); }
    void traite_arret() override { p_.traite_arret(); }
    void run_aside(const std::function<void()>& work) override { p_.run_aside(work); }
    void vide_clavier() override { p_.vide_clavier(); }
    void termine() override { p_.termine(); }
    SortieAudio& audio() override { return p_.audio(); }

private:
    void ouvre() {
        if (avant_boite_) avant_boite_();
    }
    Platform& p_;
    std::function<void()> avant_boite_;
};

}  // namespace velimo
