// How the pictures become pages: chosen in the window or on the command line, carried by the job.
#pragma once

enum class PageSize {
    Picture,       // the picture's size, one pixel to one point: the default
    PictureAtDpi,  // the picture's size at dpi pixels per inch
    Recorded,      // the picture's size at the resolution its file records, else at dpi
    A4,            // 210 x 297 mm, turned to suit each picture, the picture fitted inside the margin
    Letter,        // 8.5 x 11 in, likewise
};

// Any resolution between these can be chosen; a file recording one outside them is taken to
// record none (a 1 dpi or a 72,000 dpi page is a mistake, not a scan).
constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 4800;
// The window's list of resolutions: the screen's, and the common ones of scanners.
constexpr int kDpiChoices[] = {96, 150, 200, 300, 600};

constexpr bool IsDpiInRange(double dpi)
{
    return dpi >= kMinDpi && dpi <= kMaxDpi;
}

// A4's short side is 210 mm: a wider margin would leave the picture a strip.
constexpr double kMaxMarginMm = 50.0;

// A smaller PDF, only when asked for: JPEG pictures whose long side passes longSide are encoded
// again at that size and quality; every other picture is copied unchanged.
struct ShrinkOptions {
    int longSide = 0;  // pixels; 0: nothing is encoded again, the default
    int quality = 85;  // libjpeg's, kMinShrinkQuality to 100
};
constexpr ShrinkOptions kShrinkForEmail = {1600, 80};
constexpr ShrinkOptions kShrinkForScreen = {2400, 85};
constexpr int kMinShrinkSide = 100;
constexpr int kMaxShrinkSide = 65500;  // the longest side a JPEG can have
constexpr int kMinShrinkQuality = 10;

struct PageOptions {
    bool applyOrientation = true;  // show each picture as its camera's orientation tag asks
    PageSize size = PageSize::Picture;
    int dpi = 150;                 // PictureAtDpi, and Recorded for a file that records none: kMinDpi to kMaxDpi
    double marginMm = 10.0;        // A4 and Letter only: 0 to kMaxMarginMm
    ShrinkOptions shrink;
};
