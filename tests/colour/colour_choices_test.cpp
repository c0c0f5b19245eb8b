// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

class ColourChoices : public test::EditorFixture {
protected:
    void SetUp() override {
        start(200, 150);
        e.parts().colours.pen = 0x111111;
        e.parts().colours.previous_pen = 0x222222;
    }
};

struct Case {
    const char* action;
    std::function<void(Editor&, test::FakePlatform&)> act;
    // Expected for kind "crayon" then for kind "lignes": drawing choice, kind, pen colour
    // choice, paint colour choice, pen colour.
    PaintMode paint_mode[2];
    StrokeKind type[2];
    ColourSource pen_source[2], paint_source[2];
    Colour pen_colour[2];
    bool paint_chosen = false;  // the paint colour on "choisie" beforehand
};

TEST_F(ColourChoices, OutcomesOfTheUsersActionsFromDraw) {
    const Colour c = 0x111111, prec = 0x222222;
    const std::vector<Case> cases = {
        {"choose peind tant que",
         [](Editor& e, auto&) {
             e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
         },
         {PaintMode::fill_while, PaintMode::draw},
         {StrokeKind::freehand, StrokeKind::freehand},
         {ColourSource::random, ColourSource::random},
         {ColourSource::random, ColourSource::random},
         {c, c}},
        {"choose peind tant que twice",
         [](Editor& e, auto&) {
             e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
             e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
         },
         {PaintMode::fill_while, PaintMode::fill_while},
         {StrokeKind::freehand, StrokeKind::freehand},
         {ColourSource::random, ColourSource::random},
         {ColourSource::random, ColourSource::random},
         {c, c}},
        {"choose peind j'usqu'à",
         [](Editor& e, auto&) {
             e.controls().paint_mode_choice.click_select(PaintMode::fill_until);
         },
         {PaintMode::fill_until, PaintMode::draw},
         {StrokeKind::freehand, StrokeKind::freehand},
         {ColourSource::chosen, ColourSource::chosen},
         {ColourSource::random, ColourSource::random},
         {prec, prec}},
        {"change the pen colour choice",
         [](Editor& e, auto&) {
             e.controls().pen_colour_choice.click_select(ColourSource::chosen);
         },
         {PaintMode::draw, PaintMode::draw},
         {StrokeKind::freehand, StrokeKind::lines},
         {ColourSource::chosen, ColourSource::chosen},
         {ColourSource::random, ColourSource::random},
         {c, c}},
        {"change the paint colour choice",
         [](Editor& e, auto&) {
             e.controls().paint_colour_choice.click_select(ColourSource::chosen);
         },
         {PaintMode::fill_while, PaintMode::draw},
         {StrokeKind::freehand, StrokeKind::freehand},
         {ColourSource::random, ColourSource::random},
         {ColourSource::chosen, ColourSource::chosen},
         {c, c}},
        {"choose a stroke kind",
         [](Editor& e, auto&) {
             e.controls().stroke_kind_choice.click_select(
                 e.controls().stroke_kind_choice.is(StrokeKind::freehand) ? StrokeKind::lines
                                                                          : StrokeKind::fan);
         },
         {PaintMode::draw, PaintMode::draw},
         {StrokeKind::lines, StrokeKind::fan},
         {ColourSource::random, ColourSource::random},
         {ColourSource::random, ColourSource::random},
         {c, c}},
        {"pen colour dialog accepted",
         [](Editor& e, test::FakePlatform& pf) {
             pf.colours = {0x0000FE};
             e.controls().pen_colour_button.click();
         },
         {PaintMode::draw, PaintMode::draw},
         {StrokeKind::freehand, StrokeKind::lines},
         {ColourSource::chosen, ColourSource::chosen},
         {ColourSource::random, ColourSource::random},
         {0x0000FE, 0x0000FE}},
        {"pen colour dialog cancelled",
         [](Editor& e, auto&) { e.controls().pen_colour_button.click(); },
         {PaintMode::draw, PaintMode::draw},
         {StrokeKind::freehand, StrokeKind::lines},
         {ColourSource::random, ColourSource::random},
         {ColourSource::random, ColourSource::random},
         {c, c}},
        {"paint dialog accepted, paint random",
         [](Editor& e, test::FakePlatform& pf) {
             pf.colours = {0x00FE00};
             e.controls().paint_colour_button.click();
         },
         {PaintMode::fill_while, PaintMode::fill_while},
         {StrokeKind::freehand, StrokeKind::freehand},
         {ColourSource::random, ColourSource::random},
         {ColourSource::chosen, ColourSource::chosen},
         {c, c}},
        {"paint dialog accepted, paint chosen",
         [](Editor& e, test::FakePlatform& pf) {
             pf.colours = {0x00FE00};
             e.controls().paint_colour_button.click();
         },
         {PaintMode::fill_while, PaintMode::draw},
         {StrokeKind::freehand, StrokeKind::freehand},
         {ColourSource::random, ColourSource::random},
         {ColourSource::chosen, ColourSource::chosen},
         {c, c},
         true},
        {"paint dialog cancelled",
         [](Editor& e, auto&) { e.controls().paint_colour_button.click(); },
         {PaintMode::fill_while, PaintMode::draw},
         {StrokeKind::freehand, StrokeKind::freehand},
         {ColourSource::random, ColourSource::random},
         {ColourSource::random, ColourSource::random},
         {c, c}},
    };
    for (const auto& k : cases) {
        for (int other = 0; other < 2; ++other) {
            test::FakePlatform p;
            p.directory = dir.path();
            p.width = 40;
            p.height = 30;
            Editor ed(p);
            ed.start();
            if (k.paint_chosen) {
                ed.controls().paint_colour_choice.click_select(ColourSource::chosen);
                ed.controls().paint_mode_choice.click_select(PaintMode::draw);
            }
            ed.controls().stroke_kind_choice.click_select(other ? StrokeKind::lines
                                                                : StrokeKind::freehand);
            ASSERT_EQ(ed.controls().paint_mode_choice.value(), PaintMode::draw);
            ed.parts().colours.pen = c;
            ed.parts().colours.previous_pen = prec;
            ed.controls().pen_colour_button.set_colour(c);
            ed.controls().pen_swatch.set_colour(c);
            ed.parts().auto_hide.armed = true;
            k.act(ed, p);
            const std::string what = std::string(k.action) + (other ? " (lignes)" : " (crayon)");
            EXPECT_EQ(ed.controls().paint_mode_choice.value(), k.paint_mode[other]) << what;
            EXPECT_EQ(ed.controls().stroke_kind_choice.value(), k.type[other]) << what;
            EXPECT_EQ(ed.controls().pen_colour_choice.value(), k.pen_source[other]) << what;
            EXPECT_EQ(ed.controls().paint_colour_choice.value(), k.paint_source[other]) << what;
            EXPECT_EQ(ed.parts().colours.pen, k.pen_colour[other]) << what;
            EXPECT_EQ(ed.controls().pen_colour_button.colour(), ed.parts().colours.pen) << what;
            EXPECT_EQ(ed.controls().pen_swatch.colour(), ed.parts().colours.pen) << what;
        }
    }
}

TEST_F(ColourChoices, FromThePaintModesWithFreehand) {
    // From "peind tant que".
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_until);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_until);
    EXPECT_EQ(e.parts().colours.pen, 0x222222u);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    e.controls().paint_colour_choice.click_select(ColourSource::chosen);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    e.controls().paint_mode_choice.click_select(PaintMode::draw);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.controls().pen_colour_choice.click_select(ColourSource::random);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
    // From "peind j'usqu'à".
    e.controls().paint_mode_choice.click_select(PaintMode::fill_until);
    e.controls().paint_colour_choice.click_select(ColourSource::random);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_until);
    e.controls().pen_colour_choice.click_select(ColourSource::random);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_until);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
}

TEST_F(ColourChoices, PenModeListAndDisarming) {
    e.controls().pen_mode_list.set_index_silently(4);  // the list's own setter runs nothing
    EXPECT_EQ(e.parts().colours.mode, PenMode::copy);
    e.parts().auto_hide.armed = true;
    e.controls().pen_mode_list.click();
    EXPECT_EQ(e.parts().colours.mode, PenMode::xor_pen);
    EXPECT_EQ(e.parts().image.pen_mode(), PenMode::xor_pen);
    EXPECT_FALSE(e.parts().auto_hide.armed);
    e.controls().pen_mode_list.set_index_silently(13);
    e.controls().pen_mode_list.click();
    EXPECT_EQ(e.parts().colours.mode, PenMode::not_merge);
    e.controls().pen_mode_list.set_index_silently(-1);
    e.controls().pen_mode_list.click();
    EXPECT_EQ(e.parts().colours.mode, PenMode::not_merge);
    // Choosing the item already selected runs no handler.
    e.parts().auto_hide.armed = true;
    e.controls().symmetry_choice.click_select(Symmetry::rosette);
    EXPECT_TRUE(e.parts().auto_hide.armed);
    e.controls().symmetry_choice.click_select(Symmetry::vertical_mirror);
    EXPECT_FALSE(e.parts().auto_hide.armed);
    // The focus entering the drawing choice brings the other choices in line too.
    e.controls().stroke_kind_choice.click_select(StrokeKind::lines);
    e.parts().auto_hide.armed = true;
    e.controls().paint_mode_choice.enter();
    EXPECT_FALSE(e.parts().auto_hide.armed);
}

}  // namespace
}  // namespace velimo
