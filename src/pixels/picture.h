// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface: a width × height buffer of pixels with a pen, a brush and the canvas
// operations the program draws with. Pixels sit in memory as the window shows them, 0xFFRRGGBB
// words (B, G, R, 255 bytes: Qt's RGB32, a BMP file's row less its fourth byte), so that
// showing and writing the picture are copies; colours come and go as Colour values
// ($00BBGGRR) and are converted where they cross the picture. Every primitive applies the pen mode
// to each pixel it covers exactly once per call and clips at the picture's edges, so drawing a
// shape twice in PenMode::xor_pen gives the picture back bit for bit.
#pragma once

#include <cstdint>
#include <vector>

#include "base/colour.h"
#include "base/state.h"
#include "pixels/pen_mode.h"
#include "pixels/pixel_buffer.h"

namespace velimo {

class ScaledCopy;

// A colour as a pixel holds it, and back (the conversion is its own inverse on 24 bits).
constexpr std::uint32_t to_pixel(Colour c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr Colour from_pixel(std::uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside
    bool empty() const { return right <= left || bottom <= top; }
    void unite(const Rect& r);
    bool operator==(const Rect&) const = default;
};

// Brush and pen styles are kept and handed back; the clear styles draw nothing.
enum class BrushStyle { solid, clear };
enum class PenStyle { solid, clear };
enum class FillStyle { surface, border };

// What a picture was asked to draw, for measuring other ways of drawing the same work.
struct DrawingLog {
    struct Line {
        int x0, y0, x1, y1;
        Colour colour;
        int width;
        PenMode mode;
    };
    struct Fill {
        int x, y;
        std::uint32_t colour;  // as the pixels hold it
        FillStyle style;
        std::uint32_t brush;
    };
    // A run of pixels a fill set, x1 excluded, and their colour.
    struct Span {
        int y, x0, x1;
        std::uint32_t colour;
    };
    std::vector<Line> lines;
    std::vector<Fill> fills;
    // The runs the fills set, in their order, when asked for.
    bool with_spans = false;
    std::vector<Span> spans;
};

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Colour background = colours::white);

    int width() const { return w_; }
    int height() const { return h_; }

    // Pen and brush.
    Colour pen_colour() const { return pen_colour_; }
    void set_pen_colour(Colour c) {
        pen_colour_ = c & 0xFFFFFF;
        pen_pixel_ = to_pixel(pen_colour_);
    }
    int pen_width() const { return pen_width_; }
    void set_pen_width(int w) {
        if (w >= 0) pen_width_ = w;
    }
    PenMode pen_mode() const { return pen_mode_; }
    void set_pen_mode(PenMode m) { pen_mode_ = static_cast<PenMode>(static_cast<int>(m) & 15); }
    PenStyle pen_style() const { return pen_style_; }
    void set_pen_style(PenStyle s) { pen_style_ = s; }
    Colour brush_colour() const { return brush_colour_; }
    void set_brush_colour(Colour c) {
        brush_colour_ = c & 0xFFFFFF;
        brush_pixel_ = to_pixel(brush_colour_);
    }
    BrushStyle brush_style() const { return brush_style_; }
    void set_brush_style(BrushStyle s) { brush_style_ = s; }
    int pen_x() const { return pos_x_; }
    int pen_y() const { return pos_y_; }

    // Canvas operations.
    void move_to(int x, int y) { move_to(x, y, x, y); }
    // Draws from the current position to (x, y). A one-pixel pen (width 0 or 1) leaves the
    // end pixel out; a wider pen covers every pixel whose centre lies within half its width
    // of the segment, so a zero-length line is a round dot. A centre exactly half the width
    // away counts on one side only (the band's left edge, or its top one where the edge is
    // horizontal), so a pen w pixels wide covers w pixels across a line along an axis and a
    // dot is w pixels across its middle, even widths included.
    void line_to(int x, int y) { line_to(x, y, x, y); }
    // The same for a point known more finely than its pixel (x, y), its rounding: a larger
    // copy draws it where it lies (a rotated image of a stroke, a point of an arc).
    void move_to(int x, int y, double fine_x, double fine_y);
    void line_to(int x, int y, double fine_x, double fine_y);
    // The ellipse inscribed in the box, right and bottom edges outside: outline with the pen,
    // interior with the brush, both through the pen mode.
    void ellipse(int x1, int y1, int x2, int y2);
    // 4-connected fill with the brush colour (plain copy). Surface: the pixels of colour c
    // connected to (x, y). Border: the pixels connected to (x, y) up to pixels of colour c.
    void flood_fill(int x, int y, Colour c, FillStyle style);
    // The pixel's colour; no_colour outside the picture.
    Colour pixel(int x, int y) const;
    // Every pixel is of this colour (an empty picture too).
    bool filled_with(Colour c) const;
    void set_pixel(int x, int y, Colour c);
    // Fills with the brush colour (plain copy), right and bottom edges outside.
    void fill_rect(const Rect& r);
    // Copies src with its top-left corner at (x, y), clipped.
    void draw(int x, int y, const Picture& src);
    // Takes a copy of src's pixels and size; pen and brush go back to their start values.
    void assign(const Picture& src);
    void assign(Picture&& src);
    // Another size for the same drawing: its pixels stay at the top left, cut at the new
    // edges, and what is new is the background colour. Pen, brush and the current position
    // stay as they are. The same size changes nothing.
    void resize(int width, int height, Colour background);

    // The rectangle touched since the last take_dirty.
    Rect dirty() const { return dirty_; }
    Rect take_dirty();
    void mark_all_dirty();
    // What was touched since the last take_dirty, finer than its bounding rectangle: the
    // tiles of 16 × 16 pixels touched, joined along each row of tiles. A rosette's ring of
    // strokes leaves its middle out. Takes the bounding rectangle too.
    std::vector<Rect> take_dirty_tiles();

    // The pixels, row after row, as 0xFFRRGGBB words.
    const std::uint32_t* bits() const { return pix_.data(); }
    // A row to write into (the pixels become this picture's alone first).
    std::uint32_t* line(int y) {
        pix_.own();
        return row_pixels(y);
    }
    const std::uint32_t* line(int y) const {
        return pix_.data() + static_cast<std::size_t>(y) * w_;
    }
    // The same pixels without a copy, to be read on another thread while this picture goes
    // on being drawn: whichever of the two is written to next copies them first.
    Picture shared() const;

    // The pen, the brush and the position (not the pixels), for a checkpoint of the drawing,
    // and back.
    void save_tools(StateWriter& w) const;
    void load_tools(StateReader& r);
    bool operator==(const Picture& o) const { return w_ == o.w_ && h_ == o.h_ && pix_ == o.pix_; }
    // Lines and fills are recorded there from now on (nullptr: no more).
    void record_into(DrawingLog* j) { log_ = j; }

    // The border fills between these two calls (the images of one fill point, each with the
    // same border and brush colours): one whose seed lies in a region an earlier one of them
    // filled would set every pixel of that region to the colour it has already, and is
    // skipped. The regions are kept apart by the border colour, which none of these fills
    // paints (a brush of the border colour is filled as always), so every fill still sets
    // what it set one by one. Not while fills are recorded or drawn along into a copy.
    void begin_fill_batch();
    void end_fill_batch();
    // The border fills skipped so (the cost saved), since the picture was made.
    std::int64_t fills_skipped() const { return fills_skipped_; }
    // The pixels the fills set, since the picture was made (the cost of the fills).
    std::int64_t pixels_filled() const { return pixels_filled_; }

    // Every change of these pixels is drawn into `copy` too from now on, at its scale, the
    // picture as it is now first (nullptr: no more). The copy is not copied with the picture.
    void draw_also_into(ScaledCopy* copy);
    bool drawn_also() const { return follower_.copy != nullptr; }
    // The pixels were written through line() (a picture put in place), `before` being what
    // they were: a copy drawn along is notified.
    void written_over(const Picture& before);

private:
    // A run of the region already filled on row y, from xl to xr; the row y + dy is next.
    struct Segment {
        int y, xl, xr, dy;
    };
    void thin_line(int x0, int y0, int x1, int y1);
    void wide_line(int x0, int y0, int x1, int y1, int width);
    void wide_line_fast(int x0, int y0, int x1, int y1, int width, int ymin, int ymax);
    // Fills the region of (x, y) as the rule tells it; the rectangle it touched.
    template <typename Rule>
    Rect fill(int x, int y, const Rule& set_up);
    void mark_dirty(int l, int t, int r, int b);

    // A row, once the pixels are this picture's alone (every drawing operation makes them so
    // as it starts).
    std::uint32_t* row_pixels(int y) { return pix_.data() + static_cast<std::size_t>(y) * w_; }

    int w_ = 0, h_ = 0;
    PixelBuffer pix_;
    Colour pen_colour_ = colours::black;
    std::uint32_t pen_pixel_ = to_pixel(colours::black);
    int pen_width_ = 1;
    PenMode pen_mode_ = PenMode::copy;
    PenStyle pen_style_ = PenStyle::solid;
    Colour brush_colour_ = colours::white;
    std::uint32_t brush_pixel_ = to_pixel(colours::white);
    BrushStyle brush_style_ = BrushStyle::solid;
    int pos_x_ = 0, pos_y_ = 0;
    Rect dirty_;
    // One flag per tile of 16 × 16 pixels touched since the last take.
    static constexpr int kTile = 16;
    std::vector<std::uint8_t> tiles_;
    int tiles_x_ = 0;
    DrawingLog* log_ = nullptr;
    // The larger copy drawn along: a copy of the picture has none, an assignment keeps it.
    struct Follower {
        ScaledCopy* copy = nullptr;
        Follower() = default;
        Follower(const Follower&) noexcept {}
        Follower& operator=(const Follower&) noexcept { return *this; }
    };
    Follower follower_;
    // Scratch of the flood fill, kept between calls so that fills allocate nothing.
    std::vector<Segment> stack_;
    std::vector<std::uint64_t> mask_;
    // Clears the mask's rows of `d`.
    void clear_mask(const Rect& d);
    // A batch of border fills: their mask kept, the rectangle it covers, their colours.
    bool batch_ = false, batch_marked_ = false;
    std::uint32_t batch_edge_ = 0, batch_brush_ = 0;
    Rect batch_rect_;
    std::int64_t fills_skipped_ = 0;
    std::int64_t pixels_filled_ = 0;
};

}  // namespace velimo
