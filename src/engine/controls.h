// The tool panel's controls as small models. Setting a value from code to a different value
// runs the control's click handler at once, before the setter returns, exactly as a user's
// click does; setting the same value runs nothing. The pen-mode list is the exception: setting
// its item runs nothing. The view makes one widget per model and observes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/colour.h"

namespace velimo {

enum class Genre { Panel, Label, Edit, UpDown, RadioGroup, CheckBox, ComboBox, Memo, SpeedButton };

struct Police {
    int hauteur = 11;  // character height in pixels
    bool gras = false;
    TColor couleur = clWindowText;
};

class Controle {
public:
    Controle(Genre genre, std::string nom) : genre_(genre), nom_(std::move(nom)) {}
    Controle(const Controle&) = delete;
    Controle& operator=(const Controle&) = delete;
    virtual ~Controle() = default;

    Genre genre() const { return genre_; }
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
    TColor colour() const { return colour_; }
    void set_colour(TColor c) { change(colour_, c); }
    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& c) { change(caption_, c); }
    bool show_hint() const { return show_hint_; }
    void set_show_hint(bool v) { change(show_hint_, v); }

    // Design properties the view renders; they do not change at run time.
    std::string hint;
    bool suit_panneau = false;  // the hint follows the tool panel's switch
    int tab_order = -1;
    Police police;
    Controle* parent = nullptr;

    // Click handler, run by click() and by the selection-change rule.
    std::function<void()> on_click;
    void click() {
        if (on_click) on_click();
    }

    // The view's observer: called after every change (immediat false) and when the model
    // asks to be repainted at once (immediat true).
    void observe(std::function<void(bool immediat)> f) { observateur_ = std::move(f); }
    void repaint() {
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
    TColor colour_ = clSilver;
    std::string caption_;
    bool show_hint_ = false;
    std::function<void(bool)> observateur_;
};

class Label : public Controle {
public:
    explicit Label(std::string nom) : Controle(Genre::Label, std::move(nom)) {}
};

class SpeedButton : public Controle {
public:
    explicit SpeedButton(std::string nom) : Controle(Genre::SpeedButton, std::move(nom)) {}
};

enum class Alignement { aucun, bas };

class Panel : public Controle {
public:
    explicit Panel(std::string nom) : Controle(Genre::Panel, std::move(nom)) {}
    std::vector<Controle*> enfants;
    TColor couleur_texte = clWindowText;
    bool bouton = true;  // a raised panel with a centred caption that reacts to a click

    Alignement alignement() const { return alignement_; }
    void set_alignement(Alignement a) { change(alignement_, a); }

    std::function<void(int bouton, int x, int y)> on_mouse_down;
    std::function<void(int x, int y)> on_mouse_move;

private:
    Alignement alignement_ = Alignement::aucun;
};

class Edit : public Controle {
public:
    explicit Edit(std::string nom) : Controle(Genre::Edit, std::move(nom)) {}
    bool lecture_seule = false;
    bool bordure = true;

    const std::string& text() const { return text_; }
    // Runs on_change when the text differs, as every change of a field's text does.
    void set_text(const std::string& t);

    std::function<void()> on_change;
    std::function<void()> on_enter;  // the field receives the keyboard focus
    // Character and key-down events of the field; the character handler may swallow the
    // character by setting it to 0.
    std::function<void(char& c)> on_key_press;
    std::function<void(int& touche, int modificateurs)> on_key_down;

private:
    std::string text_;
};

class UpDown : public Controle {
public:
    explicit UpDown(std::string nom) : Controle(Genre::UpDown, std::move(nom)) {}
    int min = 0, max = 100;
    Edit* associe = nullptr;

    int position() const { return position_; }
    void set_position(int p);
    // One click on an arrow (delta +1 or −1): the changing handler first, then the position
    // moves within min..max and is written into the field.
    void clic(int delta);

    std::function<void(bool& permis)> on_changing;

private:
    int position_ = 0;
};

class RadioGroup : public Controle {
public:
    explicit RadioGroup(std::string nom) : Controle(Genre::RadioGroup, std::move(nom)) {}
    std::vector<std::string> items;
    int item_index() const { return item_index_; }
    // Out-of-range values are brought into range: above the last item selects the last,
    // below −1 becomes −1 (no selection).
    void set_item_index(int i);

    std::function<void()> on_enter;  // the group receives the keyboard focus
    void enter() {
        if (on_enter) on_enter();
    }

private:
    int item_index_ = -1;
};

class CheckBox : public Controle {
public:
    explicit CheckBox(std::string nom) : Controle(Genre::CheckBox, std::move(nom)) {}
    bool checked() const { return checked_; }
    void set_checked(bool c);

private:
    bool checked_ = false;
};

class ComboBox : public Controle {
public:
    explicit ComboBox(std::string nom) : Controle(Genre::ComboBox, std::move(nom)) {}
    std::vector<std::string> items;
    int lignes_visibles = 8;
    int item_index() const { return item_index_; }
    // Runs nothing: callers run the click handler themselves.
    void set_item_index(int i);

private:
    int item_index_ = -1;
};

class Memo : public Controle {
public:
    explicit Memo(std::string nom) : Controle(Genre::Memo, std::move(nom)) {}
    std::vector<std::string> lignes;
};

// The colour dialog shared by every colour choice: it opens on the colour chosen last in it
// and offers sixteen custom colours, each given as a text "ColorA=BBGGRR".
class ColorDialog {
public:
    TColor Color = clBlack;
    std::vector<std::string> CustomColors;
    // The colours of CustomColors, in order (a text that does not parse gives black).
    std::vector<TColor> couleurs_perso() const;
};

// A timer. Setting its interval restarts the countdown only when the value changes; the
// view runs a real timer, tests call tick().
class Timer {
public:
    int interval() const { return interval_; }
    void set_interval(int ms);
    std::function<void()> on_timer;
    void tick() {
        if (on_timer) on_timer();
    }
    void observe(std::function<void()> f) { observateur_ = std::move(f); }
    // How many times the countdown was restarted by a change of interval.
    int redemarrages() const { return redemarrages_; }

private:
    int interval_ = 1000;
    int redemarrages_ = 0;
    std::function<void()> observateur_;
};

}  // namespace velimo
