// What page a picture becomes under the job's page options.
#include "PagePlan.h"

#include "ExifOrientation.h"

#include <algorithm>

namespace {

const double kPointsPerInch = 72.0;
const double kPointsPerMm = kPointsPerInch / 25.4;

struct Size {
    double width;
    double height;
};

// Paper in portrait, in points.
const Size kA4 = {210.0 * kPointsPerMm, 297.0 * kPointsPerMm};
const Size kLetter = {8.5 * kPointsPerInch, 11.0 * kPointsPerInch};

// Where a stored picture's point lands in the picture as shown, each a fraction of the side from the
// top left: shown x = xs*s + xt*t + x0 and shown y = ys*s + yt*t + y0, where s runs along the stored
// rows and t down the stored columns. Indexed by the Exif value.
struct ShownFrom {
    double xs, xt, x0, ys, yt, y0;
};
const ShownFrom kShownFrom[EXIF_ORIENTATION_LAST + 1] = {
    {1, 0, 0, 0, 1, 0},    // (unused)
    {1, 0, 0, 0, 1, 0},    // 1: as stored
    {-1, 0, 1, 0, 1, 0},   // 2: mirrored left to right
    {-1, 0, 1, 0, -1, 1},  // 3: half a turn
    {1, 0, 0, 0, -1, 1},   // 4: mirrored top to bottom
    {0, 1, 0, 1, 0, 0},    // 5: the stored rows become the shown columns
    {0, -1, 1, 1, 0, 0},   // 6: the stored top row becomes the right side
    {0, -1, 1, -1, 0, 1},  // 7: likewise, mirrored
    {0, 1, 0, -1, 0, 1},   // 8: the stored top row becomes the left side
};

bool SwapsSides(int orientation)
{
    return orientation >= 5;
}

// The picture as shown, in points, before any paper.
Size ShownPictureSize(int storedWidth, int storedHeight, int orientation, const PageOptions& options,
                      const Resolution& recorded)
{
    // Single precision, as the writer always printed a plain page's size.
    double width = static_cast<float>(static_cast<unsigned>(storedWidth));
    double height = static_cast<float>(static_cast<unsigned>(storedHeight));
    // Each stored side at its own resolution, before the sides are swapped for the orientation.
    Resolution dpi;
    if (options.size == PageSize::Recorded && IsPlausible(recorded))
        dpi = recorded;
    else if ((options.size == PageSize::Recorded || options.size == PageSize::PictureAtDpi) && options.dpi > 0)
        dpi = {static_cast<double>(options.dpi), static_cast<double>(options.dpi)};
    if (dpi.x > 0) {
        width = width * kPointsPerInch / dpi.x;
        height = height * kPointsPerInch / dpi.y;
    }
    if (SwapsSides(orientation))
        std::swap(width, height);
    return {width, height};
}

// A plan for the shown picture drawn into the box at (left, bottom) of the given size.
PdfPagePlan Draw(int orientation, Size page, double left, double bottom, Size box)
{
    const ShownFrom& m = kShownFrom[orientation];
    // PDF draws the image into the unit square with u = s and v = 1 - t, and the page's y runs up.
    PdfPagePlan plan;
    plan.pageWidth = page.width;
    plan.pageHeight = page.height;
    plan.a = box.width * m.xs;
    plan.c = -box.width * m.xt;
    plan.e = left + box.width * (m.xt + m.x0);
    plan.b = -box.height * m.ys;
    plan.d = box.height * m.yt;
    plan.f = bottom + box.height - box.height * (m.yt + m.y0);
    return plan;
}

PdfPagePlan OnPaper(Size paper, double marginMm, int orientation, Size picture)
{
    if (picture.width > picture.height)
        std::swap(paper.width, paper.height);
    const double margin = std::clamp(marginMm, 0.0, kMaxMarginMm) * kPointsPerMm;
    const double room_width = paper.width - 2 * margin;
    const double room_height = paper.height - 2 * margin;
    const double scale = std::min(room_width / picture.width, room_height / picture.height);
    const Size box = {picture.width * scale, picture.height * scale};
    return Draw(orientation, paper, (paper.width - box.width) / 2, (paper.height - box.height) / 2, box);
}

}  // namespace

int ShownOrientation(int orientation, const PageOptions& options, int quarterTurns)
{
    if (!options.applyOrientation || orientation < EXIF_ORIENTATION_AS_STORED || orientation > EXIF_ORIENTATION_LAST)
        orientation = EXIF_ORIENTATION_AS_STORED;
    return TurnOrientation(orientation, quarterTurns);
}

bool IsPlausible(const Resolution& recorded)
{
    return IsDpiInRange(recorded.x) && IsDpiInRange(recorded.y);
}

PdfPagePlan PlanPage(int storedWidth, int storedHeight, int orientation, const PageOptions& options,
                     int quarterTurns, const Resolution& recorded)
{
    orientation = ShownOrientation(orientation, options, quarterTurns);
    const Size picture = ShownPictureSize(storedWidth, storedHeight, orientation, options, recorded);
    if (options.size == PageSize::A4)
        return OnPaper(kA4, options.marginMm, orientation, picture);
    if (options.size == PageSize::Letter)
        return OnPaper(kLetter, options.marginMm, orientation, picture);

    const double longest = std::max(picture.width, picture.height);
    const double scale = longest > kLargestPageSide ? kLargestPageSide / longest : 1.0;
    const Size page = {picture.width * scale, picture.height * scale};
    return Draw(orientation, page, 0, 0, page);
}
