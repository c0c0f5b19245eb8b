// SPDX-License-Identifier: GPL-3.0-or-later
// Shift+R: the drawing since its last new picture drawn again from its journal in the
// symmetry now on the panel.
#include <chrono>

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "editor/editor.h"
#include "editor/replay.h"

namespace velimo {

void Replay::redraw_with(const Redrawing& r) {
    redrawing_ = true;
    editor_->draw_with(r);
}

void Editor::draw_with(const Redrawing& r) {
    redrawing_ = r;
    renderer.painter().clone_count = r.clones;
}

void Editor::redraw_in_current_symmetry() {
    // A replay puts the redrawn picture in place from its journal.
    if (mode_ != EditorMode::live) return;
    finish_everything();
    history.wait();
    const PanelControls& c = controls_;
    Redrawing r;
    r.symmetry = c.symmetry_choice.value();
    r.petals = c.petals_field.text();
    r.spiral = c.spiral_box.checked();
    r.turns = c.turns_field.text();
    r.factor = c.factor_field.text();
    r.clones = read_integer(c.clones_field.text());

    // The journal up to this key, replayed a few entries at a time (one may be a whole
    // sweep); its progress shown once it has taken half a second.
    Replay replay(journal_.bytes());
    replay.redraw_with(r);
    constexpr std::size_t kEntriesAtATime = 32;
    constexpr auto kQuick = std::chrono::milliseconds(500);
    constexpr int kSteps = 1000;
    const auto started = journal_.now();
    const std::string text = translate("Drawing again in the symmetry on the panel");
    bool shown = false;
    struct Close {
        Platform& platform;
        bool& shown;
        ~Close() {
            if (shown) platform.end_progress();
        }
    } close{platform, shown};
    while (!replay.ended()) {
        replay.advance_by(kEntriesAtATime);
        if (!shown && journal_.now() - started < kQuick) continue;
        shown = true;
        const std::size_t total = std::max<std::size_t>(replay.entry_count(), 1);
        if (!platform.progress(text, static_cast<int>(replay.entries_replayed() * kSteps / total),
                               kSteps))
            return;  // cancelled: the picture stays as it was
    }
    const Picture& drawn = replay.picture();
    if (drawn.width() != image.width() || drawn.height() != image.height()) return;
    image.draw(0, 0, drawn);
    journal_.add(EntryKind::redrawn, {image.width(), image.height()}, {compress_picture(image)});
    history.snapshot();
    platform.repaint_picture();
}

}  // namespace velimo
