#include "engine/controls.h"

#include <algorithm>

#include "engine/nombres.h"

namespace velimo {

void Controle::set_bounds(int l, int t, int w, int h) {
    set_left(l);
    set_top(t);
    set_width(w);
    set_height(h);
}

void Edit::set_text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    notifie();
    if (on_change) on_change();
}

void UpDown::set_position(int p) {
    p = std::clamp(p, min, max);
    if (p == position_) return;
    position_ = p;
    notifie();
    if (associe) associe->set_text(IntToStr(position_));
}

void UpDown::clic(int delta) {
    bool permis = true;
    if (on_changing) on_changing(permis);
    if (!permis) return;
    // The position follows what the field shows, as the field can be set from elsewhere.
    if (associe) {
        try {
            position_ = std::clamp(StrToInt(associe->text()), min, max);
        } catch (...) {
        }
    }
    set_position(position_ + delta);
}

void RadioGroup::set_item_index(int i) {
    const int dernier = static_cast<int>(items.size()) - 1;
    if (i > dernier) i = dernier;
    if (i < -1) i = -1;
    if (i == item_index_) return;
    item_index_ = i;
    notifie();
    click();
}

void CheckBox::set_checked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    notifie();
    click();
}

void ComboBox::set_item_index(int i) {
    const int dernier = static_cast<int>(items.size()) - 1;
    if (i > dernier) i = dernier;
    if (i < -1) i = -1;
    change(item_index_, i);
}

std::vector<TColor> ColorDialog::couleurs_perso() const {
    std::vector<TColor> r;
    for (const std::string& t : CustomColors) {
        const auto egal = t.find('=');
        TColor c = clBlack;
        if (egal != std::string::npos) {
            try {
                c = static_cast<TColor>(std::stoul(t.substr(egal + 1), nullptr, 16)) & 0xFFFFFF;
            } catch (...) {
            }
        }
        r.push_back(c);
    }
    return r;
}

void Timer::set_interval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    ++redemarrages_;
    if (observateur_) observateur_();
}

}  // namespace velimo
