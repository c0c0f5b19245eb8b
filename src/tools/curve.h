// SPDX-License-Identifier: GPL-3.0-or-later
// The curve tool, "délié elliptique": clicked points joined by quarter-ellipse arcs whose
// tangents run on without a kink, previewed by rubber elements drawn in XOR, with a guide
// mark at the corner of the next arc. A right-button release ends the curve.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "base/input.h"
#include "base/state.h"
#include "pixels/picture.h"
#include "storage/history.h"
#include "symmetry/stroke_settings.h"
#include "tools/tool.h"

namespace velimo {

class CurveTool : public Tool {
public:
    // The curve draws on the picture with the settings read from the tool panel, writes a
    // history picture when a curve starts and when it ends, and shares the last pointer
    // position with the tools of the pointer kinds (PointerState::position).
    CurveTool(Picture& image, std::function<StrokeSettings()> settings, History& history,
              Point& pointer);

    std::array<Point, 101> points{};  // index 1..100
    int point_count = 0;
    bool element_shown = false;  // a rubber element is on the picture
    Point mark{-50, -50};        // centre of the guide mark; (−50, −50) while none is shown
    // Quarter-turn tables: sin and cos of i·π/2/181 for i = 0..181.
    std::array<long double, 182> sines{}, cosines{};

    void build_tables();
    // Forgets the curve in progress, without drawing.
    void reset();
    // The curve in progress as it is now (its points, element and mark), for a checkpoint of
    // the drawing, and back; the tables are built again, not kept.
    void save(StateWriter& w) const;
    void load(StateReader& r);

    void press(MouseButton button, int x, int y) override;
    // A move without a button held is a move like any other: the curve is made of clicks.
    void move(int x, int y, bool button_held = true) override;
    void release(MouseButton button, int x, int y) override;
    // Ends the curve in progress as a right release where the pointer last drew would: its
    // rubber element and mark come off, and the finished curve goes into the history.
    void finish();

    // A straight line and an arc from (x1, y1) through the corner (x2, y2) to (x3, y3).
    void straight_line(Point a, Point b, PenMode mode, Colour c, int width);
    void arc(Point a, Point corner, Point b, PenMode mode, Colour c, int width,
             const StrokeSettings& r);

private:
    // What the mark was drawn with: it comes off the same way.
    struct MarkPen {
        Colour pen = 0, brush = 0;
        PenStyle pen_style = PenStyle::solid;
        BrushStyle brush_style = BrushStyle::solid;
    };

    void curve_dot(int x, int y, double fine_x, double fine_y);
    void draw_mark(const MarkPen& s);
    void put_mark();
    void remove_mark();
    void mark_from_points();
    void mark_from_mark();
    // The rubber element for the pointer at p, in this colour.
    void rubber_element(Point p, Colour c, const StrokeSettings& r);
    // Takes the rubber element drawn at p off, in the colour it went on with.
    void remove_element(Point p, const StrokeSettings& r);
    void end(Point p, bool element);

    // The pen and brush of the mark on the picture (none: no mark on it), and the colour of
    // the rubber element drawn last.
    std::optional<MarkPen> mark_pen_;
    Colour element_colour_ = 0;

    Picture& image_;
    std::function<StrokeSettings()> settings_;
    History& history_;
    Point& pointer_;
};

}  // namespace velimo
