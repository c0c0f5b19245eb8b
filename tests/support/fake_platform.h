// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted platform for tests: a fixed screen, a recorded pointer and cursor, and queued
// answers for every dialog.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform.h"
#include "sound/sortie_audio.h"

namespace velimo::test {

// The next scripted answer, or the default when none is left.
template <typename T>
T prend(std::deque<T>& file, T defaut = T{}) {
    if (file.empty()) return defaut;
    T v = std::move(file.front());
    file.pop_front();
    return v;
}

// Records what is played; ouvre() fails when `ouvrable` is false.
class SortieEnregistree : public SortieAudio {
public:
    bool ouvrable = true;
    int ouvertures = 0, fermetures = 0;
    std::vector<FormatSon> formats;
    std::vector<std::vector<std::int32_t>> tampons;
    bool ouvre(const FormatSon& f) override {
        ++ouvertures;
        formats.push_back(f);
        return ouvrable;
    }
    void joue(const std::int32_t* e, std::size_t n) override { tampons.emplace_back(e, e + n); }
    void ferme() override { ++fermetures; }
};

// Records each tone and the thread that played it, and can hold every tone until released:
// a tone long enough to see what goes on meanwhile. A tone is held half a second at most, so
// that a fault makes a test fail, never hang.
class SortieTenue : public SortieAudio {
public:
    explicit SortieTenue(bool tenir) : tenir_(tenir) {}
    bool ouvre(const FormatSon&) override { return true; }
    void joue(const std::int32_t* e, std::size_t n) override {
        std::unique_lock<std::mutex> l(m_);
        fils_.push_back(std::this_thread::get_id());
        tampons_.emplace_back(e, e + n);
        cv_.notify_all();
        cv_.wait_for(l, std::chrono::milliseconds(500), [this] { return !tenir_; });
    }
    void ferme() override {}
    // Lets the held tone and all later ones play through.
    void lache() {
        std::lock_guard<std::mutex> l(m_);
        tenir_ = false;
        cv_.notify_all();
    }
    // Waits (5 s at most) until n tones have started.
    bool attend_tons(std::size_t n) {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, std::chrono::seconds(5), [&] { return tampons_.size() >= n; });
    }
    std::vector<std::vector<std::int32_t>> tampons() {
        std::lock_guard<std::mutex> l(m_);
        return tampons_;
    }
    std::vector<std::thread::id> fils() {
        std::lock_guard<std::mutex> l(m_);
        return fils_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool tenir_;
    std::vector<std::thread::id> fils_;
    std::vector<std::vector<std::int32_t>> tampons_;
};

class FakePlatform : public Platform {
public:
    int largeur = 1920, hauteur = 1080;
    char separateur = '.';
    std::string repertoire = "/tmp/";

    Curseur curseur = Curseur::fleche;
    Point pointeur;
    std::vector<Point> deplacements;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> reponses;
    std::vector<Couleur> couleurs_initiales;
    std::vector<std::vector<Couleur>> couleurs_perso;
    std::deque<std::optional<Couleur>> couleurs;
    std::vector<DialogueEnregistrement> enregistrements;
    std::deque<std::optional<std::string>> chemins_enregistrement;
    std::vector<DialogueOuverture> ouvertures;
    std::deque<std::optional<std::string>> chemins_ouverture;
    Controle* focus = nullptr;
    int plein_ecran_appels = 0, repeints = 0, vidages = 0, terminaisons = 0, arrets_traites = 0;
    // Run by traite_arret(): what the user does while a sweep runs.
    std::function<void()> pendant_balayage;
    SortieEnregistree sortie;
    // Another audio output in its place, set before the editor is made.
    SortieAudio* autre_sortie = nullptr;

    int screen_width() const override { return largeur; }
    int screen_height() const override { return hauteur; }
    char decimal_separator() const override { return separateur; }
    std::string executable_directory() const override { return repertoire; }
    void set_cursor(Curseur c) override { curseur = c; }
    Point pointer() const override { return pointeur; }
    void set_pointer(Point p) override {
        pointeur = p;
        deplacements.push_back(p);
    }
    void message(const std::string& t) override { messages.push_back(t); }
    bool question(const std::string& t, const std::string& titre) override {
        questions.push_back(titre + ": " + t);
        return prend(reponses, false);
    }
    std::optional<Couleur> choisir_couleur(Couleur initiale,
                                           const std::vector<Couleur>& perso) override {
        couleurs_initiales.push_back(initiale);
        couleurs_perso.push_back(perso);
        return prend(couleurs);
    }
    std::optional<std::string> dialogue_enregistrer(const DialogueEnregistrement& d) override {
        enregistrements.push_back(d);
        return prend(chemins_enregistrement);
    }
    std::optional<std::string> dialogue_ouvrir(const DialogueOuverture& d) override {
        ouvertures.push_back(d);
        return prend(chemins_ouverture);
    }
    void plein_ecran() override { ++plein_ecran_appels; }
    void donne_focus(Controle& c) override { focus = &c; }
    void repeindre_image() override { ++repeints; }
    void traite_arret() override {
        ++arrets_traites;
        if (pendant_balayage) pendant_balayage();
    }
    void vide_clavier() override { ++vidages; }
    void termine() override { ++terminaisons; }
    SortieAudio& audio() override { return autre_sortie ? *autre_sortie : sortie; }
};

}  // namespace velimo::test
