// Thumbnails: averaged down from a preview, and turned or mirrored for the page.
#include "Thumbnail.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// One pixel of the source as blue, green and red.
void ReadPixel(const unsigned char* at, int components, bool invertedCmyk, unsigned* bgr)
{
    switch (components) {
    case 1:
        bgr[0] = bgr[1] = bgr[2] = at[0];
        break;
    case 4: {
        // Ink to light, roughly: the thumbnail only has to look like the page.
        const unsigned k = invertedCmyk ? at[3] : 255u - at[3];
        for (int i = 0; i < 3; ++i) {
            const unsigned ink = invertedCmyk ? at[2 - i] : 255u - at[2 - i];
            bgr[i] = ink * k / 255u;
        }
        break;
    }
    default:
        bgr[0] = at[2];
        bgr[1] = at[1];
        bgr[2] = at[0];
        break;
    }
}

}  // namespace

void FitInSquare(unsigned width, unsigned height, unsigned box, unsigned* fitWidth, unsigned* fitHeight)
{
    *fitWidth = width;
    *fitHeight = height;
    if (width > box || height > box) {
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

Thumbnail ThumbnailFromPixels(const unsigned char* pixels, unsigned width, unsigned height, int components,
                              bool invertedCmyk, unsigned box)
{
    Thumbnail thumbnail;
    if (!pixels || width == 0 || height == 0 || box == 0 || (components != 1 && components != 3 && components != 4))
        return thumbnail;
    FitInSquare(width, height, box, &thumbnail.width, &thumbnail.height);
    const unsigned tw = thumbnail.width, th = thumbnail.height;
    // Every source pixel adds to the one thumbnail pixel it falls in: a plain average of each area.
    std::vector<uint32_t> sums(static_cast<size_t>(tw) * th * 4, 0);
    std::vector<unsigned> columnOf(width);
    for (unsigned x = 0; x < width; ++x)
        columnOf[x] = static_cast<unsigned>(static_cast<unsigned long long>(x) * tw / width);
    const size_t stride = static_cast<size_t>(width) * components;
    for (unsigned y = 0; y < height; ++y) {
        const unsigned ty = static_cast<unsigned>(static_cast<unsigned long long>(y) * th / height);
        const unsigned char* row = pixels + stride * y;
        uint32_t* sumRow = sums.data() + static_cast<size_t>(ty) * tw * 4;
        for (unsigned x = 0; x < width; ++x) {
            unsigned bgr[3];
            ReadPixel(row + static_cast<size_t>(x) * components, components, invertedCmyk, bgr);
            uint32_t* sum = sumRow + static_cast<size_t>(columnOf[x]) * 4;
            sum[0] += bgr[0];
            sum[1] += bgr[1];
            sum[2] += bgr[2];
            sum[3] += 1;
        }
    }
    thumbnail.pixels.resize(sums.size());
    for (size_t i = 0; i < sums.size(); i += 4) {
        const uint32_t count = std::max<uint32_t>(1, sums[i + 3]);
        for (int c = 0; c < 3; ++c)
            thumbnail.pixels[i + c] = static_cast<unsigned char>((sums[i + c] + count / 2) / count);
        thumbnail.pixels[i + 3] = 0;
    }
    return thumbnail;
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
