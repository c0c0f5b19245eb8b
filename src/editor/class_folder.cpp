// SPDX-License-Identifier: GPL-3.0-or-later
// "Sauve" and "Ouvrir" where the configuration gives a folder of pictures: the picture saved
// under the next free name there with no dialog, and pictures opened from there only.
#include "base/text.h"
#include "editor/editor.h"

namespace velimo {

void Editor::save_into_folder() {
    // A replay writes nothing.
    if (mode_ != EditorMode::live) return;
    const std::string name = save_under_free_name(image, configuration_.pictures,
                                                  controls_.generic_name_field.text(), true);
    // TRANSLATORS: a note that goes by itself; %1 is the name of the picture's file.
    platform.note(fill(translate("Picture saved: %1"), {name}));
}

void Editor::open_from_folder() {
    saved_pictures.open_in(configuration_.pictures);
}

}  // namespace velimo
