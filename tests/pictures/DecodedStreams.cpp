// What the readers' pages hold, read back.
#include "DecodedStreams.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

// Reads an image's data back in stages, each built on the one before: the pieces are joined,
// inflated with zlib, and freed of PNG row filters. Failures give an empty string, which a caller
// can't tell from a stream that holds nothing.
std::string JoinedStream(const PdfImage& image)
{
    std::string joined;
    for (const PdfBytes& piece : image.stream)
        joined += BytesOf(piece);
    return joined;
}

std::string BytesOf(const PdfBytes& bytes)
{
    // A std::string must not be built from a null pointer.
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
    // A cut stream ends the loop too: with no input left, inflate reports Z_BUF_ERROR instead of
    // Z_OK.
    while (result == Z_OK) {
        zlib.next_out = reinterpret_cast<Bytef*>(chunk);
        zlib.avail_out = sizeof chunk;
        result = inflate(&zlib, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - zlib.avail_out);
    }
    inflateEnd(&zlib);
    return result == Z_STREAM_END ? out : std::string();
}

std::string DecodedSamples(const PdfImage& image)
{
    const std::string inflated = InflatedStream(image);
    // Predictors from 10 up are the PNG ones, with a filter byte before each row.
    if (image.flate.predictor < 10)
        return inflated;
    const PdfFlateParms& parms = image.flate;
    const size_t rowBytes = (static_cast<size_t>(parms.columns) * parms.colors * parms.bitsPerComponent + 7) / 8;
    // Filters look back whole bytes, at least one: 3 for 8-bit RGB, 1 for 1-bit grey.
    const size_t pixelBytes = std::max<size_t>(1, static_cast<size_t>(parms.colors) * parms.bitsPerComponent / 8);
    if (inflated.size() % (rowBytes + 1) != 0)
        return std::string();
    std::string rows, above(rowBytes, '\0');
    for (size_t at = 0; at < inflated.size(); at += rowBytes + 1) {
        const unsigned char type = static_cast<unsigned char>(inflated[at]);
        std::string row = inflated.substr(at + 1, rowBytes);
        for (size_t i = 0; i < rowBytes; ++i) {
            // row is decoded in place, so the byte to the left is already final. Left of the row
            // and above the first one, 0 is used.
            const int a = i >= pixelBytes ? static_cast<unsigned char>(row[i - pixelBytes]) : 0;
            const int b = static_cast<unsigned char>(above[i]);
            const int c = i >= pixelBytes ? static_cast<unsigned char>(above[i - pixelBytes]) : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // The last entry is Paeth's choice: with a 10, b 20 and c 12, p is 18, and b is
            // nearest.
            const int predicted[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            if (type > 4)
                return std::string();
            row[i] = static_cast<char>(row[i] + predicted[type]);
        }
        rows += row;
        above = row;
    }
    return rows;
}
