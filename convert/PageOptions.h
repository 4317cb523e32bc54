// How the pictures become pages: chosen in the window or on the command line, carried by the job.
#pragma once

enum class PageSize {
    Picture,       // the picture's size, one pixel to one point: the default
    PictureAtDpi,  // the picture's size at dpi pixels per inch
    A4,            // 210 x 297 mm, turned to suit each picture, the picture fitted inside the margin
    Letter,        // 8.5 x 11 in, likewise
};

// The resolutions PictureAtDpi offers, wherever a page size is chosen.
constexpr int kDpiChoices[] = {96, 150, 300};

constexpr bool IsDpiChoice(int dpi)
{
    for (int choice : kDpiChoices) {
        if (choice == dpi)
            return true;
    }
    return false;
}

// A4's short side is 210 mm: a wider margin would leave the picture a strip.
constexpr double kMaxMarginMm = 50.0;

struct PageOptions {
    bool applyOrientation = true;  // show each picture as its camera's orientation tag asks
    PageSize size = PageSize::Picture;
    int dpi = 150;                 // PictureAtDpi only: one of kDpiChoices
    double marginMm = 10.0;        // A4 and Letter only: 0 to kMaxMarginMm
};
