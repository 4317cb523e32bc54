// The rows a reader decodes while it proves a picture, handed on to whoever wants to see them (the
// window's thumbnails), one at a time and top first, in the form the page's image takes. A proof
// for a run passes no sink and pays nothing for it.
#pragma once
#include <vector>

struct RowForm {
    unsigned width = 0;
    unsigned height = 0;
    int components = 3;  // colour samples a pixel: 1 grey or a palette's index, 3 RGB, 4 CMYK
    bool invertedCmyk = false;           // CMYK stored as Adobe's encoders store it (no ink at 255)
    int bits = 8;        // a sample's: 1, 2, 4 or 8, packed from the high bit; 16 big-endian
    std::vector<unsigned char> palette;  // RGB entries the indices name; empty when not indexed
    bool minIsWhite = false;             // grey whose 0 is white
    std::vector<int> colourKey;          // a [min max] pair a component: pixels inside are clear
    int alphaBits = 0;                   // bits of an alpha row that comes with each row; 0 for none
    bool zeroAlphaUnused = false;        // alpha that is zero everywhere means none (BMP's fourth byte)
};

class RowSink {
public:
    virtual ~RowSink() = default;
    // Before the page's first row.
    virtual void Begin(const RowForm& form) = 0;
    // One row of colour samples, and its alpha row when the form has one (else null).
    virtual void Row(const unsigned char* colour, const unsigned char* alpha) = 0;
};
