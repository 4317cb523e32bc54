// TIFF files written by libtiff itself for the reader's tests, from pictures given as interleaved
// rows, top first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TiffPageSpec {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 8;
    uint16_t samples = 1;
    uint16_t photometric = 1;  // min-is-black
    uint16_t compression = 1;
    bool separatePlanes = false;
    std::vector<uint16_t> extraSamples;
    uint32_t rowsPerStrip = 0;  // 0: all rows in one strip
    uint32_t tileSize = 0;      // square tiles of this side instead of strips
    uint32_t faxOptions = 0;    // T4Options or T6Options
    std::string pixels;         // interleaved rows as libtiff takes them (16-bit in the machine's order)
    std::vector<uint16_t> colourMap;  // red, green, blue: 1 << bits entries each
    std::string profile;
    uint16_t orientation = 0;
    float dpi = 0;
    uint16_t sampleFormat = 1;
};

// Empty when libtiff could not write the file.
std::string MakeTiff(const std::vector<TiffPageSpec>& pages);

// Interleaved rows of the picture whose sample s at (x, y) is a pattern of x, y and s.
std::string PatternPixels(uint32_t width, uint32_t height, int samples, int bits);
// A page of PatternPixels.
TiffPageSpec PatternPage(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples, uint16_t photometric,
                         uint16_t compression);
// The rows' bytes of a page, packed as the file holds them.
size_t TiffRowBytes(const TiffPageSpec& page);
