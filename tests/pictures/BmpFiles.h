// BMP files made byte by byte for the reader's tests, from a picture given top row first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BmpSpec {
    uint32_t headerSize = 40;  // 12 (OS/2 core), 40, 56, 108 or 124
    int32_t width = 0;
    int32_t height = 0;        // negative: top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;    // red, green, blue (, alpha): after a 40-byte header, else inside
    std::vector<uint32_t> palette;  // 0xRRGGBB
    uint32_t coloursUsed = 0;
    std::string pixels;             // the picture data as stored
    std::string profile;            // 124-byte headers: an embedded ICC profile after the pixels
};

std::string MakeBmp(const BmpSpec& spec);

// Rows of samples packed as a BMP stores them: each row to 4 bytes, bottom row first unless
// topDown. rows are top first, each a string of bits-wide values packed already.
std::string StoredRows(const std::vector<std::string>& rows, bool topDown);
// Indices (one a byte) packed at 1, 2, 4 or 8 bits, high bits first, the last byte's spare bits 0.
std::string PackedIndices(const std::string& indices, int bits);

// A fake ICC profile of the given colour space ("RGB ", "GRAY"), size bytes long.
std::string FakeIccProfile(const char* space, size_t size = 200);
