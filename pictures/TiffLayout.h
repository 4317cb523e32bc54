// One directory (page) of a TIFF read into what decoding it needs, refused when the PDF cannot carry
// it or its sizes pass the proof's bounds, before any picture data is read.
#pragma once
#include "Picture.h"

#include <cstddef>
#include <cstdint>

class TiffFile;

enum class TiffColour {
    MinIsWhite,
    MinIsBlack,
    Rgb,        // YCbCr in JPEG strips too: libjpeg gives RGB
    Palette,
    Cmyk,
};

struct TiffLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    int bits = 0;             // per sample: 1, 2, 4, 8 or 16
    int samples = 0;          // per pixel, extra samples included
    int colourSamples = 0;    // 1, 3 or 4
    int alphaSample = -1;     // which sample is alpha; -1 for none
    bool alphaAssociated = false;  // colour already multiplied by alpha
    TiffColour colour = TiffColour::MinIsBlack;
    uint16_t compression = 1;
    bool separatePlanes = false;
    bool tiled = false;
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    uint32_t rowsPerStrip = 0;
    uint16_t fillOrder = 1;
    uint32_t faxOptions = 0;  // T4Options or T6Options
    const uint16_t* colourMap[3] = {nullptr, nullptr, nullptr};  // libtiff's, valid until the next page
    const unsigned char* profile = nullptr;                       // likewise
    size_t profileSize = 0;
    int orientation = 1;
    double xDpi = 0;
    double yDpi = 0;
};

// Reads the current directory. Proven when the page can be decoded within the bounds and every
// strip or tile lies inside the file (Incomplete when one runs past its end).
PictureVerdict ReadTiffLayout(TiffFile& file, TiffLayout* layout);

// The decoded size of the page's samples, extra samples included.
unsigned long long TiffDecodedBytes(const TiffLayout& layout);
