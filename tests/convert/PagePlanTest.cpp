// The page each picture becomes: paper sizes, margins, resolutions, the eight orientations and
// pages too large for readers, worked out from the options.
#include "ExifOrientation.h"
#include "PagePlan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so A4 comes to about 595.28 x 841.89 points. The
// constants stay unrounded because the plans are compared to within a millionth of a point.
const double kMm = 72.0 / 25.4;
const double kA4Short = 210 * kMm, kA4Long = 297 * kMm;

struct Point {
    double x, y;
};

// Where a point of the image's unit square lands on the page.
Point OnPage(const PdfPagePlan& plan, double u, double v)
{
    // The plan's six numbers are a PDF image matrix: a and b say where u runs, c and d where v
    // runs, and e and f where the origin lies. An upright 800 x 600 picture has a = 800 and d =
    // 600, so (1, 1) lands on (800, 600). PDF's y grows upwards, which makes (0, 1) the stored
    // picture's top left.
    return {plan.a * u + plan.c * v + plan.e, plan.b * u + plan.d * v + plan.f};
}

struct Box {
    double left, bottom, width, height;
};

// The rectangle the picture covers on the page.
Box DrawnBox(const PdfPagePlan& plan)
{
    // A turn or a mirroring can bring any of the four corners to the page's bottom left, so the
    // least and greatest are taken over them all; a and d alone would give a width of 0 for a
    // quarter turn.
    const Point corners[] = {OnPage(plan, 0, 0), OnPage(plan, 1, 0), OnPage(plan, 0, 1), OnPage(plan, 1, 1)};
    double left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return {left, bottom, right - left, top - bottom};
}

// The 10 mm margin counts only on paper: the picture-sized cases below leave it at its default and
// still expect the box to start at 0, 0. In the same way dpi has no bearing on A4 or Letter.
PageOptions Options(PageSize size, int dpi = 150, double marginMm = 10.0)
{
    PageOptions options;
    options.size = size;
    options.dpi = dpi;
    options.marginMm = marginMm;
    return options;
}

void ExpectSamePlan(const PdfPagePlan& plan, const PdfPagePlan& expected)
{
    // The numbers are compared exactly, not nearly: two plans that should be the same must come
    // out of the same arithmetic.
    const double got[] = {plan.pageWidth, plan.pageHeight, plan.a, plan.b, plan.c, plan.d, plan.e, plan.f};
    const double want[] = {expected.pageWidth, expected.pageHeight, expected.a, expected.b,
                           expected.c,         expected.d,          expected.e, expected.f};
    for (size_t i = 0; i < sizeof got / sizeof got[0]; ++i)
        EXPECT_EQ(got[i], want[i]) << "number " << i;
}

TEST(PagePlan, DefaultOptionsGiveTodaysPlainPage)
{
    // 0 and 9 lie outside Exif's 1 to 8 and must count as upright, not fail or turn the page.
    for (int orientation : {0, 1, 9}) {
        SCOPED_TRACE(orientation);
        ExpectSamePlan(PlanPage(800, 600, orientation, PageOptions()), PlainPagePlan(800, 600));
    }
    PageOptions off;
    off.applyOrientation = false;
    // Orientation 6 would have made this page 600 x 800 had the option not switched it off.
    ExpectSamePlan(PlanPage(800, 600, 6, off), PlainPagePlan(800, 600));
}

TEST(PagePlan, PageSizes)
{
    // On paper the picture fills what the margins leave, keeps its shape and is centred. Letter on
    // its side with an inch of margin leaves 648 x 468; a 4:3 picture is held by the height, so it
    // is 468 * 4 / 3 = 624 wide and starts at (792 - 624) / 2 = 84. Margins are held between 0 and
    // 50 mm. Without paper, a side past 14400 shrinks both: 20000 x 1000 becomes 14400 x 720. The
    // limit is on points, not pixels: 30000 pixels are 22500 points at 96 dpi but 7200 at 300.
    const struct {
        const char* what;
        int width, height, orientation;
        PageOptions options;
        double pageWidth, pageHeight;
        Box box;
    } cases[] = {
        {"picture size", 800, 600, 1, Options(PageSize::Picture), 800, 600, {0, 0, 800, 600}},
        {"picture size, turned", 800, 600, 6, Options(PageSize::Picture), 600, 800, {0, 0, 600, 800}},
        {"96 dpi", 960, 480, 1, Options(PageSize::PictureAtDpi, 96), 720, 360, {0, 0, 720, 360}},
        {"150 dpi", 960, 480, 1, Options(PageSize::PictureAtDpi, 150), 460.8, 230.4, {0, 0, 460.8, 230.4}},
        {"300 dpi", 960, 480, 1, Options(PageSize::PictureAtDpi, 300), 230.4, 115.2, {0, 0, 230.4, 115.2}},
        {"300 dpi, turned", 960, 480, 8, Options(PageSize::PictureAtDpi, 300), 115.2, 230.4, {0, 0, 115.2, 230.4}},
        {"A4, portrait picture: fits the width", 600, 800, 1, Options(PageSize::A4), kA4Short, kA4Long,
         {10 * kMm, (kA4Long - 190 * kMm * 4 / 3) / 2, 190 * kMm, 190 * kMm * 4 / 3}},
        {"A4, landscape picture: the paper turns", 800, 600, 1, Options(PageSize::A4), kA4Long, kA4Short,
         {(kA4Long - 190 * kMm * 4 / 3) / 2, 10 * kMm, 190 * kMm * 4 / 3, 190 * kMm}},
        {"A4, stored landscape, shown portrait", 800, 600, 6, Options(PageSize::A4), kA4Short, kA4Long,
         {10 * kMm, (kA4Long - 190 * kMm * 4 / 3) / 2, 190 * kMm, 190 * kMm * 4 / 3}},
        {"A4, a square is portrait", 500, 500, 1, Options(PageSize::A4), kA4Short, kA4Long,
         {10 * kMm, (kA4Long - 190 * kMm) / 2, 190 * kMm, 190 * kMm}},
        {"A4, a tall strip fits the height", 100, 1000, 1, Options(PageSize::A4, 150, 0), kA4Short, kA4Long,
         {(kA4Short - kA4Long / 10) / 2, 0, kA4Long / 10, kA4Long}},
        {"A4, a small picture grows to fit", 40, 30, 1, Options(PageSize::A4, 150, 0), kA4Long, kA4Short,
         {(kA4Long - kA4Short * 4 / 3) / 2, 0, kA4Short * 4 / 3, kA4Short}},
        {"Letter, portrait, no margin", 3000, 4000, 1, Options(PageSize::Letter, 150, 0), 612, 792,
         {9, 0, 594, 792}},
        {"Letter, landscape, an inch of margin", 4000, 3000, 1, Options(PageSize::Letter, 150, 25.4), 792, 612,
         {84, 72, 624, 468}},
        {"Letter, turned to landscape", 3000, 4000, 8, Options(PageSize::Letter, 150, 25.4), 792, 612,
         {84, 72, 624, 468}},
        {"a margin past the largest is the largest", 600, 600, 1, Options(PageSize::Letter, 150, 500), 612, 792,
         {50 * kMm, (792 - (612 - 100 * kMm)) / 2, 612 - 100 * kMm, 612 - 100 * kMm}},
        {"a negative margin is none", 600, 600, 1, Options(PageSize::Letter, 150, -5), 612, 792,
         {0, 90, 612, 612}},
        {"a panorama within the limit", 14400, 1000, 1, Options(PageSize::Picture), 14400, 1000,
         {0, 0, 14400, 1000}},
        {"a panorama past it", 20000, 1000, 1, Options(PageSize::Picture), 14400, 720, {0, 0, 14400, 720}},
        {"a panorama past it, turned", 20000, 1000, 6, Options(PageSize::Picture), 720, 14400,
         {0, 0, 720, 14400}},
        {"past it at 96 dpi", 30000, 30000, 1, Options(PageSize::PictureAtDpi, 96), 14400, 14400,
         {0, 0, 14400, 14400}},
        {"at 300 dpi the same picture fits", 30000, 30000, 1, Options(PageSize::PictureAtDpi, 300), 7200, 7200,
         {0, 0, 7200, 7200}},
        {"on paper a panorama just shrinks", 65535, 100, 1, Options(PageSize::A4, 150, 0), kA4Long, kA4Short,
         {0, (kA4Short - kA4Long * 100 / 65535) / 2, kA4Long, kA4Long * 100 / 65535}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PdfPagePlan plan = PlanPage(c.width, c.height, c.orientation, c.options);
        EXPECT_NEAR(plan.pageWidth, c.pageWidth, 1e-6);
        EXPECT_NEAR(plan.pageHeight, c.pageHeight, 1e-6);
        // The box is read back from the matrix, so a page of the right size with its picture
        // misplaced still fails.
        const Box box = DrawnBox(plan);
        EXPECT_NEAR(box.left, c.box.left, 1e-6);
        EXPECT_NEAR(box.bottom, c.box.bottom, 1e-6);
        EXPECT_NEAR(box.width, c.box.width, 1e-6);
        EXPECT_NEAR(box.height, c.box.height, 1e-6);
    }
}

// "As recorded": each stored side at the file's own resolution, before the orientation swaps them;
// none, or one past belief on either side, takes the options' dpi.
TEST(PagePlan, RecordedResolutions)
{
    // The picture is 1000 x 500 and the chosen dpi 150, which gives the fallback of 480 x 240. At
    // 250 across and 100 down the sides are 1000 * 72 / 250 = 288 and 500 * 72 / 100 = 360; a
    // quarter turn then swaps the finished lengths to 360 x 288. Swapping the pixels but not the
    // resolutions would give 144 x 720. Both 50 and 4800 are still believed, while 49.9 on one
    // side discards the good 300 on the other too.
    const struct {
        const char* what;
        int orientation;
        Resolution recorded;
        double pageWidth, pageHeight;
    } cases[] = {
        {"300 dpi", 1, {300, 300}, 240, 120},
        {"a fraction of a dpi", 1, {299.72, 299.72}, 1000 * 72 / 299.72, 500 * 72 / 299.72},
        {"finer across than down", 1, {250, 100}, 288, 360},
        {"finer across than down, turned: each side keeps its own", 6, {250, 100}, 360, 288},
        {"likewise, turned the other way", 8, {250, 100}, 360, 288},
        {"the lowest believed", 1, {50, 50}, 1440, 720},
        {"the highest believed", 1, {4800, 4800}, 15, 7.5},
        {"none: the chosen dpi", 1, {0, 0}, 480, 240},
        {"none, turned", 6, {0, 0}, 240, 480},
        {"too low: the chosen dpi", 1, {1, 1}, 480, 240},
        {"too high: the chosen dpi", 1, {72000, 72000}, 480, 240},
        {"one side past belief: the chosen dpi for both", 1, {300, 49.9}, 480, 240},
        {"a negative value", 1, {-300, 300}, 480, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PdfPagePlan plan = PlanPage(1000, 500, c.orientation, Options(PageSize::Recorded, 150), 0, c.recorded);
        EXPECT_NEAR(plan.pageWidth, c.pageWidth, 1e-6);
        EXPECT_NEAR(plan.pageHeight, c.pageHeight, 1e-6);
        const Box box = DrawnBox(plan);
        EXPECT_NEAR(box.width, c.pageWidth, 1e-6);
        EXPECT_NEAR(box.height, c.pageHeight, 1e-6);
    }
    // The other sizes pass over what the file records.
    for (PageSize size : {PageSize::Picture, PageSize::PictureAtDpi}) {
        // Had the recorded 300 dpi been used, either page would be 240 wide.
        const PdfPagePlan plan = PlanPage(1000, 500, 1, Options(size, 150), 0, {300, 300});
        EXPECT_NEAR(plan.pageWidth, size == PageSize::Picture ? 1000 : 480, 1e-6);
    }
}

// Where the stored picture's corners end up as shown: the stored top left (u 0, v 1) and top right
// (u 1, v 1), as corners of a page of width 60 and height 80 (or 80 x 60 when not turned).
TEST(PagePlan, EveryOrientationPutsTheCornersWhereViewersDo)
{
    // The order of these names is the order of the corners array below, which they index; change
    // both together.
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    // Two corners are enough to tell the eight orientations apart: the top left can go to four
    // places, and the top right then to either of its two neighbours.
    const struct {
        int orientation;
        Corner storedTopLeft, storedTopRight;
    } cases[] = {
        {1, TopLeft, TopRight},    {2, TopRight, TopLeft},     {3, BottomRight, BottomLeft},
        {4, BottomLeft, BottomRight}, {5, TopLeft, BottomLeft}, {6, TopRight, BottomRight},
        {7, BottomRight, TopRight}, {8, BottomLeft, TopLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const PdfPagePlan plan = PlanPage(80, 60, c.orientation, PageOptions());
        const double width = c.orientation >= 5 ? 60 : 80, height = c.orientation >= 5 ? 80 : 60;
        EXPECT_EQ(plan.pageWidth, width);
        EXPECT_EQ(plan.pageHeight, height);
        // The top corners have y equal to the height, as the page's origin is at its bottom left.
        const Point corners[] = {{0, height}, {width, height}, {0, 0}, {width, 0}};
        const Point topLeft = OnPage(plan, 0, 1), topRight = OnPage(plan, 1, 1);
        EXPECT_EQ(topLeft.x, corners[c.storedTopLeft].x);
        EXPECT_EQ(topLeft.y, corners[c.storedTopLeft].y);
        EXPECT_EQ(topRight.x, corners[c.storedTopRight].x);
        EXPECT_EQ(topRight.y, corners[c.storedTopRight].y);
    }
}

}  // namespace

namespace {

TEST(PagePlan, TheUsersTurnComposesWithTheCamerasOrientation)
{
    // A positive turn is a quarter clockwise. The unmirrored orientations go round 1, 6, 3, 8 and
    // back to 1, the mirrored ones round 2, 7, 4, 5 and back to 2, so a turn never crosses from
    // one ring to the other. From 6, one turn gives 3, and one back gives 1. Values outside 1 to 8
    // start as 1, even with no turn: 9 turned 0 times is 1.
    const struct {
        int orientation, turns, expected;
    } cases[] = {
        {1, 1, 6}, {1, 2, 3}, {1, 3, 8}, {1, -1, 8}, {6, 1, 3}, {6, -1, 1}, {8, 1, 1},
        {2, 1, 7}, {2, 2, 4}, {5, 1, 2}, {7, -1, 2}, {4, 2, 2}, {0, 1, 6}, {9, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TurnOrientation(c.orientation, c.turns), c.expected) << c.orientation << " turned " << c.turns;
    // Four quarters are a full circle, and a turn back undoes a turn, for the mirrored
    // orientations as well.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        EXPECT_EQ(TurnOrientation(orientation, 4), orientation);
        EXPECT_EQ(TurnOrientation(TurnOrientation(orientation, 1), -1), orientation);
    }
}

TEST(PagePlan, ATurnedPictureIsDrawnAsItsOrientationWouldBeEvenWhenTheTagIsIgnored)
{
    // The fifth argument is the user's turn: 1 turned once is 6, so both plans are a 600 x 800
    // page.
    ExpectSamePlan(PlanPage(800, 600, 1, PageOptions(), 1), PlanPage(800, 600, 6, PageOptions()));
    PageOptions untagged;
    untagged.applyOrientation = false;
    // The tag is left out, the user's turn never.
    ExpectSamePlan(PlanPage(800, 600, 6, untagged, 2), PlanPage(800, 600, 3, PageOptions()));
    // Orientation 6 turned back once is 1, so the picture shows as landscape and the paper must
    // lie on its side: the paper's direction follows the combined turn, not the tag alone.
    ExpectSamePlan(PlanPage(800, 600, 6, Options(PageSize::A4), -1), PlanPage(800, 600, 1, Options(PageSize::A4)));
}

}  // namespace
