// Decodes a JPEG file in full to check it, keeping only what the PDF page needs to know of it.
#pragma once

struct JpegFacts {
    unsigned width;        // from the frame header, at full scale
    unsigned height;
    int components;        // 1 grey, 3 colour, 4 CMYK or YCCK
    bool hasAdobeMarker;   // an Adobe APP14 marker: four-component data is stored inverted
};

enum class JpegDecodeScale {
    Eighth,  // every coefficient is still entropy-decoded and checked; only the output shrinks
    Full,    // a plain full-size decode, the yardstick for the eighth-scale one
};

// A picture whose decoded size (width x height x components) exceeds this is refused unread: the
// 32-bit program could not hold it.
constexpr unsigned long long kMaxDecodedBytes = 1ull << 30;

// True when the file opens, is an 8-bit Huffman-coded JPEG (baseline or progressive) of one, three
// or four components, and decodes without a fatal error. Warnings (a file cut short, entropy data
// the decoder resynchronises past) do not fail it. facts is filled only on success.
bool DecodeJpegFile(const char* path, JpegDecodeScale scale, JpegFacts* facts);
