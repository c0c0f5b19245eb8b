#include "engine/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "support/pictures.h"

namespace velimo {
namespace {

using test::compte;
using test::differences;
using test::picture_aleatoire;

// The result of each mode for P = 1100 and D = 1010 on every nibble is the GDI code minus one.
TEST(Picture, PenModesFollowTheRasterOperationTable) {
    const std::vector<std::pair<TPenMode, int>> codes_gdi = {
        {pmBlack, 1},        {pmWhite, 16},     {pmNop, 11},         {pmNot, 6},
        {pmCopy, 13},        {pmNotCopy, 4},    {pmMergePenNot, 14}, {pmMaskPenNot, 5},
        {pmMergeNotPen, 12}, {pmMaskNotPen, 3}, {pmMerge, 15},       {pmNotMerge, 2},
        {pmMask, 9},         {pmNotMask, 8},    {pmXor, 7},          {pmNotXor, 10}};
    for (const auto& [mode, code] : codes_gdi) {
        Picture p(4, 1, 0xAAAAAA);
        p.set_pen_colour(0xCCCCCC);
        p.set_pen_mode(mode);
        p.MoveTo(0, 0);
        p.LineTo(3, 0);
        const TColor attendu = 0x111111u * static_cast<TColor>(code - 1);
        EXPECT_EQ(p.Pixels(0, 0), attendu) << "mode " << int(mode);
        EXPECT_EQ(p.Pixels(2, 0), attendu) << "mode " << int(mode);
        EXPECT_EQ(p.Pixels(3, 0), 0xAAAAAAu) << "end pixel, mode " << int(mode);
    }
}

TEST(Picture, ThinLinesLeaveTheEndPixelOutSoAChainDrawsEachJointOnce) {
    Picture p(40, 40, clBlack);
    p.set_pen_colour(clWhite);
    p.set_pen_mode(pmXor);
    p.set_pen_width(0);
    p.MoveTo(2, 3);
    p.LineTo(12, 3);   // 10 pixels
    p.LineTo(12, 20);  // 17
    p.LineTo(2, 30);   // 10
    p.LineTo(2, 3);    // 27, back to the start
    EXPECT_EQ(compte(p, clWhite), 10 + 17 + 10 + 27);
    EXPECT_EQ(p.Pixels(2, 3), clWhite);
    EXPECT_EQ(p.Pixels(12, 20), clWhite);
    p.LineTo(2, 3);  // zero length
    EXPECT_EQ(compte(p, clWhite), 64);
    EXPECT_EQ(p.pen_x(), 2);
    EXPECT_EQ(p.pen_y(), 3);
}

TEST(Picture, PenWidthZeroAndOneDrawTheSameAndNegativeLeavesItUnchanged) {
    Picture a(30, 30, clBlack), b(30, 30, clBlack);
    a.set_pen_width(0);
    b.set_pen_width(1);
    for (Picture* p : {&a, &b}) {
        p->set_pen_colour(clWhite);
        p->MoveTo(1, 2);
        p->LineTo(27, 19);
    }
    EXPECT_EQ(differences(a, b), 0);
    b.set_pen_width(7);
    b.set_pen_width(-3);
    EXPECT_EQ(b.pen_width(), 7);
}

// A line drawn on a small picture is the visible part of the same line on a larger one.
TEST(Picture, LinesAreClippedAtTheEdges) {
    const std::vector<std::vector<int>> lignes = {
        {-1000000, -999990, 50, 60, 1}, {-30, 45, 130, 20, 1}, {99, -5, 0, 120, 1},
        {50, 50, 50, 500, 1},           {-30, 45, 130, 20, 6}, {-20, -20, 120, 90, 11}};
    for (const auto& l : lignes) {
        Picture petite(100, 100, clBlack), grande(400, 400, clBlack);
        for (auto [p, d] : {std::pair{&petite, 0}, std::pair{&grande, 150}}) {
            p->set_pen_colour(clWhite);
            p->set_pen_width(l[4]);
            p->MoveTo(l[0] + d, l[1] + d);
            p->LineTo(l[2] + d, l[3] + d);
        }
        if (l[0] < -1000) continue;  // only the small picture is compared for the far line
        int diff = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                diff += petite.Pixels(x, y) != grande.Pixels(x + 150, y + 150);
        EXPECT_EQ(diff, 0) << l[0] << "," << l[1] << " → " << l[2] << "," << l[3];
    }
}

// The definition of a wide pen: a pixel is drawn when its centre lies within half the width
// of the segment (4·distance² ≤ width²), decided here by brute force over the picture.
bool dans_le_trait(std::int64_t px, std::int64_t py, std::int64_t ax, std::int64_t ay,
                   std::int64_t bx, std::int64_t by, std::int64_t w) {
    using E = __int128;
    const E dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const E vx = px - ax, vy = py - ay, t = vx * dx + vy * dy;
    if (l2 == 0 || t <= 0) return 4 * (vx * vx + vy * vy) <= E(w) * w;
    if (t >= l2) return 4 * ((px - bx) * E(px - bx) + (py - by) * E(py - by)) <= E(w) * w;
    const E c = vx * dy - vy * dx;
    return 4 * c * c <= E(w) * w * l2;
}

TEST(Picture, WideLinesCoverExactlyThePixelsWithinHalfTheirWidth) {
    std::mt19937 g(7);
    std::vector<std::vector<int>> cas = {{10, 10, 50, 10, 2},       {20, 20, 20, 20, 10},
                                         {20, 20, 20, 20, 3},       {5, 60, 70, 3, 10},
                                         {-20000, 5, 30000, 40, 4}, {40, -50000, 41, 90000, 9}};
    for (int i = 0; i < 400; ++i)
        cas.push_back({int(g() % 120) - 10, int(g() % 100) - 10, int(g() % 120) - 10,
                       int(g() % 100) - 10, int(g() % 30) + 2});
    // Axis-aligned and diagonal segments put span ends exactly on pixel centres.
    for (int w = 2; w <= 12; ++w)
        for (auto [dx, dy] : std::vector<std::pair<int, int>>{
                 {0, 17}, {17, 0}, {13, 13}, {13, -13}, {3, 4}, {8, 6}})
            cas.push_back({40, 40, 40 + dx, 40 + dy, w});
    for (const auto& c : cas) {
        Picture p(100, 80, clBlack);
        p.set_pen_colour(clWhite);
        p.set_pen_width(c[4]);
        p.MoveTo(c[0], c[1]);
        p.LineTo(c[2], c[3]);
        int faux = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                faux += (p.Pixels(x, y) == clWhite) !=
                        dans_le_trait(x, y, c[0], c[1], c[2], c[3], c[4]);
        EXPECT_EQ(faux, 0) << c[0] << "," << c[1] << " → " << c[2] << "," << c[3] << " w " << c[4];
    }
}

TEST(Picture, DrawingTwiceInXorRestoresThePicture) {
    const Picture fond = picture_aleatoire(90, 70, 3);
    // Lines, dots (zero-length lines) and ellipses, many of them crossing the edges.
    auto dessine = [](Picture& p, std::uint32_t graine) {
        std::mt19937 h(graine);
        for (int i = 0; i < 30; ++i) {
            p.set_pen_colour(h() & 0xFFFFFF);
            p.set_brush_colour(h() & 0xFFFFFF);
            const int x = int(h() % 130) - 20, y = int(h() % 110) - 20;
            const int x2 = int(h() % 130) - 20, y2 = int(h() % 110) - 20;
            p.MoveTo(x, y);
            p.LineTo(i % 5 == 0 ? x : x2, i % 5 == 0 ? y : y2);
            p.Ellipse(x, y, x + int(h() % 30) + 1, y + int(h() % 20) + 1);
        }
    };
    for (int largeur : {1, 2, 3, 10}) {
        Picture p = fond;
        p.set_pen_mode(pmXor);
        p.set_pen_width(largeur);
        dessine(p, 100 + largeur);
        EXPECT_GT(differences(p, fond), 0) << largeur;
        dessine(p, 100 + largeur);
        EXPECT_EQ(differences(p, fond), 0) << largeur;
    }
}

TEST(Picture, EllipseKeepsInsideItsBoxWithOutlineInPenAndInteriorInBrush) {
    Picture p(40, 40, clBlack);
    p.set_pen_colour(clRed);
    p.set_brush_colour(clAqua);
    p.Ellipse(10, 12, 30, 26);  // right and bottom edges outside
    int hors_boite = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (p.Pixels(x, y) != clBlack) hors_boite += x < 10 || x > 29 || y < 12 || y > 25;
    EXPECT_EQ(hors_boite, 0);
    // Each edge of the box is reached, by the outline.
    EXPECT_EQ(p.Pixels(10, 19), clRed);
    EXPECT_EQ(p.Pixels(29, 19), clRed);
    EXPECT_EQ(p.Pixels(20, 12), clRed);
    EXPECT_EQ(p.Pixels(20, 25), clRed);
    EXPECT_EQ(p.Pixels(20, 19), clAqua);
    EXPECT_EQ(p.Pixels(10, 12), clBlack);  // the corners stay out
    // The small dot of a 4-pixel box: twelve pixels, four of them inside.
    Picture q(10, 10, clBlack);
    q.set_pen_colour(clRed);
    q.set_brush_colour(clAqua);
    q.Ellipse(3, 3, 7, 7);
    EXPECT_EQ(compte(q, clRed), 8);
    EXPECT_EQ(compte(q, clAqua), 4);
}

TEST(Picture, FloodFillSurfaceIsFourConnected) {
    // Two white squares touching only at a corner.
    Picture p(20, 20, clBlack);
    p.set_brush_colour(clWhite);
    p.FillRect({2, 2, 8, 8});
    p.FillRect({8, 8, 14, 14});
    p.set_brush_colour(clRed);
    p.FloodFill(3, 3, clWhite, TFillStyle::fsSurface);
    EXPECT_EQ(compte(p, clRed), 36);
    EXPECT_EQ(p.Pixels(8, 8), clWhite);
    // The fill's colour equal to the region's: nothing changes and the fill ends.
    p.set_brush_colour(clWhite);
    p.FloodFill(9, 9, clWhite, TFillStyle::fsSurface);
    EXPECT_EQ(compte(p, clWhite), 36);
    // A start point that is not of the colour, or outside the picture, fills nothing.
    p.set_brush_colour(clAqua);
    p.FloodFill(0, 0, clWhite, TFillStyle::fsSurface);
    p.FloodFill(-1, 5, clBlack, TFillStyle::fsSurface);
    p.FloodFill(20, 5, clBlack, TFillStyle::fsSurface);
    EXPECT_EQ(compte(p, clAqua), 0);
}

TEST(Picture, FloodFillBorderStopsAtTheBorderColourAndAlwaysEnds) {
    Picture p(30, 30, clBlack);
    p.set_pen_colour(clWhite);
    p.MoveTo(5, 5);  // a closed white frame 5..20
    p.LineTo(20, 5);
    p.LineTo(20, 20);
    p.LineTo(5, 20);
    p.LineTo(5, 5);
    // Inside: a few pixels already in the paint colour, and other colours.
    p.set_pixel(10, 10, clRed);
    p.set_pixel(11, 10, clRed);
    p.set_pixel(12, 14, clAqua);
    p.set_brush_colour(clRed);
    p.FloodFill(8, 8, clWhite, TFillStyle::fsBorder);
    EXPECT_EQ(compte(p, clRed), 14 * 14);
    EXPECT_EQ(p.Pixels(2, 2), clBlack);
    // Starting on the border colour fills nothing; outside the picture neither.
    p.set_brush_colour(clAqua);
    p.FloodFill(5, 5, clWhite, TFillStyle::fsBorder);
    p.FloodFill(40, 40, clWhite, TFillStyle::fsBorder);
    EXPECT_EQ(compte(p, clAqua), 0);
    // An open region fills as far as it goes: the whole outside of the frame.
    p.FloodFill(0, 0, clWhite, TFillStyle::fsBorder);
    EXPECT_EQ(compte(p, clAqua), 30 * 30 - 16 * 16);
    // A second fill reuses the scratch of the first and is just as complete.
    p.set_brush_colour(clGreen);
    p.FloodFill(8, 8, clWhite, TFillStyle::fsBorder);
    EXPECT_EQ(compte(p, clGreen), 14 * 14);
}

TEST(Picture, PixelsFillRectDrawAndAssign) {
    Picture p(10, 8, clBlack);
    EXPECT_EQ(p.Pixels(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p.Pixels(10, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p.Pixels(0, 8), 0xFFFFFFFFu);
    p.set_brush_colour(clRed);
    p.FillRect({-3, 6, 4, 20});
    EXPECT_EQ(compte(p, clRed), 4 * 2);
    EXPECT_EQ(p.Pixels(3, 7), clRed);
    EXPECT_EQ(p.Pixels(4, 7), clBlack);
    // Draw another picture at a negative offset, clipped on all sides.
    Picture q(6, 6, clWhite);
    q.set_pixel(5, 5, clAqua);
    p.Draw(-2, 4, q);
    EXPECT_EQ(compte(p, clWhite) + compte(p, clAqua), 4 * 4);
    EXPECT_EQ(p.Pixels(3, 7), clWhite);
    p.Draw(8, 0, q);
    EXPECT_EQ(p.Pixels(9, 0), clWhite);
    // Assign takes the size and pixels and resets pen and brush.
    p.set_pen_mode(pmXor);
    p.set_pen_width(9);
    p.assign(q);
    EXPECT_EQ(p.width(), 6);
    EXPECT_EQ(p.Pixels(5, 5), clAqua);
    EXPECT_EQ(p.pen_mode(), pmCopy);
    EXPECT_EQ(p.pen_width(), 1);
    EXPECT_EQ(p.pen_colour(), clBlack);
    EXPECT_EQ(p.brush_colour(), clWhite);
    EXPECT_EQ(p.brush_style(), bsSolid);
}

TEST(Picture, DirtyRectangleCoversWhatWasTouched) {
    Picture p(50, 50, clBlack);
    p.take_dirty();
    p.MoveTo(10, 20);
    p.LineTo(30, 25);
    EXPECT_EQ(p.take_dirty(), (Rect{10, 20, 30, 26}));
    EXPECT_TRUE(p.dirty().vide());
    p.set_pen_width(5);
    p.LineTo(30, 25);  // a dot of radius 2.5 around (30, 25)
    EXPECT_EQ(p.take_dirty(), (Rect{28, 23, 33, 28}));
    p.set_brush_colour(clRed);
    p.FloodFill(0, 0, clBlack, TFillStyle::fsSurface);
    EXPECT_EQ(p.take_dirty(), (Rect{0, 0, 50, 50}));
}

}  // namespace
}  // namespace velimo
