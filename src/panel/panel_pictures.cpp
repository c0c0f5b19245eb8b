// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/panel_pictures.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/quiet_platform.h"
#include "symmetry/renderer.h"

namespace velimo {

namespace {

bool empty_size(int width, int height) {
    return width <= 0 || height <= 0;
}

}  // namespace

// ---- Symmetries ---------------------------------------------------------------------------

ThumbnailSettings thumbnail_settings(Symmetry s, const StrokeSettings& r) {
    ThumbnailSettings t;
    t.symmetry = s;
    auto read = [](auto f) -> std::optional<int> {
        try {
            return f();
        } catch (const Error&) {
            return std::nullopt;
        }
    };
    t.petals = read([&] { return r.petal_value(); });
    t.spiral = r.spiral;
    if (r.spiral) {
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

Picture symmetry_thumbnail(const ThumbnailSettings& t, int side, Colour pen, Colour background) {
    if (empty_size(side, side)) return {};
    Picture picture(side, side, background);
    if (!t.petals || !t.turns || !t.factor) return picture;
    const StrokeSettings r = thumbnail_stroke_settings(t, side);
    QuietPlatform platform(side, side);
    SymmetricRenderer renderer(picture, platform, nullptr);
    renderer.centre = {side / 2, side / 2};
    const std::vector<Point> stroke = sample_stroke(side);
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

// ---- Stroke kinds -------------------------------------------------------------------------

Picture stroke_kind_picture(StrokeKind kind, int side, Colour pen, Colour background) {
    if (empty_size(side, side)) return {};
    Picture picture(side, side, background);
    (void)kind, (void)pen;
    return picture;
}

// ---- Icons --------------------------------------------------------------------------------

Picture icon_picture(Icon icon, int side, Colour background, Colour ink) {
    if (empty_size(side, side)) return {};
    Picture picture(side, side, background);
    (void)icon, (void)ink;
    return picture;
}

}  // namespace velimo
