// PNG files written by libpng itself for the reader's tests.
#include "PngFiles.h"

#include <png.h>
#include <zlib.h>

namespace {

// Highest byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D. The cast keeps the low
// eight bits of each shift.
void Put32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift);
}

// Reads through unsigned char, since a plain char of 0x80 or more could turn negative and spoil
// the sum. Four bytes must be present from the given offset.
uint32_t Get32(const std::string& file, size_t at)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(file.data()) + at;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The I/O pointer is the output string that WritePng handed to png_set_write_fn.
void Append(png_structp png, png_bytep data, size_t size)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void Flush(png_structp) {}

// Out through __builtin_longjmp: the runtime's longjmp is not safe under Wine.
struct WriteErrors {
    // Five words is the buffer size __builtin_setjmp asks for.
    void* jumpBuffer[5];
};

// libpng does not allow its error handler to return, so this jumps back into MakePng, which must
// still be running. The error pointer is the WriteErrors given when the writer was created.
void Fail(png_structp png, png_const_charp)
{
    __builtin_longjmp(static_cast<WriteErrors*>(png_get_error_ptr(png))->jumpBuffer, 1);
}

void Ignore(png_structp, png_const_charp) {}

// The header, palette, transparency and resolution must all be set before png_write_info, which
// writes them out; the rows follow, then the end.
void WritePng(png_structp png, png_infop info, const PngSpec& spec, std::string* out)
{
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Every filter, so that the rows of one picture are coded each its own way.
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    if (!spec.palette.empty()) {
        // Three bytes per entry, red, green, blue: 12 bytes make 4 colours.
        std::vector<png_color> entries(spec.palette.size() / 3);
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = {static_cast<png_byte>(spec.palette[i * 3]), static_cast<png_byte>(spec.palette[i * 3 + 1]),
                          static_cast<png_byte>(spec.palette[i * 3 + 2])};
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    }
    if (!spec.transparency.empty()) {
        const unsigned char* t = reinterpret_cast<const unsigned char*>(spec.transparency.data());
        // Grey and RGB transparency comes as in the tRNS chunk, two bytes per sample with the high
        // one first, so 01 02 is 258. Grey needs two bytes here and RGB six.
        png_color_16 key = {};
        if (spec.colourType == PNG_COLOR_TYPE_GRAY)
            key.gray = static_cast<png_uint_16>(t[0] << 8 | t[1]);
        else if (spec.colourType == PNG_COLOR_TYPE_RGB)
            key.red = static_cast<png_uint_16>(t[0] << 8 | t[1]),
            key.green = static_cast<png_uint_16>(t[2] << 8 | t[3]),
            key.blue = static_cast<png_uint_16>(t[4] << 8 | t[5]);
        // A palette picture has one alpha byte per entry; the others name a single colour as
        // transparent.
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, t, static_cast<int>(spec.transparency.size()), nullptr);
        else
            png_set_tRNS(png, info, nullptr, 1, &key);
    }
    if (spec.pixelsPerMetre)
        png_set_pHYs(png, info, spec.pixelsPerMetre, spec.pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // For Adam7 libpng returns seven passes and expects every full row in each; it picks out the
    // pixels that belong to the pass.
    const int passes = spec.interlaced ? png_set_interlace_handling(png) : 1;
    const size_t rowBytes = PngRowBytes(spec);
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < spec.height; ++y)
            png_write_row(png, reinterpret_cast<png_const_bytep>(spec.pixels.data() + y * rowBytes));
    png_write_end(png, info);
}

}  // namespace

int PngChannels(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// Rows end on a whole byte: 5 one-bit grey pixels take 1 byte, 3 RGB pixels of 16 bits take 18.
size_t PngRowBytes(const PngSpec& spec)
{
    return (static_cast<size_t>(spec.width) * PngChannels(spec.colourType) * spec.bitDepth + 7) / 8;
}

// Returns an empty string when libpng reports an error while writing.
std::string MakePng(const PngSpec& spec)
{
    WriteErrors errors;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, Fail, Ignore);
    png_infop info = png_create_info_struct(png);
    std::string out;
    // Zero on the first, direct return. After a jump from Fail it is nonzero, and the marker
    // replaces whatever part of the file was already appended.
    if (__builtin_setjmp(errors.jumpBuffer))
        out = "failed";
    else
        WritePng(png, info, spec, &out);
    if (out == "failed")
        out.clear();
    // Reached on both paths, so the writer is freed after a failure too.
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string PngPatternRows(uint32_t width, uint32_t height, int channels, int bits)
{
    std::string rows;
    const uint32_t largest = (1u << bits) - 1;
    for (uint32_t y = 0; y < height; ++y) {
        unsigned accumulated = 0, filled = 0;
        for (uint32_t x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // A fixed formula, so equal arguments give equal pixels. Pixel x=1, y=0, channel 0
                // gives 37 + 13 = 50, kept as 50 in 8 bits and as 2 in 4 bits. For 16 bits the
                // factor 263 spreads it to 13150, so the high byte varies too.
                const uint32_t mixed = x * 37 + y * 101 + c * 59 + (x ^ y) * 13 + x * y * 7;
                const uint32_t value = mixed * (bits == 16 ? 263 : 1) & largest;
                if (bits == 16) {
                    rows += static_cast<char>(value >> 8), rows += static_cast<char>(value);
                } else if (bits == 8) {
                    rows += static_cast<char>(value);
                } else {
                    // Earlier samples land in the higher bits. Depths of 1, 2 and 4 divide 8, so
                    // the count meets 8 exactly.
                    accumulated = accumulated << bits | value;
                    filled += bits;
                    if (filled == 8)
                        rows += static_cast<char>(accumulated), accumulated = 0, filled = 0;
                }
            }
        }
        // Pads the last byte with zeros on the right. Three 2-bit samples 0, 2, 0 fill six bits
        // and come out as 0x20, which keeps the row at the length PngRowBytes gives.
        if (filled)
            rows += static_cast<char>(accumulated << (8 - filled));
    }
    return rows;
}

PngSpec PatternPng(uint32_t width, uint32_t height, int bitDepth, int colourType, bool interlaced)
{
    PngSpec spec;
    spec.width = width, spec.height = height, spec.bitDepth = bitDepth, spec.colourType = colourType;
    spec.interlaced = interlaced;
    spec.pixels = PngPatternRows(width, height, PngChannels(colourType), bitDepth);
    // One entry for each value an index can have. Green falls by one per entry, so no two colours
    // are equal; entry 1 is 7, 254, 93.
    if (colourType == 3)
        for (int i = 0; i < (1 << bitDepth); ++i)
            spec.palette += {static_cast<char>(i * 7), static_cast<char>(255 - i), static_cast<char>(i * 93)};
    return spec;
}

std::string PngChunk(const char* type, const std::string& data)
{
    std::string chunk;
    Put32(chunk, static_cast<uint32_t>(data.size()));
    chunk += std::string(type, 4) + data;
    // The checksum covers the type and data but not the length, hence the start at byte 4.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(data.size() + 4));
    Put32(chunk, static_cast<uint32_t>(crc));
    return chunk;
}

// Returns the offset of the chunk's length field. The start must itself be a chunk boundary, as
// each step jumps over the data and 12 bytes of length, type and checksum: IHDR at 8 with 13 bytes
// leads to 33.
size_t FindPngChunk(const std::string& file, const char* type, size_t from)
{
    for (size_t at = from; at + 12 <= file.size(); at += 12 + Get32(file, at))
        if (file.compare(at + 4, 4, type) == 0)
            return at;
    return std::string::npos;
}

std::string PngChunksData(const std::string& file, const char* type)
{
    std::string joined;
    // Several chunks of one type, such as IDAT, join in file order into one run of data.
    for (size_t at = FindPngChunk(file, type); at != std::string::npos;
         at = FindPngChunk(file, type, at + 12 + Get32(file, at)))
        joined += file.substr(at + 8, Get32(file, at));
    return joined;
}

std::string WithPngChunk(const std::string& file, const std::string& chunk, bool replace)
{
    // The type is read from the new chunk itself. Only the first chunk of that type is replaced;
    // if there is none, the new one is inserted instead.
    const size_t existing = replace ? FindPngChunk(file, chunk.substr(4, 4).c_str()) : std::string::npos;
    if (existing != std::string::npos)
        return file.substr(0, existing) + chunk + file.substr(existing + 12 + Get32(file, existing));
    // 33 bytes: the signature, the framing of IHDR and its data. This relies on IHDR coming first.
    const size_t afterHeader = 8 + 12 + 13;
    return file.substr(0, afterHeader) + chunk + file.substr(afterHeader);
}

// The offset must be that of a chunk really found, never npos.
std::string WithoutPngChunk(const std::string& file, size_t offset)
{
    return file.substr(0, offset) + file.substr(offset + 12 + Get32(file, offset));
}

std::string Deflated(const std::string& bytes)
{
    // Room for the worst case; compress then sets size to the bytes used, and the string is cut to
    // it.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    out.resize(size);
    return out;
}

// The compressed data goes in as given, without a check against the width, height or depth, so a
// test can pair a header with data that does not match.
std::string HandMadePng(uint32_t width, uint32_t height, int bitDepth, int colourType, const std::string& zlibData,
                        size_t idatSize, bool withEnd)
{
    std::string header;
    Put32(header, width);
    Put32(header, height);
    // The three zeros are the compression, filter and interlace methods, so these files are not
    // interlaced.
    header += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    std::string file = std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header);
    // Ten bytes with a size of 4 give chunks of 4, 4 and 2; no data gives no IDAT. The size must
    // be above zero or the loop would not advance.
    for (size_t at = 0; at < zlibData.size(); at += idatSize)
        file += PngChunk("IDAT", zlibData.substr(at, idatSize));
    if (withEnd)
        file += PngChunk("IEND", "");
    return file;
}
