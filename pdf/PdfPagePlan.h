// What page a picture becomes: the page's size and where the picture is drawn on it.
#pragma once

// The picture is drawn as PDF draws every image, into the unit square, through
//   [ a b c d ] then a move by (e, f):  x = a*u + c*v + e,  y = b*u + d*v + f.
// u runs along the stored picture's rows, v up its columns (v = 1 is the stored top row).
struct PdfPagePlan {
    double pageWidth;  // the MediaBox, in points
    double pageHeight;
    double a, b, c, d, e, f;
};

// The plain page: the picture's size, one pixel to one point, the picture filling it. Its numbers
// are the single-precision values the writer always printed, so such a page keeps its bytes.
PdfPagePlan PlainPagePlan(int width, int height);

// False for a page that would print as a box of no size, or with a number no reader takes.
bool IsDrawable(const PdfPagePlan& plan);
