// SPDX-License-Identifier: GPL-3.0-or-later
// Setting a control from code: a setter named as the user's action runs the control's
// handler when the value changes, exactly as the click or the typing does; a silent setter
// never runs it.
#include <gtest/gtest.h>

#include "base/choices.h"
#include "panel/controls.h"

namespace velimo {
namespace {

TEST(ControlSetters, AsTheUsersActionRunTheHandlerOnlyWhenTheValueChanges) {
    Choice<Symmetry> g("g");
    g.options = {"a", "b", "c"};
    CheckBox k("k");
    Field f("f");
    Arrows a("a");
    a.field = &f;
    int g_runs = 0, k_runs = 0, f_runs = 0;
    g.on_click = [&] { ++g_runs; };
    k.on_click = [&] { ++k_runs; };
    f.on_change = [&] { ++f_runs; };

    g.click_select(Symmetry::stained_glass);
    g.click_select(Symmetry::stained_glass);
    g.click_index(7);  // beyond the last option: the last
    EXPECT_EQ(g.value(), Symmetry::vertical_mirror);
    EXPECT_EQ(g_runs, 2);

    k.click_check(true);
    k.click_check(true);
    k.click_check(false);
    EXPECT_EQ(k_runs, 2);

    f.type_text("12");
    f.type_text("12");
    a.click_position(12);  // writes "12" into the field: no change there
    a.click_position(13);
    EXPECT_EQ(f.text(), "13");
    EXPECT_EQ(f_runs, 2);
}

TEST(ControlSetters, SilentSettersRunNothing) {
    OptionGroup g("g");
    g.options = {"a", "b"};
    DropDownList l("l");
    l.lines = {"x", "y", "z"};
    int runs = 0;
    g.on_click = [&] { ++runs; };
    l.on_click = [&] { ++runs; };

    EXPECT_TRUE(g.set_index_silently(1));
    EXPECT_FALSE(g.set_index_silently(1));
    EXPECT_TRUE(g.set_index_silently(-5));  // below −1: no selection
    EXPECT_EQ(g.index(), -1);
    l.set_index_silently(2);
    EXPECT_EQ(l.index(), 2);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace velimo
