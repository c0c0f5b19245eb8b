// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the picture panel, drawn by the program itself: each stroke kind as a small
// drawing of its stroke, each symmetry as a thumbnail of one sample stroke drawn through the
// symmetric renderer, each pen mode as a swatch of its raster operation, colour swatches and
// the icons of the panel's buttons. Every function returns a picture of exactly the size asked
// for (a width or height of 0 or less: an empty picture, 0 × 0), draws nothing outside it,
// and draws the same pixels for the same arguments (no randomness, no clock). Headless: the
// view turns each picture into an image and only shows it.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/choices.h"
#include "base/colour.h"
#include "base/input.h"
#include "pixels/pen_mode.h"
#include "pixels/picture.h"
#include "symmetry/stroke_settings.h"

namespace velimo {

// Every choice of each group that has a picture, in the order the panel shows them.
inline constexpr std::array<StrokeKind, 6> kStrokeKinds = {
    StrokeKind::freehand, StrokeKind::lines,    StrokeKind::fan,
    StrokeKind::dots,     StrokeKind::lozenges, StrokeKind::elliptic_curve};
inline constexpr std::array<Symmetry, 8> kSymmetries = {
    Symmetry::rosette, Symmetry::stained_glass,     Symmetry::vertical_mirror, Symmetry::quarters,
    Symmetry::single,  Symmetry::horizontal_mirror, Symmetry::kaleidoscope,    Symmetry::tiles};

// ---- Stroke kinds -------------------------------------------------------------------------

// A side × side drawing of the kind's own stroke in the pen colour on the background: the
// freehand a wavy line, the lines a zigzag of straight lines with their corners, the fan its
// rays from one point, the dots the ellipses the dots tool puts, the lozenges a line with its
// mirror image (through the symmetric renderer, as the lozenges draw), the elliptic curve its
// quarter-ellipse arcs joined without a kink. StrokeKind::none: the background alone.
Picture stroke_kind_picture(StrokeKind kind, int side, Colour pen, Colour background);

// ---- Symmetries ---------------------------------------------------------------------------

// What a symmetry's thumbnail depends on: when one of these changes, the thumbnail changes.
// The numbers are those the drawing reads of the panel's fields; nothing where a field does
// not read (drawing would stop at the first segment: the thumbnail is the background alone).
// The turns and the factor count only with the spiral on (the renderer reads them only then).
struct ThumbnailSettings {
    Symmetry symmetry = Symmetry::rosette;
    std::optional<int> petals = 1;
    bool spiral = false;
    std::optional<int> turns = 1;
    std::optional<int> factor = 1000;  // thousandths
    bool operator==(const ThumbnailSettings&) const = default;
};

// The settings of symmetry s's thumbnail as the panel's current settings give them (the
// petals, the spiral, its turns and factor of r; r's own symmetry is not read), keeping only
// what that symmetry reads, so that a change it does not read redraws nothing: the mirrors and
// "unique" draw the same whatever the petal count (petals 1, or nothing when the field does
// not read, since drawing reads it first), the kaleidoscope and the tiles have no spiral, and
// turns and factor are 1 and 1000 while the spiral is off. A field that does not read is
// nothing, never an Error.
ThumbnailSettings thumbnail_settings(Symmetry s, const StrokeSettings& r);

// The sample stroke of a side × side thumbnail: a short polyline (a little wave leaving the
// centre towards the lower right), drawn as the segments between consecutive points.
std::vector<Point> sample_stroke(int side);
// The width of the pen the sample stroke is drawn with (side / 20, at least 2).
int sample_pen_width(int side);
// The renderer's settings of a thumbnail: the symmetry, petals, spiral, turns and factor of
// t as texts (the petals within ±kThumbnailMostPetals, the turns at most kThumbnailMostTurns;
// a value that is nothing as an empty field), the pen of sample_pen_width(side), drawing in
// lines, the freehand kind, no random width, clones, shadows or fills; the screen the
// thumbnail's side.
StrokeSettings thumbnail_stroke_settings(const ThumbnailSettings& t, int side);
// The largest petal count and number of turns a thumbnail draws (the panel arrows' upper
// bound): a larger one typed in the field is drawn as this one, so that the time a thumbnail
// takes stays bounded (bench/: the eight at 96 pixels in about 2 ms at 24 petals and 20
// turns, about 70 ms at 100 petals, 100 turns and a factor of 1000).
inline constexpr int kThumbnailMostPetals = 100;
inline constexpr int kThumbnailMostTurns = 100;

// The side × side thumbnail of t's symmetry: the background, then the sample stroke drawn
// through the program's SymmetricRenderer around the thumbnail's centre (side / 2, side / 2),
// in PenMode::copy and the pen colour, with thumbnail_stroke_settings(t, side). A field that
// does not read (nothing in t): the background alone. A spiral that shrinks is drawn without
// the turns that would only draw the centre's dot again: the same pixels, less work.
Picture symmetry_thumbnail(const ThumbnailSettings& t, int side, Colour pen, Colour background);

// ---- Pen modes ----------------------------------------------------------------------------

// The colours of a pen-mode swatch's strip: black, white, the background colour, then the
// first colours of the palette (at most four).
std::vector<Colour> swatch_strip(Colour background, const std::vector<Colour>& palette);
// The band of a width × height pen-mode swatch the pen is drawn over: the whole width, from
// height / 4 to height − height / 4. Above and below it the strip shows as it is.
Rect pen_mode_band(int width, int height);
// The left edge of the strip's k-th band (of `count` bands of equal width, the last one up to
// the right edge; k = count gives the width).
int strip_band_left(int k, int count, int width);

// A width × height swatch of the pen mode's effect: the strip's colours as vertical bands
// (none: the whole swatch white), then the pen colour drawn over pen_mode_band in `mode` with
// the picture's own pen modes, so that each pixel of the band is the raster operation of the
// pen colour on the strip's colour there.
Picture pen_mode_swatch(PenMode mode, int width, int height, Colour pen,
                        const std::vector<Colour>& strip);

// ---- Colours ------------------------------------------------------------------------------

// The width of a colour swatch's border for a swatch of this size (at least 1 each ring).
int swatch_border(int width, int height);
// A width × height swatch of the colour, inside a border of two rings swatch_border wide: a
// white one outside, a black one inside, so that the edge shows on black and on white panels.
Picture colour_swatch(Colour colour, int width, int height);

// The colour types in the order of their options.
inline constexpr std::array<ColourType, 4> kColourTypes = {ColourType::normal, ColourType::vivid,
                                                           ColourType::gradient, ColourType::grey};
// How many colours a colour type's sample has.
inline constexpr int kColourSampleSize = 6;
// A fixed sample of the colours a colour type draws at random, each one a colour that type
// can give: normal, colours spread over the whole cube; vivid, one of each of the six
// families (one or two channels from 128 up, the others below 128); gradient, colours
// k / 7 of the way from black to the origin (k = 1 to 6, each channel strictly below the
// origin's, or 0 where the origin's is 0); grey, greys from dark to light. ColourType::none:
// as normal, as the random colours do.
std::vector<Colour> colour_type_sample(ColourType type, Colour gradient_origin);
// A width × height swatch of a colour type: its sample's colours as vertical bands (the k-th
// from strip_band_left(k, …)) inside the two rings of colour_swatch.
Picture colour_type_swatch(ColourType type, int width, int height, Colour gradient_origin);

// ---- Icons --------------------------------------------------------------------------------

enum class Icon {
    new_on_black,    // a new black page: a sheet with a folded corner, black
    new_on_white,    // a new white page
    save,            // "Sauve": an arrow down into a tray
    open,            // "Ouvrir": a folder
    sweep,           // "K", the random colouring: three paint drops
    stop,            // a red octagon with a white bar
    previous,        // F8: a curved arrow turning back (left)
    next,            // F9: a curved arrow turning forward (right)
    help,            // a question mark drawn as strokes
    quit,            // a cross in a circle
    words_panel,     // switch to the word panel: lines of text
    pictures_panel,  // switch to the picture panel: four small pictures
    draw,            // a click draws: a pencil and the wavy line it drew
    fill_area,       // a click fills the area of one colour: a bucket, a blob of paint
    fill_to_edge,    // a click fills up to an edge: a bucket, paint inside a thick frame
    centre,          // choose the centre: a cross-hair
    shadow_1,        // a line over its shadow fading away from it
    shadow_2,        // a line over a shadow dark, bright, dark
    spiral,          // a spiral
    random_width,    // lines of different widths
    auto_hide        // the panel hides by itself: a screen, its panel sliding down
};
inline constexpr std::array<Icon, 21> kIcons = {
    Icon::new_on_black, Icon::new_on_white,   Icon::save,     Icon::open,      Icon::sweep,
    Icon::stop,         Icon::previous,       Icon::next,     Icon::help,      Icon::quit,
    Icon::words_panel,  Icon::pictures_panel, Icon::draw,     Icon::fill_area, Icon::fill_to_edge,
    Icon::centre,       Icon::shadow_1,       Icon::shadow_2, Icon::spiral,    Icon::random_width,
    Icon::auto_hide};
// The icons of the click's choices, in the order of the options (draw, fill the area, fill to
// the edge).
inline constexpr std::array<Icon, 3> kPaintModeIcons = {Icon::draw, Icon::fill_area,
                                                        Icon::fill_to_edge};
// The paint the fill icons show and the greys of the shadows ($00BBGGRR).
inline constexpr Colour kIconPaint = 0xE09030;

// A side × side icon on the panel's background in its ink colour (the two New, the folder's
// front, the stop and the paint drops keep their own colours, outlined in ink), with lines side /
// 12 wide (at least 2), crisp at any side from 24 to 96 pixels; another size is drawn the same way.
Picture icon_picture(Icon icon, int side, Colour background, Colour ink);

}  // namespace velimo
