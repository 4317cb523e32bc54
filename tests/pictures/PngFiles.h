// PNG files written by libpng itself for the reader's tests, and chunks put in or changed by hand
// for what libpng would not write.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngSpec {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 8;
    int colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    std::string pixels;        // rows as the file holds them: packed, 16 bits big-endian
    std::string palette;       // RGB entries
    std::string transparency;  // tRNS as the file holds it
    uint32_t pixelsPerMetre = 0;
};

// Empty when libpng could not write the file.
std::string MakePng(const PngSpec& spec);

// Rows of a picture whose every sample varies with x, y and its channel (alpha too), at the bit depth.
std::string PngPatternRows(uint32_t width, uint32_t height, int channels, int bits);
// A row's bytes.
size_t PngRowBytes(const PngSpec& spec);
int PngChannels(int colourType);
// A picture of PngPatternRows; a palette's entries a pattern too.
PngSpec PatternPng(uint32_t width, uint32_t height, int bitDepth, int colourType, bool interlaced = false);

// A chunk whole: length, type, data, CRC.
std::string PngChunk(const char* type, const std::string& data);
// Where the first chunk of this type starts in the file; npos when there is none.
size_t FindPngChunk(const std::string& file, const char* type, size_t from = 8);
// Every chunk of this type's data, joined in order.
std::string PngChunksData(const std::string& file, const char* type);
// The file with a chunk put in after IHDR, or in place of the first of its type (replace).
std::string WithPngChunk(const std::string& file, const std::string& chunk, bool replace = false);
// The file with the chunk at offset taken out.
std::string WithoutPngChunk(const std::string& file, size_t offset);
// A PNG made by hand: a header, then IDAT chunks of idatSize bytes holding the zlib data given.
std::string HandMadePng(uint32_t width, uint32_t height, int bitDepth, int colourType, const std::string& zlibData,
                        size_t idatSize = 1 << 30, bool withEnd = true);
// zlib's compression of the bytes.
std::string Deflated(const std::string& bytes);
