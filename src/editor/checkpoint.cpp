// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing's whole state as bytes, where the journal starts again at each new picture, and
// back in an editor of a replay's: each room writes and reads its own, in the order below.
#include "base/numbers.h"
#include "base/random.h"
#include "base/state.h"
#include "editor/editor.h"
#include "editor/journal.h"

namespace velimo {

std::string Editor::checkpoint() {
    StateWriter w;
    w.text(random_generator_state());
    controls_.save(w);
    colour_dialog.save(w);
    w.number(sheet.background);
    w.number(image.width());
    w.number(image.height());
    w.text(compress_picture(image));
    image.save_tools(w);
    w.number(renderer.centre.x);
    w.number(renderer.centre.y);
    w.number(renderer.painter().clone_count);
    colours.save(w);
    mouse_stroke.save(w);
    w.point(pointer.position);
    w.flag(pointer.centre_pick);
    curve.save(w);
    touches.save(w);
    w.flag(sweep.stop_requested);
    auto_hide.save(w);
    w.number(picture_width_);
    w.number(picture_height_);
    w.flag(started_);
    w.flag(keyboard.ctrl_alone());
    // What the configuration's rules change of the road an input takes.
    w.flag(configuration_.quit);
    w.text(configuration_.pictures);
    w.flag(configuration_.sound);
    // The panel's mode (the simple one ignores some keys) and its switch.
    w.number(static_cast<int>(controls_.mode()));
    w.flag(controls_.switch_allowed);
    return w.take();
}

void Editor::restore(std::string_view state, std::int64_t largest_side) {
    StateReader r(state);
    if (!set_random_generator_state(r.text(1 << 16))) throw DamagedState{};
    controls_.load(r);
    colour_dialog.load(r);
    sheet.background = static_cast<Colour>(r.number(0, UINT32_MAX));
    const auto width = static_cast<int>(r.number(0, largest_side));
    const auto height = static_cast<int>(r.number(0, largest_side));
    Picture picture(width, height);
    try {
        uncompress_picture(r.text(), picture);
    } catch (const Error&) {
        throw DamagedState{};
    }
    image.assign(std::move(picture));
    image.load_tools(r);
    const int x = r.integer();
    renderer.centre = {x, r.integer()};
    renderer.painter().clone_count = r.integer();
    // The clone count is the clones field's, which only its arrows set.
    if (renderer.painter().clone_count != read_integer(controls_.clones_field.text()))
        throw DamagedState{};
    colours.load(r);
    mouse_stroke.load(r);
    pointer.position = r.point();
    pointer.centre_pick = r.flag();
    curve.load(r);
    touches.load(r);
    sweep.stop_requested = r.flag();
    auto_hide.load(r);
    picture_width_ = static_cast<int>(r.number(0, largest_side));
    picture_height_ = static_cast<int>(r.number(0, largest_side));
    started_ = r.flag();
    keyboard.set_ctrl_alone(r.flag());
    // A state written before the configuration had rules has none.
    if (!r.at_end()) {
        configuration_.quit = r.flag();
        configuration_.pictures = r.text(1 << 16);
        configuration_.sound = r.flag();
    }
    // A state written before the panel had modes is in words.
    if (!r.at_end()) {
        controls_.set_mode_silently(r.choice(PanelMode::words, PanelMode::simple));
        controls_.switch_allowed = r.flag();
    }
    r.finish();
    image.mark_all_dirty();
}

}  // namespace velimo
