// GIF files for the reader's tests: written by giflib's encoder from frames given as palette
// indices, top row first; and LZW data written by hand where giflib would not write it (codes past
// the palette, a table left full without a clear, damage).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GifFrameSpec {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<uint32_t> palette;  // 0xRRGGBB, a power of two entries; empty for the file's own
    int transparentIndex = -1;      // a graphic control extension before the frame when set
    std::string indices;            // width x height, rows top first
};

struct GifSpec {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<uint32_t> palette;  // the file's table; empty for none
    int background = 0;             // the screen's colour, an index into that table
    std::vector<GifFrameSpec> frames;
};

// Empty when giflib could not write the file.
std::string MakeGif(const GifSpec& spec);

// Indices of a width x height frame in a pattern that shows a row or a column out of place.
std::string PatternIndices(int width, int height, int colours, int seed = 0);
// entries colours of a pattern.
std::vector<uint32_t> PatternPalette(int entries, int seed = 0);
// A frame of PatternIndices at its place.
GifFrameSpec PatternFrame(int left, int top, int width, int height, int colours, int seed = 0);
// A screen with a table of PatternPalette(colours), and its frames.
GifSpec PatternScreen(int width, int height, int colours, std::vector<GifFrameSpec> frames);
// The palette as the PDF holds it: three bytes an entry.
std::string RgbOf(const std::vector<uint32_t>& palette);

// LZW codes of codeSize-bit indices as one literal code a pixel, with the table's growth counted as
// a decoder counts it, in sub-blocks of 255 bytes and the empty one; clearAtFull: a clear code when
// the table is full, else the table is kept (the format allows both).
std::string LiteralLzw(const std::string& indices, int codeSize, bool clearAtFull = true);
// The codes given, packed at the widths a decoder reads them with (the table growing one entry a
// code after the first), in sub-blocks, with the empty one at the end.
std::string PackedCodes(const std::vector<int>& codes, int codeSize);
// A whole GIF89a file around data written by hand: a screen of the frame's size, a global palette of
// paletteEntries, one frame, its code size byte, then lzw as given, then the trailer.
std::string GifAroundLzw(int width, int height, int paletteEntries, int codeSize, const std::string& lzw);
