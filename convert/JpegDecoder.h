// Decodes a JPEG file in full to check it, keeping only what the PDF page needs to know of it.
#pragma once

struct JpegFacts {
    unsigned width;        // from the frame header, at full scale
    unsigned height;
    int components;        // 1 grey, 3 colour, 4 CMYK or YCCK
    bool hasAdobeMarker;   // an Adobe APP14 marker: four-component data is stored inverted
};

enum class JpegDecodeMode {
    // What the program uses: every scan is entropy-decoded and checked, but the output is made at
    // one eighth of the size, which costs a fraction of the inverse transform and colour work.
    Inspect,
    // libjpeg as it comes (its own file source, full size, default settings): the yardstick the
    // inspection's verdicts and speed are held against.
    PlainFullSize,
};

// A picture whose decoded size (width x height x components) exceeds this is refused unread: the
// 32-bit program could not hold it.
constexpr unsigned long long kMaxDecodedBytes = 1ull << 30;

// True when the file opens, is an 8-bit Huffman-coded JPEG (baseline or progressive) of one, three
// or four components, and decodes without a fatal error. Warnings (a file cut short, entropy data
// the decoder resynchronises past) do not fail it. facts is filled only on success.
bool DecodeJpegFile(const char* path, JpegDecodeMode mode, JpegFacts* facts);
