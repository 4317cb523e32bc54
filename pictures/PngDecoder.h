// A PNG's rows decoded by libpng from the bytes in memory, top first, each handed over as soon as
// it is whole: a picture in rows is never held, an interlaced one is (its passes fill every row
// again and again). libpng's messages are this decoder's own, so any number of threads may decode.
#pragma once
#include "PngChunks.h"

#include <atomic>
#include <functional>
#include <memory>

struct PngDecoderState;

// A row as libpng gives it untransformed: the file's own samples, packed, 16 bits big-endian.
using PngRowTaker = std::function<bool(const unsigned char* row)>;

class PngDecoder {
public:
    // The layout is the one ReadPngLayout gave for these bytes, its CRCs checked.
    PngDecoder(const unsigned char* data, size_t size, const PngLayout& layout);
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Decodes every row and hands each to take (false from it: out of memory). Proven when every
    // row is whole and the image data ends where the rows do, with its checksum; Incomplete when
    // the data ends early; Damaged for a bad code, filter or checksum, or data after the end;
    // TooLarge for a stream that inflates past the rows; OutOfMemory, Stopped.
    PictureVerdict Decode(const std::atomic<bool>* stop, const PngRowTaker& take);

    // What decoding holds at once besides the rows taken, for memory estimates.
    static unsigned long long HeldBytes(const PngLayout& layout);

private:
    PictureVerdict Run(const std::atomic<bool>* stop, const PngRowTaker& take);
    PictureVerdict Hand(const std::atomic<bool>* stop, const PngRowTaker& take);

    const PngLayout& m_layout;
    std::unique_ptr<PngDecoderState> m_state;
    std::unique_ptr<unsigned char[]> m_rows;  // one row, or the whole interlaced picture
};
