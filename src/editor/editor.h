// SPDX-License-Identifier: GPL-3.0-or-later
// The editor: the window's behaviour without the window, and the one place where its parts
// are built and wired together (the composition root). Each part owns its state and is given
// in its constructor what else it may touch (the end of a stroke is a part too:
// tools/stroke_end.h). The view calls the entry points below for every user action; each is
// recorded in the drawing's journal, then dispatched (editor.cpp). The click handlers are
// wired in wiring.cpp, the handler chains several controls share (and the quit question) are
// in chains.cpp. Start-up is the `StartUp` part's (start_up.h), the checkpoint of the
// drawing's state the `Checkpoint` part's (checkpoint.h), each given the parts it sets up or
// saves and keeping its one fixed order; the replay on the screen and the film are the
// `Films` part's (film.h), posters and printing the `Posters` part's (poster.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "colour/colours.h"
#include "colour/sweep.h"
#include "editor/checkpoint.h"
#include "editor/film.h"
#include "editor/journal.h"
#include "editor/modal_platform.h"
#include "editor/poster.h"
#include "editor/redrawing.h"
#include "editor/start_up.h"
#include "panel/auto_hide.h"
#include "panel/colour_dialog.h"
#include "panel/keyboard.h"
#include "panel/panel_controls.h"
#include "pixels/sheet.h"
#include "sound/music.h"
#include "storage/configuration.h"
#include "storage/history.h"
#include "storage/locations.h"
#include "storage/saved_pictures.h"
#include "storage/settings.h"
#include "symmetry/centre_mark.h"
#include "symmetry/renderer.h"
#include "symmetry/stroke_settings.h"
#include "tools/curve.h"
#include "tools/dots.h"
#include "tools/fan.h"
#include "tools/freehand.h"
#include "tools/line.h"
#include "tools/no_tool.h"
#include "tools/stroke.h"
#include "tools/stroke_end.h"
#include "tools/stroke_steps.h"
#include "tools/tool.h"
#include "tools/touches.h"

namespace velimo {

// A live editor draws for the user and keeps the drawing's journal; a replay's editor draws
// again what a journal says, and keeps, writes, plays and asks nothing of its own.
enum class EditorMode { live, replay };

class Editor {
public:
    // `configuration`: what a grown-up set for the drawing (storage/configuration.h); a replay's
    // editor takes what the drawing's checkpoint holds of it.
    explicit Editor(Platform& platform, EditorMode mode = EditorMode::live,
                    Configuration configuration = {});
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // ---- What the view observes ----
    // The control models of the tool panel and the help panel: the view makes one widget
    // per model, writes the user's changes into it and shows its changes.
    PanelControls& controls() { return controls_; }
    const PanelControls& controls() const { return controls_; }
    // The picture, shown as it is; the view takes what changed of it (its dirty tiles).
    Picture& picture() { return sheet.image; }
    const Picture& picture() const { return sheet.image; }

    // ---- For tests and benchmarks ----
    // The parts, to set a case up and to read what it did. The view never uses them: it
    // calls the entry points below.
    struct Parts {
        Platform& platform;
        ColourDialog& colour_dialog;
        Sheet& sheet;
        Picture& image;
        SymmetricRenderer& renderer;
        Colours& colours;
        Stroke& mouse_stroke;
        PointerState& pointer;
        History& history;
        CurveTool& curve;
        SavedPictures& saved_pictures;
        Settings& settings;
        ColouringSweep& sweep;
        AutoHide& auto_hide;
        Music& music;
        Keyboard& keyboard;
        const std::string& program_directory;
        const Locations& locations;
        Journal& journal;
        Touches& touches;
    };
    Parts parts() {
        return {
            .platform = platform,
            .colour_dialog = colour_dialog,
            .sheet = sheet,
            .image = image,
            .renderer = renderer,
            .colours = colours,
            .mouse_stroke = mouse_stroke,
            .pointer = pointer,
            .history = history,
            .curve = curve,
            .saved_pictures = saved_pictures,
            .settings = settings,
            .sweep = sweep,
            .auto_hide = auto_hide,
            .music = music,
            .keyboard = keyboard,
            .program_directory = start_up.program_directory(),
            .locations = start_up.locations(),
            .journal = journal_,
            .touches = touches,
        };
    }
    // The drawing's journal since start-up.
    const Journal& journal() const { return journal_; }
    // What the configuration set.
    const Configuration& configuration() const { return configuration_; }

    // ---- What the view calls ----
    // Each call is recorded in the drawing's journal, then done.
    // Creation: the start values, in their fixed order of steps.
    void start();
    // The window's first activation: the settings file is read, the focus goes to its trap.
    void on_activation();
    // The window's client area has this size in its own (logical) pixels, and the picture
    // this size in device pixels. At start-up it makes the first picture. Once started, a new
    // size (the screen changed under the window) lays the tool panel out afresh and puts it
    // at its new home; a new picture size keeps the drawing at its top left (cut, or padded
    // with the background colour), puts the centre in the middle of the picture and, when
    // something is drawn, is a step of the history.
    void resize(int width, int height, int pixel_width, int pixel_height);
    // At a desktop scale of 1.
    void resize(int width, int height) { resize(width, height, width, height); }
    // The pointer over the picture, in picture pixels. A move that comes with no button held
    // ends a stroke whose release never came (it went to a box, or elsewhere). A failure
    // during a stroke ends it, so that it is reported once.
    void on_press(MouseButton button, int x, int y);
    void on_move(int x, int y, bool button_held = true);
    void on_release(MouseButton button, int x, int y);
    // Fingers on the picture, in picture pixels, by the ids the screen gives them; a lift
    // with how long its finger was down (ms, the window's clock). The screen gave the touches
    // up: every finger's stroke ends.
    void touch_begin(std::int64_t id, int x, int y);
    void touch_move(std::int64_t id, int x, int y);
    void touch_end(std::int64_t id, int x, int y, std::int64_t held_ms);
    void touch_cancel();
    // The pen on the picture: its pressure in 1/kFullPressure as the window read it, the end
    // that presses (the eraser or the tip); how long it was down at its release. Near the
    // screen and away from it.
    void pen_press(int x, int y, int pressure, bool eraser);
    void pen_move(int x, int y, int pressure);
    void pen_release(int x, int y, std::int64_t held_ms);
    void pen_near();
    void pen_away();
    // The pointer at the bottom edge of the screen (a finger or the pen at its bottom row).
    void pointer_at_bottom();
    // Keys: every key code (`repeated` for a held key's repeats), then the characters; the
    // Ctrl key's release.
    void key_down(std::uint16_t code, Modifiers m, bool repeated = false);
    void key_up(std::uint16_t code);
    // The tool panel's switch: words to pictures and back (nothing in the simple panel, nor
    // where the configuration locks the panel's mode).
    void switch_panel();
    void character_typed(char& c);
    // The user's changes of the controls, as the view sees them: a click on a button, an
    // option or a line of the list chosen, a box ticked, a field's text edited, a click on an
    // arrow, the focus entering an option group, a character typed into a field (which its
    // handler may swallow, setting it to 0), the pointer over and pressed on the tool panel's
    // bare surface, a timer's tick.
    void user_click(Control& c);
    void user_index(Control& c, int index);
    void user_check(CheckBox& c, bool checked);
    void user_text(Field& f, const std::string& text);
    void user_step(Arrows& a, int delta);
    void user_enter(OptionGroup& g);
    void field_character(Field& f, char& c);
    void panel_hover(int x, int y);
    void panel_press(MouseButton button);
    void tick(Timer& t);
    // A tick of this timer now would change nothing (and would not be kept): the window may
    // leave it stopped until an input changes that.
    bool tick_changes_nothing(const Timer& t) const;
    // What an entry of the journal says to do: every entry point above records its entry,
    // then hands it here; a replay hands its journal's entries here again.
    void dispatch(Entry& e);
    // The drawing's whole state now, and back: where the journal starts again at each new
    // picture, and where a replay starts from. The way back throws DamagedState when the
    // bytes are not a state (or its picture is larger than `largest_side` either way).
    std::string checkpoint();
    void restore(std::string_view state, std::int64_t largest_side);
    // A control the user types into: its keys are its own (the keyboard's commands leave
    // them alone but for Escape, Return and the F-keys). The focus trap is not one.
    bool takes_typing(const Control& c) const;

    // ---- Handler chains that several controls and keys share ----
    // A new picture in the background colour; a step of the history when something was drawn.
    void new_picture();
    void clear_with_background(Colour background);
    // The two "New" buttons.
    void new_on_background(Colour background);
    // The "Centre" button and the C key: the next click sets the centre.
    void arm_centre_pick();
    // Ctrl: the next click sets the centre, in drawing mode.
    void pick_centre_by_ctrl();
    // Escape while the centre is chosen: the choice and its mark go.
    void cancel_centre_pick();
    // The colouring sweep, then its history picture; keys pressed meanwhile are dropped.
    void run_sweep();
    void toggle_help();
    void close_help();
    // "Quitter ?": on yes the settings are written and the program ends. Where the
    // configuration lets only a grown-up quit, a note says how instead.
    void ask_to_quit();
    // Shift+R: the drawing since its last new picture drawn again from its journal, each
    // input as it came, with the symmetry, the petals, the spiral and the clones now on the
    // panel in place of those of each stroke; the result is the picture, one history step,
    // and goes into the journal (editor/redraw.cpp). A redraw longer than half a second
    // shows its progress, which can cancel it (the picture then stays as it was).
    void redraw_in_current_symmetry();
    // From now on (a replay's editor redrawing): every stroke drawn with these.
    void draw_with(const Redrawing& r);

    // The centre and the symmetry's axes, shown over the picture while the centre is chosen.
    CentreMark centre_mark() const;

    // What the drawing reads of the tool panel now.
    StrokeSettings stroke_settings() const;
    // A segment through the renderer with the present settings.
    void draw(Point start, Point end, PenMode mode, Colour colour);

private:
    // Every part reaches the platform through this: a modal box ends the stroke first.
    ModalPlatform modal_platform_;
    const EditorMode mode_;
    Configuration configuration_;
    Journal journal_;

    // ---- The parts, in the order they are built ----
    Platform& platform;
    PanelControls controls_;
    ColourDialog colour_dialog;
    Sheet sheet;
    Picture& image = sheet.image;
    SymmetricRenderer renderer;
    Colours colours;
    // The mouse's stroke (each finger's and the pen's are the touches', below), what all the
    // strokes share, and the steps the tools draw them with.
    Stroke mouse_stroke;
    PointerState pointer;
    StrokeSteps stroke_steps;
    History history;
    AutoHide auto_hide;
    StrokeEnd stroke_end;
    CurveTool curve;
    // The tools of the pointer kinds; the curve above is the last kind's.
    FreehandTool freehand_tool;
    LineTool lines_tool;
    FanTool fan_tool;
    DotsTool dots_tool;
    LineTool lozenges_tool;
    NoTool no_tool;
    // The fingers and the pen, each a stroke of its own with the tools above.
    Touches touches;
    SavedPictures saved_pictures;
    Settings settings;
    ColouringSweep sweep;
    Music music;
    Keyboard keyboard;
    // The R key's replay and the films (film.h); the posters and Ctrl+P's print (poster.h).
    Films films;
    Posters posters;
    // Start-up (start_up.h): whether the program has started, its directory, the locations.
    StartUp start_up;
    // The checkpoint of the drawing's state (checkpoint.h).
    Checkpoint checkpoint_;

    // The controls and timers a journal names by their place in these lists.
    std::vector<Control*> journal_controls_;
    int control_number(const Control& c) const;
    Control& control_at(std::int64_t number) const;
    // Records an input (a live editor's), then dispatches it; once the outermost input is
    // done, a new picture started during it makes the journal's checkpoint, and the external
    // failures meanwhile are reported to the user.
    void input(Entry& e);
    void input(Entry&& e) { input(e); }
    void end_input();
    // Runs `f`; an external failure (a file that could not be written or read) does not cut
    // short what the input goes on to do: its text is reported to the user once the input is
    // done, so that the drawing takes the same road whether the disk answered or not.
    void guard_external(const std::function<void()>& f);
    // Reports to the user (and records) the external failures since the last report, unless
    // a stroke is held; where an answer follows at once (the quit question), also within an
    // input.
    void report_failures();
    int depth_ = 0;
    bool reporting_ = false;
    bool picture_started_ = false;
    std::string unreported_;
    // The picture just before one from the history was drawn over it.
    Picture picture_before_;
    std::optional<Redrawing> redrawing_;
    // F8 and F9.
    void step_history(bool forward);
    // A new picture in the background colour, where the picture before had this one.
    void new_picture_from(Colour old_background);
    // The calls behind the entry points, not recorded.
    void do_resize(int width, int height, int pixel_width, int pixel_height);
    void do_set_panel_mode(PanelMode m);
    // `grown_up`: Shift+Ctrl+Escape, which asks whatever the configuration says.
    void do_ask_to_quit(bool grown_up = false);
    // "Sauve" and "Ouvrir" in the configuration's folder of pictures.
    void save_into_folder();
    void open_from_folder();
    void do_close_help();
    // The tool of a stroke kind; of a pointer kind (none for the curve).
    Tool& tool(StrokeKind kind);
    PointerTool* pointer_tool(StrokeKind kind);
    void wire();
    // Before a new picture: a held stroke ends (the fingers' and the pen's too), a pending
    // line's rubber band comes off, a curve in progress ends.
    void finish_everything();
    // The picture's size in device pixels.
    int picture_width_ = 0, picture_height_ = 0;
    void pointer_to_centre();
};

}  // namespace velimo
