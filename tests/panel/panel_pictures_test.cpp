// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/panel_pictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/fake_platform.h"
#include "support/pictures.h"
#include "symmetry/renderer.h"

namespace velimo {

// A picture in a failure's message: its size, not its bytes.
[[maybe_unused]] static void PrintTo(const Picture& p, std::ostream* os) {
    *os << "picture " << p.width() << "x" << p.height();
}

namespace {

constexpr Colour kLight = 0xE8E8E8, kDark = 0x302828, kPen = 0x1030C0;

// The pixels of p that are not of colour c.
int pixels_other_than(const Picture& p, Colour c) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) n += p.pixel(x, y) != c;
    return n;
}

// Every pixel within `margin` of the edges is of colour c.
bool frame_is(const Picture& p, int margin, Colour c) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const bool edge =
                x < margin || y < margin || x >= p.width() - margin || y >= p.height() - margin;
            if (edge && p.pixel(x, y) != c) return false;
        }
    return true;
}

// ---- Symmetry thumbnails ------------------------------------------------------------------

struct PanelFields {
    std::string petals;
    bool spiral;
    std::string turns, factor;
};

// The thumbnail drawn here on our own: the sample stroke's segments through the renderer, on
// a picture of the background, the centre in the middle, with the panel's fields as they are.
Picture drawn_through_renderer(Symmetry s, const PanelFields& f, int side) {
    Picture expected(side, side, kLight);
    test::FakePlatform platform;
    platform.width = platform.height = side;
    SymmetricRenderer renderer(expected, platform, nullptr);
    renderer.centre = {side / 2, side / 2};
    StrokeSettings r;
    r.symmetry = s;
    r.kind = StrokeKind::freehand;
    r.paint_mode = PaintMode::draw;
    r.thickness = std::to_string(sample_pen_width(side));
    r.petals = f.petals;
    r.spiral = f.spiral;
    r.turns = f.turns;
    r.factor = f.factor;
    r.screen_width = side;
    const std::vector<Point> stroke = sample_stroke(side);
    try {
        for (std::size_t i = 1; i < stroke.size(); ++i)
            renderer.draw(stroke[i - 1], stroke[i], PenMode::copy, kPen, r);
    } catch (const Error&) {
        // A field that does not read: the drawing stops there.
    }
    return expected;
}

StrokeSettings panel(const PanelFields& f) {
    StrokeSettings r;
    r.symmetry = Symmetry::single;  // not the thumbnail's: each thumbnail shows its own
    r.petals = f.petals;
    r.spiral = f.spiral;
    r.turns = f.turns;
    r.factor = f.factor;
    return r;
}

TEST(SymmetryThumbnailTest, IsTheRenderersDrawingOfTheSampleStrokePixelForPixel) {
    const std::vector<PanelFields> fields = {
        {"1", false, "20", "975"}, {"6", false, "20", "975"}, {"7", false, "1", "1000"},
        {"6", true, "20", "975"},  {"5", true, "3", "1100"},  {"24", true, "100", "960"},
        {"0", false, "", ""},      {"-3", true, "4", "-900"}, {"100", true, "100", "975"},
        {"7", true, "100", "10"},  {"9", true, "50", "0"},    {"9", true, "50", "-990"},
        {"3", true, "12", "1000"}, {"x-", false, "", ""},     {"6", true, "", "975"},
    };
    for (const int side : {24, 31, 48, 96})
        for (const Symmetry s : kSymmetries)
            for (const PanelFields& f : fields) {
                SCOPED_TRACE(testing::Message()
                             << "side " << side << ", symmetry " << static_cast<int>(s)
                             << ", petals " << f.petals << (f.spiral ? ", spiral " : ", ")
                             << f.turns << " " << f.factor);
                const Picture thumbnail =
                    symmetry_thumbnail(thumbnail_settings(s, panel(f)), side, kPen, kLight);
                ASSERT_EQ(thumbnail.width(), side);
                ASSERT_EQ(thumbnail.height(), side);
                EXPECT_EQ(test::differences(thumbnail, drawn_through_renderer(s, f, side)), 0);
            }
}

TEST(SymmetryThumbnailTest, ShowsSomethingOfEverySymmetryAndDiffersBetweenThem) {
    for (const int side : {24, 64}) {
        std::vector<Picture> seen;
        for (const Symmetry s : kSymmetries) {
            const Picture t = symmetry_thumbnail(
                thumbnail_settings(s, panel({"6", false, "20", "975"})), side, kPen, kLight);
            EXPECT_GT(pixels_other_than(t, kLight), side / 3) << static_cast<int>(s);
            for (const Picture& other : seen) EXPECT_FALSE(t == other) << static_cast<int>(s);
            seen.push_back(t);
        }
    }
}

// The petal count and the spiral change the symmetries that read them, and only those.
TEST(SymmetryThumbnailTest, FollowsThePetalCountAndTheSpiral) {
    struct Case {
        Symmetry symmetry;
        bool reads_petals, reads_spiral;
    };
    const std::vector<Case> cases = {
        {Symmetry::rosette, true, true},           {Symmetry::stained_glass, true, true},
        {Symmetry::vertical_mirror, false, false}, {Symmetry::quarters, false, false},
        {Symmetry::single, false, false},          {Symmetry::horizontal_mirror, false, false},
        {Symmetry::kaleidoscope, true, false},     {Symmetry::tiles, true, false},
    };
    const int side = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.symmetry));
        auto thumbnail = [&](const PanelFields& f) {
            return symmetry_thumbnail(thumbnail_settings(c.symmetry, panel(f)), side, kPen, kLight);
        };
        const Picture five = thumbnail({"5", false, "20", "975"});
        EXPECT_EQ(!(thumbnail({"6", false, "20", "975"}) == five), c.reads_petals);
        EXPECT_EQ(!(thumbnail({"5", true, "20", "975"}) == five), c.reads_spiral);
        // The spiral's turns and factor count only while it is on.
        EXPECT_EQ(thumbnail({"5", false, "3", "500"}), five);
        EXPECT_EQ(!(thumbnail({"5", true, "3", "975"}) == thumbnail({"5", true, "20", "975"})),
                  c.reads_spiral);
    }
}

// What each symmetry reads of the fields, as drawing reads them: a change of anything else
// leaves its settings, and so its thumbnail, as they were.
TEST(SymmetryThumbnailTest, SettingsAreWhatTheSymmetryReadsOfTheFields) {
    struct Case {
        Symmetry symmetry;
        PanelFields fields;
        std::optional<int> petals;
        bool spiral;
        std::optional<int> turns, factor;
    };
    const std::vector<Case> cases = {
        {Symmetry::rosette, {"6", false, "20", "975"}, 6, false, 1, 1000},
        // The spiral off: its fields are not read, even when they do not read.
        {Symmetry::rosette, {"6", false, "", "x"}, 6, false, 1, 1000},
        {Symmetry::stained_glass, {"6", true, "20", "975"}, 6, true, 20, 975},
        {Symmetry::rosette, {"", false, "", ""}, 1, false, 1, 1000},  // empty: one petal
        {Symmetry::rosette, {"0", false, "", ""}, 1, false, 1, 1000},
        {Symmetry::rosette, {"-4", false, "", ""}, -4, false, 1, 1000},
        {Symmetry::rosette, {"9999999999", false, "", ""}, std::nullopt, false, 1, 1000},
        {Symmetry::rosette, {"12", true, "", "975"}, 12, true, std::nullopt, 975},
        {Symmetry::stained_glass, {"12", true, "7", "-"}, 12, true, 7, std::nullopt},
        // The cells read the petals (their size), never the spiral.
        {Symmetry::kaleidoscope, {"12", true, "7", "975"}, 12, false, 1, 1000},
        {Symmetry::tiles, {"5", true, "", ""}, 5, false, 1, 1000},
        // The reflections read neither, but a petal field that does not read stops them too.
        {Symmetry::vertical_mirror, {"12", true, "7", "975"}, 1, false, 1, 1000},
        {Symmetry::quarters, {"3", false, "", ""}, 1, false, 1, 1000},
        {Symmetry::single, {"x-", true, "", ""}, std::nullopt, false, 1, 1000},
        {Symmetry::horizontal_mirror, {"-2", true, "9", "9"}, 1, false, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.symmetry) << " " << c.fields.petals
                                        << " " << c.fields.turns << " " << c.fields.factor);
        const ThumbnailSettings t = thumbnail_settings(c.symmetry, panel(c.fields));
        EXPECT_EQ(t.symmetry, c.symmetry);
        EXPECT_EQ(t.petals, c.petals);
        EXPECT_EQ(t.spiral, c.spiral);
        EXPECT_EQ(t.turns, c.turns);
        EXPECT_EQ(t.factor, c.factor);
    }
}

// A field that does not read stops the drawing before its first image: the background alone.
// Numbers past the panel arrows' range are drawn at the range's end, and even absurd ones
// draw a thumbnail of its size, the same each time.
TEST(SymmetryThumbnailTest, FieldsThatDoNotReadOrAreOutOfRange) {
    struct Case {
        ThumbnailSettings settings;
        std::optional<ThumbnailSettings> drawn_as;  // nothing: the background alone
        bool background_alone;
    };
    const ThumbnailSettings base{Symmetry::rosette, 6, true, 20, 975};
    auto with = [&](auto change) {
        ThumbnailSettings t = base;
        change(t);
        return t;
    };
    const std::vector<Case> cases = {
        {with([](auto& t) { t.petals = std::nullopt; }), std::nullopt, true},
        {with([](auto& t) { t.turns = std::nullopt; }), std::nullopt, true},
        {with([](auto& t) { t.factor = std::nullopt; }), std::nullopt, true},
        {with([](auto& t) { t.petals = INT_MAX; }),
         with([](auto& t) { t.petals = kThumbnailMostPetals; }), false},
        {with([](auto& t) { t.petals = INT_MIN; }),
         with([](auto& t) { t.petals = -kThumbnailMostPetals; }), true},  // turns back: none
        {with([](auto& t) { t.turns = INT_MAX; }),
         with([](auto& t) { t.turns = kThumbnailMostTurns; }), false},
        {with([](auto& t) { t.factor = INT_MAX; }), std::nullopt, false},
        {with([](auto& t) { t.factor = INT_MIN; }), std::nullopt, false},
        {with([](auto& t) { t.factor = 0; }), std::nullopt, false},
        {with([](auto& t) {
             t.symmetry = Symmetry::tiles;
             t.petals = INT_MAX;
         }),
         with([](auto& t) {
             t.symmetry = Symmetry::tiles;
             t.petals = kThumbnailMostPetals;
         }),
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        const Picture t = symmetry_thumbnail(c.settings, 40, kPen, kLight);
        ASSERT_EQ(t.width(), 40);
        ASSERT_EQ(t.height(), 40);
        EXPECT_EQ(t.filled_with(kLight), c.background_alone);
        EXPECT_EQ(symmetry_thumbnail(c.settings, 40, kPen, kLight), t);
        if (c.drawn_as) {
            EXPECT_EQ(symmetry_thumbnail(*c.drawn_as, 40, kPen, kLight), t);
        }
    }
}

TEST(SymmetryThumbnailTest, SampleStrokeStaysWithinTheThumbnailAroundItsCentre) {
    for (const int side : {1, 2, 24, 48, 96, 1000}) {
        const std::vector<Point> stroke = sample_stroke(side);
        ASSERT_GE(stroke.size(), 2u);
        // Turned around the centre, every point stays in the thumbnail.
        for (const Point p : stroke) {
            const double dx = p.x - side / 2, dy = p.y - side / 2;
            EXPECT_LE(dx * dx + dy * dy, 0.25 * side * side) << side;
        }
        if (side >= 8) {
            EXPECT_FALSE(stroke.front() == stroke.back()) << side;
        }
    }
    EXPECT_TRUE(sample_stroke(0).empty());
    EXPECT_TRUE(sample_stroke(-5).empty());
}

// ---- Pen-mode swatches --------------------------------------------------------------------

TEST(PenModeSwatchTest, EachBandPixelIsTheRasterOperationOfThePenOnTheStrip) {
    using Op = std::function<Colour(Colour, Colour)>;
    // The sixteen operations by their definition, on 24 colour bits: P the pen, D the pixel.
    const std::vector<std::pair<PenMode, Op>> modes = {
        {PenMode::black, [](Colour, Colour) { return 0u; }},
        {PenMode::white, [](Colour, Colour) { return 0xFFFFFFu; }},
        {PenMode::nop, [](Colour, Colour d) { return d; }},
        {PenMode::invert, [](Colour, Colour d) { return ~d; }},
        {PenMode::copy, [](Colour p, Colour) { return p; }},
        {PenMode::not_copy, [](Colour p, Colour) { return ~p; }},
        {PenMode::merge_pen_not, [](Colour p, Colour d) { return p | ~d; }},
        {PenMode::mask_pen_not, [](Colour p, Colour d) { return p & ~d; }},
        {PenMode::merge_not_pen, [](Colour p, Colour d) { return ~p | d; }},
        {PenMode::mask_not_pen, [](Colour p, Colour d) { return ~p & d; }},
        {PenMode::merge, [](Colour p, Colour d) { return p | d; }},
        {PenMode::not_merge, [](Colour p, Colour d) { return ~(p | d); }},
        {PenMode::mask, [](Colour p, Colour d) { return p & d; }},
        {PenMode::not_mask, [](Colour p, Colour d) { return ~(p & d); }},
        {PenMode::xor_pen, [](Colour p, Colour d) { return p ^ d; }},
        {PenMode::not_xor_pen, [](Colour p, Colour d) { return ~(p ^ d); }},
    };
    const std::vector<Colour> strip =
        swatch_strip(kLight, {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x123456});
    ASSERT_EQ(strip.size(), 7u);
    EXPECT_EQ(strip[0], colours::black);
    EXPECT_EQ(strip[1], colours::white);
    EXPECT_EQ(strip[2], kLight);
    const Colour pen = 0x0080FF;
    for (const auto& [w, h] : {std::pair{48, 48}, std::pair{50, 31}, std::pair{96, 64}}) {
        const Rect band = pen_mode_band(w, h);
        ASSERT_LT(0, band.top);
        ASSERT_LT(band.top, band.bottom);
        ASSERT_LT(band.bottom, h);
        std::vector<Picture> swatches;
        for (const auto& [mode, op] : modes) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " mode " << int(mode));
            const Picture s = pen_mode_swatch(mode, w, h, pen, strip);
            ASSERT_EQ(s.width(), w);
            ASSERT_EQ(s.height(), h);
            const int n = static_cast<int>(strip.size());
            for (int k = 0; k < n; ++k) {
                const int l = strip_band_left(k, n, w), r = strip_band_left(k + 1, n, w);
                ASSERT_LT(l, r);
                for (const int x : {l, (l + r) / 2, r - 1}) {
                    const Colour d = strip[k], result = op(pen, d) & 0xFFFFFF;
                    for (const int y : {0, band.top - 1, band.bottom, h - 1})
                        EXPECT_EQ(s.pixel(x, y), d) << x << "," << y;
                    for (const int y : {band.top, (band.top + band.bottom) / 2, band.bottom - 1})
                        EXPECT_EQ(s.pixel(x, y), result) << x << "," << y;
                }
            }
            swatches.push_back(s);
        }
        // Two swatches are equal exactly where their operations agree on the whole strip.
        for (std::size_t i = 0; i < modes.size(); ++i)
            for (std::size_t j = i + 1; j < modes.size(); ++j) {
                bool agree = true;
                for (const Colour d : strip)
                    agree = agree && (modes[i].second(pen, d) & 0xFFFFFF) ==
                                         (modes[j].second(pen, d) & 0xFFFFFF);
                EXPECT_EQ(swatches[i] == swatches[j], agree) << i << " " << j;
            }
    }
}

TEST(PenModeSwatchTest, SixteenDistinctSwatchesForAnOrdinaryPen) {
    const std::vector<Colour> strip = swatch_strip(kLight, {0x0000FF, 0x00FF00});
    std::vector<Picture> seen;
    for (int m = 0; m < 16; ++m) {
        const Picture s = pen_mode_swatch(static_cast<PenMode>(m), 48, 48, 0x0080FF, strip);
        for (const Picture& other : seen) EXPECT_FALSE(s == other) << m;
        seen.push_back(s);
    }
}

TEST(PenModeSwatchTest, StripBandsCoverTheWidthInOrder) {
    for (const int w : {1, 7, 48, 50, 97})
        for (const int n : {1, 2, 5, 7}) {
            EXPECT_EQ(strip_band_left(0, n, w), 0);
            EXPECT_EQ(strip_band_left(n, n, w), w);
            for (int k = 0; k < n; ++k)
                EXPECT_LE(strip_band_left(k, n, w), strip_band_left(k + 1, n, w)) << w << " " << n;
        }
    // No strip: a white swatch, the pen over its band.
    const Picture s = pen_mode_swatch(PenMode::copy, 20, 20, 0x0080FF, {});
    EXPECT_EQ(s.pixel(10, 0), colours::white);
    EXPECT_EQ(s.pixel(10, 10), 0x0080FFu);
}

// ---- Colour swatches ----------------------------------------------------------------------

TEST(ColourSwatchTest, TheColourInsideABorderSeenOnBlackAndOnWhite) {
    for (const auto& [w, h] : {std::pair{48, 48}, std::pair{24, 24}, std::pair{60, 30}})
        for (const Colour c : {colours::black, colours::white, colours::red, 0x808080u}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " colour " << c);
            const Picture s = colour_swatch(c, w, h);
            ASSERT_EQ(s.width(), w);
            ASSERT_EQ(s.height(), h);
            EXPECT_EQ(s.pixel(w / 2, h / 2), c);
            const int b = swatch_border(w, h);
            ASSERT_GE(b, 1);
            // Along each side, the border holds a pixel unlike a black panel and one unlike a
            // white panel, and the swatch's colour fills the inside.
            for (const Colour panel : {colours::black, colours::white}) {
                bool left = false, top = false, right = false, bottom = false;
                for (int i = 0; i < 2 * b; ++i) {
                    left = left || s.pixel(i, h / 2) != panel;
                    top = top || s.pixel(w / 2, i) != panel;
                    right = right || s.pixel(w - 1 - i, h / 2) != panel;
                    bottom = bottom || s.pixel(w / 2, h - 1 - i) != panel;
                }
                EXPECT_TRUE(left && top && right && bottom) << panel;
            }
            Picture inside(w - 4 * b, h - 4 * b, c);
            Picture cut(w - 4 * b, h - 4 * b, 0x123456);
            cut.draw(-2 * b, -2 * b, s);
            EXPECT_EQ(cut, inside);
        }
}

// ---- Stroke kinds and icons ---------------------------------------------------------------

struct Colours {
    Colour background, ink;
};

TEST(PanelDrawingsTest, StrokeKindsAreDistinctDrawingsWithinTheirBox) {
    for (const int side : {24, 31, 48, 64, 96})
        for (const Colours c : {Colours{kLight, colours::black}, Colours{kDark, colours::white}}) {
            std::vector<Picture> seen;
            for (const StrokeKind k : kStrokeKinds) {
                SCOPED_TRACE(testing::Message() << "side " << side << " kind " << int(k));
                const Picture p = stroke_kind_picture(k, side, c.ink, c.background);
                ASSERT_EQ(p.width(), side);
                ASSERT_EQ(p.height(), side);
                EXPECT_GT(pixels_other_than(p, c.background), side);
                EXPECT_TRUE(frame_is(p, std::max(1, side / 24), c.background));
                EXPECT_EQ(stroke_kind_picture(k, side, c.ink, c.background), p);
                for (const Picture& other : seen) EXPECT_FALSE(p == other);
                seen.push_back(p);
            }
            EXPECT_TRUE(stroke_kind_picture(StrokeKind::none, side, c.ink, c.background)
                            .filled_with(c.background));
        }
}

TEST(PanelDrawingsTest, IconsAreDistinctInkedDrawingsWithinTheirBox) {
    for (const int side : {24, 31, 48, 64, 96})
        for (const Colours c :
             {Colours{kLight, colours::black}, Colours{kDark, colours::white},
              Colours{colours::white, colours::black}, Colours{colours::black, colours::white}}) {
            std::vector<Picture> seen;
            for (const Icon icon : kIcons) {
                SCOPED_TRACE(testing::Message()
                             << "side " << side << " icon " << int(icon) << " on " << c.background);
                const Picture p = icon_picture(icon, side, c.background, c.ink);
                ASSERT_EQ(p.width(), side);
                ASSERT_EQ(p.height(), side);
                // Drawn in the ink, so that it shows on the panel whatever its colour.
                int inked = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) inked += p.pixel(x, y) == c.ink;
                EXPECT_GT(inked, side);
                EXPECT_TRUE(frame_is(p, std::max(1, side / 24), c.background));
                EXPECT_EQ(icon_picture(icon, side, c.background, c.ink), p);
                for (const Picture& other : seen) EXPECT_FALSE(p == other);
                seen.push_back(p);
            }
        }
}

// The pictures of the click's choices and of the check boxes show what they are about: the
// fill icons their paint, the shadows their greys (fading or dark, bright, dark).
TEST(PanelDrawingsTest, ChoiceIconsShowTheirPaintAndShadows) {
    struct Case {
        Icon icon;
        std::vector<Colour> shown, absent;
    };
    const std::vector<Case> cases = {
        {Icon::draw, {0x30C0F0}, {kIconPaint}},
        {Icon::fill_area, {kIconPaint}, {0x606060, 0x505050}},
        {Icon::fill_to_edge, {kIconPaint}, {0x606060, 0x505050}},
        {Icon::shadow_1, {0x606060, 0x909090, 0xB8B8B8, 0xD8D8D8}, {0x505050, kIconPaint}},
        {Icon::shadow_2, {0x505050, 0xE8E8E8}, {0x606060, kIconPaint}},
        {Icon::centre, {}, {kIconPaint, 0x606060, 0x505050}},
        {Icon::spiral, {}, {kIconPaint, 0x606060, 0x505050}},
        {Icon::random_width, {}, {kIconPaint, 0x606060, 0x505050}},
        {Icon::auto_hide, {}, {kIconPaint, 0x606060, 0x505050}},
    };
    for (const int side : {24, 48, 96})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "side " << side << " icon " << int(c.icon));
            const Picture p = icon_picture(c.icon, side, colours::white, colours::black);
            auto count = [&p](Colour k) {
                int n = 0;
                for (int y = 0; y < p.height(); ++y)
                    for (int x = 0; x < p.width(); ++x) n += p.pixel(x, y) == k;
                return n;
            };
            for (const Colour k : c.shown) EXPECT_GT(count(k), side / 8) << k;
            for (const Colour k : c.absent) EXPECT_EQ(count(k), 0) << k;
        }
    // The three choices of a click, in the order of their options.
    EXPECT_EQ(kPaintModeIcons[0], Icon::draw);
    EXPECT_EQ(kPaintModeIcons[2], Icon::fill_to_edge);
}

// ---- Colour types -------------------------------------------------------------------------

// Whether a colour is one the type can draw at random (the rule of Colours::random_colour).
bool type_can_give(ColourType t, Colour c, Colour origin) {
    const int r = red_of(c), g = green_of(c), b = blue_of(c);
    switch (t) {
        case ColourType::vivid: {
            int bright = 0;
            for (const int v : {r, g, b}) bright += v >= 128;
            return (bright == 1 || bright == 2) && r < 255 && g < 255 && b < 255;
        }
        case ColourType::gradient: {
            auto below = [](int v, int o) { return o == 0 ? v == 0 : v < o; };
            return below(r, red_of(origin)) && below(g, green_of(origin)) &&
                   below(b, blue_of(origin));
        }
        case ColourType::grey:
            return r == g && g == b && r < 255;
        case ColourType::normal:
        case ColourType::none:
            break;
    }
    return r < 255 && g < 255 && b < 255;
}

TEST(ColourTypeSwatchTest, EachBandIsAColourTheTypeGivesInsideTheBorder) {
    struct Case {
        ColourType type;
        Colour origin;
    };
    const Case cases[] = {{ColourType::normal, colours::red},     {ColourType::vivid, colours::red},
                          {ColourType::gradient, colours::red},   {ColourType::gradient, 0x80C0F0},
                          {ColourType::gradient, colours::white}, {ColourType::grey, colours::red},
                          {ColourType::none, colours::red}};
    for (const Case& c : cases)
        for (const auto& [w, h] : {std::pair{44, 44}, std::pair{96, 60}, std::pair{13, 31}}) {
            SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " origin " << c.origin
                                            << " " << w << "x" << h);
            const std::vector<Colour> sample = colour_type_sample(c.type, c.origin);
            ASSERT_EQ(sample.size(), static_cast<std::size_t>(kColourSampleSize));
            for (const Colour k : sample) EXPECT_TRUE(type_can_give(c.type, k, c.origin)) << k;
            const Picture s = colour_type_swatch(c.type, w, h, c.origin);
            ASSERT_EQ(s.width(), w);
            ASSERT_EQ(s.height(), h);
            EXPECT_EQ(colour_type_swatch(c.type, w, h, c.origin), s);
            // The rings of a colour swatch, then the bands from left to right.
            const int b = swatch_border(w, h), inner = w - 4 * b;
            EXPECT_EQ(s.pixel(0, 0), colours::white);
            EXPECT_EQ(s.pixel(b, h / 2), colours::black);
            for (int k = 0; k < kColourSampleSize; ++k) {
                const int l = 2 * b + strip_band_left(k, kColourSampleSize, inner),
                          r = 2 * b + strip_band_left(k + 1, kColourSampleSize, inner);
                for (int x = l; x < r; ++x)
                    for (const int y : {2 * b, h / 2, h - 2 * b - 1})
                        ASSERT_EQ(s.pixel(x, y), sample[static_cast<std::size_t>(k)])
                            << "band " << k << " at " << x << "," << y;
            }
        }
    // Four different swatches for the four options; the gradient follows its origin.
    std::vector<Picture> seen;
    for (const ColourType t : kColourTypes) {
        const Picture p = colour_type_swatch(t, 48, 48, colours::red);
        for (const Picture& other : seen) EXPECT_FALSE(p == other);
        seen.push_back(p);
    }
    EXPECT_FALSE(colour_type_swatch(ColourType::gradient, 48, 48, colours::red) ==
                 colour_type_swatch(ColourType::gradient, 48, 48, colours::navy));
    EXPECT_EQ(colour_type_swatch(ColourType::grey, 48, 48, colours::red),
              colour_type_swatch(ColourType::grey, 48, 48, colours::navy));
    // Each sample's colours differ from one another (a gradient from black excepted).
    for (const ColourType t : kColourTypes) {
        const std::vector<Colour> sample = colour_type_sample(t, colours::white);
        for (std::size_t i = 0; i < sample.size(); ++i)
            for (std::size_t j = i + 1; j < sample.size(); ++j)
                EXPECT_NE(sample[i], sample[j]) << int(t);
    }
}

// ---- Sizes --------------------------------------------------------------------------------

TEST(PanelDrawingsTest, ZeroOrNegativeSizesGiveEmptyPictures) {
    const std::vector<Colour> strip = swatch_strip(kLight, {0x0000FF});
    const StrokeSettings r;
    const std::vector<std::pair<std::string, std::function<Picture(int, int)>>> drawings = {
        {"stroke kind",
         [](int s, int) { return stroke_kind_picture(StrokeKind::fan, s, kPen, kLight); }},
        {"thumbnail",
         [&](int s, int) {
             return symmetry_thumbnail(thumbnail_settings(Symmetry::rosette, r), s, kPen, kLight);
         }},
        {"icon", [](int s, int) { return icon_picture(Icon::help, s, kLight, 0); }},
        {"pen mode",
         [&](int w, int h) { return pen_mode_swatch(PenMode::xor_pen, w, h, kPen, strip); }},
        {"colour", [](int w, int h) { return colour_swatch(kPen, w, h); }},
        {"colour type",
         [](int w, int h) { return colour_type_swatch(ColourType::vivid, w, h, kPen); }},
    };
    for (const auto& [name, draw] : drawings)
        for (const auto& [w, h] :
             {std::pair{0, 0}, std::pair{-1, -1}, std::pair{INT_MIN, INT_MIN}, std::pair{0, 10},
              std::pair{10, 0}, std::pair{-5, 10}, std::pair{10, INT_MIN}}) {
            // The square drawings take the first number as their side; the others both.
            const bool square = name == "stroke kind" || name == "thumbnail" || name == "icon";
            if (square && w > 0) continue;
            const Picture p = draw(w, h);
            EXPECT_EQ(p.width(), 0) << name << " " << w << "x" << h;
            EXPECT_EQ(p.height(), 0) << name << " " << w << "x" << h;
        }
    // The smallest sizes still draw a picture of that size.
    for (const int side : {1, 2, 3}) {
        EXPECT_EQ(icon_picture(Icon::stop, side, kLight, 0).width(), side);
        EXPECT_EQ(stroke_kind_picture(StrokeKind::dots, side, kPen, kLight).height(), side);
        EXPECT_EQ(
            symmetry_thumbnail(thumbnail_settings(Symmetry::kaleidoscope, r), side, kPen, kLight)
                .width(),
            side);
        EXPECT_EQ(colour_swatch(kPen, side, side).width(), side);
        EXPECT_EQ(colour_type_swatch(ColourType::normal, side, side, kPen).width(), side);
        EXPECT_EQ(pen_mode_swatch(PenMode::copy, side, side, kPen, strip).width(), side);
    }
}

}  // namespace
}  // namespace velimo
