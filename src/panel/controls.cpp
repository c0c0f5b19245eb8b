// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/controls.h"

#include <algorithm>

#include "base/numbers.h"

namespace velimo {

void Control::set_bounds(int l, int t, int w, int h) {
    set_left(l);
    set_top(t);
    set_width(w);
    set_height(h);
}

void Field::type_text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    notify();
    if (on_change) on_change();
}

void Arrows::click_position(int p) {
    p = std::clamp(p, min, max);
    if (p == position_) return;
    position_ = p;
    notify();
    if (field) field->type_text(to_text(position_));
}

void Arrows::step(int delta) {
    if (before_change) before_change();
    // The position follows what the field shows, as the field can be set from elsewhere.
    if (field) {
        try {
            position_ = std::clamp(read_integer(field->text()), min, max);
        } catch (...) {
        }
    }
    click_position(position_ + delta);
}

void OptionGroup::click_index(int i) {
    if (set_index_silently(i)) click();
}

bool OptionGroup::set_index_silently(int i) {
    const int last = static_cast<int>(options.size()) - 1;
    if (i > last) i = last;
    if (i < -1) i = -1;
    if (i == index_) return false;
    index_ = i;
    notify();
    return true;
}

void CheckBox::click_check(bool c) {
    if (c == checked_) return;
    checked_ = c;
    notify();
    click();
}

void DropDownList::set_index_silently(int i) {
    const int last = static_cast<int>(lines.size()) - 1;
    if (i > last) i = last;
    if (i < -1) i = -1;
    change(index_, i);
}

void Timer::set_interval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    ++restarts_;
    if (observer_) observer_();
}

// ---- Checkpoints ----

void Control::save(StateWriter& w) const {
    for (int v : {left_, top_, width_, height_}) w.number(v);
    w.flag(visible_);
    w.number(colour_);
    w.text(caption_);
    w.flag(hint_enabled_);
    w.number(font.height);
    w.flag(font.bold);
    w.number(font.colour);
}

void Control::load(StateReader& r) {
    for (int* v : {&left_, &top_, &width_, &height_}) *v = r.integer();
    visible_ = r.flag();
    colour_ = static_cast<Colour>(r.number(0, UINT32_MAX));
    caption_ = r.text(1 << 20);
    hint_enabled_ = r.flag();
    font.height = r.integer();
    font.bold = r.flag();
    font.colour = static_cast<Colour>(r.number(0, UINT32_MAX));
    notify();
}

void Panel::save(StateWriter& w) const {
    Control::save(w);
    w.choice(alignment_);
}

void Panel::load(StateReader& r) {
    Control::load(r);
    alignment_ = r.choice(Alignment::none, Alignment::bottom);
}

void Field::save(StateWriter& w) const {
    Control::save(w);
    w.text(text_);
}

void Field::load(StateReader& r) {
    Control::load(r);
    text_ = r.text(1 << 20);
}

void Arrows::save(StateWriter& w) const {
    Control::save(w);
    w.number(position_);
}

void Arrows::load(StateReader& r) {
    Control::load(r);
    position_ = static_cast<int>(r.number(min, max));
}

void OptionGroup::save(StateWriter& w) const {
    Control::save(w);
    w.number(index_);
}

void OptionGroup::load(StateReader& r) {
    Control::load(r);
    index_ = static_cast<int>(r.number(-1, static_cast<std::int64_t>(options.size()) - 1));
}

void CheckBox::save(StateWriter& w) const {
    Control::save(w);
    w.flag(checked_);
}

void CheckBox::load(StateReader& r) {
    Control::load(r);
    checked_ = r.flag();
}

void DropDownList::save(StateWriter& w) const {
    Control::save(w);
    w.number(index_);
}

void DropDownList::load(StateReader& r) {
    Control::load(r);
    index_ = static_cast<int>(r.number(-1, static_cast<std::int64_t>(lines.size()) - 1));
}

void Timer::save(StateWriter& w) const {
    w.number(interval_);
    w.number(restarts_);
}

void Timer::load(StateReader& r) {
    interval_ = r.integer();
    restarts_ = r.integer();
}

}  // namespace velimo
