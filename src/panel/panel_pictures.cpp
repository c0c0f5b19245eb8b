// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/panel_pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/quiet_platform.h"
#include "symmetry/kinds.h"
#include "symmetry/renderer.h"

namespace velimo {

namespace {

bool empty_size(int width, int height) {
    return width <= 0 || height <= 0;
}

}  // namespace

// ---- Symmetries ---------------------------------------------------------------------------

ThumbnailSettings thumbnail_settings(Symmetry s, const StrokeSettings& r) {
    auto read = [](auto f) -> std::optional<int> {
        try {
            return f();
        } catch (const Error&) {
            return std::nullopt;
        }
    };
    ThumbnailSettings t;
    t.symmetry = s;
    // Every symmetry reads the petals' field: one that does not read stops the drawing.
    t.petals = read([&] { return r.petal_value(); });
    const SymmetryDescription d = describe(s);
    if (d.images == Images::reflections) {
        // One, two or four reflections whatever the petal count.
        if (t.petals) t.petals = 1;
    } else if (d.images == Images::rotations && r.spiral) {
        t.spiral = true;
        t.turns = read([&] { return r.turns_value(); });
        t.factor = read([&] { return r.factor_value(); });
    }
    return t;
}

std::vector<Point> sample_stroke(int side) {
    // Hundredths of the side from the centre: every point within 0.45 of the side of it, so
    // that the images turned around the centre stay in the thumbnail.
    static constexpr int kPoints[][2] = {{4, 8}, {10, 18}, {12, 28}, {20, 34}, {28, 30}, {32, 22}};
    std::vector<Point> points;
    if (side <= 0) return points;
    const int c = side / 2;
    for (const auto& p : kPoints) points.push_back({c + side * p[0] / 100, c + side * p[1] / 100});
    return points;
}

int sample_pen_width(int side) {
    return std::max(1, side / 24);
}

StrokeSettings thumbnail_stroke_settings(const ThumbnailSettings& t, int side) {
    auto text = [](const std::optional<int>& v, int low, int high) {
        if (!v) return std::string();
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, std::clamp(*v, low, high));
        return std::string(digits, end.ptr);
    };
    StrokeSettings r;
    r.separator = '.';
    r.random_width = false;
    r.thickness = std::to_string(sample_pen_width(side));
    r.petals = text(t.petals, -kThumbnailMostPetals, kThumbnailMostPetals);
    r.symmetry = t.symmetry;
    r.kind = StrokeKind::freehand;
    r.paint_mode = PaintMode::draw;
    r.spiral = t.spiral;
    r.turns = text(t.turns, INT32_MIN, kThumbnailMostTurns);
    r.factor = text(t.factor, INT32_MIN, INT32_MAX);
    r.shadow_1 = r.shadow_2 = false;
    r.screen_width = side;
    return r;
}

namespace {

// The turns of a shrinking spiral that draw something: once both ends of an image lie within
// half a pixel of the centre, it and every image after it are the one dot on the centre
// pixel, which drawing again in PenMode::copy changes nothing. The radii follow the
// renderer's own arithmetic (extended precision, each stored value a double).
std::int64_t turns_drawn(const StrokeSettings& r, Point centre, const std::vector<Point>& stroke) {
    const std::int64_t turns = r.turns_value();
    const int n = r.petal_value();
    const double f = static_cast<long double>(r.factor_value()) / 1000;
    if (!r.spiral || n <= 0 || turns <= 1 || !(std::fabs(f) < 1)) return turns;
    const std::int64_t count = std::int64_t(n) * turns;
    std::int64_t needed = 1;
    for (std::size_t k = 1; k < stroke.size(); ++k) {
        auto radius = [&](Point p) {
            const double dx = static_cast<double>(p.x) - centre.x,
                         dy = static_cast<double>(p.y) - centre.y;
            return static_cast<double>(
                std::sqrt(static_cast<long double>(dx) * dx + static_cast<long double>(dy) * dy));
        };
        double ra = radius(stroke[k - 1]), rb = radius(stroke[k]);
        std::int64_t i = 0;
        while (i < count && !(std::fabs(ra) < 0.5 && std::fabs(rb) < 0.5)) {
            ra = static_cast<long double>(ra) * f;
            rb = static_cast<long double>(rb) * f;
            ++i;
        }
        // Images 0 to i drawn: the first dot on the centre included.
        needed = std::max(needed, std::min(count, i + 1));
    }
    return std::min<std::int64_t>(turns, (needed + n - 1) / n);
}

}  // namespace

Picture symmetry_thumbnail(const ThumbnailSettings& t, int side, Colour pen, Colour background) {
    if (empty_size(side, side)) return {};
    Picture picture(side, side, background);
    if (!t.petals || !t.turns || !t.factor) return picture;
    StrokeSettings r = thumbnail_stroke_settings(t, side);
    const Point centre{side / 2, side / 2};
    const std::vector<Point> stroke = sample_stroke(side);
    // The same pixels for less work: the turns that would only draw the centre's dot again
    // are left out.
    r.turns = std::to_string(turns_drawn(r, centre, stroke));
    QuietPlatform platform(side, side);
    SymmetricRenderer renderer(picture, platform, nullptr);
    renderer.centre = centre;
    for (std::size_t i = 1; i < stroke.size(); ++i)
        renderer.draw(stroke[i - 1], stroke[i], PenMode::copy, pen, r);
    return picture;
}

// ---- Pen modes ----------------------------------------------------------------------------

std::vector<Colour> swatch_strip(Colour background, const std::vector<Colour>& palette) {
    std::vector<Colour> strip{colours::black, colours::white, background & 0xFFFFFF};
    for (std::size_t i = 0; i < palette.size() && i < 4; ++i)
        strip.push_back(palette[i] & 0xFFFFFF);
    return strip;
}

Rect pen_mode_band(int width, int height) {
    if (empty_size(width, height)) return {};
    return {0, height / 4, width, height - height / 4};
}

int strip_band_left(int k, int count, int width) {
    if (count <= 0 || k <= 0) return 0;
    if (k >= count) return width;
    return static_cast<int>(static_cast<long long>(width) * k / count);
}

Picture pen_mode_swatch(PenMode mode, int width, int height, Colour pen,
                        const std::vector<Colour>& strip) {
    if (empty_size(width, height)) return {};
    Picture picture(width, height, colours::white);
    const int count = static_cast<int>(strip.size());
    for (int k = 0; k < count; ++k) {
        picture.set_brush_colour(strip[k]);
        picture.fill_rect(
            {strip_band_left(k, count, width), 0, strip_band_left(k + 1, count, width), height});
    }
    // One thin line per row of the band, each pixel once, through the mode.
    const Rect band = pen_mode_band(width, height);
    picture.set_pen_colour(pen);
    picture.set_pen_width(1);
    picture.set_pen_mode(mode);
    for (int y = band.top; y < band.bottom; ++y) {
        picture.move_to(-1, y);
        picture.line_to(width + 1, y);
    }
    return picture;
}

// ---- Colours ------------------------------------------------------------------------------

int swatch_border(int width, int height) {
    return std::max(1, std::min(width, height) / 16);
}

Picture colour_swatch(Colour colour, int width, int height) {
    if (empty_size(width, height)) return {};
    Picture picture(width, height, colours::white);
    const int b = swatch_border(width, height);
    picture.set_brush_colour(colours::black);
    picture.fill_rect({b, b, width - b, height - b});
    picture.set_brush_colour(colour);
    picture.fill_rect({2 * b, 2 * b, width - 2 * b, height - 2 * b});
    return picture;
}

std::vector<Colour> colour_type_sample(ColourType type, Colour gradient_origin) {
    std::vector<Colour> sample;
    switch (type) {
        case ColourType::vivid: {
            static constexpr int families[kColourSampleSize][3] = {{224, 32, 32},  {32, 224, 32},
                                                                   {32, 32, 224},  {224, 224, 32},
                                                                   {32, 224, 224}, {224, 32, 224}};
            for (const auto& f : families) sample.push_back(rgb(f[0], f[1], f[2]));
            return sample;
        }
        case ColourType::gradient:
            for (int k = 1; k <= kColourSampleSize; ++k)
                sample.push_back(rgb(red_of(gradient_origin) * k / 7,
                                     green_of(gradient_origin) * k / 7,
                                     blue_of(gradient_origin) * k / 7));
            return sample;
        case ColourType::grey:
            for (int k = 1; k <= kColourSampleSize; ++k) {
                const int v = 255 * k / 7;
                sample.push_back(rgb(v, v, v));
            }
            return sample;
        case ColourType::normal:
        case ColourType::none:
            break;
    }
    static constexpr int spread[kColourSampleSize][3] = {{200, 60, 90},  {40, 150, 210},
                                                         {235, 210, 50}, {90, 190, 70},
                                                         {120, 70, 170}, {240, 140, 30}};
    for (const auto& c : spread) sample.push_back(rgb(c[0], c[1], c[2]));
    return sample;
}

Picture colour_type_swatch(ColourType type, int width, int height, Colour gradient_origin) {
    if (empty_size(width, height)) return {};
    Picture picture = colour_swatch(colours::black, width, height);
    const int b = swatch_border(width, height);
    const std::vector<Colour> sample = colour_type_sample(type, gradient_origin);
    const int inner = std::max(0, width - 4 * b);
    const int count = static_cast<int>(sample.size());
    for (int k = 0; k < count; ++k) {
        picture.set_brush_colour(sample[static_cast<std::size_t>(k)]);
        picture.fill_rect({2 * b + strip_band_left(k, count, inner), 2 * b,
                           2 * b + strip_band_left(k + 1, count, inner), height - 2 * b});
    }
    return picture;
}

// ---- Drawing on a grid --------------------------------------------------------------------

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point of a drawing laid out on a grid of 96 × 96 units, whatever its side.
struct Unit {
    double x, y;
};

// Draws on a side × side picture in grid units, rounded to the nearest pixel.
class Sketch {
public:
    Sketch(Picture& picture, int side) : p_(picture), side_(side) {}

    int at(double u) const { return static_cast<int>(std::lround(u * side_ / 96.0)); }
    // The width of a line, in pixels: side / 12, at least 2.
    int line_width() const { return std::max(2, side_ / 12); }

    void pen(Colour c, int width) {
        p_.set_pen_style(PenStyle::solid);
        p_.set_pen_mode(PenMode::copy);
        p_.set_pen_colour(c);
        p_.set_pen_width(width);
    }
    void polyline(const std::vector<Unit>& points) {
        if (points.empty()) return;
        p_.move_to(at(points[0].x), at(points[0].y));
        // A line of one point is a round dot.
        if (points.size() == 1) p_.line_to(at(points[0].x), at(points[0].y));
        for (std::size_t i = 1; i < points.size(); ++i)
            p_.line_to(at(points[i].x), at(points[i].y));
    }
    void line(Unit a, Unit b) { polyline({a, b}); }
    // Closed: the last point joined to the first.
    void outline(std::vector<Unit> points) {
        if (points.empty()) return;
        points.push_back(points.front());
        polyline(points);
    }
    // The pixels whose centre lies inside the polygon (even-odd), in the colour, row by row.
    void fill(const std::vector<Unit>& points, Colour c) {
        p_.set_brush_style(BrushStyle::solid);
        p_.set_brush_colour(c);
        const std::size_t n = points.size();
        if (n < 3) return;
        std::vector<double> xs;
        for (int y = 0; y < side_; ++y) {
            const double cy = (y + 0.5) * 96.0 / side_;
            xs.clear();
            for (std::size_t i = 0; i < n; ++i) {
                const Unit a = points[i], b = points[(i + 1) % n];
                if ((a.y <= cy) != (b.y <= cy))
                    xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Pixels whose centre x + 0.5 lies between the two crossings.
                const int l = static_cast<int>(std::ceil(xs[i] * side_ / 96.0 - 0.5));
                const int r = static_cast<int>(std::ceil(xs[i + 1] * side_ / 96.0 - 0.5));
                p_.fill_rect({l, y, r, y + 1});
            }
        }
    }
    // The ellipse in the box, outlined with the pen (none: no outline), inside in the brush
    // colour (none: not filled).
    void ellipse(Unit a, Unit b, std::optional<Colour> inside, bool outlined = true) {
        p_.set_brush_style(inside ? BrushStyle::solid : BrushStyle::clear);
        if (inside) p_.set_brush_colour(*inside);
        p_.set_pen_style(outlined ? PenStyle::solid : PenStyle::clear);
        p_.ellipse(at(a.x), at(a.y), at(b.x), at(b.y));
        p_.set_pen_style(PenStyle::solid);
        p_.set_brush_style(BrushStyle::solid);
    }
    // The points of an arc of the ellipse of centre c and radii (rx, ry), from angle a0 to a1
    // (degrees, counter-clockwise on the screen from the right), in `steps` steps.
    static std::vector<Unit> arc(Unit c, double rx, double ry, double a0, double a1, int steps) {
        std::vector<Unit> points;
        for (int i = 0; i <= steps; ++i) {
            const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
            points.push_back({c.x + rx * std::cos(a), c.y - ry * std::sin(a)});
        }
        return points;
    }
    // The two sides of an arrowhead at `tip`, pointing along the direction (dx, dy).
    void arrowhead(Unit tip, double dx, double dy, double size) {
        const double len = std::hypot(dx, dy);
        if (len == 0) return;
        const double ux = dx / len, uy = dy / len;
        // Back along the direction, 40 degrees either side.
        const double c = std::cos(40 * kPi / 180), s = std::sin(40 * kPi / 180);
        const Unit left{tip.x - size * (ux * c - uy * s), tip.y - size * (uy * c + ux * s)};
        const Unit right{tip.x - size * (ux * c + uy * s), tip.y - size * (uy * c - ux * s)};
        polyline({left, tip, right});
    }

private:
    Picture& p_;
    int side_;
};

}  // namespace

// ---- Stroke kinds -------------------------------------------------------------------------

Picture stroke_kind_picture(StrokeKind kind, int side, Colour pen, Colour background) {
    if (empty_size(side, side)) return {};
    Picture picture(side, side, background);
    Sketch d(picture, side);
    const int width = d.line_width();
    d.pen(pen, width);
    switch (kind) {
        case StrokeKind::freehand: {
            // A wave, as a hand draws it: many short steps.
            std::vector<Unit> wave;
            for (int i = 0; i <= 32; ++i) {
                const double x = 14 + 68.0 * i / 32;
                wave.push_back(
                    {x, 50 - 22 * std::sin(2 * kPi * i / 32) + 6 * std::sin(kPi * i / 8)});
            }
            d.polyline(wave);
            break;
        }
        case StrokeKind::lines:
            // Straight lines joined at their corners, each corner marked.
            d.polyline({{14, 76}, {34, 20}, {58, 76}, {82, 20}});
            for (const Unit u : {Unit{14, 76}, Unit{34, 20}, Unit{58, 76}, Unit{82, 20}})
                d.ellipse({u.x - 5, u.y - 5}, {u.x + 5, u.y + 5}, pen);
            break;
        case StrokeKind::fan: {
            // Rays from where the stroke started to the points the pointer went through.
            d.pen(pen, std::max(1, width / 2));
            const Unit origin{16, 82};
            for (int i = 0; i <= 8; ++i) {
                const double t = i / 8.0;
                d.line(origin, {20 + 62 * t, 18 + 16 * std::sin(kPi * t) * -1 + 30 * t * t});
            }
            break;
        }
        case StrokeKind::dots:
            // The dots tool's ellipses, one at each step of the pointer.
            for (int i = 0; i < 6; ++i) {
                const double x = 16 + 64.0 * i / 5;
                const double y = 48 - 20 * std::sin(kPi * i / 5 * 1.6 - 0.4);
                d.ellipse({x - 7, y - 7}, {x + 7, y + 7}, pen);
            }
            break;
        case StrokeKind::lozenges: {
            // Lines through the renderer as the lozenges draw them: each with its mirror image
            // across the vertical of the centre (one petal, so no other image).
            StrokeSettings r;
            r.symmetry = Symmetry::rosette;
            r.kind = StrokeKind::lozenges;
            r.petals = std::to_string(1);
            r.thickness = std::to_string(width);
            r.screen_width = side;
            QuietPlatform platform(side, side);
            SymmetricRenderer renderer(picture, platform, nullptr);
            renderer.centre = {side / 2, side / 2};
            const std::vector<Unit> half{{48, 10}, {18, 30}, {48, 48}, {18, 66}, {48, 86}};
            for (std::size_t i = 1; i < half.size(); ++i)
                renderer.draw({d.at(half[i - 1].x), d.at(half[i - 1].y)},
                              {d.at(half[i].x), d.at(half[i].y)}, PenMode::copy, pen, r);
            break;
        }
        case StrokeKind::elliptic_curve: {
            // Quarter-ellipse arcs through the clicked points, their tangents running on
            // without a kink; the clicked points marked.
            std::vector<Unit> curve = Sketch::arc({46, 78}, 32, 54, 180, 90, 24);
            const std::vector<Unit> second = Sketch::arc({46, 58}, 36, 34, 90, 0, 24);
            curve.insert(curve.end(), second.begin() + 1, second.end());
            d.polyline(curve);
            for (const Unit u : {Unit{14, 78}, Unit{46, 24}, Unit{82, 58}})
                d.ellipse({u.x - 5, u.y - 5}, {u.x + 5, u.y + 5}, pen);
            break;
        }
        case StrokeKind::none:
            break;
    }
    return picture;
}

// ---- Icons --------------------------------------------------------------------------------

namespace {

// The colours the icons keep whatever the panel's (as Colour values, $00BBGGRR).
constexpr Colour kStopRed = 0x2020D8;
constexpr Colour kFolderYellow = 0x30C0F0;
constexpr Colour kDropRed = 0x3030E0;
constexpr Colour kDropGreen = 0x40B030;
constexpr Colour kDropBlue = 0xE07020;

// A sheet of paper with its top right corner folded.
void sheet(Sketch& d, Colour paper, Colour ink, int width) {
    const std::vector<Unit> page{{22, 10}, {58, 10}, {74, 26}, {74, 86}, {22, 86}};
    d.fill(page, paper);
    d.pen(ink, width);
    // The folded corner in grey, seen on a black sheet and on a white one.
    d.fill({{58, 10}, {74, 26}, {58, 26}}, colours::grey);
    d.outline(page);
    d.polyline({{58, 10}, {58, 26}, {74, 26}});
}

// A paint drop: a round bottom and a point at the top.
void drop(Sketch& d, Unit c, double r, Colour paint, Colour ink, int width) {
    const double a = 30 * kPi / 180;
    const std::vector<Unit> point{{c.x, c.y - 2.2 * r},
                                  {c.x + r * std::cos(a), c.y - r * std::sin(a)},
                                  {c.x - r * std::cos(a), c.y - r * std::sin(a)}};
    d.fill(point, paint);
    d.pen(ink, width);
    d.ellipse({c.x - r, c.y - r}, {c.x + r, c.y + r}, paint);
    d.polyline({point[2], point[0], point[1]});
}

// A round arrow: three quarters of a circle from the top, turning the way `forward` says,
// its head at the end.
void round_arrow(Sketch& d, bool forward) {
    const double sign = forward ? 1 : -1;
    // Angles from the left (backward) or right side, over the top, down to the other side.
    const double a0 = forward ? 160 : 20, a1 = forward ? -60 : 240;
    std::vector<Unit> arc = Sketch::arc({48, 52}, 30, 30, a0, a1, 40);
    d.polyline(arc);
    const Unit end = arc.back(), before = arc[arc.size() - 4];
    d.arrowhead(end, end.x - before.x, end.y - before.y, 20);
    (void)sign;
}

// A paint bucket tipped to the right, paint running out of its mouth.
void bucket(Sketch& d, Colour ink, int width) {
    const std::vector<Unit> pail{{12, 30}, {40, 12}, {54, 34}, {30, 52}};
    d.fill(pail, colours::silver);
    d.pen(ink, width);
    d.outline(pail);
    d.fill({{40, 14}, {54, 34}, {62, 44}, {56, 48}}, kIconPaint);
}

// The icons of the click's choices, of the centre, of the check boxes.
void choice_icon(Sketch& d, Icon icon, Colour ink, int width) {
    switch (icon) {
        case Icon::draw: {
            // A pencil, its point at the end of the wavy line it drew.
            std::vector<Unit> wave;
            for (int i = 0; i <= 24; ++i) {
                const double t = i / 24.0;
                wave.push_back({12 + 44 * t, 76 - 10 * std::sin(2 * kPi * t)});
            }
            d.polyline(wave);
            const std::vector<Unit> body{{56, 76}, {62, 60}, {86, 28},
                                         {84, 20}, {78, 18}, {52, 52}};
            d.fill(body, kFolderYellow);
            d.pen(ink, std::max(1, width / 2));
            d.outline(body);
            d.fill({{56, 76}, {62, 60}, {52, 52}}, ink);
            break;
        }
        case Icon::fill_area: {
            // The bucket over a round blob filled with its paint.
            bucket(d, ink, std::max(1, width / 2));
            d.pen(ink, std::max(1, width / 2));
            d.ellipse({30, 52}, {86, 86}, kIconPaint);
            break;
        }
        case Icon::fill_to_edge: {
            // The bucket over a thick frame, the paint up to its edge.
            const std::vector<Unit> frame{{30, 50}, {86, 50}, {86, 86}, {30, 86}};
            d.fill(frame, kIconPaint);
            d.pen(ink, width);
            d.outline(frame);
            bucket(d, ink, std::max(1, width / 2));
            break;
        }
        case Icon::centre:
            // A cross-hair: a ring, four ticks with a gap at the middle, the middle's dot.
            d.ellipse({18, 18}, {78, 78}, std::nullopt);
            d.line({48, 8}, {48, 36});
            d.line({48, 60}, {48, 88});
            d.line({8, 48}, {36, 48});
            d.line({60, 48}, {88, 48});
            d.ellipse({44, 44}, {52, 52}, ink);
            break;
        case Icon::shadow_1:
        case Icon::shadow_2: {
            // Lines under the stroke in greys: fading from it (1), or dark, bright, dark (2).
            const int greys1[] = {0x606060, 0x909090, 0xB8B8B8, 0xD8D8D8};
            const int greys2[] = {0x505050, 0xE8E8E8, 0xE8E8E8, 0x505050};
            const int* greys = icon == Icon::shadow_1 ? greys1 : greys2;
            for (int k = 3; k >= 0; --k) {
                d.pen(static_cast<Colour>(greys[k]), width);
                const double o = 8.0 * (k + 1);
                d.polyline({{14, 30 + o}, {48, 14 + o}, {82, 30 + o}});
            }
            d.pen(ink, width);
            d.polyline({{14, 30}, {48, 14}, {82, 30}});
            break;
        }
        case Icon::spiral: {
            std::vector<Unit> turns;
            for (int i = 0; i <= 96; ++i) {
                const double t = i / 96.0, a = t * 3 * 2 * kPi, r = 3 + 36 * t;
                turns.push_back({48 + r * std::cos(a), 48 - r * std::sin(a)});
            }
            d.polyline(turns);
            break;
        }
        case Icon::random_width:
            // Three lines, thin, middle, thick.
            for (int k = 0; k < 3; ++k) {
                d.pen(ink, std::max(1, width * (k + 1) / 2));
                const double y = 20 + 26.0 * k;
                d.line({14, y}, {82, y + 4});
            }
            break;
        case Icon::auto_hide: {
            // A screen, its panel half gone below its lower edge, an arrow down.
            d.outline({{10, 10}, {86, 10}, {86, 70}, {10, 70}});
            d.fill({{18, 58}, {78, 58}, {78, 86}, {18, 86}}, ink);
            d.line({48, 20}, {48, 46});
            d.arrowhead({48, 48}, 0, 1, 16);
            break;
        }
        // Drawn by icon_picture itself.
        case Icon::new_on_black:
        case Icon::new_on_white:
        case Icon::save:
        case Icon::open:
        case Icon::sweep:
        case Icon::stop:
        case Icon::previous:
        case Icon::next:
        case Icon::help:
        case Icon::quit:
        case Icon::words_panel:
        case Icon::pictures_panel:
            break;
    }
}

}  // namespace

Picture icon_picture(Icon icon, int side, Colour background, Colour ink) {
    if (empty_size(side, side)) return {};
    Picture picture(side, side, background);
    Sketch d(picture, side);
    const int width = d.line_width();
    d.pen(ink, width);
    switch (icon) {
        case Icon::new_on_black:
            sheet(d, colours::black, ink, width);
            break;
        case Icon::new_on_white:
            sheet(d, colours::white, ink, width);
            break;
        case Icon::save:
            // An arrow down into a tray.
            d.polyline({{14, 56}, {14, 84}, {82, 84}, {82, 56}});
            d.line({48, 10}, {48, 64});
            d.arrowhead({48, 66}, 0, 1, 24);
            break;
        case Icon::open: {
            // A folder: its back with the tab, and its front opened towards the viewer.
            const std::vector<Unit> back{{10, 20}, {36, 20}, {44, 30},
                                         {82, 30}, {82, 80}, {10, 80}};
            const std::vector<Unit> front{{10, 80}, {24, 44}, {86, 44}, {78, 80}};
            d.outline(back);
            d.fill(front, kFolderYellow);
            d.pen(ink, width);
            d.outline(front);
            break;
        }
        case Icon::sweep:
            // Three paint drops of different colours.
            drop(d, {26, 66}, 14, kDropRed, ink, std::max(1, width / 2));
            drop(d, {70, 66}, 14, kDropBlue, ink, std::max(1, width / 2));
            drop(d, {48, 38}, 14, kDropGreen, ink, std::max(1, width / 2));
            break;
        case Icon::stop: {
            std::vector<Unit> octagon;
            for (int i = 0; i < 8; ++i) {
                const double a = (22.5 + 45 * i) * kPi / 180;
                octagon.push_back({48 + 40 * std::cos(a), 48 - 40 * std::sin(a)});
            }
            d.fill(octagon, kStopRed);
            d.pen(ink, std::max(1, width / 2));
            d.outline(octagon);
            d.fill({{24, 40}, {72, 40}, {72, 56}, {24, 56}}, colours::white);
            break;
        }
        case Icon::previous:
            round_arrow(d, false);
            break;
        case Icon::next:
            round_arrow(d, true);
            break;
        case Icon::help: {
            // A question mark: a hook, a stem, a dot.
            std::vector<Unit> hook = Sketch::arc({48, 32}, 18, 18, 160, -70, 30);
            hook.push_back({48, 52});
            hook.push_back({48, 62});
            d.pen(ink, std::max(2, side / 9));
            d.polyline(hook);
            d.ellipse({41, 72}, {55, 86}, ink);
            break;
        }
        case Icon::quit:
            // A cross in a circle.
            d.ellipse({10, 10}, {86, 86}, std::nullopt);
            d.line({30, 30}, {66, 66});
            d.line({66, 30}, {30, 66});
            break;
        case Icon::words_panel:
            // Lines of text.
            for (int i = 0; i < 4; ++i) {
                const double y = 22 + 17 * i;
                d.line({14, y}, {i % 2 ? 62.0 : 82.0, y});
            }
            break;
        case Icon::pictures_panel:
            // Four small pictures: two framed, two filled.
            for (int i = 0; i < 4; ++i) {
                const double x = i % 2 ? 54 : 14, y = i / 2 ? 54 : 14;
                const std::vector<Unit> square{{x, y}, {x + 28, y}, {x + 28, y + 28}, {x, y + 28}};
                if (i == 0 || i == 3) d.fill(square, ink);
                d.outline(square);
            }
            break;
        case Icon::draw:
        case Icon::fill_area:
        case Icon::fill_to_edge:
        case Icon::centre:
        case Icon::shadow_1:
        case Icon::shadow_2:
        case Icon::spiral:
        case Icon::random_width:
        case Icon::auto_hide:
            choice_icon(d, icon, ink, width);
            break;
    }
    return picture;
}

}  // namespace velimo
