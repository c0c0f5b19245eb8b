// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/editor_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::span_count;

class NewPicture : public test::EditorFixture {
protected:
    void SetUp() override {
        pf.width = 300;
        pf.height = 200;
        // The tool panel docked at the bottom, as after start-up.
        e.controls().tool_panel.set_alignment(Alignment::bottom);
        picture(300, 200);
    }
};

TEST_F(NewPicture, NewBlackCoversTheWholeWindowAndResetsTheChoices) {
    EXPECT_EQ(e.controls().picture_area_height(), 200 - 132);
    e.parts().image.set_pen_width(7);
    e.parts().image.set_pen_style(PenStyle::clear);
    e.parts().image.set_brush_style(BrushStyle::clear);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.parts().auto_hide.armed = e.parts().auto_hide.running = true;
    pf.pointer_at = {3, 4};
    e.parts().sheet.background = colours::white;
    e.controls().new_black_button.click();
    EXPECT_EQ(e.parts().image.width(), 300);
    EXPECT_EQ(e.parts().image.height(), 200);
    EXPECT_EQ(span_count(e.parts().image, colours::black), 300 * 200);
    EXPECT_EQ(e.parts().sheet.background, colours::black);
    EXPECT_TRUE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.controls().tool_panel.top(), 200 - 132);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
    EXPECT_FALSE(e.parts().auto_hide.armed);
    EXPECT_FALSE(e.parts().auto_hide.running);
    EXPECT_EQ(pf.pointer_at, (Point{150, 100}));
    // The canvas keeps the styles and width of the old picture; the pen is green, PenMode::copy.
    EXPECT_EQ(e.parts().image.pen_width(), 7);
    EXPECT_EQ(e.parts().image.pen_style(), PenStyle::clear);
    EXPECT_EQ(e.parts().image.brush_style(), BrushStyle::clear);
    EXPECT_EQ(e.parts().image.pen_colour(), colours::green);
    EXPECT_EQ(e.parts().image.pen_mode(), PenMode::copy);
    EXPECT_EQ(e.parts().image.brush_colour(), colours::black);

    e.controls().new_white_button.click();
    EXPECT_EQ(span_count(e.parts().image, colours::white), 300 * 200);
    EXPECT_EQ(e.parts().sheet.background, colours::white);
}

TEST_F(NewPicture, HiddenPanelAndResize) {
    e.controls().tool_panel.set_visible(false);
    e.new_picture();
    EXPECT_FALSE(e.controls().tool_panel.visible());
    EXPECT_EQ(e.parts().image.height(), 200);
    // A resize makes a new picture of the new size, in the pen colour.
    e.parts().colours.pen = 0x010203;
    e.parts().image.set_pixel(1, 1, colours::red);
    e.resize(320, 240);
    EXPECT_EQ(e.parts().image.width(), 320);
    EXPECT_EQ(e.parts().image.height(), 240);
    EXPECT_EQ(span_count(e.parts().image, colours::black), 320 * 240);
    EXPECT_EQ(e.parts().image.pen_colour(), 0x010203u);
}

}  // namespace
}  // namespace velimo
