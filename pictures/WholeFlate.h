// An image's stream gathered whole and compressed at once by libdeflate, into one block the picture
// keeps: more than twice as fast as zlib's streaming compression, and smaller. For streams small
// enough to hold whole beside their compressed copy; larger ones go through FlateRows.
#pragma once
#include "Picture.h"

#include <cstddef>
#include <memory>

class WholeFlate {
public:
    // The largest stream gathered whole.
    static constexpr unsigned long long kLargestWhole = 64ull << 20;

    // False when the size is past kLargestWhole or the memory cannot be had.
    bool Allocate(size_t size);
    // The next bytes of the stream; all of them come to exactly the size allocated.
    void Add(const unsigned char* bytes, size_t size);
    // Compresses the stream and hands it to the picture, as image's one piece; false when out of
    // memory.
    bool FinishInto(ProvenPicture* picture, PdfImage* image);

    // The most it holds for a stream of this size: the stream, and the room compressing it takes.
    static unsigned long long HeldBytes(unsigned long long size);

private:
    std::unique_ptr<unsigned char[]> m_stream;
    size_t m_size = 0;
    size_t m_filled = 0;
};
