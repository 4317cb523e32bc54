// An image's stream gathered whole and compressed at once by libdeflate.
#include "WholeFlate.h"

#include <libdeflate.h>

#include <cstring>
#include <new>

namespace {

// As small as zlib's default level makes it, or a little smaller, in less than half the time.
constexpr int kLevel = 6;
// libdeflate's compressor at that level: its hash chains and its block's symbols.
constexpr unsigned long long kCompressorBytes = 2ull << 20;

struct Compressor {
    libdeflate_compressor* handle = libdeflate_alloc_compressor(kLevel);
    ~Compressor()
    {
        if (handle)
            libdeflate_free_compressor(handle);
    }
};

}  // namespace

bool WholeFlate::Allocate(size_t size)
{
    if (size == 0 || size > kLargestWhole)
        return false;
    m_stream.reset(new (std::nothrow) unsigned char[size]);
    m_size = m_stream ? size : 0;
    return m_stream != nullptr;
}

void WholeFlate::Add(const unsigned char* bytes, size_t size)
{
    const size_t room = m_size - m_filled;
    std::memcpy(m_stream.get() + m_filled, bytes, size < room ? size : room);
    m_filled += size < room ? size : room;
}

bool WholeFlate::FinishInto(ProvenPicture* picture, PdfImage* image)
{
    Compressor compressor;
    if (!compressor.handle)
        return false;
    const size_t bound = libdeflate_zlib_compress_bound(compressor.handle, m_filled);
    std::unique_ptr<unsigned char[]> compressed(new (std::nothrow) unsigned char[bound]);
    if (!compressed)
        return false;
    const size_t size = libdeflate_zlib_compress(compressor.handle, m_stream.get(), m_filled, compressed.get(), bound);
    m_stream.reset();
    // Kept at its size: the bound is about the stream's own size, which a picture that compresses
    // well would hold for nothing until its page is written.
    std::unique_ptr<unsigned char[]> kept(new (std::nothrow) unsigned char[size ? size : 1]);
    if (size == 0 || !kept)
        return false;
    std::memcpy(kept.get(), compressed.get(), size);
    image->filter = PdfFilter::Flate;
    image->stream = {{kept.get(), size}};
    picture->buffers.push_back(std::move(kept));
    picture->heldBytes += size;
    return true;
}

unsigned long long WholeFlate::HeldBytes(unsigned long long size)
{
    return 2 * size + size / 1000 + kCompressorBytes + (64u << 10);
}
