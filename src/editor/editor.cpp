// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's parts built in their order, its entry points (the calls the view makes, each
// an input recorded in the journal, then dispatched), and what is reported to the user once
// an input is done. The handler chains several controls share (and the quit question) are in
// chains.cpp, the wiring of the controls in wiring.cpp; start-up is the `StartUp` part's
// (start_up.cpp), the checkpoint the `Checkpoint` part's (checkpoint.cpp).
#include "editor/editor.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "symmetry/lattice.h"

namespace velimo {

Editor::Editor(Platform& p, EditorMode mode, Configuration configuration)
    : modal_platform_(p),
      mode_(mode),
      configuration_(std::move(configuration)),
      platform(modal_platform_),
      colour_dialog(platform),
      renderer(sheet.image, platform, [this](Colour c) { colours.show_pen(c); }),
      colours({.pen_source = controls_.pen_colour_choice,
               .paint_source = controls_.paint_colour_choice,
               .paint_mode = controls_.paint_mode_choice,
               .stroke_kind = controls_.stroke_kind_choice,
               .colour_type = controls_.colour_type_choice,
               .modes = controls_.pen_mode_list,
               .pen_button = controls_.pen_colour_button,
               .pen_swatch = controls_.pen_swatch,
               .paint_button = controls_.paint_colour_button,
               .gradient_origin = controls_.gradient_origin_button},
              sheet.image, colour_dialog),
      stroke_steps(
          controls_.paint_mode_choice, sheet.image, renderer, [this] { return stroke_settings(); },
          colours, sheet.background, pointer),
      history(sheet.image, sheet.background, controls_.counters_before_trace,
              controls_.counters_after_trace, controls_.history_file_trace),
      auto_hide({.panel = controls_,
                 .slow_timer = controls_.slow_timer,
                 .fast_timer = controls_.fast_timer,
                 .auto_hide = controls_.auto_hide_box,
                 .focus_trap = controls_.focus_trap,
                 .menu_colour_button = controls_.menu_colour_button,
                 .first_on_the_left = controls_.paint_mode_choice,
                 .last_on_the_right = controls_.menu_colour_button},
                colour_dialog, platform),
      stroke_end(
          {.centre_prompt = controls_.centre_prompt, .stroke_kind = controls_.stroke_kind_choice},
          stroke_steps, mouse_stroke, pointer, history, colours, auto_hide, platform),
      curve(
          sheet.image, [this] { return stroke_settings(); }, history, pointer.position),
      freehand_tool(stroke_steps, mouse_stroke, pointer, stroke_end),
      lines_tool(stroke_steps, mouse_stroke, pointer, stroke_end, true),
      fan_tool(stroke_steps, mouse_stroke, pointer, stroke_end),
      dots_tool(stroke_steps, mouse_stroke, pointer, stroke_end),
      lozenges_tool(stroke_steps, mouse_stroke, pointer, stroke_end, false),
      no_tool(stroke_steps, mouse_stroke, pointer, stroke_end),
      touches({.steps = stroke_steps,
               .stroke_end = stroke_end,
               .curve = curve,
               .stroke_kind = controls_.stroke_kind_choice,
               .tool = [this](StrokeKind k) { return pointer_tool(k); }}),
      saved_pictures(sheet.image, sheet.background, controls_.directory_label,
                     controls_.generic_name_field, platform),
      settings({.thickness = controls_.thickness_field,
                .stroke_kind = controls_.stroke_kind_choice,
                .symmetry = controls_.symmetry_choice,
                .auto_hide = controls_.auto_hide_box,
                .tool_panel = controls_.tool_panel,
                .pictures_directory = controls_.directory_label,
                .generic_name = controls_.generic_name_field},
               platform),
      sweep(
          {.paint_mode = controls_.paint_mode_choice,
           .paint_source = controls_.paint_colour_choice,
           .stroke_kind = controls_.stroke_kind_choice,
           .symmetry = controls_.symmetry_choice,
           .paint_button = controls_.paint_colour_button,
           .progress_x = controls_.progress_x,
           .progress_y = controls_.progress_y},
          sheet.image, colours, renderer, [this] { return stroke_settings(); }, platform),
      music(platform.audio()),
      keyboard({
                   .ask_to_quit = [this] { do_ask_to_quit(); },
                   .toggle_panel = [this] { auto_hide.toggle(); },
                   .new_picture = [this] { new_picture(); },
                   .fill_while =
                       [this] { controls_.paint_mode_choice.click_select(PaintMode::fill_while); },
                   .pick_centre = [this] { arm_centre_pick(); },
                   .ctrl_centre = [this] { pick_centre_by_ctrl(); },
                   .choosing_centre = [this] { return pointer.centre_pick; },
                   .cancel_centre = [this] { cancel_centre_pick(); },
                   .sweep = [this] { run_sweep(); },
                   .music =
                       [this] {
                           if (configuration_.sound) music.launch();
                       },
                   .toggle_help = [this] { toggle_help(); },
                   .hide_help = [this] { controls_.help_panel.set_visible(false); },
                   .previous = [this] { step_history(false); },
                   .next = [this] { step_history(true); },
                   .choose_pen_mode =
                       [this](int line) {
                           // The simple panel has no pen modes, nor their keys.
                           if (controls_.mode() == PanelMode::simple) return;
                           controls_.pen_mode_list.set_index_silently(line);
                           controls_.pen_mode_list.click();
                       },
                   .replay = [this] { films.replay_on_screen(); },
                   .print = [this] { posters.print(); },
                   .redraw = [this] { redraw_in_current_symmetry(); },
                   .save = [this] { controls_.save_button.click(); },
                   .open = [this] { controls_.open_button.click(); },
                   .grown_up_quit = [this] { do_ask_to_quit(true); },
               },
               controls_.tool_panel, controls_.help_panel, controls_.thickness_field, platform),
      films(journal_, sheet.image, platform, mode_ == EditorMode::live),
      posters(journal_, sheet.image, sheet.background, configuration_, platform,
              mode_ == EditorMode::live,
              [this] {
                  stroke_end.interrupt();
                  touches.interrupt();
              }),
      start_up({.platform = platform,
                .controls = controls_,
                .renderer = renderer,
                .mouse_stroke = mouse_stroke,
                .pointer = pointer,
                .colours = colours,
                .sheet = sheet,
                .journal = journal_,
                .history = history,
                .settings = settings,
                .auto_hide = auto_hide,
                .curve = curve,
                .colour_dialog = colour_dialog,
                .configuration = configuration_,
                .live = mode_ == EditorMode::live,
                .resize =
                    [this](int width, int height, int pixel_width, int pixel_height) {
                        do_resize(width, height, pixel_width, pixel_height);
                    },
                .begin_at_checkpoint = [this] { picture_started_ = true; }}),
      checkpoint_({.controls = controls_,
                   .colour_dialog = colour_dialog,
                   .sheet = sheet,
                   .renderer = renderer,
                   .colours = colours,
                   .mouse_stroke = mouse_stroke,
                   .pointer = pointer,
                   .curve = curve,
                   .touches = touches,
                   .sweep = sweep,
                   .auto_hide = auto_hide,
                   .picture_width = picture_width_,
                   .picture_height = picture_height_,
                   .start_up = start_up,
                   .keyboard = keyboard,
                   .configuration = configuration_}) {
    modal_platform_.before_box([this] {
        stroke_end.interrupt();
        touches.interrupt();
    });
    const bool live = mode_ == EditorMode::live;
    journal_.on = live;
    // The journal's times are the platform's (the tests' own clock in theirs).
    journal_.set_clock([this] {
        return std::chrono::steady_clock::time_point(
            std::chrono::milliseconds(platform.milliseconds()));
    });
    modal_platform_.record_into(live ? &journal_ : nullptr);
    history.off = !live;
    journal_controls_ = {&controls_.tool_panel, &controls_.help_panel};
    for (Panel* panel : {&controls_.tool_panel, &controls_.help_panel})
        for (Control* c : panel->children) journal_controls_.push_back(c);
    wire();
}

StrokeSettings Editor::stroke_settings() const {
    const PanelControls& c = controls_;
    StrokeSettings r;
    r.separator = platform.decimal_separator();
    r.random_width = c.random_width_box.checked();
    r.thickness = c.thickness_field.text();
    r.petals = c.petals_field.text();
    r.symmetry = c.symmetry_choice.value();
    r.kind = c.stroke_kind_choice.value();
    r.paint_mode = c.paint_mode_choice.value();
    r.spiral = c.spiral_box.checked();
    r.turns = c.turns_field.text();
    r.factor = c.factor_field.text();
    r.shadow_1 = c.shadow_1_box.checked();
    r.shadow_2 = c.shadow_2_box.checked();
    r.shadow_width = c.shadow_width_field.text();
    r.pen = colours.pen;
    r.paint = colours.paint;
    r.screen_width = platform.screen_width();
    if (redrawing_) {
        r.symmetry = redrawing_->symmetry;
        r.petals = redrawing_->petals;
        r.spiral = redrawing_->spiral;
        r.turns = redrawing_->turns;
        r.factor = redrawing_->factor;
    }
    return r;
}

CentreMark Editor::centre_mark() const {
    CentreMark m;
    m.visible = pointer.centre_pick;
    if (!m.visible) return m;
    m.centre = renderer.centre;
    m.symmetry = controls_.symmetry_choice.value();
    if (describe(m.symmetry).rays) {
        try {
            m.rays = petal_count(controls_.petals_field.text(), platform.decimal_separator());
        } catch (const Error&) {
            m.rays = 0;  // a field that does not read shows no rays
        }
        m.rays = std::clamp(m.rays, 0, 1000);
    }
    if (const SymmetryDescription d = describe(m.symmetry); d.cells()) {
        int petals = 1;
        try {
            petals = petal_count(controls_.petals_field.text(), platform.decimal_separator());
        } catch (const Error&) {
            return m;  // a field that does not read shows no cells
        }
        const Picture& p = image;
        m.lines =
            mirror_lines(d.images, m.centre, cell_side(p.height(), petals), p.width(), p.height());
    }
    return m;
}

void Editor::draw(Point start, Point end, PenMode mode, Colour colour) {
    renderer.draw(start, end, mode, colour, stroke_settings());
}

void Editor::start() {
    input({EntryKind::start,
           0,
           {platform.screen_width(), platform.screen_height(), platform.screen_logical_width(),
            platform.screen_logical_height(), platform.decimal_separator()},
           {}});
}

void Editor::on_activation() {
    start_up.explain_locations();
    input({EntryKind::activation, 0, {}, settings.read()});
}

std::string Editor::checkpoint() {
    return checkpoint_.write();
}

void Editor::restore(std::string_view state, std::int64_t largest_side) {
    checkpoint_.restore(state, largest_side);
}

void Editor::resize(int width, int height, int pixel_width, int pixel_height) {
    input({EntryKind::resize,
           0,
           {width, height, pixel_width, pixel_height, platform.screen_width(),
            platform.screen_height(), platform.screen_logical_width(),
            platform.screen_logical_height()},
           {}});
}

bool Editor::takes_typing(const Control& c) const {
    if (&c == &controls_.focus_trap) return false;
    if (c.kind() == ControlKind::text_area) return true;
    return c.kind() == ControlKind::field && !static_cast<const Field&>(c).read_only;
}

Tool& Editor::tool(StrokeKind kind) {
    switch (kind) {
        case StrokeKind::freehand:
            return freehand_tool;
        case StrokeKind::lines:
            return lines_tool;
        case StrokeKind::fan:
            return fan_tool;
        case StrokeKind::dots:
            return dots_tool;
        case StrokeKind::lozenges:
            return lozenges_tool;
        case StrokeKind::elliptic_curve:
            return curve;
        case StrokeKind::none:
            return no_tool;
    }
    return no_tool;
}

PointerTool* Editor::pointer_tool(StrokeKind kind) {
    switch (kind) {
        case StrokeKind::freehand:
            return &freehand_tool;
        case StrokeKind::lines:
            return &lines_tool;
        case StrokeKind::fan:
            return &fan_tool;
        case StrokeKind::dots:
            return &dots_tool;
        case StrokeKind::lozenges:
            return &lozenges_tool;
        case StrokeKind::elliptic_curve:
            return nullptr;
        case StrokeKind::none:
            return &no_tool;
    }
    return &no_tool;
}

void Editor::on_press(MouseButton button, int x, int y) {
    input({EntryKind::press, 0, {static_cast<int>(button), x, y}, {}});
}

void Editor::on_move(int x, int y, bool button_held) {
    input({EntryKind::move, 0, {x, y, button_held}, {}});
}

void Editor::on_release(MouseButton button, int x, int y) {
    input({EntryKind::release, 0, {static_cast<int>(button), x, y}, {}});
}

void Editor::touch_begin(std::int64_t id, int x, int y) {
    input({EntryKind::touch_begin, 0, {id, x, y}, {}});
}

void Editor::touch_move(std::int64_t id, int x, int y) {
    input({EntryKind::touch_move, 0, {id, x, y}, {}});
}

void Editor::touch_end(std::int64_t id, int x, int y, std::int64_t held_ms) {
    input({EntryKind::touch_end, 0, {id, x, y, held_ms}, {}});
}

void Editor::touch_cancel() {
    input({EntryKind::touch_cancel, 0, {}, {}});
}

void Editor::pen_press(int x, int y, int pressure, bool eraser) {
    input({EntryKind::pen_press, 0, {x, y, pressure, eraser}, {}});
}

void Editor::pen_move(int x, int y, int pressure) {
    input({EntryKind::pen_move, 0, {x, y, pressure}, {}});
}

void Editor::pen_release(int x, int y, std::int64_t held_ms) {
    input({EntryKind::pen_release, 0, {x, y, held_ms}, {}});
}

void Editor::pen_near() {
    input({EntryKind::pen_near, 0, {}, {}});
}

void Editor::pen_away() {
    input({EntryKind::pen_away, 0, {}, {}});
}

void Editor::pointer_at_bottom() {
    input({EntryKind::pointer_at_bottom, 0, {}, {}});
}

void Editor::key_down(std::uint16_t code, Modifiers m, bool repeated) {
    input({EntryKind::key, 0, {code, m.shift, m.alt, m.ctrl, repeated}, {}});
}

void Editor::key_up(std::uint16_t code) {
    input({EntryKind::key_up, 0, {code}, {}});
}

void Editor::switch_panel() {
    const PanelMode m = controls_.mode();
    if (m == PanelMode::simple || !controls_.switch_allowed) return;
    const PanelMode other = m == PanelMode::words ? PanelMode::pictures : PanelMode::words;
    input({EntryKind::panel_mode, 0, {static_cast<int>(other)}, {}});
}

void Editor::character_typed(char& c) {
    Entry e{EntryKind::character, 0, {static_cast<unsigned char>(c)}, {}};
    input(e);
    c = static_cast<char>(e.numbers[0]);
}

void Editor::user_click(Control& c) {
    input({EntryKind::click, 0, {control_number(c)}, {}});
}

void Editor::user_index(Control& c, int index) {
    input({EntryKind::choose_index, 0, {control_number(c), index}, {}});
}

void Editor::user_check(CheckBox& c, bool checked) {
    input({EntryKind::check, 0, {control_number(c), checked}, {}});
}

void Editor::user_text(Field& f, const std::string& text) {
    input({EntryKind::type_text, 0, {control_number(f)}, {text}});
}

void Editor::user_step(Arrows& a, int delta) {
    input({EntryKind::step, 0, {control_number(a), delta}, {}});
}

void Editor::user_enter(OptionGroup& g) {
    input({EntryKind::enter, 0, {control_number(g)}, {}});
}

void Editor::field_character(Field& f, char& c) {
    Entry e{EntryKind::field_character, 0, {control_number(f), static_cast<unsigned char>(c)}, {}};
    input(e);
    c = static_cast<char>(e.numbers[1]);
}

void Editor::panel_hover(int x, int y) {
    input({EntryKind::panel_hover, 0, {x, y}, {}});
}

void Editor::panel_press(MouseButton button) {
    input({EntryKind::panel_press, 0, {static_cast<int>(button)}, {}});
}

bool Editor::tick_changes_nothing(const Timer& t) const {
    return auto_hide.tick_changes_nothing(&t == &controls_.fast_timer);
}

void Editor::tick(Timer& t) {
    const bool fast = &t == &controls_.fast_timer;
    // A tick that would change nothing (the panel at rest) is not kept: an idle hour costs
    // the journal nothing.
    if (auto_hide.tick_changes_nothing(fast)) return;
    input({EntryKind::tick, 0, {fast ? 1 : 0}, {}});
}

void Editor::close_help() {
    input({EntryKind::close_help, 0, {}, {}});
}

void Editor::ask_to_quit() {
    input({EntryKind::ask_to_quit, 0, {}, {}});
}

void Editor::input(Entry& e) {
    journal_.add(e.kind, e.numbers, e.strings);
    ++depth_;
    try {
        dispatch(e);
    } catch (...) {
        end_input();
        throw;
    }
    end_input();
}

void Editor::end_input() {
    if (--depth_ > 0) return;
    if (picture_started_) {
        picture_started_ = false;
        if (journal_.on)
            journal_.restart(
                {platform.screen_width(), platform.screen_height(), platform.screen_logical_width(),
                 platform.screen_logical_height(), platform.decimal_separator()},
                checkpoint(), image);
    }
    report_failures();
}

void Editor::guard_external(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& x) {
        unreported_ += (unreported_.empty() ? "" : "\n") + x.text();
    }
}

void Editor::report_failures() {
    // A box would end the stroke the user is making: what failed waits for its end.
    if (mode_ != EditorMode::live || reporting_ || mouse_stroke.stroke_held || touches.down())
        return;
    std::string text;
    for (std::string t : {history.unreported(), std::exchange(unreported_, {}), journal_.failure()})
        if (!t.empty()) text += (text.empty() ? "" : "\n") + t;
    if (text.empty()) return;
    reporting_ = true;
    Entry e{EntryKind::reported, 0, {}, {text}};
    journal_.add(e.kind, {}, e.strings);
    try {
        dispatch(e);
    } catch (...) {
        reporting_ = false;
        throw;
    }
    reporting_ = false;
}

int Editor::control_number(const Control& c) const {
    const auto at = std::find(journal_controls_.begin(), journal_controls_.end(), &c);
    return static_cast<int>(at - journal_controls_.begin());
}

Control& Editor::control_at(std::int64_t number) const {
    if (number < 0 || number >= static_cast<std::int64_t>(journal_controls_.size()))
        throw Error(journal_error_kind, translate("The drawing's journal is damaged."));
    return *journal_controls_[static_cast<std::size_t>(number)];
}

namespace {
MouseButton button_of(std::int64_t n) {
    return n == 1 ? MouseButton::right : n == 2 ? MouseButton::middle : MouseButton::left;
}
int as_int(std::int64_t n) {
    return static_cast<int>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
}
}  // namespace

// Each pointer event goes to the tool of the stroke kind selected at that moment.
void Editor::dispatch(Entry& e) {
    auto n = [&e](std::size_t i) { return as_int(e.number(i)); };
    // A Ctrl key held over a click or a press is no Ctrl alone.
    switch (e.kind) {
        case EntryKind::press:
        case EntryKind::touch_begin:
        case EntryKind::pen_press:
        case EntryKind::click:
        case EntryKind::choose_index:
        case EntryKind::check:
        case EntryKind::type_text:
        case EntryKind::step:
        case EntryKind::panel_press:
            keyboard.other_input();
            break;
        default:
            break;
    }
    switch (e.kind) {
        case EntryKind::start:
            start_up.start();
            return;
        case EntryKind::activation:
            settings.load(e.strings);
            // The configuration's folder, whatever the settings file says.
            if (!configuration_.pictures.empty())
                controls_.directory_label.set_caption(configuration_.pictures + "/");
            platform.give_focus(controls_.focus_trap);
            return;
        case EntryKind::resize:
            do_resize(n(0), n(1), n(2), n(3));
            return;
        case EntryKind::press:
            if (stroke_steps.place_centre(n(1), n(2))) return;
            tool(controls_.stroke_kind_choice.value()).press(button_of(n(0)), n(1), n(2));
            return;
        case EntryKind::move:
            tool(controls_.stroke_kind_choice.value()).move(n(0), n(1), n(2) != 0);
            return;
        case EntryKind::release:
            tool(controls_.stroke_kind_choice.value()).release(button_of(n(0)), n(1), n(2));
            return;
        case EntryKind::touch_begin:
            touches.touch_begin(e.number(0), n(1), n(2));
            return;
        case EntryKind::touch_move:
            touches.touch_move(e.number(0), n(1), n(2));
            return;
        case EntryKind::touch_end:
            touches.touch_end(e.number(0), n(1), n(2), e.number(3));
            return;
        case EntryKind::touch_cancel:
            touches.touch_cancel();
            return;
        case EntryKind::pen_press:
            touches.pen_press(n(0), n(1), n(2), n(3) != 0);
            return;
        case EntryKind::pen_move:
            touches.pen_move(n(0), n(1), n(2));
            return;
        case EntryKind::pen_release:
            touches.pen_release(n(0), n(1), e.number(2));
            return;
        case EntryKind::pen_near:
            touches.pen_near();
            return;
        case EntryKind::pen_away:
            touches.pen_away();
            return;
        case EntryKind::pointer_at_bottom:
            auto_hide.pointer_at_bottom();
            return;
        case EntryKind::key:
            keyboard.key_down(static_cast<std::uint16_t>(n(0)),
                              Modifiers{n(1) != 0, n(2) != 0, n(3) != 0}, n(4) != 0);
            return;
        case EntryKind::key_up:
            keyboard.key_up(static_cast<std::uint16_t>(n(0)));
            return;
        case EntryKind::panel_mode:
            if (n(0) == static_cast<int>(PanelMode::words) ||
                n(0) == static_cast<int>(PanelMode::pictures))
                do_set_panel_mode(static_cast<PanelMode>(n(0)));
            return;
        case EntryKind::character: {
            char c = static_cast<char>(n(0));
            keyboard.character(c);
            e.numbers[0] = static_cast<unsigned char>(c);
            return;
        }
        case EntryKind::field_character: {
            Control& f = control_at(e.number(0));
            char c = static_cast<char>(n(1));
            if (f.kind() == ControlKind::field && static_cast<Field&>(f).on_character)
                static_cast<Field&>(f).on_character(c);
            e.numbers[1] = static_cast<unsigned char>(c);
            return;
        }
        case EntryKind::click:
            control_at(e.number(0)).click();
            return;
        case EntryKind::choose_index: {
            Control& c = control_at(e.number(0));
            if (c.kind() == ControlKind::options) {
                static_cast<OptionGroup&>(c).click_index(n(1));
            } else if (c.kind() == ControlKind::list) {
                auto& list = static_cast<DropDownList&>(c);
                if (n(1) == list.index()) return;
                list.set_index_silently(n(1));
                list.click();
            }
            return;
        }
        case EntryKind::check:
            if (Control& c = control_at(e.number(0)); c.kind() == ControlKind::check_box)
                static_cast<CheckBox&>(c).click_check(n(1) != 0);
            return;
        case EntryKind::type_text:
            if (Control& c = control_at(e.number(0)); c.kind() == ControlKind::field) {
                // The user types only into the fields that take typing: the number fields
                // keep the ranges of their arrows.
                if (static_cast<Field&>(c).read_only)
                    throw Error(journal_error_kind, translate("The drawing's journal is damaged."));
                static_cast<Field&>(c).type_text(e.strings.at(0));
            }
            return;
        case EntryKind::step:
            if (Control& c = control_at(e.number(0)); c.kind() == ControlKind::arrows)
                static_cast<Arrows&>(c).step(n(1));
            return;
        case EntryKind::enter:
            if (Control& c = control_at(e.number(0)); c.kind() == ControlKind::options)
                static_cast<OptionGroup&>(c).enter();
            return;
        case EntryKind::panel_hover:
            if (controls_.tool_panel.on_hover) controls_.tool_panel.on_hover(n(0), n(1));
            return;
        case EntryKind::panel_press:
            if (controls_.tool_panel.on_press) controls_.tool_panel.on_press(button_of(n(0)));
            return;
        case EntryKind::tick:
            (n(0) == 1 ? controls_.fast_timer : controls_.slow_timer).tick();
            return;
        case EntryKind::close_help:
            do_close_help();
            return;
        case EntryKind::ask_to_quit:
            do_ask_to_quit();
            return;
        case EntryKind::reported:
            // As it was reported to the user: a box, which ends a stroke in progress.
            platform.message(e.strings.at(0));
            return;
        case EntryKind::seed:
        case EntryKind::pointer:
        case EntryKind::message_seen:
        case EntryKind::question:
        case EntryKind::colour:
        case EntryKind::save_seen:
        case EntryKind::open_seen:
        case EntryKind::stop_seen:
            return;  // answers are taken where they are asked for
        case EntryKind::picture:
        case EntryKind::picture_again:
        case EntryKind::checkpoint:
        case EntryKind::redrawn:
            return;  // pictures and checkpoints are a replay's to put in place
    }
}

}  // namespace velimo
