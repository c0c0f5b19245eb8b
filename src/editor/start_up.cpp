// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shut-down: the start values in their fixed order of steps, the window's
// activation, and the quit question.
#include <algorithm>

#include "base/numbers.h"
#include "base/random.h"
#include "base/text.h"
#include "editor/editor.h"

#include "storage/atomic_file.h"

namespace velimo {

namespace {
constexpr Colour kMenuColour = rgb(255, 128, 64);
constexpr Colour kButtonColour = rgb(150, 228, 190);

std::string directory_of_file(const std::string& path) {
    return path.substr(0, path.find_last_of('/') + 1);
}
}  // namespace

void Editor::start() {
    input({EntryKind::start,
           0,
           {platform.screen_width(), platform.screen_height(), platform.screen_logical_width(),
            platform.screen_logical_height(), platform.decimal_separator()},
           {}});
}

void Editor::do_start() {
    PanelControls& c = controls_;
    // The screen in device pixels (the picture's) and in the window's logical pixels (the
    // tool panel's); the same at a desktop scale of 1.
    const int screen_width = platform.screen_width(), screen_height = platform.screen_height();
    const int logical_width = platform.screen_logical_width(),
              logical_height = platform.screen_logical_height();
    // The panel's mode as the configuration sets it, before its first layout.
    c.switch_allowed = !configuration_.panel_locked;
    c.set_mode(configuration_.panel);
    // A borderless window covering the screen; its resize makes the first picture.
    platform.full_screen();
    do_resize(logical_width, logical_height, screen_width, screen_height);
    renderer.centre = {screen_width / 2, screen_height / 2};
    mouse_stroke.stroke_held = pointer.centre_pick = mouse_stroke.line_pending = false;
    colours.pen = colours::green;
    sheet.background = colours::black;
    colours.paint = colours::aqua;
    c.paint_colour_button.set_colour(colours.paint);
    c.pen_colour_button.set_colour(colours.pen);
    c.pen_swatch.set_colour(c.pen_colour_button.colour());
    // The tool panel's content centred (or, on a narrower screen, scaled down to fit) while
    // the panel still has its designed width, then the panel docked at the bottom in the menu
    // colour.
    c.lay_out(logical_width);
    c.tool_panel.set_alignment(Alignment::bottom);
    c.tool_panel.set_colour(kMenuColour);
    c.tool_panel.set_visible(true);
    c.dock_panel();
    c.tool_panel.repaint();
    for (Control* b : std::initializer_list<Control*>{
             &c.quit_button, &c.centre_button, &c.menu_colour_button, &c.open_button,
             &c.save_button, &c.sweep_button, &c.previous_button, &c.next_button, &c.help_button,
             &c.stop_button, &c.help_panel})
        b->set_colour(kButtonColour);
    c.help_panel.set_top(std::max(0, (logical_height - c.help_panel.height()) / 2));
    c.help_panel.set_left(std::max(0, (logical_width - c.help_panel.width()) / 2));
    c.centre_prompt.set_caption("");
    journal_.add(EntryKind::seed, {seed_from_clock()});
    // Each change of selection runs its handler; the chain leaves "dessiner" selected.
    c.pen_colour_choice.click_select(ColourSource::random);
    c.paint_colour_choice.click_select(ColourSource::random);
    c.symmetry_choice.click_select(Symmetry::rosette);
    c.stroke_kind_choice.click_select(StrokeKind::freehand);
    colours.previous_pen = colours::green;
    c.pen_mode_list.set_index_silently(0);
    colours.mode = PenMode::copy;
    mouse_stroke.line_pending = false;
    history.reset();
    // A replay's editor has no files: its pictures and settings come from the journal.
    if (mode_ == EditorMode::live) {
        program_directory = platform.executable_directory();
        locations = choose_locations(program_directory);
        history.directory = locations.history;
        history.prepare();
        // The ring as the last run left it: its last picture one step back (unless the
        // configuration starts every run on a ring of its own).
        if (configuration_.start_blank)
            history.keep_for_stepping();
        else
            history.take_up();
        settings.file = locations.settings;
        // The journal of this run's drawing, beside the history ring.
        journal_.open(locations.history + "journal");
        settings.pictures_directory = locations.images;
        c.directory_label.set_caption(locations.images);
        if (!configuration_.pictures.empty()) {
            settings.pictures_directory = configuration_.pictures + "/";
            c.directory_label.set_caption(settings.pictures_directory);
        }
        // A journal whose replays must know the configuration's rules begins at a checkpoint,
        // which holds them.
        if (!configuration_.quit || !configuration_.pictures.empty() || !configuration_.sound ||
            configuration_.panel != PanelMode::words)
            picture_started_ = true;
        // What a killed run left in the program's own directories.
        remove_stale_temporaries(locations.history);
        remove_stale_temporaries(directory_of_file(locations.settings));
    }
    c.tool_panel.set_visible(!c.auto_hide_box.checked());
    c.dock_panel();
    auto_hide.home_top = c.tool_panel.top();
    auto_hide.disarm();
    renderer.painter().clone_count = read_integer(c.clones_field.text());
    auto_hide.disarm();
    curve.reset();
    curve.build_tables();
    // The first custom colour is the menu colour before the settings file is read.
    colour_dialog.add_custom_colours(c.tool_panel.colour());
    started_ = true;
}

void Editor::on_activation() {
    // A program that could write beside itself but keeps its files in the user's directories
    // says why, once, now that the window is there.
    if (mode_ == EditorMode::live && locations.refusal != Locations::Refusal::none) {
        const std::string text =
            locations.refusal == Locations::Refusal::shared_directory
                ? translate(
                      "Other users can write in %1, so Velimo keeps your history in %2 "
                      "and your settings in %3.")
                : translate(
                      "%1 is not a file of yours, so Velimo keeps your history in %2 and "
                      "your settings in %3.");
        platform.message(fill(text, {locations.refused, locations.history, locations.settings}));
    }
    input({EntryKind::activation, 0, {}, settings.read()});
}

void Editor::do_ask_to_quit(bool grown_up) {
    if (!grown_up && !configuration_.quit) {
        // TRANSLATORS: a note that goes by itself, for the grown-up near a child who pressed
        // Escape or "Quitter" where the configuration does not let children quit.
        platform.note(translate("A grown-up quits Velimo with Shift+Ctrl+Escape."));
        return;
    }
    // The history pictures still being written reach the disk before the question; one that
    // could not be written is told before it, so that the drawing can still be saved. (The
    // question's answer, next in the journal, brings a replay to the same telling.)
    history.wait();
    tell();
    platform.set_pointer({platform.screen_width() / 2 - 50, platform.screen_height() / 2});
    // TRANSLATORS: the question asked before the program ends; "Confirmation" is its
    // window's title. The manual page quotes this question.
    if (platform.question(translate("Quit?"), translate("Confirmation"))) {
        settings.save();
        platform.finish();
    }
}

}  // namespace velimo
