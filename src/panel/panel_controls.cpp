// SPDX-License-Identifier: GPL-3.0-or-later
// The window's design: every control with its kind, position, size, texts, ranges, fonts and
// hints, as laid out at 96 dots per inch; and the client area that the picture and the docked
// tool panel share.
#include "panel/panel_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text.h"
#include "base/version.h"
#include "panel/texts.h"

namespace velimo {

namespace {

// Builds the window's controls from fixed design numbers, then sizes, docks, saves and restores
// them as a whole. The helpers button, field, group, check_box and label place a control and add
// it to its panel's children, while place only sets the parent pointer, so a direct caller must
// add the child itself. The constructor ends by copying bounds and fonts into design_, which
// lay_out matches to the children by index; save and load walk the children in that same order.
// The children must therefore keep the number and order the constructor gave them. After lay_out,
// dock_panel puts a bottom-aligned panel back against the client area's lower edge.
void place(Control& c, Control& parent, int l, int t, int w, int h, int tab) {
    c.set_bounds(l, t, w, h);
    c.tab_order = tab;
    c.parent = &parent;
}

void button(Button& b, Panel& parent, const std::string& caption, int l, int t, int w, int h,
            int tab, Colour colour, Colour text = colours::window_text) {
    place(b, parent, l, t, w, h, tab);
    b.set_caption(caption);
    b.set_colour(colour);
    b.text_colour = text;
    // The push order fixes the control's index in children, and is separate from the tab order:
    // petals_field has tab 0 but index 16, behind the sixteen buttons.
    parent.children.push_back(&b);
}

// A hint shown whenever the pointer rests on the control.
void always_hint(Control& c, const std::string& hint) {
    c.hint = hint;
    c.set_hint_enabled(true);
}

// Sets up a number field together with its arrows: the first bounds and tab number are the
// field's, those starting with f are the arrows'. Both start from the same position, so the factor
// pair opens with the text "975" in a range of 10 to 1000.
void field(Field& c, Arrows& f, Panel& parent, int l, int t, int w, int h, int tab, Colour text,
           bool read_only, int fl, int ft, int fw, int fh, int ftab, int min, int max,
           int position) {
    place(c, parent, l, t, w, h, tab);
    c.font.height = 21;
    c.font.colour = text;
    c.frame_drawn = false;
    c.read_only = read_only;
    c.set_colour(colours::white);
    place(f, parent, fl, ft, fw, fh, ftab);
    f.min = min;
    f.max = max;
    f.field = &c;
    f.click_position(position);
    c.type_text(std::to_string(position));
    // Field and arrows take two places in children, the field first, and so two entries in design_
    // and two in a checkpoint.
    parent.children.push_back(&c);
    parent.children.push_back(&f);
}

// selection counts from zero into options: the 3 given for the symmetry picks "4 quarters", the 1
// given for the stroke kind picks "lines". Reordering the options changes what a given number
// selects.
void group(OptionGroup& g, Panel& parent, int l, int t, int w, int h, int tab,
           const std::string& caption, std::vector<std::string> options, int selection) {
    place(g, parent, l, t, w, h, tab);
    g.set_caption(caption);
    g.options = std::move(options);
    g.set_index_silently(selection);
    parent.children.push_back(&g);
}

void check_box(CheckBox& c, Panel& parent, int l, int t, int w, int h, int tab,
               const std::string& caption) {
    place(c, parent, l, t, w, h, tab);
    c.set_caption(caption);
    parent.children.push_back(&c);
}

void label(Label& e, Panel& parent, int l, int t, int w, int h, const std::string& caption) {
    // Labels share the tab number -1. The other controls of the tool panel use 0 to 41, each once,
    // so a new control needs a number of its own.
    place(e, parent, l, t, w, h, -1);
    e.set_caption(caption);
    parent.children.push_back(&e);
}

}  // namespace

PanelControls::PanelControls() {
    tool_panel.set_bounds(0, 397, 1377, 132);
    tool_panel.set_colour(colours::grey);
    tool_panel.tab_order = 1;
    // TRANSLATORS: the hint of the tool panel itself: a right click on it opens a colour
    // dialog for its background.
    always_hint(tool_panel, translate("right click to change the panel's colour"));

    // Buttons.
    // TRANSLATORS: two buttons, each starting a new picture (the first black, the second
    // white): the usual word for "new document", as short as can be (a box 49 pixels wide).
    button(new_black_button, tool_panel, translate("New"), 8, 6, 49, 25, 4, colours::black,
           colours::white);
    button(new_white_button, tool_panel, translate("New"), 64, 6, 49, 25, 5, colours::white,
           colours::black);
    button(pen_swatch, tool_panel, "<", 99, 91, 19, 18, 28, colours::silver);
    // TRANSLATORS: "pen" and "fill" are buttons that open the colour dialog for the pen's
    // colour and for the fill's colour; a word or two (about 85 pixels).
    button(pen_colour_button, tool_panel, translate("pen"), 184, 58, 84, 18, 12, colours::silver);
    button(paint_colour_button, tool_panel, translate("fill"), 272, 58, 97, 17, 17,
           colours::silver);
    button(gradient_origin_button, tool_panel, "", 448, 66, 19, 18, 29, colours::red);
    // TRANSLATORS: the hint of a small colour button: the colour a gradient starts from.
    always_hint(gradient_origin_button, translate("first colour of the gradient"));
    // TRANSLATORS: a button; after it, the next click on the picture sets the centre of the
    // symmetry. The key C does the same (keep "(C)" in its hint).
    button(centre_button, tool_panel, translate("Centre"), 749, 22, 56, 29, 11, colours::silver,
           colours::black);
    always_hint(centre_button, translate("choose the centre (C)"));
    // TRANSLATORS: Save, Open, Help and Quit: the desktop's usual words for these actions
    // (as GNOME and KDE say them), on small buttons (31 to 48 pixels wide).
    button(save_button, tool_panel, translate("Save"), 824, 22, 44, 29, 6, colours::silver,
           colours::black);
    button(open_button, tool_panel, translate("Open"), 871, 22, 44, 29, 13, colours::silver,
           colours::black);
    // untranslated: a key
    button(sweep_button, tool_panel, "K", 918, 22, 47, 29, 14, colours::silver, colours::black);
    // TRANSLATORS: the hint of the button K: the whole picture coloured at random, area by
    // area.
    always_hint(sweep_button, translate("colour everything at random"));
    // TRANSLATORS: a button that stops the colouring at random (the K button) and the music.
    button(stop_button, tool_panel, translate("stop"), 971, 22, 48, 29, 40, colours::silver);
    button(help_button, tool_panel, translate("Help"), 1119, 22, 31, 28, 30, colours::silver);
    button(quit_button, tool_panel, translate("Quit"), 1156, 22, 48, 29, 2, colours::silver);
    // untranslated: a key
    button(previous_button, tool_panel, "F8 <=", 1171, 101, 56, 25, 31, colours::silver);
    // TRANSLATORS: the keys' names as the language's keyboards print them (German: Strg,
    // Umschalt); the manual page gives the same keys.
    always_hint(previous_button, translate("Ctrl + Z"));
    // untranslated: a key
    button(next_button, tool_panel, "F9 =>", 1234, 101, 45, 24, 32, colours::silver);
    always_hint(next_button, translate("Ctrl + Shift + Z"));
    // TRANSLATORS: a button that opens the colour dialog for the tool panel's background;
    // two short words on 67 pixels.
    button(menu_colour_button, tool_panel, translate("panel colour"), 1294, 101, 67, 25, 27,
           colours::silver);
    always_hint(menu_colour_button, translate("changes the tool panel's background"));

    // Number fields with their up-downs.
    field(petals_field, petals_arrows, tool_panel, 676, 20, 34, 32, 0, colours::window_text, true,
          710, 20, 31, 32, 1, 0, 100, 24);
    field(thickness_field, thickness_arrows, tool_panel, 177, 82, 34, 24, 15, colours::maroon, true,
          211, 82, 24, 24, 16, 1, 100, 1);
    field(turns_field, turns_arrows, tool_panel, 751, 91, 27, 32, 20, colours::maroon, true, 778,
          91, 18, 32, 21, 1, 100, 20);
    field(factor_field, factor_arrows, tool_panel, 914, 90, 57, 29, 22, colours::maroon, false, 971,
          90, 18, 29, 23, 10, 1000, 975);
    field(clones_field, clones_arrows, tool_panel, 130, 45, 26, 25, 33, colours::window_text, true,
          156, 45, 16, 25, 34, 0, 100, 1);
    field(shadow_width_field, shadow_width_arrows, tool_panel, 307, 82, 27, 23, 36,
          colours::window_text, true, 334, 82, 16, 23, 37, 1, 100, 12);
    always_hint(shadow_width_field, translate("width of the shadow"));

    // Choices.
    // TRANSLATORS: what a left click does: draw with the chosen stroke, fill the area of one
    // colour under the pointer, or fill up to an edge of another colour. The French texts
    // keep the original program's odd spellings on purpose: translate what the option does.
    group(paint_mode_choice, tool_panel, 3, 32, 97, 77, 9, "",
          {translate("draw"), translate("fill area"), translate("fill to edge")}, 0);
    // TRANSLATORS: where the pen's (the fill's) colour comes from: drawn at random after
    // every stroke, or the colour chosen in the colour dialog.
    group(pen_colour_choice, tool_panel, 181, 8, 87, 47, 8, translate("Pen colour"),
          {translate("random"), translate("chosen")}, 1);
    group(paint_colour_choice, tool_panel, 272, 8, 97, 47, 18, translate("Fill colour"),
          {translate("random"), translate("chosen")}, 1);
    // TRANSLATORS: the kind of the colours drawn at random: normal, bright, a gradient from
    // the first colour, or greys.
    group(colour_type_choice, tool_panel, 376, 8, 73, 105, 25, translate("Colours"),
          {translate("normal"), translate("bright"), translate("gradient"), translate("grey")}, 0);
    // TRANSLATORS: the kinds of stroke: freehand, straight lines, a fan of lines from the
    // press, dots, lozenges and a curve made of elliptic arcs.
    group(stroke_kind_choice, tool_panel, 471, 8, 98, 111, 7, "",
          {translate("freehand"), translate("lines"), translate("fan"), translate("dots"),
           translate("lozenges"), translate("elliptic curve")},
          1);
    // Eight options: the group reaches down near the panel's edge, in a smaller face.
    // TRANSLATORS: how each stroke is repeated: around the centre as a rosette, as a
    // stained-glass window, mirrored, in the screen's four quarters, only once, or over the
    // whole picture between mirrors.
    group(symmetry_choice, tool_panel, 572, 6, 97, 124, 10, translate("Symmetry"),
          {translate("rosette"), translate("stained glass"), translate("vertical mirror"),
           translate("4 quarters"), translate("single"), translate("horizontal mirror"),
           // TRANSLATORS: three mirrors in a triangle, repeated over the whole picture
           translate("kaleidoscope"),
           // TRANSLATORS: square mirror cells repeated over the whole picture, as ceramic tiles
           translate("tiles")},
          3);
    symmetry_choice.font.height = 10;
    // TRANSLATORS: a check box beside the pen's width: a random width for every stroke.
    check_box(random_width_box, tool_panel, 144, 106, 61, 17, 19, translate("random"));
    random_width_box.font.colour = colours::maroon;
    always_hint(random_width_box, translate("strokes of varying width"));
    // TRANSLATORS: two check boxes, each a graded shadow under the strokes (1 and 2); the
    // number beside them is the shadow's width.
    check_box(shadow_1_box, tool_panel, 240, 83, 65, 17, 35, translate("shadow 1"));
    always_hint(shadow_1_box, translate("graded shadow, as wide as the number on the right"));
    check_box(shadow_2_box, tool_panel, 241, 101, 65, 17, 38, translate("shadow 2"));
    always_hint(shadow_2_box, translate("graded shadow, as wide as the number on the right"));
    // TRANSLATORS: a check box: the rosette winds into a spiral.
    check_box(spiral_box, tool_panel, 671, 92, 73, 17, 24, translate("Spiral"));
    spiral_box.font = Font{15, true, colours::maroon};
    // TRANSLATORS: a check box: the tool panel hides by itself when the pointer leaves it.
    check_box(auto_hide_box, tool_panel, 1053, 83, 180, 17, 39, translate("Panel hides by itself"));
    place(pen_mode_list, tool_panel, 677, 55, 684, 21, 26);
    for (const auto& m : pen_mode_lines) pen_mode_list.lines.emplace_back(translate(m.text));
    pen_mode_list.visible_lines = 16;
    pen_mode_list.set_colour(colours::white);
    // TRANSLATORS: the keys are the same in every language (the 16 keys of the pen modes
    // while the panel is hidden).
    always_hint(pen_mode_list, translate("Choose one of the 16 pen modes (keys 1 to 0 and q s d f "
                                         "g h while the panel is hidden)"));
    tool_panel.children.push_back(&pen_mode_list);

    // Text fields.
    place(focus_trap, tool_panel, 1052, 104, 77, 21, 3);
    // TRANSLATORS: the text of a small field that takes the keyboard's focus away from the
    // other fields; the user seldom sees it.
    focus_trap.type_text(translate("focus trap"));
    focus_trap.set_colour(colours::white);
    tool_panel.children.push_back(&focus_trap);
    place(generic_name_field, tool_panel, 1224, 24, 121, 21, 41);
    generic_name_field.type_text("image.bmp");
    generic_name_field.set_colour(colours::white);
    // TRANSLATORS: the hint of the field with the file name the Save dialog proposes.
    generic_name_field.hint = translate("name proposed for the pictures saved");
    generic_name_field.hint_follows_panel = true;
    tool_panel.children.push_back(&generic_name_field);

    // Labels.
    // TRANSLATORS: a caption shown while Velimo waits for the click that sets the centre.
    label(centre_prompt, tool_panel, 744, 3, 77, 13, translate("Click the centre"));
    // TRANSLATORS: captions of number fields: the rosette's number of petals, the pen's
    // width, the spiral's number of turns and its factor, and the number of clones (copies
    // of each stroke, shifted).
    label(petals_caption, tool_panel, 672, 3, 64, 13, translate("petals"));
    label(thickness_caption, tool_panel, 129, 86, 45, 13, translate("width"));
    thickness_caption.font.colour = colours::maroon;
    label(spiral_caption, tool_panel, 801, 86, 101, 29, translate("turns, factor"));
    spiral_caption.font = Font{25, false, colours::maroon};
    label(clones_caption, tool_panel, 133, 27, 31, 13, translate("clones"));
    // TRANSLATORS: a caption that shows the folder of the last picture saved.
    label(directory_label, tool_panel, 880, 4, 44, 13, translate("folder"));
    directory_label.hint = translate("folder of the last picture saved");
    directory_label.hint_follows_panel = true;
    // untranslated: an axis
    label(progress_x, tool_panel, 1026, 32, 7, 13, "X");
    // untranslated: an axis
    label(progress_y, tool_panel, 1068, 32, 7, 13, "Y");
    // untranslated: name and version
    label(version_label, tool_panel, 9, 114, 56, 13, std::string("Velimo v") + program_version());
    version_label.font.colour = colours::purple;
    label(history_file_trace, tool_panel, 1238, 78, 32, 13, "");
    label(counters_before_trace, tool_panel, 1245, 6, 41, 16, "");
    counters_before_trace.font.height = 13;
    label(counters_after_trace, tool_panel, 1302, 5, 41, 16, "");
    counters_after_trace.font.height = 13;
    for (Label* l : {&history_file_trace, &counters_before_trace, &counters_after_trace})
        l->set_visible(false);

    // Help panel.
    help_panel.set_bounds(640, 8, 401, 385);
    help_panel.set_visible(false);
    help_panel.tab_order = 2;
    close_help_button.set_bounds(367, 6, 23, 22);
    // untranslated: a close box
    close_help_button.set_caption("X");
    close_help_button.font = Font{16, true, colours::window_text};
    close_help_button.parent = &help_panel;
    help_text_area.set_bounds(8, 34, 385, 337);
    help_text_area.tab_order = 0;
    help_text_area.set_colour(colours::white);
    help_text_area.parent = &help_panel;
    const std::string_view help = translate(help_panel_text);
    for (std::size_t start = 0;;) {
        const std::size_t end = help.find('\n', start);
        help_text_area.lines.emplace_back(help.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    help_panel.children = {&close_help_button, &help_text_area};

    // The switch between words and pictures: on the panel, but not one of the controls a
    // drawing's journal names (the editor has an entry of its own for it).
    place(panel_switch, tool_panel, kSwitchInWords.left, kSwitchInWords.top, kSwitchInWords.width,
          kSwitchInWords.height, 42);
    panel_switch.set_colour(colours::silver);

    // What a screen reader says of the controls whose caption or hint would not say it.
    // TRANSLATORS: the two "New" buttons, as a screen reader names them.
    new_black_button.spoken = translate("New picture on black");
    new_white_button.spoken = translate("New picture on white");
    // TRANSLATORS: the small swatch that shows the pen's colour.
    pen_swatch.spoken = translate("the pen's colour");
    // TRANSLATORS: the buttons that open the colour dialog for the pen's and the fill's colour.
    pen_colour_button.spoken = translate("choose the pen colour");
    paint_colour_button.spoken = translate("choose the fill colour");
    // TRANSLATORS: F8 and F9: a step back and forth in the pictures drawn.
    previous_button.spoken = translate("previous picture");
    next_button.spoken = translate("next picture");
    // TRANSLATORS: what a screen reader says of the switch between a panel of words and one of
    // pictures (and its hint in the picture panel).
    panel_switch.spoken = translate("pictures or words on the panel");
    petals_field.spoken = petals_arrows.spoken = translate("petals");
    thickness_field.spoken = thickness_arrows.spoken = translate("width");
    // TRANSLATORS: the two numbers of the spiral, as a screen reader names them.
    turns_field.spoken = turns_arrows.spoken = translate("spiral turns");
    factor_field.spoken = factor_arrows.spoken = translate("spiral factor");
    clones_field.spoken = clones_arrows.spoken = translate("clones");
    shadow_width_arrows.spoken = shadow_width_field.hint;
    shadow_1_box.spoken = shadow_1_box.caption();
    shadow_2_box.spoken = shadow_2_box.caption();
    // TRANSLATORS: the group of what a left click does (draw, fill an area, fill to an edge).
    paint_mode_choice.spoken = translate("what a click does");
    // TRANSLATORS: the group of the kinds of stroke (freehand, lines, fan…).
    stroke_kind_choice.spoken = translate("Stroke kind");
    // TRANSLATORS: the list of the sixteen pen modes, as a screen reader names it.
    pen_mode_list.spoken = translate("Pen mode");
    focus_trap.spoken = focus_trap.text();
    centre_prompt.spoken = centre_prompt.caption();

    for (const Control* c : tool_panel.children) {
        design_.push_back({c->left(), c->top(), c->width(), c->height(), c->font});
        design_visible_.push_back(c->visible());
    }
    design_panel_height_ = tool_panel.height();

    // The picture panel: two blocks of two rows of 48-pixel targets. Above, the buttons, each
    // option of the stroke kinds, the symmetries, the pen modes and the pen's colour; below,
    // the click's choices, the fill's colour, the colour types, the check boxes as pictures
    // and the number fields, each with arrows of two 48-pixel buttons and its value in a large
    // face. The simple panel: the targets a young child needs, in one block. Neither shows the
    // swatch "<" (the pen colour's targets show the colour) nor the spiral's caption (its
    // fields say their names in their hints).
    struct At {
        Control* c;
        int l, t, w, h;
        int font = 0;  // the face's height, 0: the word panel's
    };
    constexpr int T = kTarget, row2 = 4 + T + 4, low = 112, low2 = low + T + 4;
    constexpr int arrows = 2 * 52, value = 24, value_top = low + 24;
    const At pictures[] = {
        {&new_black_button, 6, 4, T, T},
        {&new_white_button, 6, row2, T, T},
        {&save_button, 62, 4, T, T},
        {&open_button, 62, row2, T, T},
        {&previous_button, 118, 4, T, T},
        {&next_button, 118, row2, T, T},
        {&stroke_kind_choice, 176, 4, 3 * 52, 2 * 52},
        {&symmetry_choice, 340, 4, 4 * 52, 2 * 52},
        {&petals_caption, 552, 4, 48, 13},
        {&petals_field, 552, 28, T, T, value},
        {&petals_arrows, 602, 4, T, arrows},
        {&pen_mode_list, 658, 4, 8 * 52, 2 * 52},
        {&pen_colour_choice, 1082, 4, 52, 2 * 52},
        {&pen_colour_button, 1138, 4, T, T},
        {&sweep_button, 1194, 4, T, T},
        {&stop_button, 1194, row2, T, T},
        {&help_button, 1250, 4, T, T},
        {&quit_button, 1250, row2, T, T},
        {&menu_colour_button, 1306, row2, T, T},
        // The lower block.
        {&paint_mode_choice, 6, low, 3 * 52, 52},
        {&paint_colour_choice, 6, low + 52, 2 * 52, 52},
        {&paint_colour_button, 112, low2 + 2, T, T},
        {&colour_type_choice, 170, low, 2 * 52, 2 * 52},
        {&gradient_origin_button, 282, low + 2, T, T},
        {&centre_button, 282, low2 + 2, T, T},
        {&thickness_caption, 338, low, 56, 13},
        {&thickness_field, 338, value_top, 56, T, value},
        {&thickness_arrows, 398, low, T, arrows},
        {&random_width_box, 452, low, 52, 52},
        {&clones_caption, 510, low, 56, 13},
        {&clones_field, 510, value_top, 56, T, value},
        {&clones_arrows, 570, low, T, arrows},
        {&shadow_1_box, 624, low, 52, 52},
        {&shadow_2_box, 624, low + 52, 52, 52},
        {&shadow_width_field, 682, value_top, 56, T, value},
        {&shadow_width_arrows, 742, low, T, arrows},
        {&spiral_box, 796, low, 52, 52},
        {&turns_field, 854, value_top, 56, T, value},
        {&turns_arrows, 914, low, T, arrows},
        {&factor_field, 970, value_top, 72, T, value},
        {&factor_arrows, 1046, low, T, arrows},
        {&auto_hide_box, 1100, low, 52, 52},
        {&focus_trap, 1102, 178, 110, T},
        {&directory_label, 1158, low, 121, 13},
        {&generic_name_field, 1158, 128, 204, T},
        {&progress_x, 1222, 180, 7, 13},
        {&progress_y, 1252, 180, 7, 13},
        {&version_label, 1282, 180, 56, 13},
        {&centre_prompt, 1222, 200, 77, 13},
    };
    const At simple[] = {
        {&new_black_button, 6, 4, T, T},
        {&new_white_button, 6, row2, T, T},
        {&previous_button, 62, 4, T, T},
        {&next_button, 62, row2, T, T},
        {&save_button, 118, 4, T, T},
        {&stroke_kind_choice, 176, 4, 3 * 52, 2 * 52},
        {&symmetry_choice, 340, 4, 4 * 52, 2 * 52},
        {&petals_caption, 552, 4, 48, 13},
        {&petals_field, 552, 28, T, T, value},
        {&petals_arrows, 602, 4, T, arrows},
        {&pen_colour_choice, 658, 4, 52, 2 * 52},
        {&pen_colour_button, 714, 4, T, T},
        // It holds the keyboard's focus, out of the way.
        {&focus_trap, 714, row2, 100, T},
    };
    picture_design_ = design_;
    simple_design_ = design_;
    simple_keeps_.assign(design_.size(), false);
    auto index_of = [this](const Control* c) {
        const auto at = std::find(tool_panel.children.begin(), tool_panel.children.end(), c);
        return static_cast<std::size_t>(at - tool_panel.children.begin());
    };
    for (const At& a : pictures) {
        Design& d = picture_design_[index_of(a.c)];
        d.left = a.l, d.top = a.t, d.width = a.w, d.height = a.h;
        if (a.font > 0) d.font.height = a.font;
    }
    for (const At& a : simple) {
        const std::size_t i = index_of(a.c);
        Design& d = simple_design_[i];
        d.left = a.l, d.top = a.t, d.width = a.w, d.height = a.h;
        if (a.font > 0) d.font.height = a.font;
        simple_keeps_[i] = true;
    }
}

void PanelControls::set_mode_silently(PanelMode m) {
    mode_ = m;
    place_switch();
}

void PanelControls::place_switch(int screen_width) {
    panel_switch.set_visible(switch_allowed && mode_ != PanelMode::simple);
    const Box b = mode_ == PanelMode::words ? kSwitchInWords : kSwitchInPictures;
    const int design_width = mode_ == PanelMode::words ? kDesignWidth : kPictureDesignWidth;
    if (screen_width <= 0) screen_width = client_width_ > 0 ? client_width_ : design_width;
    if (screen_width >= design_width) {
        panel_switch.set_bounds(b.left + (screen_width - design_width) / 2, b.top, b.width,
                                b.height);
        return;
    }
    const double k = static_cast<double>(screen_width) / design_width;
    auto scale_to = [k](int v) { return static_cast<int>(std::lround(v * k)); };
    if (mode_ == PanelMode::words) {
        panel_switch.set_bounds(scale_to(b.left), scale_to(b.top), std::max(1, scale_to(b.width)),
                                std::max(1, scale_to(b.height)));
    } else {
        const int l = scale_to(b.left), t = scale_to(b.top);
        panel_switch.set_bounds(l, t, std::max(1, scale_to(b.left + b.width) - l),
                                std::max(1, scale_to(b.top + b.height) - t));
    }
}

void PanelControls::set_mode(PanelMode m) {
    mode_ = m;
    show_for_mode();
    if (client_width_ > 0) {
        lay_out(client_width_);
        dock_panel();
    }
}

void PanelControls::show_for_mode() {
    for (std::size_t i = 0; i < tool_panel.children.size(); ++i) {
        Control& c = *tool_panel.children[i];
        bool shown = design_visible_[i];
        if (mode_ == PanelMode::simple) shown = shown && simple_keeps_[i];
        // The pictures show the pen's colour on the pen colour's own targets.
        if (&c == &pen_swatch) shown = shown && mode_ == PanelMode::words;
        if (&c == &spiral_caption) shown = shown && mode_ != PanelMode::pictures;
        c.set_visible(shown);
    }
    place_switch();
}

// The pairs hold references to this object's members, so the returned vector must not outlive it.
// load uses them to check a field against the range of its own arrows.
std::vector<PanelControls::NumberField> PanelControls::number_fields() {
    return {{petals_field, petals_arrows}, {thickness_field, thickness_arrows},
            {turns_field, turns_arrows},   {factor_field, factor_arrows},
            {clones_field, clones_arrows}, {shadow_width_field, shadow_width_arrows}};
}

bool PanelControls::set_client_size(int w, int h) {
    // An unchanged size returns before docking. A caller that has altered only the panel's height
    // or alignment must call dock_panel itself.
    if (w == client_width_ && h == client_height_) return false;
    client_width_ = w;
    client_height_ = h;
    dock_panel();
    return true;
}

int PanelControls::picture_area_height() const {
    // Only a panel that is both visible and docked takes room from the picture. With a client
    // height of 800 and a panel of 132 the picture gets 668; with the panel hidden or undocked it
    // gets all 800.
    const bool reserve = tool_panel.visible() && tool_panel.alignment() == Alignment::bottom;
    return reserve ? client_height_ - tool_panel.height() : client_height_;
}

void PanelControls::dock_panel() {
    if (tool_panel.alignment() != Alignment::bottom) return;
    // Keeps the panel's height and computes the top from it, 800 - 132 = 668, the same figure as
    // picture_area_height, so the picture ends where a visible docked panel begins.
    tool_panel.set_bounds(0, client_height_ - tool_panel.height(), client_width_,
                          tool_panel.height());
}

void PanelControls::lay_out(int screen_width) {
    const std::vector<Design>& design = mode_ == PanelMode::words      ? design_
                                        : mode_ == PanelMode::pictures ? picture_design_
                                                                       : simple_design_;
    const int design_width = mode_ == PanelMode::words      ? kDesignWidth
                             : mode_ == PanelMode::pictures ? kPictureDesignWidth
                                                            : kSimpleDesignWidth;
    for (std::size_t i = 0; i < tool_panel.children.size(); ++i) {
        Control& c = *tool_panel.children[i];
        const Design& d = design[i];
        c.set_bounds(d.left, d.top, d.width, d.height);
        c.font = d.font;
    }
    tool_panel.set_height(mode_ == PanelMode::words      ? design_panel_height_
                          : mode_ == PanelMode::pictures ? kPictureDesignHeight
                                                         : kSimpleDesignHeight);
    if (screen_width >= design_width) {
        const int offset = (screen_width - design_width) / 2;
        for (Control* c : tool_panel.children) c->set_left(c->left() + offset);
        place_switch(screen_width);
        return;
    }
    const double k = static_cast<double>(screen_width) / design_width;
    auto scale_to = [k](int v) { return static_cast<int>(std::lround(v * k)); };
    for (Control* c : tool_panel.children) {
        if (mode_ == PanelMode::words) {
            c->set_bounds(scale_to(c->left()), scale_to(c->top()),
                          std::max(1, scale_to(c->width())), std::max(1, scale_to(c->height())));
        } else {
            // The picture panels scale each edge, so that controls side by side stay apart.
            const int l = scale_to(c->left()), t = scale_to(c->top());
            c->set_bounds(l, t, std::max(1, scale_to(c->left() + c->width()) - l),
                          std::max(1, scale_to(c->top() + c->height()) - t));
        }
        c->font.height = std::max(1, scale_to(c->font.height));
    }
    tool_panel.set_bounds(tool_panel.left(), tool_panel.top(), screen_width,
                          scale_to(tool_panel.height()));
    place_switch(screen_width);
}

// Writes each panel, its number of children and the children in order, then the timers and the
// client size. load reads in exactly this sequence, so a change here needs the same change there.
// design_ is not written, as the constructor rebuilds it.
void PanelControls::save(StateWriter& w) const {
    for (const Panel* panel : {&tool_panel, &help_panel}) {
        panel->save(w);
        w.number(static_cast<std::int64_t>(panel->children.size()));
        for (const Control* c : panel->children) c->save(w);
    }
    slow_timer.save(w);
    fast_timer.save(w);
    w.number(client_width_);
    w.number(client_height_);
}

void PanelControls::load(StateReader& r) {
    for (Panel* panel : {&tool_panel, &help_panel}) {
        panel->load(r);
        // The constructor fixes the children, so another count means the data doesn't fit this set
        // of controls. The check comes before any child is read, as the reads that follow would be
        // out of step.
        if (r.number() != static_cast<std::int64_t>(panel->children.size())) throw DamagedState{};
        for (Control* c : panel->children) c->load(r);
    }
    slow_timer.load(r);
    fast_timer.load(r);
    // Assigned directly, without set_client_size, so that restoring doesn't dock the panel again.
    client_width_ = r.integer();
    client_height_ = r.integer();
    // The number fields no one types into hold what their arrows wrote: plain digits within
    // the arrows' range (the thickness excepted: the settings file and the keys set it too).
    for (const NumberField& n : number_fields()) {
        // Of the fields as constructed, only factor_field is open to typing; with the thickness
        // also passed over, petals, turns, clones and shadow width remain to be checked. The
        // address comparison picks out the thickness member itself.
        if (!n.field.read_only || &n.field == &thickness_field) continue;
        const std::string& t = n.field.text();
        // These tests come before stoi, which throws its own exceptions on text without digits or
        // on overflow. Nine digits reach at most 999999999, which fits a 32-bit int. Signs and
        // blanks, which stoi would accept, are refused too.
        if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
            throw DamagedState{};
        const int v = std::stoi(t);
        // Both ends of the range are allowed: "0" passes for clones, which run from 0 to 100, but
        // not for the shadow width, which starts at 1.
        if (v < n.arrows.min || v > n.arrows.max) throw DamagedState{};
    }
}

}  // namespace velimo
