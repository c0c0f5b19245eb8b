// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the start values in their fixed order of steps, and the window's first
// activation's note about where the files live.
#include "editor/start_up.h"

#include <algorithm>
#include <initializer_list>

#include "base/numbers.h"
#include "base/random.h"
#include "base/text.h"
#include "storage/atomic_file.h"

namespace velimo {

namespace {
constexpr Colour kMenuColour = rgb(255, 128, 64);
constexpr Colour kButtonColour = rgb(150, 228, 190);

std::string directory_of_file(const std::string& path) {
    return path.substr(0, path.find_last_of('/') + 1);
}
}  // namespace

void StartUp::start() {
    PanelControls& c = p_.controls;
    Platform& platform = p_.platform;
    const Configuration& configuration = p_.configuration;
    // The screen in device pixels (the picture's) and in the window's logical pixels (the
    // tool panel's); the same at a desktop scale of 1.
    const int screen_width = platform.screen_width(), screen_height = platform.screen_height();
    const int logical_width = platform.screen_logical_width(),
              logical_height = platform.screen_logical_height();
    // The panel's mode as the configuration sets it, before its first layout.
    c.switch_allowed = !configuration.panel_locked;
    c.set_mode(configuration.panel);
    // A borderless window covering the screen; its resize makes the first picture.
    platform.full_screen();
    p_.resize(logical_width, logical_height, screen_width, screen_height);
    p_.renderer.centre = {screen_width / 2, screen_height / 2};
    p_.mouse_stroke.stroke_held = p_.pointer.centre_pick = p_.mouse_stroke.line_pending = false;
    p_.colours.pen = colours::green;
    p_.sheet.background = colours::black;
    p_.colours.paint = colours::aqua;
    c.paint_colour_button.set_colour(p_.colours.paint);
    c.pen_colour_button.set_colour(p_.colours.pen);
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
    p_.journal.add(EntryKind::seed, {seed_from_clock()});
    // Each change of selection runs its handler; the handler chain leaves "dessiner" selected.
    c.pen_colour_choice.click_select(ColourSource::random);
    c.paint_colour_choice.click_select(ColourSource::random);
    c.symmetry_choice.click_select(Symmetry::rosette);
    c.stroke_kind_choice.click_select(StrokeKind::freehand);
    p_.colours.previous_pen = colours::green;
    c.pen_mode_list.set_index_silently(0);
    p_.colours.mode = PenMode::copy;
    p_.mouse_stroke.line_pending = false;
    p_.history.reset();
    // A replay's editor has no files: its pictures and settings come from the journal.
    if (p_.live) {
        program_directory_ = platform.executable_directory();
        locations_ = choose_locations(program_directory_);
        p_.history.directory = locations_.history;
        p_.history.prepare();
        // The undo history as the last run left it: its last picture one step back (unless
        // the configuration starts every run on an undo history of its own).
        if (configuration.start_blank)
            p_.history.keep_for_stepping();
        else
            p_.history.take_up();
        p_.settings.file = locations_.settings;
        // The journal of this run's drawing, beside the undo history's pictures.
        p_.journal.open(locations_.history + "journal");
        p_.settings.pictures_directory = locations_.images;
        c.directory_label.set_caption(locations_.images);
        if (!configuration.pictures.empty()) {
            p_.settings.pictures_directory = configuration.pictures + "/";
            c.directory_label.set_caption(p_.settings.pictures_directory);
        }
        // A journal whose replays must know the configuration's rules begins at a checkpoint,
        // which holds them.
        if (!configuration.quit || !configuration.pictures.empty() || !configuration.sound ||
            configuration.panel != PanelMode::words)
            p_.begin_at_checkpoint();
        // What a killed run left in the program's own directories.
        remove_stale_temporaries(locations_.history);
        remove_stale_temporaries(directory_of_file(locations_.settings));
    }
    c.tool_panel.set_visible(!c.auto_hide_box.checked());
    c.dock_panel();
    p_.auto_hide.home_top = c.tool_panel.top();
    p_.auto_hide.disarm();
    p_.renderer.painter().clone_count = read_integer(c.clones_field.text());
    p_.auto_hide.disarm();
    p_.curve.reset();
    p_.curve.build_tables();
    // The first custom colour is the menu colour before the settings file is read.
    p_.colour_dialog.add_custom_colours(c.tool_panel.colour());
    started_ = true;
}

void StartUp::explain_locations() {
    // A program that could write beside itself but keeps its files in the user's directories
    // says why, once, now that the window is there.
    if (!p_.live || locations_.refusal == Locations::Refusal::none) return;
    const std::string text =
        locations_.refusal == Locations::Refusal::shared_directory
            ? translate(
                  "Other users can write in %1, so Velimo keeps your history in %2 "
                  "and your settings in %3.")
            : translate(
                  "%1 is not a file of yours, so Velimo keeps your history in %2 and "
                  "your settings in %3.");
    p_.platform.message(fill(text, {locations_.refused, locations_.history, locations_.settings}));
}

}  // namespace velimo
