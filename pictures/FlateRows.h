// An image's rows compressed with zlib as they are decoded, into blocks the picture keeps: the
// decoded picture is never held whole, only its compressed copy. For a proof that makes no page
// streams it takes the rows and keeps nothing.
#pragma once
#include "Picture.h"

#include <cstddef>
#include <memory>
#include <vector>

struct z_stream_s;

class FlateRows {
public:
    explicit FlateRows(PageStreams streams = PageStreams::Made);
    ~FlateRows();
    FlateRows(const FlateRows&) = delete;
    FlateRows& operator=(const FlateRows&) = delete;

    // False when zlib or a block could not be had (the system is out of memory).
    bool Add(const unsigned char* bytes, size_t size);
    // Ends the stream and hands its blocks to the picture, as the pieces of image's stream (none
    // when not made).
    bool FinishInto(ProvenPicture* picture, PdfImage* image);
    // What the compressed copy holds so far, and the compressor beside it.
    unsigned long long HeldBytes() const;

    // What one compressor holds besides its output, for memory estimates.
    static constexpr unsigned long long kCompressorBytes = 300ull << 10;

private:
    bool Deflate(int flush);
    bool NextBlock();

    const bool m_made;
    std::unique_ptr<z_stream_s> m_zlib;
    bool m_started = false;
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    std::vector<size_t> m_blockSizes;
};
