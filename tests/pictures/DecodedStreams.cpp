// What the readers' pages hold, read back.
#include "DecodedStreams.h"

#include <zlib.h>

std::string JoinedStream(const PdfImage& image)
{
    std::string joined;
    for (const PdfBytes& piece : image.stream)
        joined += BytesOf(piece);
    return joined;
}

std::string BytesOf(const PdfBytes& bytes)
{
    return bytes.data ? std::string(reinterpret_cast<const char*>(bytes.data), bytes.size) : std::string();
}

std::string InflatedStream(const PdfImage& image)
{
    const std::string packed = JoinedStream(image);
    z_stream zlib = {};
    if (inflateInit(&zlib) != Z_OK)
        return std::string();
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zlib.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char chunk[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        zlib.next_out = reinterpret_cast<Bytef*>(chunk);
        zlib.avail_out = sizeof chunk;
        result = inflate(&zlib, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - zlib.avail_out);
    }
    inflateEnd(&zlib);
    return result == Z_STREAM_END ? out : std::string();
}
