// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

class PanelAutoHide : public test::EditorFixture {
protected:
    // At least the design width: the panel keeps its design height of 132.
    void SetUp() override { start(1400, 600); }
    void armed() { e.parts().auto_hide.armed = true; }
    void fast_ticks(int n) {
        for (int i = 0; i < n; ++i) e.controls().fast_timer.tick();
    }
};

TEST_F(PanelAutoHide, ASlideRunsOnePixelPerFastTickUntilOutOfSight) {
    EXPECT_EQ(e.parts().auto_hide.home_top, 468);
    e.controls().auto_hide_box.click_check(true);
    armed();
    e.controls().fast_timer.tick();  // pending only: nothing moves
    EXPECT_EQ(e.controls().fast_timer.interval(), 20);
    EXPECT_EQ(e.controls().tool_panel.top(), 468);
    e.controls().slow_timer.tick();
    EXPECT_EQ(e.controls().slow_timer.interval(), 10000);
    EXPECT_TRUE(e.parts().auto_hide.running);
    e.controls().fast_timer.tick();
    EXPECT_EQ(e.controls().tool_panel.alignment(), Alignment::none);
    EXPECT_EQ(e.controls().tool_panel.top(), 469);
    EXPECT_EQ(e.controls().picture_area_height(), 600);  // the picture area extends under the panel
    fast_ticks(131);
    EXPECT_EQ(e.controls().tool_panel.top(), 600);
    EXPECT_TRUE(e.parts().auto_hide.running);
    e.controls().fast_timer.tick();
    EXPECT_FALSE(e.parts().auto_hide.running);
    EXPECT_FALSE(e.parts().auto_hide.armed);
    EXPECT_TRUE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.controls().tool_panel.top(), 600);
    // Out of sight, the toggle brings it home without hiding it.
    e.parts().auto_hide.toggle();
    EXPECT_TRUE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.controls().tool_panel.top(), 468);
}

TEST_F(PanelAutoHide, UntickedBoxFreezesThePanelButTheStatesGoOn) {
    armed();
    e.controls().slow_timer.tick();
    EXPECT_TRUE(e.parts().auto_hide.running);
    fast_ticks(5);
    EXPECT_EQ(e.controls().fast_timer.interval(), 1000);
    EXPECT_EQ(e.controls().tool_panel.top(), 468);
    e.controls().auto_hide_box.click_check(true);
    fast_ticks(3);
    EXPECT_EQ(e.controls().tool_panel.top(), 471);
    e.controls().auto_hide_box.click_check(false);
    fast_ticks(3);
    EXPECT_EQ(e.controls().tool_panel.top(), 471);
    // A pointer move over the panel brings it home; the slide stays pending.
    e.parts().auto_hide.hover(10);
    EXPECT_EQ(e.controls().tool_panel.top(), 468);
    EXPECT_FALSE(e.parts().auto_hide.running);
    EXPECT_TRUE(e.parts().auto_hide.armed);
    e.controls().slow_timer.tick();
    EXPECT_TRUE(e.parts().auto_hide.running);
}

TEST_F(PanelAutoHide, CancelledMidSlideThenToggled) {
    e.controls().auto_hide_box.click_check(true);
    armed();
    e.controls().slow_timer.tick();
    fast_ticks(10);
    EXPECT_EQ(e.controls().tool_panel.top(), 478);
    e.parts().auto_hide.disarm();
    fast_ticks(5);
    EXPECT_EQ(e.controls().tool_panel.top(), 478);
    e.controls().focus_trap.type_text("abc");
    e.parts().auto_hide.toggle();  // on the screen: hidden
    EXPECT_FALSE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.controls().focus_trap.text(), "");
    e.parts().auto_hide.toggle();  // shown at home
    EXPECT_TRUE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.controls().tool_panel.top(), 468);
}

TEST_F(PanelAutoHide, TheSlowTimerKeepsItsRhythm) {
    e.controls().slow_timer.tick();
    e.controls().slow_timer.tick();
    e.parts().auto_hide.hover(0);
    e.controls().slow_timer.tick();
    EXPECT_EQ(e.controls().slow_timer.restarts(), 1);
    EXPECT_EQ(e.controls().slow_timer.interval(), 10000);
}

TEST_F(PanelAutoHide, HintSwitchThresholds) {
    struct Case {
        int width;
        std::vector<std::pair<int, bool>> x;
    };
    for (const auto& c : std::vector<Case>{
             {1377, {{0, false}, {1344, false}, {1345, true}}},
             {1920, {{0, true}, {223, true}, {224, false}, {1615, false}, {1616, true}}}}) {
        test::FakePlatform p;
        p.width = c.width;
        p.height = 700;
        p.directory = dir.path();
        Editor ed(p);
        ed.start();
        EXPECT_TRUE(ed.controls().tool_panel.hint_enabled());
        for (auto [x, show] : c.x) {
            ed.parts().auto_hide.hover(x);
            EXPECT_EQ(ed.controls().tool_panel.hint_enabled(), show) << c.width << " x=" << x;
        }
    }
}

TEST_F(PanelAutoHide, MenuColour) {
    const Colour button = e.controls().menu_colour_button.colour();
    pf.colours = {std::nullopt, 0x0000AA, 0x00BB00};
    e.parts().auto_hide.press_on_panel(MouseButton::right);
    EXPECT_EQ(e.controls().tool_panel.colour(), 0x4080FFu);
    e.parts().auto_hide.press_on_panel(MouseButton::left);  // other buttons do nothing
    e.parts().auto_hide.press_on_panel(MouseButton::right);
    EXPECT_EQ(e.controls().tool_panel.colour(), 0x0000AAu);
    EXPECT_EQ(e.controls().menu_colour_button.colour(), button);
    e.controls().menu_colour_button.click();
    EXPECT_EQ(e.controls().tool_panel.colour(), 0x00BB00u);
    EXPECT_EQ(e.controls().menu_colour_button.colour(), 0x00BB00u);
    EXPECT_EQ(pf.initial_colours, (std::vector<Colour>{colours::black, colours::black, 0x0000AA}));
}

TEST_F(PanelAutoHide, ThePointerAtTheBottomEdgeBringsBackAPanelThatSlidOutOfSight) {
    e.controls().auto_hide_box.click_check(true);
    armed();
    e.controls().slow_timer.tick();
    fast_ticks(50);
    // Part-way down: the pointer can reach the panel itself; the edge does nothing yet.
    e.pointer_at_bottom();
    EXPECT_EQ(e.controls().tool_panel.top(), 518);
    fast_ticks(83);
    ASSERT_EQ(e.controls().tool_panel.top(), 600);
    ASSERT_FALSE(e.parts().auto_hide.running);
    e.pointer_at_bottom();
    EXPECT_EQ(e.controls().tool_panel.top(), 468);
    EXPECT_TRUE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.controls().slow_timer.interval(), 10000);
    // A panel hidden by the space key stays hidden.
    e.parts().auto_hide.toggle();
    ASSERT_FALSE(e.controls().tool_panel.visible());
    e.pointer_at_bottom();
    EXPECT_FALSE(e.controls().tool_panel.visible());
}

}  // namespace
}  // namespace velimo
