// Thumbnails: their size in the square, and turned or mirrored for the page.
#include "Thumbnail.h"

#include <algorithm>
#include <cstring>

// Settles how large a thumbnail is and, once its pixels are made, turns or mirrors them.
// ThumbnailRows asks FitInSquare for the size before it averages any row; OrientThumbnail works on
// a finished thumbnail and returns a new one. Neither keeps state between calls.
void FitInSquare(unsigned width, unsigned height, unsigned box, unsigned* fitWidth, unsigned* fitHeight)
{
    *fitWidth = width;
    *fitHeight = height;
    if (width > box || height > box) {
        // The longer side becomes box and the other is scaled in 64 bits, rounded to nearest: 4000
        // x 3000 in 160 gives 160 x 120. A thin 10000 x 10 in 100 rounds to a height of 0, which
        // the clamp below lifts to 1.
        if (width >= height) {
            *fitWidth = box;
            *fitHeight = static_cast<unsigned>((static_cast<unsigned long long>(height) * box + width / 2) / width);
        } else {
            *fitHeight = box;
            *fitWidth = static_cast<unsigned>((static_cast<unsigned long long>(width) * box + height / 2) / height);
        }
    }
    *fitWidth = std::max(1u, *fitWidth);
    *fitHeight = std::max(1u, *fitHeight);
}

Thumbnail OrientThumbnail(const Thumbnail& thumbnail, int orientation)
{
    if (orientation < 2 || orientation > 8 || thumbnail.Empty())
        return thumbnail;
    const unsigned w = thumbnail.width, h = thumbnail.height;
    const bool across = orientation >= 5;  // the sides change places
    Thumbnail shown;
    shown.width = across ? h : w;
    shown.height = across ? w : h;
    shown.pixels.resize(thumbnail.pixels.size());
    const unsigned char* from = thumbnail.pixels.data();
    unsigned char* to = shown.pixels.data();
    for (unsigned y = 0; y < shown.height; ++y) {
        for (unsigned x = 0; x < shown.width; ++x) {
            // The stored pixel that shows at (x, y).
            unsigned sx = x, sy = y;
            // Each case maps backwards, from shown place to stored pixel, so every shown pixel is
            // written once. With orientation 6 and 3 x 2 stored, shown (0, 0) takes stored (0, 1):
            // the bottom left corner comes to the top left, a quarter turn clockwise.
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = h - 1 - x; break;
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;
            case 8: sx = w - 1 - y; sy = x; break;
            }
            std::memcpy(to + (static_cast<size_t>(y) * shown.width + x) * 4, from + (static_cast<size_t>(sy) * w + sx) * 4, 4);
        }
    }
    return shown;
}
