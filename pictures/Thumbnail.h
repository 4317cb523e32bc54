// Small pictures for the window's list: made from a decoded preview (any number of components),
// scaled to fit a square, and shown turned or mirrored as the page will be. No windows.
#pragma once
#include <cstddef>
#include <vector>

struct Thumbnail {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> pixels;  // blue, green, red and a spare byte a pixel; rows top first

    bool Empty() const { return width == 0 || height == 0; }
    size_t Bytes() const { return pixels.size(); }
};

// Fits width x height inside a square of side box, keeping the shape; never larger than it was,
// never smaller than one pixel a side.
void FitInSquare(unsigned width, unsigned height, unsigned box, unsigned* fitWidth, unsigned* fitHeight);

// From decoded rows (1 grey, 3 RGB, 4 CMYK), averaged down to fit the square. invertedCmyk: four
// components stored as an Adobe encoder writes them (no ink at 255).
Thumbnail ThumbnailFromPixels(const unsigned char* pixels, unsigned width, unsigned height, int components,
                              bool invertedCmyk, unsigned box);

// The thumbnail as a picture of this Exif orientation (1 to 8; anything else as 1) is shown.
Thumbnail OrientThumbnail(const Thumbnail& thumbnail, int orientation);
