// An image as a page of the PDF carries it: its stream's bytes already in the form its filter reads,
// and everything the image dictionary says about them. The picture readers fill it; the document
// writes it. The bytes are not owned here: they point into the file as read, or into a buffer the
// picture keeps, until the page is written.
#pragma once
#include <cstddef>
#include <vector>

// A piece of the image stream; the stream is its pieces written one after the other (a PNG's IDAT
// chunks, say, or a whole JPEG file as one piece).
struct PdfBytes {
    const unsigned char* data = nullptr;
    size_t size = 0;
};

// The device space of the samples, or of a palette's entries.
enum class PdfComponents { Gray = 1, RGB = 3, CMYK = 4 };

struct PdfColourSpace {
    PdfComponents components = PdfComponents::RGB;
    // An ICC profile whose component count matches: written as /ICCBased with /N and the device
    // space as /Alternate. Empty for the device space itself.
    PdfBytes iccProfile;
    // Indexed colour: paletteEntries entries of `components` bytes each, over the space above.
    PdfBytes palette;
    int paletteEntries = 0;
};

enum class PdfFilter {
    None,      // the samples as they are
    Flate,     // zlib data, with the predictor below when there is one
    DCT,       // a whole JPEG file
    CCITTFax,  // Group 3 or 4 coded data, with the parameters below
};

// /DecodeParms of a Flate stream with a predictor (PNG's filtered rows: 15).
struct PdfFlateParms {
    int predictor = 1;  // 1: none
    int colors = 1;
    int bitsPerComponent = 8;
    int columns = 1;
};

// /DecodeParms of a CCITTFax stream.
struct PdfCcittParms {
    int k = -1;  // <0 Group 4, 0 Group 3 one-dimensional, >0 Group 3 two-dimensional
    int columns = 1728;
    int rows = 0;
    bool blackIs1 = false;
    bool encodedByteAlign = false;
    bool endOfBlock = true;
};

struct PdfImage {
    int width = 0;
    int height = 0;
    int bitsPerComponent = 8;  // 1, 2, 4, 8 or 16
    PdfColourSpace colour;
    // /Decode, two numbers per component; empty for the default. An Adobe CMYK JPEG's inversion
    // is [1 0 1 0 1 0 1 0]; a min-is-white grey picture carried as it is, [1 0].
    std::vector<double> decode;
    PdfFilter filter = PdfFilter::Flate;
    PdfFlateParms flate;
    PdfCcittParms ccitt;
    std::vector<PdfBytes> stream;
    // A colour-key /Mask: a [min max] pair per component (a PNG's tRNS colour, a palette's one
    // transparent entry); empty for none.
    std::vector<int> colourKeyMask;
    // A /SMask: a grey image of the same size (alpha). Null for none.
    const PdfImage* softMask = nullptr;
};
