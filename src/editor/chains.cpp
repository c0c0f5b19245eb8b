// SPDX-License-Identifier: GPL-3.0-or-later
// The handler chains that several controls and keys share: a new screen, a new picture, the
// history's steps, the centre's choice, the colouring sweep, the help panel, the quit
// question.
#include <algorithm>
#include <exception>

#include "base/error.h"
#include "base/text.h"
#include "editor/editor.h"

namespace velimo {

// Words to pictures and back: the panel laid out in its new mode at its home, docked at the
// bottom. The simple panel, and a panel the configuration locks, have no switch.
void Editor::do_set_panel_mode(PanelMode m) {
    if (m == PanelMode::simple || controls_.mode() == PanelMode::simple ||
        !controls_.switch_allowed)
        return;
    controls_.set_mode(m);
    Panel& p = controls_.tool_panel;
    p.set_alignment(Alignment::bottom);
    controls_.dock_panel();
    auto_hide.home_top = p.top();
}

void Editor::do_resize(int width, int height, int pixel_width, int pixel_height) {
    const bool picture_changed = pixel_width != picture_width_ || pixel_height != picture_height_;
    Panel& p = controls_.tool_panel;
    const bool out_of_sight =
        p.visible() && p.alignment() == Alignment::none && p.top() >= controls_.client_height();
    picture_width_ = pixel_width;
    picture_height_ = pixel_height;
    const bool client_changed = controls_.set_client_size(width, height);
    if (!client_changed && !picture_changed) return;
    if (!start_up.started()) {
        // The window's size at start-up makes the first picture.
        new_picture();
        image.set_pen_colour(colours.pen);
        return;
    }
    // What was being drawn ends first, on the picture as it was.
    std::exception_ptr failure;
    if (picture_changed) {
        try {
            finish_everything();
        } catch (const Error&) {
            failure = std::current_exception();
        }
    }
    // Another screen: the tool panel laid out for it and at its new home (a panel that slid
    // out of sight stays out of sight), the help panel in its middle.
    controls_.lay_out(width);
    p.set_alignment(Alignment::bottom);
    controls_.dock_panel();
    auto_hide.home_top = p.top();
    if (out_of_sight) {
        p.set_alignment(Alignment::none);
        p.set_top(height);
    }
    controls_.help_panel.set_top(std::max(0, (height - controls_.help_panel.height()) / 2));
    controls_.help_panel.set_left(std::max(0, (width - controls_.help_panel.width()) / 2));
    image.set_pen_colour(colours.pen);
    if (!picture_changed) return;
    // The drawing goes on at the new size, its top left kept, and the centre in its middle.
    // The change is a step of the history, so that a step back gives the picture before it
    // whole; a picture with nothing drawn on it takes no place in the undo history.
    const bool drawn = !image.filled_with(sheet.background);
    sheet.resize(pixel_width, pixel_height);
    renderer.centre = {pixel_width / 2, pixel_height / 2};
    if (drawn) history.snapshot();
    if (failure) std::rethrow_exception(failure);
}

void Editor::step_history(bool forward) {
    guard_external([this, forward] { forward ? history.next() : history.previous(); });
}

void Editor::finish_everything() {
    std::exception_ptr failure;
    auto guard = [&failure](auto&& f) {
        try {
            f();
        } catch (const Error&) {
            if (!failure) failure = std::current_exception();
        }
    };
    guard([this] { stroke_end.interrupt(); });
    guard([this] { touches.interrupt(); });
    guard([this] { stroke_steps.abandon_line(mouse_stroke); });
    stroke_steps.forget_line(mouse_stroke);
    guard([this] { curve.finish(); });
    if (failure) std::rethrow_exception(failure);
}

void Editor::pointer_to_centre() {
    platform.set_pointer({platform.screen_width() / 2, platform.screen_height() / 2});
}

// The picture covers the whole window, also the area under the tool panel, in device pixels.
// What was being drawn ends first, on the old picture. Clearing a drawing is a step of the
// history, as a stroke is: a step back right after it gives the drawing whole.
void Editor::new_picture() {
    new_picture_from(sheet.background);
}

void Editor::new_picture_from(Colour old_background) {
    std::exception_ptr failure;
    try {
        finish_everything();
    } catch (const Error&) {
        failure = std::current_exception();
    }
    const bool drawn = start_up.started() && !image.filled_with(old_background);
    sheet.new_picture(picture_width_, picture_height_);
    if (drawn) history.snapshot();
    picture_started_ = true;
    controls_.paint_mode_choice.click_select(PaintMode::draw);
    pointer_to_centre();
    if (failure) std::rethrow_exception(failure);
}

void Editor::clear_with_background(Colour background) {
    const Colour old_background = sheet.background;
    sheet.background = background;
    new_picture_from(old_background);
}

void Editor::new_on_background(Colour background) {
    clear_with_background(background);
    pointer_to_centre();
    auto_hide.disarm();
}

void Editor::arm_centre_pick() {
    controls_.centre_prompt.set_caption(translate("click the centre"));
    pointer.centre_pick = true;
    platform.set_cursor(Cursor::cross);
    auto_hide.disarm();
}

void Editor::pick_centre_by_ctrl() {
    pointer.centre_pick = true;
    platform.set_cursor(Cursor::cross);
    controls_.paint_mode_choice.click_select(PaintMode::draw);
}

void Editor::cancel_centre_pick() {
    pointer.centre_pick = false;
    controls_.centre_prompt.set_caption("");
    if (!mouse_stroke.stroke_held) platform.set_cursor(Cursor::arrow);
}

void Editor::run_sweep() {
    sweep.launch();
    // The sweep's picture is on the disk, after those before it, when the sweep ends.
    history.snapshot_written();
    platform.drop_keys();
}

void Editor::toggle_help() {
    controls_.help_panel.set_visible(!controls_.help_panel.visible());
}

void Editor::do_close_help() {
    controls_.help_panel.set_visible(false);
}

void Editor::do_ask_to_quit(bool grown_up) {
    if (!grown_up && !configuration_.quit) {
        // TRANSLATORS: a note that goes by itself, for the grown-up near a child who pressed
        // Escape or "Quitter" where the configuration does not let children quit.
        platform.note(translate("A grown-up quits Velimo with Shift+Ctrl+Escape."));
        return;
    }
    // The history pictures still being written reach the disk before the question; one that
    // could not be written is reported to the user before it, so that the drawing can still
    // be saved. (The question's answer, next in the journal, brings a replay to the same
    // report.)
    history.wait();
    report_failures();
    platform.set_pointer({platform.screen_width() / 2 - 50, platform.screen_height() / 2});
    // TRANSLATORS: the question asked before the program ends; "Confirmation" is its
    // window's title. The manual page quotes this question.
    if (platform.question(translate("Quit?"), translate("Confirmation"))) {
        settings.save();
        platform.finish();
    }
}

}  // namespace velimo
