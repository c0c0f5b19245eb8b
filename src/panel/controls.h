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

#include "base/colour.h"
#include "base/input.h"
#include "base/state.h"

namespace velimo {

// What a model is, so that the view knows which widget to make for it.
enum class ControlKind {
    panel,
    button,
    label,
    field,
    arrows,
    options,
    check_box,
    list,
    text_area,
    flat_button
};

struct Font {
    int height = 11;  // character height in pixels at the design's 96 dots per inch
    bool bold = false;
    Colour colour = colours::window_text;
};

class Control {
public:
    Control(ControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind kind() const { return kind_; }
    // The model's name, which is also its widget's object name.
    const std::string& name() const { return name_; }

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
    Colour colour() const { return colour_; }
    void set_colour(Colour c) { change(colour_, c); }
    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& t) { change(caption_, t); }
    // The control's own hint switch.
    bool hint_enabled() const { return hint_enabled_; }
    void set_hint_enabled(bool v) { change(hint_enabled_, v); }

    // Design properties the view renders; they do not change at run time.
    std::string hint;  // hint text
    // What a screen reader says of the control, in the user's language; empty: its caption,
    // else its hint. The picture panels show it as the control's hint too.
    std::string spoken;
    bool hint_follows_panel = false;  // the hint follows the tool panel's switch
    int tab_order = -1;
    Font font;
    Control* parent = nullptr;

    // Click handler, run by click() and by the selection-change rule.
    std::function<void()> on_click;
    void click() {
        if (on_click) on_click();
    }

    // The view's observer: called after every change (immediate false) and when the model
    // asks to be repainted at once (immediate true).
    void observe(std::function<void(bool immediate)> f) { observer_ = std::move(f); }
    void repaint() {
        if (observer_) observer_(true);
    }

    // What changes of the control while the program runs (not its design), for a checkpoint
    // of the drawing; load runs no handler.
    virtual void save(StateWriter& w) const;
    virtual void load(StateReader& r);

protected:
    void notify() {
        if (observer_) observer_(false);
    }
    template <typename T>
    void change(T& field, const T& v) {
        if (field == v) return;
        field = v;
        notify();
    }

private:
    ControlKind kind_;
    std::string name_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    Colour colour_ = colours::silver;
    std::string caption_;
    bool hint_enabled_ = false;
    std::function<void(bool)> observer_;
};

class Label : public Control {
public:
    explicit Label(std::string name) : Control(ControlKind::label, std::move(name)) {}
};

// A small flat push button that never takes the keyboard focus.
class FlatButton : public Control {
public:
    explicit FlatButton(std::string name) : Control(ControlKind::flat_button, std::move(name)) {}
};

// A raised panel with a centred caption that reacts to a click; the colour swatches are
// buttons too.
class Button : public Control {
public:
    explicit Button(std::string name) : Control(ControlKind::button, std::move(name)) {}
    Colour text_colour = colours::window_text;
};

enum class Alignment { none, bottom };

// A panel holding other controls: the tool panel and the help panel.
class Panel : public Control {
public:
    explicit Panel(std::string name) : Control(ControlKind::panel, std::move(name)) {}
    std::vector<Control*> children;

    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment a) { change(alignment_, a); }

    // Pointer events on the panel's bare surface, in the panel's coordinates.
    std::function<void(MouseButton button)> on_press;
    std::function<void(int x, int y)> on_hover;

    void save(StateWriter& w) const override;
    void load(StateReader& r) override;

private:
    Alignment alignment_ = Alignment::none;
};

// A one-line text field.
class Field : public Control {
public:
    explicit Field(std::string name) : Control(ControlKind::field, std::move(name)) {}
    bool read_only = false;
    bool frame_drawn = true;

    const std::string& text() const { return text_; }
    // Runs on_change when the text differs, as every change of a field's text does.
    void type_text(const std::string& t);

    std::function<void()> on_change;
    // A character typed into the field; the handler may swallow it by setting it to 0.
    std::function<void(char& c)> on_character;

    void save(StateWriter& w) const override;
    void load(StateReader& r) override;

private:
    std::string text_;
};

// The up and down arrows attached to a number field: a position between min and max, written
// into the field as plain digits.
class Arrows : public Control {
public:
    explicit Arrows(std::string name) : Control(ControlKind::arrows, std::move(name)) {}
    int min = 0, max = 100;
    Field* field = nullptr;

    int position() const { return position_; }
    void click_position(int p);
    // One click on an arrow (delta +1 or −1): the handler before the change first, then the
    // position moves within min..max and is written into the field.
    void step(int delta);

    std::function<void()> before_change;

    void save(StateWriter& w) const override;
    void load(StateReader& r) override;

private:
    int position_ = 0;
};

// A framed column of mutually exclusive options; index −1 is no selection.
class OptionGroup : public Control {
public:
    explicit OptionGroup(std::string name) : Control(ControlKind::options, std::move(name)) {}
    std::vector<std::string> options;
    int index() const { return index_; }
    // Out-of-range values are brought into range: above the last option selects the last,
    // below −1 becomes −1 (no selection). A different selection runs the click handler, as
    // the user's click on the option does.
    void click_index(int i);
    // The same without the click handler (the design's selection); true when it changed.
    bool set_index_silently(int i);

    // The group receives the keyboard focus.
    std::function<void()> on_enter;
    void enter() {
        if (on_enter) on_enter();
    }

    void save(StateWriter& w) const override;
    void load(StateReader& r) override;

private:
    int index_ = -1;
};

// An option group whose options are the values of an enumeration E, in order from 0, with
// E::none = −1 for no selection.
template <typename E>
class Choice : public OptionGroup {
public:
    using OptionGroup::OptionGroup;
    E value() const { return static_cast<E>(index()); }
    // As the user's click on the option: a different selection runs the click handler.
    void click_select(E v) { click_index(static_cast<int>(v)); }
    bool is(E v) const { return value() == v; }
};

class CheckBox : public Control {
public:
    explicit CheckBox(std::string name) : Control(ControlKind::check_box, std::move(name)) {}
    bool checked() const { return checked_; }
    void click_check(bool c);

    void save(StateWriter& w) const override;
    void load(StateReader& r) override;

private:
    bool checked_ = false;
};

// A drop-down list without typing.
class DropDownList : public Control {
public:
    explicit DropDownList(std::string name) : Control(ControlKind::list, std::move(name)) {}
    std::vector<std::string> lines;
    int visible_lines = 8;
    int index() const { return index_; }
    // Runs nothing: callers run the click handler themselves.
    void set_index_silently(int i);

    void save(StateWriter& w) const override;
    void load(StateReader& r) override;

private:
    int index_ = -1;
};

// A multi-line text that the user may edit (edits are never kept).
class TextArea : public Control {
public:
    explicit TextArea(std::string name) : Control(ControlKind::text_area, std::move(name)) {}
    std::vector<std::string> lines;
};

// A timer. Setting its interval restarts the countdown only when the value changes; the
// view runs a real timer, tests call tick().
class Timer {
public:
    int interval() const { return interval_; }
    void set_interval(int ms);
    std::function<void()> on_tick;
    void tick() {
        if (on_tick) on_tick();
    }
    void observe(std::function<void()> f) { observer_ = std::move(f); }
    // How many times the countdown was restarted by a change of interval.
    int restarts() const { return restarts_; }

    void save(StateWriter& w) const;
    void load(StateReader& r);

private:
    int interval_ = 1000;
    int restarts_ = 0;
    std::function<void()> observer_;
};

}  // namespace velimo
