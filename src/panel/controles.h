// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the tool panel and the help panel as small models. Setting a value from code
// to a different value runs the control's click handler at once, before the setter returns,
// exactly as a user's click does; setting the same value runs nothing. The pen-mode list is
// the exception: setting its item runs nothing. The view makes one widget per model and
// observes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/couleur.h"
#include "engine/entrees.h"

namespace velimo {

// What a model is, so that the view knows which widget to make for it.
enum class Genre {
    panneau,
    bouton,
    etiquette,
    champ,
    fleches,
    options,
    case_a_cocher,
    liste,
    zone_texte,
    bouton_plat
};

struct Police {
    int hauteur = 11;  // character height in pixels at the design's 96 dots per inch
    bool gras = false;
    Couleur couleur = couleurs::texte_fenetre;
};

class Controle {
public:
    Controle(Genre genre, std::string nom) : genre_(genre), nom_(std::move(nom)) {}
    Controle(const Controle&) = delete;
    Controle& operator=(const Controle&) = delete;
    virtual ~Controle() = default;

    Genre genre() const { return genre_; }
    // The model's name, which is also its widget's object name.
    const std::string& nom() const { return nom_; }

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void set_left(int v) { change(left_, v); }
    void set_top(int v) { change(top_, v); }
    void set_width(int v) { change(width_, v); }
    void set_height(int v) { change(height_, v); }
    void set_bounds(int l, int t, int w, int h);

    bool visible() const { return visible_; }
    void set_visible(bool v) { change(visible_, v); }
    Couleur couleur() const { return couleur_; }
    void set_couleur(Couleur c) { change(couleur_, c); }
    const std::string& libelle() const { return libelle_; }
    void set_libelle(const std::string& t) { change(libelle_, t); }
    // The control's own hint switch.
    bool bulle_active() const { return bulle_active_; }
    void set_bulle_active(bool v) { change(bulle_active_, v); }

    // Design properties the view renders; they do not change at run time.
    std::string bulle;                // hint text
    bool bulle_suit_panneau = false;  // the hint follows the tool panel's switch
    int ordre_tabulation = -1;
    Police police;
    Controle* parent = nullptr;

    // Click handler, run by clic() and by the selection-change rule.
    std::function<void()> au_clic;
    void clic() {
        if (au_clic) au_clic();
    }

    // The view's observer: called after every change (immediat false) and when the model
    // asks to be repainted at once (immediat true).
    void observe(std::function<void(bool immediat)> f) { observateur_ = std::move(f); }
    void repeint() {
        if (observateur_) observateur_(true);
    }

protected:
    void notifie() {
        if (observateur_) observateur_(false);
    }
    template <typename T>
    void change(T& champ, const T& v) {
        if (champ == v) return;
        champ = v;
        notifie();
    }

private:
    Genre genre_;
    std::string nom_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    Couleur couleur_ = couleurs::argent;
    std::string libelle_;
    bool bulle_active_ = false;
    std::function<void(bool)> observateur_;
};

class Etiquette : public Controle {
public:
    explicit Etiquette(std::string nom) : Controle(Genre::etiquette, std::move(nom)) {}
};

// A small flat push button that never takes the keyboard focus.
class BoutonPlat : public Controle {
public:
    explicit BoutonPlat(std::string nom) : Controle(Genre::bouton_plat, std::move(nom)) {}
};

// A raised panel with a centred caption that reacts to a click; the colour swatches are
// buttons too.
class Bouton : public Controle {
public:
    explicit Bouton(std::string nom) : Controle(Genre::bouton, std::move(nom)) {}
    Couleur couleur_texte = couleurs::texte_fenetre;
};

enum class Alignement { aucun, bas };

// A panel holding other controls: the tool panel and the help panel.
class Panneau : public Controle {
public:
    explicit Panneau(std::string nom) : Controle(Genre::panneau, std::move(nom)) {}
    std::vector<Controle*> enfants;

    Alignement alignement() const { return alignement_; }
    void set_alignement(Alignement a) { change(alignement_, a); }

    // Pointer events on the panel's bare surface, in the panel's coordinates.
    std::function<void(BoutonSouris bouton)> a_l_appui;
    std::function<void(int x, int y)> au_survol;

private:
    Alignement alignement_ = Alignement::aucun;
};

// A one-line text field.
class Champ : public Controle {
public:
    explicit Champ(std::string nom) : Controle(Genre::champ, std::move(nom)) {}
    bool lecture_seule = false;
    bool bordure = true;

    const std::string& texte() const { return texte_; }
    // Runs au_changement when the text differs, as every change of a field's text does.
    void set_texte(const std::string& t);

    std::function<void()> au_changement;
    // A character typed into the field; the handler may swallow it by setting it to 0.
    std::function<void(char& c)> au_caractere;

private:
    std::string texte_;
};

// The up and down arrows attached to a number field: a position between min and max, written
// into the field as plain digits.
class Fleches : public Controle {
public:
    explicit Fleches(std::string nom) : Controle(Genre::fleches, std::move(nom)) {}
    int min = 0, max = 100;
    Champ* champ = nullptr;

    int position() const { return position_; }
    void set_position(int p);
    // One click on an arrow (delta +1 or −1): the handler before the change first, then the
    // position moves within min..max and is written into the field.
    void pas(int delta);

    std::function<void()> avant_changement;

private:
    int position_ = 0;
};

// A framed column of mutually exclusive options; index −1 is no selection.
class GroupeOptions : public Controle {
public:
    explicit GroupeOptions(std::string nom) : Controle(Genre::options, std::move(nom)) {}
    std::vector<std::string> options;
    int index() const { return index_; }
    // Out-of-range values are brought into range: above the last option selects the last,
    // below −1 becomes −1 (no selection).
    void set_index(int i);

    // The group receives the keyboard focus.
    std::function<void()> a_l_entree;
    void entre() {
        if (a_l_entree) a_l_entree();
    }

private:
    int index_ = -1;
};

// An option group whose options are the values of an enumeration E, in order from 0, with
// E::aucun = −1 for no selection.
template <typename E>
class Choix : public GroupeOptions {
public:
    using GroupeOptions::GroupeOptions;
    E valeur() const { return static_cast<E>(index()); }
    void choisis(E v) { set_index(static_cast<int>(v)); }
    bool est(E v) const { return valeur() == v; }
};

class CaseACocher : public Controle {
public:
    explicit CaseACocher(std::string nom) : Controle(Genre::case_a_cocher, std::move(nom)) {}
    bool cochee() const { return cochee_; }
    void set_cochee(bool c);

private:
    bool cochee_ = false;
};

// A drop-down list without typing.
class ListeDeroulante : public Controle {
public:
    explicit ListeDeroulante(std::string nom) : Controle(Genre::liste, std::move(nom)) {}
    std::vector<std::string> lignes;
    int lignes_visibles = 8;
    int index() const { return index_; }
    // Runs nothing: callers run the click handler themselves.
    void set_index(int i);

private:
    int index_ = -1;
};

// A multi-line text that the user may edit (edits are never kept).
class ZoneTexte : public Controle {
public:
    explicit ZoneTexte(std::string nom) : Controle(Genre::zone_texte, std::move(nom)) {}
    std::vector<std::string> lignes;
};

// A timer. Setting its interval restarts the countdown only when the value changes; the
// view runs a real timer, tests call tic().
class Minuterie {
public:
    int intervalle() const { return intervalle_; }
    void set_intervalle(int ms);
    std::function<void()> au_tic;
    void tic() {
        if (au_tic) au_tic();
    }
    void observe(std::function<void()> f) { observateur_ = std::move(f); }
    // How many times the countdown was restarted by a change of interval.
    int redemarrages() const { return redemarrages_; }

private:
    int intervalle_ = 1000;
    int redemarrages_ = 0;
    std::function<void()> observateur_;
};

}  // namespace velimo
