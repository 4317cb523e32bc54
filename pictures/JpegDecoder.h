// Decodes a JPEG picture in full to check it, keeping only what the PDF page needs to know of it.
#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

struct JpegFacts {
    unsigned width;        // from the frame header, at full scale
    unsigned height;
    int components;        // 1 grey, 3 colour, 4 CMYK or YCCK
    bool hasAdobeMarker;   // an Adobe APP14 marker before the first scan: four-component data is stored inverted
    // A JFIF marker's density: its unit (0 none, a ratio only; 1 dots per inch; 2 per centimetre)
    // and the two densities; all 0 without the marker.
    int densityUnit;
    unsigned xDensity;
    unsigned yDensity;
    unsigned long long decoderBytes;  // the most the decoder held at once during this inspection
};

// Why a picture loaded or not; one value for each reason a user must be told.
enum class JpegVerdict {
    Decoded,
    NotJpeg,        // the data does not start as a JPEG does: another format, text, an empty file
    NoPictureData,  // a JPEG header that ends before any picture data
    Incomplete,     // the picture data ends early: the page would be grey or blank where it is missing
    Damaged,        // the picture data is damaged where the decoder reads it (JpegWarnings.h has the rule)
    NotCarriable,   // a kind of JPEG a PDF page cannot carry: arithmetic coding, 12 bits, lossless, 2 components
    TooLarge,       // more than the inspection may spend on it: its decoded size, the decoder's memory or work
    OutOfMemory,    // the system had no memory for the decoder; alone, the picture may pass
    Stopped,        // the stop flag was set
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

// The decoder's large buffers (a progressive picture's coefficients above all) are kept when it
// is done with them, for the next inspection on any thread: fresh pages from the system cost a
// quarter of a progressive photo's inspection. At most this much is kept idle, for all threads
// together; a budget of the memory in flight leaves room for it.
constexpr unsigned long long kKeptDecoderMemory = 128ull << 20;
// Frees the kept buffers, for when no inspection is coming soon (the end of a run).
void ReleaseKeptDecoderMemory();
// What is kept now.
unsigned long long KeptDecoderMemory();

class RowSink;

// The picture made smaller by the inspection's own decode, for a thumbnail: the rows it would pass
// over are handed to rows instead (grey, RGB or CMYK, 8 bits), at the smallest of one eighth, a
// quarter, a half or the whole size whose longer side still reaches longestSide.
struct JpegPreview {
    unsigned longestSide = 0;
    RowSink* rows = nullptr;
};

// Inspects a picture from its bytes in memory (the file's only read): Decoded when it is an 8-bit
// Huffman-coded JPEG (baseline or progressive) of one, three or four components, within the bounds
// above, whose every scan decodes whole. stop, when given, is looked at often enough that a set
// flag ends the inspection within 0.1 s with JpegVerdict::Stopped. facts is filled only on
// success. Any number of threads may inspect at once. preview, when given, is handed every row,
// at the cost of the rows' colour work (about a fifth more); what it was handed means nothing but
// on success.
JpegVerdict InspectJpeg(const unsigned char* data, size_t size, const std::atomic<bool>* stop, JpegFacts* facts,
                        JpegPreview* preview = nullptr);

// The most an inspection of these bytes can hold (the decoder's memory, worked out from the
// header), for the engine's memory budget; 0 when no header can be read. Never more than
// kMaxDecoderMemory: a picture that would need more is refused before the memory is taken.
unsigned long long InspectionMemoryOf(const unsigned char* data, size_t size);

enum class JpegDecodeMode {
    // What the program uses: every scan is entropy-decoded and checked, but the output is made at
    // one eighth of the size, which costs a fraction of the inverse transform and colour work. The
    // decoder's memory and work are bounded (above).
    Inspect,
    // A full-size decode with libjpeg's default settings and no bounds, under the same verdicts:
    // the yardstick the inspection's verdicts and speed are held against.
    PlainFullSize,
};

// The decode behind InspectJpeg (the Inspect mode), and the yardstick's.
JpegVerdict DecodeJpeg(const unsigned char* data, size_t size, JpegDecodeMode mode, const std::atomic<bool>* stop,
                       JpegFacts* facts, JpegPreview* preview = nullptr);
