/*
 * Checks how one call of trace_symetrique turns a stroke into its symmetric images on the editor's
 * picture, and tests the petal count, rounding and angle functions beside it. The tests set the
 * tool through the widgets of the editor e: Edit1 gives the petals, Edit3 the thickness, Edit4 the
 * turns of a spiral and Edit5 its shrinking in thousandths. They then read back pixels, pen,
 * cursor, working end points or the images_tracees counter. Widgets and counter keep their values
 * between calls within a test, so settings come before the call and images are counted as
 * differences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "support/editeur_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::compte;

class TraceSymetrique : public test::EditeurFixture {};

TEST_F(TraceSymetrique, SixPetalsTurnCounterClockwiseFromStraightDown) {
    picture(300, 300);
    e.RadioGroup_symetrie.set_item_index(0);
    e.RadioGroup_type_trace.set_item_index(0);
    e.Edit1.set_text("6");
    e.Edit3.set_text("3");  // a zero-length line is a 3 × 3 dot at each image's end
    e.trace_symetrique({150, 250}, {150, 250}, pmCopy, clWhite);
    Picture attendu(300, 300, clBlack);
    attendu.set_brush_colour(clWhite);
    // The radius is 100 about (150, 150) and the petals are 60 degrees apart. 100 × sin 60° = 86.6
    // puts the second image at x = 236.6, rounded to 237, and 100 × cos 60° = 50 puts it at y =
    // 200.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {150, 250}, {237, 200}, {237, 100}, {150, 50}, {63, 100}, {63, 200}})
        attendu.FillRect({x - 1, y - 1, x + 2, y + 2});
    EXPECT_EQ(test::differences(e.image, attendu), 0);
    EXPECT_EQ(e.image.pen_mode(), pmCopy);
}

// A value of tours above 1 ticks the spiral box, but the number of turns drawn comes from Edit4,
// so a spiral row has to say 3.
struct CasImages {
    int symetrie, type, tours;
    long long images;
};

TEST_F(TraceSymetrique, NumberOfImagesPerSymmetryKindAndSpiral) {
    picture(200, 150);
    e.Edit1.set_text("5");
    e.Edit4.set_text("3");
    e.Edit5.set_text("1000");
    // Kind 4 doubles the images of symmetry 0 alone, and no selected item (-1) counts as symmetry
    // 0. The spiral multiplies symmetries 0 and 1 by its three turns (10 × 3 = 30) and leaves 2, 3
    // and 4 as they were.
    const std::vector<CasImages> cas = {
        {0, 0, 1, 5},  {0, 4, 1, 10}, {1, 0, 1, 10}, {1, 4, 1, 10}, {2, 0, 1, 2},
        {2, 4, 1, 2},  {3, 0, 1, 4},  {3, 4, 3, 4},  {4, 0, 1, 1},  {4, 4, 3, 1},
        {-1, 0, 1, 5}, {0, 0, 3, 15}, {1, 4, 3, 30}, {2, 0, 3, 2},
    };
    for (const auto& c : cas) {
        e.RadioGroup_symetrie.set_item_index(c.symetrie);
        e.RadioGroup_type_trace.set_item_index(c.type);
        e.CheckBox_spirale.set_checked(c.tours > 1);
        const auto avant = e.images_tracees;
        e.trace_symetrique({30, 40}, {60, 45}, pmCopy, clWhite);
        EXPECT_EQ(e.images_tracees - avant, c.images)
            << "symmetry " << c.symetrie << " kind " << c.type << " turns " << c.tours;
    }
    // Symmetry 1 draws two images per petal, so a single petal still gives a pair.
    e.Edit1.set_text("1");
    e.RadioGroup_symetrie.set_item_index(1);
    e.RadioGroup_type_trace.set_item_index(0);
    e.CheckBox_spirale.set_checked(false);
    const auto avant = e.images_tracees;
    e.trace_symetrique({30, 40}, {60, 45}, pmCopy, clWhite);
    EXPECT_EQ(e.images_tracees - avant, 2);
}

TEST_F(TraceSymetrique, MirrorsAndQuartersOnTheIntegerPoints) {
    picture(200, 150);  // centre (100, 75)
    e.RadioGroup_symetrie.set_item_index(3);
    e.trace_symetrique({10, 20}, {30, 20}, pmCopy, clWhite);
    // A line leaves its end point unpainted: from x = 10 to x = 30 it covers 20 pixels, and the
    // four images do not overlap.
    EXPECT_EQ(compte(e.image, clWhite), 4 * 20);
    // The mirrored coordinates are 2 × 100 - 10 = 190 and 2 × 75 - 20 = 130.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 20}, {190, 20}, {190, 130}, {10, 130}})
        EXPECT_EQ(e.image.Pixels(x, y), clWhite) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{30, 20}, {170, 20}, {170, 130}, {30, 130}})
        EXPECT_EQ(e.image.Pixels(x, y), clBlack) << x << "," << y;
}

TEST_F(TraceSymetrique, SpiralShrinksTheRadiusAtEveryImage) {
    picture(400, 400);
    e.RadioGroup_symetrie.set_item_index(0);
    e.Edit1.set_text("4");
    e.Edit4.set_text("3");
    e.Edit5.set_text("975");
    e.CheckBox_spirale.set_checked(true);
    e.trace_symetrique({200, 200}, {200, 280}, pmCopy, clWhite);
    // The working values hold the last of the 12 images.
    const double r = std::hypot(e.xf - 200, e.yf - 200);
    // The first image has the full radius, so 12 images apply the ratio 11 times: 80 × 0.975^11 is
    // about 60.55.
    EXPECT_NEAR(r, 80 * std::pow(0.975L, 11), 1e-9);
    EXPECT_EQ(e.xd, 200);  // the centre stays at the centre
    EXPECT_EQ(e.yd, 200);
    EXPECT_EQ(pf.curseur, Curseur::crArrow);
    // The cursor left behind depends on the settings: with these two the call returns with the
    // hourglass still showing.
    e.RadioGroup_type_trace.set_item_index(0);
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    e.trace_symetrique({200, 200}, {200, 200}, pmCopy, clWhite);
    EXPECT_EQ(pf.curseur, Curseur::crHourGlass);
}

TEST_F(TraceSymetrique, RandomWidthDrawsBelowThicknessPlusCurrentWidth) {
    picture(100, 100);
    e.RadioGroup_symetrie.set_item_index(4);
    e.CheckBox_epaisseur.set_checked(true);
    std::set<int> largeurs;
    for (int i = 0; i < 50; ++i) {
        // The call leaves the width it drew in the pen, and the next bound is built on it, so the
        // width goes back to 1 before each call.
        e.image.set_pen_width(1);
        e.trace_symetrique({10, 10}, {20, 20}, pmCopy, clWhite);
        largeurs.insert(e.image.pen_width());
    }
    EXPECT_EQ(largeurs, (std::set<int>{0, 1}));
}

// The two failures show the order of the steps: pen mode and colour, then the thickness from
// Edit3, then the panels, then the petals from Edit1, and the images last.
TEST_F(TraceSymetrique, IndicatorsTakeTheColourAndAFailedReadStopsTheCall) {
    picture(100, 100);
    e.RadioGroup_symetrie.set_item_index(4);
    e.trace_symetrique({10, 10}, {20, 20}, pmXor, 0x123456);
    EXPECT_EQ(e.Panel_crayon.colour(), 0x123456u);
    EXPECT_EQ(e.Panel9.colour(), 0x123456u);

    e.image.set_pen_width(4);
    e.Edit3.set_text("abc");
    const auto avant = e.images_tracees;
    EXPECT_THROW(e.trace_symetrique({10, 10}, {20, 20}, pmMerge, 0x654321), Erreur);
    EXPECT_EQ(e.image.pen_mode(), pmMerge);
    EXPECT_EQ(e.image.pen_colour(), 0x654321u);
    EXPECT_EQ(e.image.pen_width(), 4);
    EXPECT_EQ(e.Panel_crayon.colour(), 0x123456u);

    e.Edit3.set_text("2");
    e.Edit1.set_text("1E3");
    e.RadioGroup_symetrie.set_item_index(0);
    try {
        e.trace_symetrique({10, 10}, {20, 20}, pmCopy, 0x00FF00);
        // Not FAIL, which would return from the test before the checks below.
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()), "'1E3' n'est pas une valeur entière correcte");
    }
    EXPECT_EQ(e.image.pen_width(), 2);
    EXPECT_EQ(e.Panel_crayon.colour(), 0x00FF00u);
    // The count was taken before both failing calls, so neither of them drew an image.
    EXPECT_EQ(e.images_tracees, avant);
}

TEST_F(TraceSymetrique, PetalCountReadsZeroAndEmptyAsOne) {
    picture(10, 10);
    e.Edit1.set_text("0");
    EXPECT_EQ(e.nb_petales(), 1);
    e.Edit1.set_text("");
    EXPECT_EQ(e.nb_petales(), 1);
    e.Edit1.set_text("24");
    EXPECT_EQ(e.nb_petales(), 24);
}

// Values out of range stop at plus or minus 2^30, and a value that is not a number gives 0.
TEST(Arrondi, NearestWithTiesToEven) {
    const std::vector<std::pair<long double, int>> cas = {
        {2.5L, 2},       {3.5L, 4},  {-2.5L, -2},    {-3.5L, -4},      {0.49999999999L, 0},
        {1.5000001L, 2}, {-0.5L, 0}, {86.6025L, 87}, {1e12L, 1 << 30}, {-1e12L, -(1 << 30)},
        {0.0L / 0.0L, 0}};
    for (auto [v, attendu] : cas) EXPECT_EQ(arrondi(v), attendu) << static_cast<double>(v);
}

TEST(AngleVecteur, QuadrantsAndAxes) {
    const double pi = 3.14159265358979323846;
    EXPECT_EQ(angle_vecteur(0, 0), 0);
    EXPECT_DOUBLE_EQ(angle_vecteur(1, 0), 0);
    EXPECT_DOUBLE_EQ(angle_vecteur(0, 1), pi / 2);
    EXPECT_DOUBLE_EQ(angle_vecteur(-1, 0), pi);
    EXPECT_DOUBLE_EQ(angle_vecteur(0, -1), -pi / 2);
    EXPECT_DOUBLE_EQ(angle_vecteur(-1, -1), -3 * pi / 4);
    // Comparing cosine and sine with u / r and v / r checks the quadrant as well as the slope,
    // which (3, 4) and (-3, -4) share.
    for (auto [u, v] :
         std::vector<std::pair<double, double>>{{3, 4}, {-3, 4}, {-3, -4}, {3, -4}, {1, -7}}) {
        const double t = angle_vecteur(u, v), r = std::hypot(u, v);
        EXPECT_NEAR(std::cos(t), u / r, 1e-15);
        EXPECT_NEAR(std::sin(t), v / r, 1e-15);
    }
}

}  // namespace
}  // namespace velimo
