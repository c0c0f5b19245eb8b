// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt platform with a fixed screen, an isolated directory and scripted dialogs, so that
// window tests run offscreen without a person to answer.
#pragma once

#include <QGuiApplication>
#include <QWidget>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "window/plateforme_qt.h"

namespace velimo::test {

class PlateformeTest : public PlateformeQt {
public:
    PlateformeTest(int largeur, int hauteur, std::string repertoire)
        : PlateformeQt(sortie),
          largeur_(largeur),
          hauteur_(hauteur),
          repertoire_(std::move(repertoire)) {}

    SortieEnregistree sortie;
    Point pointeur;
    std::vector<std::string> messages, erreurs, questions;
    std::deque<bool> reponses;
    std::deque<std::optional<Couleur>> couleurs;
    std::deque<std::optional<std::string>> chemins_enregistrement, chemins_ouverture;
    int terminaisons = 0;

    // The screen in device pixels; logical ones at the scale Qt runs at (QT_SCALE_FACTOR).
    int screen_width() const override { return largeur_; }
    int screen_height() const override { return hauteur_; }
    int screen_logical_width() const override {
        return qRound(largeur_ / qApp->devicePixelRatio());
    }
    int screen_logical_height() const override {
        return qRound(hauteur_ / qApp->devicePixelRatio());
    }
    std::string executable_directory() const override { return repertoire_; }
    char decimal_separator() const override { return '.'; }
    Point pointer() const override { return pointeur; }
    void set_pointer(Point p) override { pointeur = p; }
    void message(const std::string& t) override { messages.push_back(t); }
    void erreur(const std::string& t) override { erreurs.push_back(t); }
    bool question(const std::string& t, const std::string& titre) override {
        questions.push_back(titre + ": " + t);
        return prend(reponses, false);
    }
    std::optional<Couleur> choisir_couleur(Couleur, const std::vector<Couleur>&) override {
        return prend(couleurs);
    }
    std::optional<std::string> dialogue_enregistrer(const DialogueEnregistrement&) override {
        return prend(chemins_enregistrement);
    }
    std::optional<std::string> dialogue_ouvrir(const DialogueOuverture&) override {
        return prend(chemins_ouverture);
    }
    void montre_fenetre(QWidget& f) override { f.show(); }
    void quitte() override { ++terminaisons; }

private:
    int largeur_, hauteur_;
    std::string repertoire_;
};

}  // namespace velimo::test
