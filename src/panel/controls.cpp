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

}  // namespace velimo
