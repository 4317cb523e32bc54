// An image's rows compressed with zlib as they are decoded, into blocks the picture keeps.
#include "FlateRows.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace {

// Blocks start small, for the many small pictures, and grow to a bound, so that a large picture
// needs few blocks and never one huge allocation.
constexpr size_t kFirstBlock = 64u << 10;
constexpr size_t kLargestBlock = 4u << 20;

}  // namespace

FlateRows::FlateRows(PageStreams streams)
    : m_made(streams == PageStreams::Made), m_zlib(m_made ? new (std::nothrow) z_stream_s() : nullptr)
{
}

FlateRows::~FlateRows()
{
    if (m_started)
        deflateEnd(m_zlib.get());
}

bool FlateRows::NextBlock()
{
    // Sizes double from 64 KB, so the seventh block is the first of 4 MB and later ones stay
    // there.
    const size_t size = m_blockSizes.empty() ? kFirstBlock : std::min(m_blockSizes.back() * 2, kLargestBlock);
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size]);
    if (!block)
        return false;
    m_zlib->next_out = block.get();
    m_zlib->avail_out = static_cast<uInt>(size);
    m_blocks.push_back(std::move(block));
    m_blockSizes.push_back(size);
    return true;
}

bool FlateRows::Deflate(int flush)
{
    if (!m_zlib)
        return false;
    if (!m_started) {
        if (deflateInit(m_zlib.get(), Z_DEFAULT_COMPRESSION) != Z_OK)
            return false;
        // Set before the first block is asked for, so that the destructor ends the compressor even
        // if that allocation fails.
        m_started = true;
        if (!NextBlock())
            return false;
    }
    for (;;) {
        if (m_zlib->avail_out == 0 && !NextBlock())
            return false;
        const int result = deflate(m_zlib.get(), flush);
        if (result == Z_STREAM_END)
            return true;
        // Z_BUF_ERROR only means no progress was possible, as when the last call took all input
        // and exactly filled its block.
        if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
        // A full block may leave output pending inside zlib, so input used up is not enough: there
        // must be room left too. With Z_FINISH the loop runs on to Z_STREAM_END.
        if (m_zlib->avail_in == 0 && m_zlib->avail_out != 0 && flush == Z_NO_FLUSH)
            return true;
    }
}

bool FlateRows::Add(const unsigned char* bytes, size_t size)
{
    if (!m_made)
        return true;
    while (size > 0) {
        // zlib counts input in a uInt, so a larger size_t is fed in pieces.
        const size_t piece = std::min<size_t>(size, UINT_MAX / 2);
        if (m_zlib) {
            m_zlib->next_in = const_cast<unsigned char*>(bytes);
            m_zlib->avail_in = static_cast<uInt>(piece);
        }
        if (!Deflate(Z_NO_FLUSH))
            return false;
        bytes += piece;
        size -= piece;
    }
    return true;
}

bool FlateRows::FinishInto(ProvenPicture* picture, PdfImage* image)
{
    image->filter = PdfFilter::Flate;
    image->stream.clear();
    if (!m_made)
        return true;
    if (m_zlib) {
        m_zlib->next_in = nullptr;
        m_zlib->avail_in = 0;
    }
    if (!Deflate(Z_FINISH))
        return false;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        // Only the last block can be partly filled: 131072 bytes with 100000 still free give 31072
        // used.
        const size_t used = i + 1 == m_blocks.size() ? m_blockSizes[i] - m_zlib->avail_out : m_blockSizes[i];
        if (used == 0)
            continue;
        image->stream.push_back({m_blocks[i].get(), used});
        // The whole block is counted, not just the used part, since all of it stays allocated. The
        // stream's pointer stays good because moving the owner does not move the bytes, but it
        // lasts only as long as the picture's buffers.
        picture->heldBytes += m_blockSizes[i];
        picture->buffers.push_back(std::move(m_blocks[i]));
    }
    m_blocks.clear();
    m_blockSizes.clear();
    return true;
}

unsigned long long FlateRows::HeldBytes() const
{
    unsigned long long held = kCompressorBytes;
    for (size_t size : m_blockSizes)
        held += size;
    return held;
}
