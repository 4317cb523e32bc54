// Small pictures for the window's list: scaled to fit a square (ThumbnailRows averages them from
// a reader's rows), and shown turned or mirrored as the page will be. No windows.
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

// The thumbnail as a picture of this Exif orientation (1 to 8; anything else as 1) is shown.
Thumbnail OrientThumbnail(const Thumbnail& thumbnail, int orientation);
