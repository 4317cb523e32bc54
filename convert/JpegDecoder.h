// Decodes a JPEG file in full to check it, keeping only what the PDF page needs to know of it.
#pragma once

struct JpegFacts {
    unsigned width;        // from the frame header, at full scale
    unsigned height;
    int components;        // 1 grey, 3 colour, 4 CMYK or YCCK
    bool hasAdobeMarker;   // an Adobe APP14 marker before the first scan: four-component data is stored inverted
};

enum class JpegDecodeMode {
    // What the program uses: every scan is entropy-decoded and checked, but the output is made at
    // one eighth of the size, which costs a fraction of the inverse transform and colour work. The
    // decoder's memory and work are bounded (below).
    Inspect,
    // libjpeg as it comes (its own file source, full size, default settings, no bounds): the
    // yardstick the inspection's verdicts and speed are held against.
    PlainFullSize,
};

// Why a file loaded or not.
enum class JpegVerdict {
    Decoded,
    CannotOpen,
    NotCarriable,   // by the header: not what a PDF page can carry, or too large to decode in full
    TooMuchMemory,  // the decoder would need more than kMaxDecoderMemory, or memory ran out
    TooMuchWork,    // the scans would take more than the work bound
    DecodeError,    // a fatal error of the decoder
};

// A picture whose decoded size (width x height x components) exceeds this is refused unread. The
// inspection itself never holds the decoded picture, but a full decode, which the check stands for
// and which a PDF reader must do to show the page, needs all of it at once: more than a 32-bit
// program can count on.
constexpr unsigned long long kMaxDecodedBytes = 1ull << 30;

// What the decoder may allocate. Progressive and multi-scan files are decoded through a buffer of
// every coefficient of the picture (2 bytes a sample at the stored sampling, whatever the output
// scale); a picture whose buffer would pass this is refused before the buffer is allocated. A 32-bit
// process has 2 GiB of address space, shared with the program, its libraries and their heaps: a
// quarter of it, in a few large blocks, is what it can count on. That holds progressive pictures of
// 178 megapixels at 4:2:0 sampling or 89 at 4:4:4.
constexpr long kMaxDecoderMemory = 512L << 20;

// The work bound: libjpeg passes over every block of a scan's components for each scan, so a file
// of thousands of tiny scans costs thousands of passes. An inspection may visit
// kWorkPassesPerBlock times the frame's blocks plus kWorkSpareVisits blocks in all; the scan that
// would pass that is refused before it is decoded. Encoders write about 10 scans, which visit each
// block 4 to 6 times; the passes allowed beyond that and the spare visits, spent on the cheapest
// scans there are, cost well under a second more than a real photo of the same size.
constexpr unsigned long long kWorkPassesPerBlock = 16;
constexpr unsigned long long kWorkSpareVisits = 1ull << 26;

// True when the file opens, is an 8-bit Huffman-coded JPEG (baseline or progressive) of one, three
// or four components, stays within the bounds above (Inspect only), and decodes without a fatal
// error. Warnings (a file cut short, entropy data the decoder resynchronises past) do not fail it.
// facts is filled only on success; verdict, when given, always.
bool DecodeJpegFile(const char* path, JpegDecodeMode mode, JpegFacts* facts, JpegVerdict* verdict = nullptr);
