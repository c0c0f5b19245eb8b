// SPDX-License-Identifier: GPL-3.0-or-later
// What each control does when it is clicked or changed, in one place: every handler chain of the
// program starts here. Setting an option group or a check box from code runs its handler
// exactly as a click does, so the handler chains below call each other through that rule.
#include "base/numbers.h"
#include "editor/editor.h"
#include "film/film_encoder.h"
#include "symmetry/lattice.h"

namespace velimo {

void Editor::wire() {
    PanelControls& c = controls_;

    // New pictures and the help panel.
    c.new_black_button.on_click = [this] { new_on_background(colours::black); };
    c.new_white_button.on_click = [this] { new_on_background(colours::white); };
    c.help_button.on_click = [this] { toggle_help(); };
    c.close_help_button.on_click = [this] { do_close_help(); };
    c.quit_button.on_click = [this] { do_ask_to_quit(); };

    // Drawing: the centre, the clone count, the two shadow kinds (at most one is on).
    c.centre_button.on_click = [this] { arm_centre_pick(); };
    auto read_clones = [this] {
        renderer.painter().clone_count =
            redrawing_ ? redrawing_->clones : read_integer(controls_.clones_field.text());
    };
    c.clones_arrows.before_change = read_clones;
    c.clones_field.on_change = read_clones;
    c.shadow_1_box.on_click = [this] {
        if (controls_.shadow_1_box.checked()) controls_.shadow_2_box.click_check(false);
    };
    c.shadow_2_box.on_click = [this] {
        if (controls_.shadow_2_box.checked()) controls_.shadow_1_box.click_check(false);
    };

    // Colours and the choices that keep each other consistent; most of them cancel a
    // pending slide of the tool panel.
    c.pen_colour_button.on_click = [this] { colours.choose_pen_colour(); };
    c.paint_colour_button.on_click = [this] { colours.choose_paint_colour(); };
    c.gradient_origin_button.on_click = [this] { colours.choose_gradient_origin(); };
    c.pen_mode_list.on_click = [this] {
        colours.on_pen_mode_chosen();
        auto_hide.disarm();
    };
    c.pen_colour_choice.on_click = [this] {
        controls_.paint_mode_choice.click_select(PaintMode::draw);
    };
    c.paint_colour_choice.on_click = [this] {
        controls_.paint_mode_choice.click_select(PaintMode::fill_while);
    };
    auto settle = [this] {
        colours.settle_paint_mode();
        auto_hide.disarm();
    };
    c.paint_mode_choice.on_click = settle;
    c.paint_mode_choice.on_enter = settle;
    c.stroke_kind_choice.on_click = [this] {
        controls_.paint_mode_choice.click_select(PaintMode::draw);
        auto_hide.disarm();
    };
    c.symmetry_choice.on_click = [this] { auto_hide.disarm(); };

    // The colouring sweep.
    c.sweep_button.on_click = [this] { run_sweep(); };
    // "stop" ends the sweep after its point, and a long drawing at its slice.
    c.stop_button.on_click = [this] {
        sweep.stop();
        renderer.stop_requested = true;
    };

    // Pictures: history, saving, opening.
    c.previous_button.on_click = [this] { step_history(false); };
    c.next_button.on_click = [this] { step_history(true); };
    // Saving and opening wait for the history pictures still being written: a file of the
    // undo history is then the picture it should be. A file that cannot be written or read is
    // reported to the user once the click is done.
    c.save_button.on_click = [this] {
        history.wait();
        // A history directory that could not be made is tried again when the user saves.
        history.prepare();
        guard_external([this] {
            if (configuration_.pictures.empty())
                saved_pictures.save();
            else
                save_into_folder();
        });
        auto_hide.disarm();
    };
    c.open_button.on_click = [this] {
        history.wait();
        guard_external([this] {
            if (configuration_.pictures.empty())
                saved_pictures.open();
            else
                open_from_folder();
        });
    };
    // A picture from the history goes into the journal, which a replay cannot read again; an
    // opened picture starts a new drawing, whose checkpoint holds it.
    history.before_drawn = [this] {
        if (journal_.on) picture_before_ = image.shared();
    };
    history.on_drawn = [this] {
        journal_.add_picture(image, picture_before_);
        picture_before_ = Picture();
    };
    saved_pictures.on_opened = [this] { picture_started_ = true; };
    music.seeded = [this](std::uint32_t seed) { journal_.add(EntryKind::seed, {seed}); };
    // A film's name saves the film of the picture's making.
    saved_pictures.takes_name = [](const std::string& path) {
        return film_format(path).has_value();
    };
    saved_pictures.save_as_other = [this](const std::string& path) { films.save_film(path); };
    saved_pictures.save_poster = [this](const std::string& path, int scale) {
        posters.save_poster(path, scale);
    };
    saved_pictures.tile = [this]() -> std::optional<Picture> {
        if (!controls_.symmetry_choice.is(Symmetry::tiles)) return std::nullopt;
        const int petals = petal_count(controls_.petals_field.text(), platform.decimal_separator());
        return square_tile(image, renderer.centre, cell_side(image.height(), petals),
                           sheet.background);
    };

    // The tool panel: its colour, its hint switch, its auto-hide.
    c.menu_colour_button.on_click = [this] { auto_hide.choose_menu_colour(); };
    c.tool_panel.on_hover = [this](int x, int) { auto_hide.hover(x); };
    c.tool_panel.on_press = [this](MouseButton b) { auto_hide.press_on_panel(b); };
    c.slow_timer.on_tick = [this] { auto_hide.slow_tick(); };
    c.fast_timer.on_tick = [this] { auto_hide.fast_tick(); };

    // No space enters a number field.
    for (const PanelControls::NumberField& n : c.number_fields())
        n.field.on_character = [this](char& ch) { keyboard.number_field_character(ch); };
}

}  // namespace velimo
