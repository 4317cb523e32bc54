// What page a picture becomes under the job's page options: its size, and how the picture is
// placed, turned and mirrored on it.
#pragma once
#include "PageOptions.h"
#include "PdfPagePlan.h"

// Acrobat and many printers take no page side longer than this, in points (200 inches).
constexpr double kLargestPageSide = 14400.0;

// The resolution a picture's file records, along its stored rows (x) and columns (y), in dots per
// inch; 0 for none.
struct Resolution {
    double x = 0;
    double y = 0;
};

// Whether a recorded resolution is believed: both sides within kMinDpi to kMaxDpi.
bool IsPlausible(const Resolution& recorded);

// The orientation a page shows a picture with: its Exif value when the options apply it (anything
// outside 1 to 8 taken as 1), the user's quarter turns clockwise on top.
int ShownOrientation(int orientation, const PageOptions& options, int quarterTurns);

// storedWidth and storedHeight are the picture's pixels as stored; orientation is its Exif value
// (1 to 8, anything else taken as 1), applied only when the options ask for it; the user's turn
// (quarter turns clockwise) is applied on top of it always. Pages for 5 to 8
// swap width and height. A page that would pass kLargestPageSide on a side is made smaller, picture
// and all, keeping its proportions. recorded counts only for PageSize::Recorded, and only when it is
// plausible; otherwise that size takes the options' dpi.
PdfPagePlan PlanPage(int storedWidth, int storedHeight, int orientation, const PageOptions& options,
                     int quarterTurns = 0, const Resolution& recorded = Resolution());
