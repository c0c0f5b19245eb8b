// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing's whole state as bytes, and back: each part writes and reads its own, in the
// order below, which the journals' checkpoints keep.
#include "editor/checkpoint.h"

#include <cstdint>
#include <utility>

#include "base/error.h"
#include "base/numbers.h"
#include "base/random.h"
#include "base/state.h"
#include "editor/journal.h"

namespace velimo {

std::string Checkpoint::write() const {
    const Picture& image = p_.sheet.image;
    StateWriter w;
    w.text(random_generator_state());
    p_.controls.save(w);
    p_.colour_dialog.save(w);
    w.number(p_.sheet.background);
    w.number(image.width());
    w.number(image.height());
    w.text(compress_picture(image));
    image.save_tools(w);
    w.number(p_.renderer.centre.x);
    w.number(p_.renderer.centre.y);
    w.number(p_.renderer.painter().clone_count);
    p_.colours.save(w);
    p_.mouse_stroke.save(w);
    w.point(p_.pointer.position);
    w.flag(p_.pointer.centre_pick);
    p_.curve.save(w);
    p_.touches.save(w);
    w.flag(p_.sweep.stop_requested);
    p_.auto_hide.save(w);
    w.number(p_.picture_width);
    w.number(p_.picture_height);
    p_.start_up.save(w);
    w.flag(p_.keyboard.ctrl_alone());
    // What the configuration's rules change of the road an input takes.
    w.flag(p_.configuration.quit);
    w.text(p_.configuration.pictures);
    w.flag(p_.configuration.sound);
    // The panel's mode (the simple one ignores some keys) and its switch.
    w.number(static_cast<int>(p_.controls.mode()));
    w.flag(p_.controls.switch_allowed);
    return w.take();
}

void Checkpoint::restore(std::string_view state, std::int64_t largest_side) {
    Picture& image = p_.sheet.image;
    StateReader r(state);
    if (!set_random_generator_state(r.text(1 << 16))) throw DamagedState{};
    p_.controls.load(r);
    p_.colour_dialog.load(r);
    p_.sheet.background = static_cast<Colour>(r.number(0, UINT32_MAX));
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
    p_.renderer.centre = {x, r.integer()};
    p_.renderer.painter().clone_count = r.integer();
    // The clone count is the clones field's, which only its arrows set.
    if (p_.renderer.painter().clone_count != read_integer(p_.controls.clones_field.text()))
        throw DamagedState{};
    p_.colours.load(r);
    p_.mouse_stroke.load(r);
    p_.pointer.position = r.point();
    p_.pointer.centre_pick = r.flag();
    p_.curve.load(r);
    p_.touches.load(r);
    p_.sweep.stop_requested = r.flag();
    p_.auto_hide.load(r);
    p_.picture_width = static_cast<int>(r.number(0, largest_side));
    p_.picture_height = static_cast<int>(r.number(0, largest_side));
    p_.start_up.load(r);
    p_.keyboard.set_ctrl_alone(r.flag());
    // A state written before the configuration had rules has none.
    if (!r.at_end()) {
        p_.configuration.quit = r.flag();
        p_.configuration.pictures = r.text(1 << 16);
        p_.configuration.sound = r.flag();
    }
    // A state written before the panel had modes is in words.
    if (!r.at_end()) {
        p_.controls.set_mode_silently(r.choice(PanelMode::words, PanelMode::simple));
        p_.controls.switch_allowed = r.flag();
    }
    r.finish();
    image.mark_all_dirty();
}

}  // namespace velimo
