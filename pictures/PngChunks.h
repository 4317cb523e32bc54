// A PNG file's chunks walked once from its bytes in memory: every chunk's length and CRC checked,
// the header read and checked, and where the chunks a page needs sit in the file. Nothing is
// decoded here.
#pragma once
#include "Picture.h"

#include <atomic>
#include <cstddef>
#include <vector>

enum PngColourType { kPngGrey = 0, kPngRgb = 2, kPngPalette = 3, kPngGreyAlpha = 4, kPngRgba = 6 };

struct PngLayout {
    unsigned width = 0;
    unsigned height = 0;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
    // The chunks' data, pointing into the file; empty when the file has none.
    PdfBytes palette;  // PLTE, its entries cut to what the bit depth can name
    PdfBytes transparency;  // tRNS, kept only where it is of the right size for the colour type
    PdfBytes profile;  // iCCP, still compressed: a name, a zero, a method byte, then zlib data
    PdfBytes physical;  // pHYs
    PdfBytes exif;  // eXIf
    std::vector<PdfBytes> imageData;  // every IDAT chunk's data, in order
    bool ended = false;  // IEND was met
    bool animated = false;  // an acTL chunk: the picture is the first frame of an animation

    int Channels() const;  // samples a pixel: 1 to 4
    bool HasAlphaChannel() const { return colourType == kPngGreyAlpha || colourType == kPngRgba; }
    // One row's bytes as the file codes them, the filter byte left out.
    unsigned long long RowBytes() const;
};

// Proven when the signature, the header and every chunk up to IEND are whole (a file that ends
// after its image data without IEND too). The CRCs are checked when crcStop is given, the flag it
// points to looked at between pieces of the file (Stopped when set).
// Incomplete when the file ends before its image data does, Damaged for a CRC or a chunk that
// breaks the format's rules, NoPictureData without IDAT, NotCarriable for a critical chunk no
// reader knows, TooLarge for more decoded samples than the bounds allow.
PictureVerdict ReadPngLayout(const unsigned char* data, size_t size, const std::atomic<bool>* crcStop,
                             PngLayout* layout);
// Points ReadPngLayout at no stop flag while it checks the CRCs.
extern const std::atomic<bool> kNeverStop;
