// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the window as a model: the tool panel along the bottom edge with its 54
// controls, the help panel, the two timers of the auto-hide, and the window's client area
// that the picture and the docked tool panel share. The design values (positions at 96 dots
// per inch, texts, ranges, fonts, hints) are set by the constructor; the behaviour of each
// control is wired elsewhere (wiring.cpp).
#pragma once

#include "base/choices.h"
#include "base/panel_mode.h"
#include "panel/controls.h"

namespace velimo {

struct PanelControls {
    PanelControls();
    PanelControls(const PanelControls&) = delete;
    PanelControls& operator=(const PanelControls&) = delete;

    // The tool panel, called "menu" in the user's texts.
    Panel tool_panel{"tool_panel"};

    // Buttons.
    Button new_black_button{"new_black_button"};  // "New" on black
    Button new_white_button{"new_white_button"};  // "New" on white
    Button pen_swatch{"pen_swatch"};              // "<": shows the pen colour
    Button pen_colour_button{"pen_colour_button"};
    Button paint_colour_button{"paint_colour_button"};
    Button gradient_origin_button{"gradient_origin_button"};
    Button centre_button{"centre_button"};
    Button save_button{"save_button"};  // "Sauve"
    Button open_button{"open_button"};
    Button sweep_button{"sweep_button"};  // "K": the random colouring sweep
    Button stop_button{"stop_button"};    // "stop"
    Button help_button{"help_button"};
    Button quit_button{"quit_button"};
    Button previous_button{"previous_button"};  // "F8 <=": previous history picture
    Button next_button{"next_button"};          // "F9 =>": next history picture
    Button menu_colour_button{"menu_colour_button"};
    // Words or pictures on the panel: shown on it, but not among its children (a drawing's
    // journal names those by their order; the switch is an entry of its own).
    Button panel_switch{"panel_switch"};

    // Number fields and their arrows.
    Field petals_field{"petals_field"};
    Field thickness_field{"thickness_field"};
    Field turns_field{"turns_field"};    // spiral turns
    Field factor_field{"factor_field"};  // spiral factor in thousandths; the user may type
    Field clones_field{"clones_field"};
    Field shadow_width_field{"shadow_width_field"};
    Arrows petals_arrows{"petals_arrows"};
    Arrows thickness_arrows{"thickness_arrows"};
    Arrows turns_arrows{"turns_arrows"};
    Arrows factor_arrows{"factor_arrows"};
    Arrows clones_arrows{"clones_arrows"};
    Arrows shadow_width_arrows{"shadow_width_arrows"};

    // Choices.
    Choice<PaintMode> paint_mode_choice{"paint_mode_choice"};
    Choice<ColourSource> pen_colour_choice{"pen_colour_choice"};
    Choice<ColourSource> paint_colour_choice{"paint_colour_choice"};
    Choice<ColourType> colour_type_choice{"colour_type_choice"};
    Choice<StrokeKind> stroke_kind_choice{"stroke_kind_choice"};
    Choice<Symmetry> symmetry_choice{"symmetry_choice"};
    CheckBox random_width_box{"random_width_box"};
    CheckBox shadow_1_box{"shadow_1_box"};  // quadratic fall-off
    CheckBox shadow_2_box{"shadow_2_box"};  // dark, bright, dark
    CheckBox spiral_box{"spiral_box"};
    CheckBox auto_hide_box{"auto_hide_box"};      // the panel hides by itself
    DropDownList pen_mode_list{"pen_mode_list"};  // the sixteen pen modes

    // Text fields.
    Field focus_trap{"focus_trap"};  // holds the keyboard focus
    Field generic_name_field{"generic_name_field"};

    // Labels.
    Label centre_prompt{"centre_prompt"};  // "clik au centre" while the centre is chosen
    Label petals_caption{"petals_caption"};
    Label thickness_caption{"thickness_caption"};
    Label spiral_caption{"spiral_caption"};
    Label clones_caption{"clones_caption"};
    Label directory_label{"directory_label"};  // the picture directory
    Label progress_x{"progress_x"};
    Label progress_y{"progress_y"};
    Label version_label{"version_label"};
    // Never shown: the history writes a trace of each operation into them.
    Label history_file_trace{"history_file_trace"};
    Label counters_before_trace{"counters_before_trace"};
    Label counters_after_trace{"counters_after_trace"};

    // The help panel.
    Panel help_panel{"help_panel"};
    FlatButton close_help_button{"close_help_button"};
    TextArea help_text_area{"help_text_area"};

    // The auto-hide's timers.
    Timer slow_timer, fast_timer;

    // The six number fields, each with its arrows.
    struct NumberField {
        Field& field;
        Arrows& arrows;
    };
    std::vector<NumberField> number_fields();

    // The window's client area; the picture area fills it above a docked tool panel.
    int client_width() const { return client_width_; }
    int client_height() const { return client_height_; }
    // True when the size changed.
    bool set_client_size(int w, int h);
    int picture_area_width() const { return client_width_; }
    int picture_area_height() const;
    // Docks the tool panel at the bottom, spanning the width, when it is aligned there.
    void dock_panel();
    // Lays the tool panel's content out on a screen of the given (logical) width, from the
    // design (so a new screen lays it out afresh): its design width shifted to stand in the
    // middle, or, on a narrower screen, every position, size and font scaled down by the same
    // factor so that the whole content fits.
    // The picture panels have a design of their own (every choice a target of at least
    // 48 × 48), laid out the same way.
    void lay_out(int screen_width);
    // The design width of the tool panel's content, in words, in pictures, in the simple mode.
    static constexpr int kDesignWidth = 1377;
    static constexpr int kPictureDesignWidth = 1366;
    static constexpr int kSimpleDesignWidth = 820;
    static constexpr int kPictureDesignHeight = 228, kSimpleDesignHeight = 112;
    // The smallest side of a target in the picture panels' design.
    static constexpr int kTarget = 48;

    // How the panel shows its controls. A new mode shows and hides the controls it keeps and
    // lays them out again for the client area's width; the panel's switch is shown in
    // words and pictures where `switch_allowed`.
    PanelMode mode() const { return mode_; }
    void set_mode(PanelMode m);
    // The mode a checkpoint kept, whose controls it holds as they were: only the switch
    // follows.
    void set_mode_silently(PanelMode m);
    bool switch_allowed = true;

    // Every control, the timers and the client area as they are now, for a checkpoint of the
    // drawing, and back (no handler runs).
    void save(StateWriter& w) const;
    void load(StateReader& r);

private:
    int client_width_ = 0, client_height_ = 0;
    // The design's bounds and fonts of the tool panel and of each of its controls.
    struct Design {
        int left, top, width, height;
        Font font;
    };
    std::vector<Design> design_;
    // Each control's place in the picture panel and in the simple one (nothing: where the
    // word panel has it, hidden in the simple one), and whether the design shows it.
    std::vector<Design> picture_design_, simple_design_;
    std::vector<bool> simple_keeps_, design_visible_;
    int design_panel_height_ = 0;
    PanelMode mode_ = PanelMode::words;
    void show_for_mode();
    // The switch where the mode has it, for a client area that wide (0: the present one).
    void place_switch(int screen_width = 0);
    struct Box {
        int left, top, width, height;
    };
    static constexpr Box kSwitchInWords{1300, 78, 61, 21}, kSwitchInPictures{1306, 4, 48, 48};
};

}  // namespace velimo
