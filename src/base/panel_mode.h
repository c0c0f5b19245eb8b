// SPDX-License-Identifier: GPL-3.0-or-later
// How the tool panel shows its controls: in words (the design as it always was), as pictures
// with targets large enough for a small hand, or as pictures of the few controls a young child
// needs. The configuration's `panel` key names them; the panel's switch goes between the first
// two while the program runs.
#pragma once

#include <optional>
#include <string_view>

namespace velimo {

enum class PanelMode { words, pictures, simple };

// "words", "pictures" and "simple", as the configuration and the command line write them.
constexpr std::string_view panel_mode_name(PanelMode m) {
    switch (m) {
        case PanelMode::words:
            return "words";
        case PanelMode::pictures:
            return "pictures";
        case PanelMode::simple:
            return "simple";
    }
    return "words";
}

constexpr std::optional<PanelMode> panel_mode_named(std::string_view name) {
    if (name == "words") return PanelMode::words;
    if (name == "pictures") return PanelMode::pictures;
    if (name == "simple") return PanelMode::simple;
    return std::nullopt;
}

// The modes that show pictures.
constexpr bool shows_pictures(PanelMode m) {
    return m != PanelMode::words;
}

}  // namespace velimo
