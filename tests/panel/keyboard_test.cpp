// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/random.h"
#include "support/editor_fixture.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

class KeyboardCommands : public test::EditorFixture {
protected:
    std::ostringstream output;
    void SetUp() override {
        start(160, 200);
        e.parts().music.set_output(output);
    }
    void key(std::uint16_t code, Modifiers m = {}) { e.key_down(code, m); }
    char character(char c) {
        e.character_typed(c);
        return c;
    }
};

TEST_F(KeyboardCommands, EscapeF12AndF1FollowTheOrderOfTheTests) {
    e.toggle_help();
    key(27);  // help shown: only hidden, nothing asked
    EXPECT_TRUE(pf.questions.empty());
    EXPECT_FALSE(e.controls().help_panel.visible());
    key(27);  // help hidden: the quit question
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_EQ(pf.ends, 0);
    e.toggle_help();
    key(123);  // F12 with the help shown: nothing
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_TRUE(e.controls().help_panel.visible());
    e.toggle_help();
    pf.answers = {true};
    key(123);
    EXPECT_EQ(pf.ends, 1);
    // F1 shows the help, and again hides it; the drawing choice stays "dessiner", so the next
    // stroke draws its line instead of filling the picture.
    key(112);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
    EXPECT_TRUE(e.controls().help_panel.visible());
    key(112);
    EXPECT_FALSE(e.controls().help_panel.visible());
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
    e.controls().symmetry_choice.click_select(Symmetry::single);
    e.on_press(MouseButton::left, 10, 10);
    e.on_move(50, 10);
    e.on_release(MouseButton::left, 50, 10);
    EXPECT_EQ(e.parts().image.pixel(30, 10), colours::green);
    EXPECT_EQ(e.parts().image.pixel(30, 50), colours::black);
    // P keeps choosing "peind tant que".
    key(80);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
}

TEST_F(KeyboardCommands, NewPictureAndCtrl) {
    // Shift+E, Ctrl+E and E make a new picture; Ctrl+E arms no centre choice.
    const Modifiers nothing_held, shift{.shift = true}, ctrl{.ctrl = true};
    for (Modifiers m : {nothing_held, shift, ctrl}) {
        e.parts().image.set_pixel(3, 3, colours::red);
        if (m.ctrl) key(17, m);
        key(69, m);
        if (m.ctrl) e.key_up(17);
        EXPECT_EQ(e.parts().image.pixel(3, 3), colours::black);
        EXPECT_FALSE(e.parts().pointer.centre_pick);
    }
    e.parts().image.set_pixel(3, 3, colours::red);
    key(101);  // keypad 5
    EXPECT_EQ(e.parts().image.pixel(3, 3), colours::black);
    // Ctrl alone picks the centre in drawing mode once it goes up; with Alt (or AltGr) it
    // does not.
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    key(17, Modifiers{.alt = true, .ctrl = true});
    e.key_up(17);
    EXPECT_FALSE(e.parts().pointer.centre_pick);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    key(17, ctrl);
    EXPECT_FALSE(e.parts().pointer.centre_pick);  // not while it is down
    e.key_down(17, ctrl, true);                   // held: it repeats, still alone
    e.key_up(17);
    EXPECT_TRUE(e.parts().pointer.centre_pick);
    EXPECT_EQ(pf.cursor, Cursor::cross);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
}

// Ctrl with another key, a click or a press in between is no Ctrl alone.
TEST_F(KeyboardCommands, CtrlWithAnythingElseArmsNoCentreChoice) {
    const Modifiers ctrl{.ctrl = true};
    struct Case {
        const char* what;
        std::function<void()> between;
    };
    const std::vector<Case> cases = {
        {"Ctrl+A", [&] { key(65, ctrl); }},
        {"Ctrl+Shift", [&] { key(16, Modifiers{.shift = true, .ctrl = true}); }},
        {"a press on the picture",
         [&] {
             e.on_press(MouseButton::left, 10, 10);
             e.on_release(MouseButton::left, 10, 10);
         }},
        {"a click on a control", [&] { e.user_click(e.controls().help_button); }},
        {"a box ticked", [&] { e.user_check(e.controls().spiral_box, true); }},
    };
    for (const Case& c : cases) {
        e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
        key(17, ctrl);
        c.between();
        e.key_up(17);
        EXPECT_FALSE(e.parts().pointer.centre_pick) << c.what;
        EXPECT_EQ(pf.cursor, Cursor::arrow) << c.what;
        EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while) << c.what;
        e.parts().pointer.centre_pick = false;
    }
    // A key going up that is not Ctrl arms nothing either.
    key(17, ctrl);
    e.key_up(16);
    EXPECT_FALSE(e.parts().pointer.centre_pick);
}

TEST_F(KeyboardCommands, CtrlSSavesCtrlOOpensCtrlQAsksToQuit) {
    const Modifiers ctrl{.ctrl = true};
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    // As a keyboard sends them: Ctrl down, the letter, Ctrl up.
    key(17, ctrl);
    key(83, ctrl);
    e.key_up(17);
    ASSERT_EQ(pf.saves.size(), 1u);
    EXPECT_TRUE(pf.openings.empty());
    key(17, ctrl);
    key(79, ctrl);
    e.key_up(17);
    EXPECT_EQ(pf.openings.size(), 1u);
    key(17, ctrl);
    key(81, ctrl);
    e.key_up(17);
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_EQ(pf.ends, 0);
    // None of them armed the centre choice or changed the drawing choice; a held one runs
    // once; with Alt (AltGr) or Shift they are no shortcut.
    EXPECT_FALSE(e.parts().pointer.centre_pick);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    e.key_down(83, ctrl, true);
    key(83, Modifiers{.alt = true, .ctrl = true});
    key(83, Modifiers{.shift = true, .ctrl = true});
    key(81, Modifiers{.shift = true, .ctrl = true});
    EXPECT_EQ(pf.saves.size(), 1u);
    EXPECT_EQ(pf.questions.size(), 1u);
    pf.answers = {true};
    key(81, ctrl);
    EXPECT_EQ(pf.ends, 1);
}

TEST_F(KeyboardCommands, EscapeDuringTheCentresChoiceOnlyCancelsIt) {
    const Modifiers ctrl{.ctrl = true};
    // Armed by C, by the "Centre" button, by Ctrl alone.
    const std::vector<std::function<void()>> arms = {
        [&] { key(67); }, [&] { e.user_click(e.controls().centre_button); },
        [&] {
            key(17, ctrl);
            e.key_up(17);
        }};
    e.toggle_help();
    for (std::size_t i = 0; i < arms.size(); ++i) {
        arms[i]();
        ASSERT_TRUE(e.centre_mark().visible) << i;
        ASSERT_EQ(pf.cursor, Cursor::cross) << i;
        key(27);
        EXPECT_FALSE(e.parts().pointer.centre_pick) << i;
        EXPECT_FALSE(e.centre_mark().visible) << i;
        EXPECT_EQ(pf.cursor, Cursor::arrow) << i;
        EXPECT_EQ(e.controls().centre_prompt.caption(), "") << i;
        // Nothing else: no question, the help panel still shown.
        EXPECT_TRUE(pf.questions.empty()) << i;
        EXPECT_TRUE(e.controls().help_panel.visible()) << i;
    }
    // The next click draws instead of moving the centre.
    const Point centre = e.parts().renderer.centre;
    e.on_press(MouseButton::left, 10, 10);
    e.on_move(40, 10);
    e.on_release(MouseButton::left, 40, 10);
    EXPECT_EQ(e.parts().renderer.centre, centre);
    EXPECT_EQ(e.parts().history.current, 0);
    // Escape again hides the help, as before.
    key(27);
    EXPECT_FALSE(e.controls().help_panel.visible());
    EXPECT_TRUE(pf.questions.empty());
}

TEST_F(KeyboardCommands, CommandKeysAndTheirKeypadTwins) {
    key(67);
    EXPECT_EQ(e.controls().centre_prompt.caption(), "clik au centre");
    e.parts().pointer.centre_pick = false;
    e.controls().centre_prompt.set_caption("");
    key(99);
    EXPECT_TRUE(e.parts().pointer.centre_pick);
    key(80);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    key(75);
    EXPECT_EQ(e.parts().history.current, 0);
    EXPECT_EQ(pf.key_drops, 1);
    key(107);
    EXPECT_EQ(e.parts().history.current, 1);
    key(119);
    EXPECT_EQ(e.parts().history.current, 0);
    key(37);
    EXPECT_EQ(e.parts().history.current, 1);
    key(120);
    EXPECT_EQ(e.parts().history.current, 0);
    key(39);
    EXPECT_EQ(e.parts().history.current, 1);
    // The melody plays on its own thread: what it played is read once it is over.
    const std::size_t before = pf.output.buffers.size();
    key(77);
    e.parts().music.wait();
    const std::size_t melody = pf.output.buffers.size() - before;
    EXPECT_GE(melody, 10u);
    EXPECT_LE(melody, 39u);
    key(109);
    e.parts().music.wait();
    EXPECT_GE(pf.output.buffers.size() - before - melody, 10u);
}

TEST_F(KeyboardCommands, SpaceTogglesThePanelAndItsCharacterFollowsIt) {
    e.controls().focus_trap.type_text("piège à focus");
    key(32);
    EXPECT_FALSE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.controls().focus_trap.text(), "");
    EXPECT_EQ(character(' '), 0);  // the panel is hidden: swallowed
    key(32);
    EXPECT_TRUE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.controls().tool_panel.top(), e.parts().auto_hide.home_top);
    EXPECT_EQ(character(' '), ' ');
}

TEST_F(KeyboardCommands, CharactersChoosePenModesOnlyWhileThePanelIsOutOfSight) {
    EXPECT_EQ(character('5'), '5');
    EXPECT_EQ(e.parts().colours.mode, PenMode::copy);
    EXPECT_EQ(character('w'), 'w');
    EXPECT_EQ(e.controls().thickness_field.text(), "1");
    e.controls().tool_panel.set_visible(false);
    const std::vector<std::pair<unsigned char, PenMode>> cases = {
        {'&', PenMode::copy},          {'1', PenMode::copy},           {233, PenMode::merge},
        {'"', PenMode::mask},          {'\'', PenMode::merge_not_pen}, {'(', PenMode::xor_pen},
        {'5', PenMode::xor_pen},       {'-', PenMode::black},          {232, PenMode::white},
        {'_', PenMode::nop},           {231, PenMode::invert},         {224, PenMode::not_copy},
        {'q', PenMode::merge_pen_not}, {'S', PenMode::mask_pen_not},   {'d', PenMode::mask_not_pen},
        {'F', PenMode::not_merge},     {'g', PenMode::not_mask},       {'H', PenMode::not_xor_pen}};
    for (auto [c, mode] : cases) {
        e.parts().auto_hide.armed = true;
        EXPECT_EQ(character(static_cast<char>(c)), 0) << int(c);
        EXPECT_EQ(e.parts().colours.mode, mode) << int(c);
        EXPECT_EQ(e.parts().image.pen_mode(), mode) << int(c);
        EXPECT_FALSE(e.parts().auto_hide.armed);
    }
    EXPECT_EQ(character('z'), 0);
    EXPECT_EQ(e.parts().colours.mode, PenMode::not_xor_pen);
    // Slid down out of sight, the panel is visible yet the characters act.
    e.controls().tool_panel.set_visible(true);
    e.controls().tool_panel.set_alignment(Alignment::none);
    e.controls().tool_panel.set_top(pf.height);
    EXPECT_EQ(character('1'), 0);
    EXPECT_EQ(e.parts().colours.mode, PenMode::copy);
}

TEST_F(KeyboardCommands, ThicknessStepsOfFour) {
    e.controls().tool_panel.set_visible(false);
    for (auto [before, c, after] : std::vector<std::tuple<const char*, char, const char*>>{
             {"1", 'X', "1"}, {"6", 'x', "2"}, {"98", 'W', "102"}, {"5", 'w', "9"}}) {
        e.controls().thickness_field.type_text(before);
        character(c);
        EXPECT_EQ(e.controls().thickness_field.text(), after) << before << c;
    }
    e.controls().thickness_field.type_text("abc");
    try {
        character('x');
        ADD_FAILURE();
    } catch (const Error& err) {
        EXPECT_EQ(std::string(err.what()), "'abc' n'est pas une valeur entière correcte");
    }
    EXPECT_EQ(e.controls().thickness_field.text(), "abc");
}

TEST_F(KeyboardCommands, NumberFieldsDropTheSpace) {
    for (const PanelControls::NumberField& n : e.controls().number_fields()) {
        char c = ' ';
        n.field.on_character(c);
        EXPECT_EQ(c, 0) << n.field.name();
        c = '7';
        n.field.on_character(c);
        EXPECT_EQ(c, '7');
    }
}

TEST_F(KeyboardCommands, CtrlZAndCtrlShiftZStepTheHistoryAsTheHintsSay) {
    EXPECT_EQ(e.controls().previous_button.hint, "Ctrl + Z");
    EXPECT_EQ(e.controls().next_button.hint, "Ctrl +Maj + Z");
    for (int i = 0; i < 3; ++i) e.parts().history.snapshot();
    ASSERT_EQ(e.parts().history.current, 2);
    const Modifiers ctrl{.ctrl = true}, ctrl_shift{.shift = true, .ctrl = true};
    // As a keyboard sends it: Ctrl goes down first, then Z, then Ctrl goes up.
    key(17, ctrl);
    key(90, ctrl);
    e.key_up(17);
    EXPECT_EQ(e.parts().history.current, 1);
    EXPECT_FALSE(e.parts().pointer.centre_pick);  // Ctrl+Z leaves no centre choice behind
    EXPECT_EQ(pf.cursor, Cursor::arrow);
    key(90, ctrl);
    EXPECT_EQ(e.parts().history.current, 0);
    key(16, ctrl_shift);
    key(90, ctrl_shift);
    EXPECT_EQ(e.parts().history.current, 1);
    // A centre choice the C key armed stays.
    key(67);
    key(17, ctrl);
    key(90, ctrl);
    e.key_up(17);
    EXPECT_TRUE(e.parts().pointer.centre_pick);
    EXPECT_EQ(e.parts().history.current, 0);
    // Ctrl+Alt+Z (AltGr) is no history step; plain Z nothing at all.
    key(90, Modifiers{.alt = true, .ctrl = true});
    key(90);
    EXPECT_EQ(e.parts().history.current, 0);
}

TEST_F(KeyboardCommands, AHeldKeyRepeatsNoCommandThatChangesThePicture) {
    auto repeat = [&](std::uint16_t code, Modifiers m = {}) { e.key_down(code, m, true); };
    // E, keypad 5: no new picture.
    for (std::uint16_t code : {69, 101}) {
        e.parts().image.set_pixel(3, 3, colours::red);
        repeat(code);
        EXPECT_EQ(e.parts().image.pixel(3, 3), colours::red) << code;
    }
    // K, keypad +: no sweep, no history picture.
    for (std::uint16_t code : {75, 107}) {
        repeat(code);
        EXPECT_EQ(e.parts().history.last, -1) << code;
        EXPECT_EQ(pf.key_drops, 0) << code;
    }
    // The history steps: F8, F9, the arrows, Ctrl+Z, Ctrl+Shift+Z.
    for (int i = 0; i < 3; ++i) e.parts().history.snapshot();
    e.parts().history.previous();
    ASSERT_EQ(e.parts().history.current, 1);
    const Modifiers ctrl{.ctrl = true}, ctrl_shift{.shift = true, .ctrl = true};
    for (auto [code, m] : std::vector<std::pair<std::uint16_t, Modifiers>>{
             {119, {}}, {120, {}}, {37, {}}, {39, {}}, {90, ctrl}, {90, ctrl_shift}}) {
        repeat(code, m);
        EXPECT_EQ(e.parts().history.current, 1) << code;
    }
    // The others repeat as before: space, C, P, the centre by Ctrl.
    repeat(32);
    EXPECT_FALSE(e.controls().tool_panel.visible());
    repeat(32);
    EXPECT_TRUE(e.controls().tool_panel.visible());
    repeat(67);
    EXPECT_TRUE(e.parts().pointer.centre_pick);
    repeat(80);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    // A first press of each still acts.
    key(69);
    EXPECT_EQ(e.parts().image.pixel(3, 3), colours::black);
    EXPECT_EQ(e.parts().history.current, 2);  // the new picture is a step of the history
    key(119);
    EXPECT_EQ(e.parts().history.current, 1);
}

TEST_F(KeyboardCommands, FieldsTheUserTypesIntoKeepTheirKeys) {
    // Escape, Return and the F-keys keep their commands there; nothing else does.
    for (std::uint16_t code : {27, 13, 112, 119, 120, 123, 135})
        EXPECT_TRUE(Keyboard::command_while_typing(code)) << code;
    for (std::uint16_t code : {32, 37, 39, 38, 40, 8,  46, 9,  17,  16,  18, 65,
                               69, 75, 77, 80, 67, 90, 49, 53, 101, 107, 109})
        EXPECT_FALSE(Keyboard::command_while_typing(code)) << code;
    // Which fields take typing: the generic name, the spiral factor (the one number field the
    // user types into), the help text; not the focus trap, not a read-only field.
    const auto& c = e.controls();
    EXPECT_TRUE(e.takes_typing(c.generic_name_field));
    EXPECT_TRUE(e.takes_typing(c.factor_field));
    EXPECT_TRUE(e.takes_typing(c.help_text_area));
    for (const Control* refusal : std::initializer_list<const Control*>{
             &c.focus_trap, &c.petals_field, &c.thickness_field, &c.pen_mode_list,
             &c.stroke_kind_choice, &c.quit_button})
        EXPECT_FALSE(e.takes_typing(*refusal)) << refusal->name();
}

TEST_F(KeyboardCommands, TheMelodyPlaysWhileTheWindowGoesOnAndANewOneReplacesIt) {
    using namespace std::chrono;
    replace_clock(3);
    // The melody the seed gives, for its number of tones.
    test::RecordedOutput reference;
    Music(reference, output).play();
    const std::size_t n = reference.buffers.size();

    test::HeldOutput tone(true);
    test::FakePlatform p;
    p.other_output = &tone;
    p.width = 160;
    p.height = 200;
    p.directory = dir.path();
    Editor ed(p);
    ed.start();
    ed.parts().music.set_output(output);
    const auto start = steady_clock::now();
    ed.key_down(77, {});
    EXPECT_LT(steady_clock::now() - start, milliseconds(400)) << "M held the window";
    ASSERT_TRUE(tone.wait_for_tones(1));
    // While the first tone plays, a stroke draws.
    ed.controls().symmetry_choice.click_select(Symmetry::single);
    ed.controls().thickness_field.type_text("1");
    ed.on_press(MouseButton::left, 10, 10);
    ed.on_move(40, 10);
    ed.on_release(MouseButton::left, 40, 10);
    EXPECT_NE(ed.parts().image.pixel(20, 10), colours::black);
    // A second M: the first melody ends with its tone, the second plays whole.
    ed.key_down(77, {});
    tone.release_tones();
    ed.parts().music.wait();
    const auto buffers = tone.buffers();
    ASSERT_EQ(buffers.size(), 1 + n);
    EXPECT_EQ(buffers[0], reference.buffers[0]);
    EXPECT_EQ(std::vector(buffers.begin() + 1, buffers.end()), reference.buffers);
    for (std::thread::id f : tone.threads()) EXPECT_NE(f, std::this_thread::get_id());
    replace_clock(0);
}

TEST_F(KeyboardCommands, TheEndOfTheProgramStopsTheMelody) {
    test::HeldOutput tone(true);
    {
        test::FakePlatform p;
        p.other_output = &tone;
        p.directory = dir.path();
        Editor ed(p);
        ed.start();
        ed.parts().music.set_output(output);
        ed.key_down(77, {});
        ASSERT_TRUE(tone.wait_for_tones(1));
    }  // the editor goes with the window: the tone playing ends, no other follows
    EXPECT_EQ(tone.buffers().size(), 1u);
}

}  // namespace
}  // namespace velimo
