// A BMP file's headers read into what decoding its pixels needs, with every size checked against the
// file before a pixel is read.
#pragma once
#include "Picture.h"

#include <cstddef>
#include <cstdint>

enum class BmpCoding { Plain, Rle8, Rle4 };

// A channel of a 16- or 32-bit pixel: the mask's position and width (0 for none).
struct BmpChannel {
    int shift = 0;
    int bits = 0;
};

struct BmpLayout {
    int width = 0;
    int height = 0;
    bool bottomUp = true;   // the file's first row is the picture's last
    int bitCount = 0;       // 1, 2, 4, 8 (palette), 16, 24 or 32
    BmpCoding coding = BmpCoding::Plain;
    BmpChannel red, green, blue, alpha;  // 16 and 32 bits
    // 32-bit pixels whose header names no alpha: the fourth byte may still be alpha, told by its values.
    bool alphaGuessed = false;
    const unsigned char* palette = nullptr;  // entries of paletteEntrySize bytes, blue first
    int paletteEntries = 0;
    int paletteEntrySize = 4;
    size_t dataOffset = 0;  // where the pixel data starts in the file; it runs to the file's end
    size_t rowStride = 0;   // Plain: bytes a row takes in the file
    const unsigned char* profile = nullptr;  // an embedded ICC profile, when the header has one
    size_t profileSize = 0;
    bool profileUnreadable = false;  // one was named, but lies outside the file
    double xDpi = 0;
    double yDpi = 0;
};

// Proven when the headers are whole and consistent; the picture data itself is not read, but a
// Plain picture's rows must all lie inside the file (Incomplete otherwise) and the decoded picture
// must stay within the proof's bounds (TooLarge).
PictureVerdict ReadBmpLayout(const unsigned char* data, size_t size, BmpLayout* layout);
