// What a PNG's ancillary chunks make of its page: the palette as the PDF's Indexed entries, tRNS
// as a colour key or a palette's alpha, the ICC profile, the resolution.
#pragma once
#include "PngChunks.h"

#include <vector>

// How a palette's tRNS entries mask the picture.
enum class PngPaletteMask {
    None,       // no entry is transparent
    ColourKey,  // exactly one entry is, wholly, and every other is opaque
    Soft,       // partly transparent entries, or several transparent ones: alpha from the palette
};
PngPaletteMask PaletteMaskOf(const PngLayout& layout);
// Every index's alpha, 256 of them: tRNS's entries, and opaque after them.
std::vector<unsigned char> PaletteAlpha(const PngLayout& layout);

// The colour key of tRNS as the PDF's /Mask, a [min max] pair per component: for grey and RGB,
// and for a palette of PngPaletteMask::ColourKey. Empty when there is none, or when the key is a
// value the samples cannot hold.
std::vector<int> ColourKeyOf(const PngLayout& layout);

// The palette's entries, one for every index the bits can name: an index past the file's palette
// shows black. False when out of memory.
bool AddPngPalette(const PngLayout& layout, ProvenPicture* out, PdfColourSpace* colour);

// The iCCP profile inflated into a buffer the picture keeps and given to the colour space when its
// colour space is the picture's; a note that it was left out otherwise. False when out of memory.
bool AddPngProfile(const PngLayout& layout, ProvenPicture* out, PdfColourSpace* colour);

// The resolution pHYs records in pixels a metre, as dots an inch; 0 for none.
void ReadPngResolution(const PngLayout& layout, double* xDpi, double* yDpi);
