// What a PNG's ancillary chunks make of its page.
#include "PngColours.h"

#include "IccProfile.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Turns what ReadPngLayout kept of PLTE, tRNS, iCCP and pHYs into what a PDF page needs: a full
// palette, a mask or alpha table, an inflated ICC profile and a resolution. The functions lean on
// the sizes that walk has checked, so a layout should come from it with a Proven verdict. The two
// that add to a picture hand their buffer to the ProvenPicture and leave the colour space pointing
// into it, so the colour space is good only as long as the picture keeps its buffers.
constexpr size_t kProfileHeader = 128;
// The largest profile taken: real ones are a few hundred kilobytes at most, and the declared
// size is what is allocated.
constexpr unsigned long kLargestProfile = 64ul << 20;

unsigned BigEndian16(const unsigned char* p)
{
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}

unsigned long BigEndian32(const unsigned char* p)
{
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

// Inflates the rest of the stream into out, exactly size bytes; false unless it ends there.
bool InflateExactly(z_stream* zlib, unsigned char* out, size_t size)
{
    zlib->next_out = out;
    zlib->avail_out = static_cast<uInt>(size);
    int result = Z_OK;
    while (result == Z_OK && zlib->avail_out > 0)
        result = inflate(zlib, Z_NO_FLUSH);
    // All bytes are in place but the stream has not reported its end, perhaps because its checksum
    // is still unread. One spare byte tells the cases apart: it stays unused at a true end and is
    // filled when there is more data.
    if (result == Z_OK && zlib->avail_out == 0) {
        // The stream must end here, with nothing more to give.
        unsigned char extra;
        zlib->next_out = &extra;
        zlib->avail_out = 1;
        result = inflate(zlib, Z_FINISH);
        return result == Z_STREAM_END && zlib->avail_out == 1;
    }
    return result == Z_STREAM_END && zlib->avail_out == 0;
}

// The profile inflated, its header first (its size is in it); null when the chunk holds no whole
// profile. *failed is set when memory ran out.
std::unique_ptr<unsigned char[]> InflateProfile(const PdfBytes& chunk, size_t* size, bool* failed)
{
    // A name of 1 to 79 bytes, its zero, the compression method (0: zlib), the stream.
    const void* zero = std::memchr(chunk.data, 0, std::min<size_t>(chunk.size, 80));
    const unsigned char* end = static_cast<const unsigned char*>(zero);
    // For the name sRGB the zero is at 4, the method at 5 and the stream starts at 6. The bound is
    // tested before end[1] is read.
    if (!end || end == chunk.data || static_cast<size_t>(end - chunk.data) + 2 > chunk.size || end[1] != 0)
        return nullptr;
    const unsigned char* stream = end + 2;
    z_stream zlib = {};
    if (inflateInit(&zlib) != Z_OK) {
        *failed = true;
        return nullptr;
    }
    zlib.next_in = const_cast<unsigned char*>(stream);
    zlib.avail_in = static_cast<uInt>(chunk.data + chunk.size - stream);
    unsigned char header[kProfileHeader];
    std::unique_ptr<unsigned char[]> profile;
    zlib.next_out = header;
    zlib.avail_out = kProfileHeader;
    int result = Z_OK;
    while (result == Z_OK && zlib.avail_out > 0)
        result = inflate(&zlib, Z_NO_FLUSH);
    // A profile's first four bytes are its size. A header not filled to its 128 bytes gives 0,
    // which the range test below turns into no profile.
    const unsigned long declared = zlib.avail_out == 0 ? BigEndian32(header) : 0;
    // The lower bound keeps declared - kProfileHeader from wrapping.
    if (declared >= kProfileHeader && declared <= kLargestProfile) {
        profile.reset(new (std::nothrow) unsigned char[declared]);
        *failed = !profile;
        if (profile) {
            std::memcpy(profile.get(), header, kProfileHeader);
            if (!InflateExactly(&zlib, profile.get() + kProfileHeader, declared - kProfileHeader))
                profile.reset();
        }
    }
    inflateEnd(&zlib);
    *size = declared;
    return profile;
}

}  // namespace

std::vector<unsigned char> PaletteAlpha(const PngLayout& layout)
{
    std::vector<unsigned char> alpha(256, 0xFF);
    if (layout.colourType == kPngPalette)
        std::copy(layout.transparency.data, layout.transparency.data + layout.transparency.size, alpha.begin());
    return alpha;
}

PngPaletteMask PaletteMaskOf(const PngLayout& layout)
{
    if (layout.colourType != kPngPalette || !layout.transparency.data)
        return PngPaletteMask::None;
    int transparent = 0;
    // Alphas FF 00 FF give ColourKey and FF FF give None; 00 00 gives Soft, as the key names one
    // index only. A partly transparent entry settles it at once.
    for (size_t i = 0; i < layout.transparency.size; ++i) {
        const unsigned char alpha = layout.transparency.data[i];
        if (alpha != 0 && alpha != 0xFF)
            return PngPaletteMask::Soft;
        transparent += alpha == 0;
    }
    if (transparent == 0)
        return PngPaletteMask::None;
    return transparent == 1 ? PngPaletteMask::ColourKey : PngPaletteMask::Soft;
}

std::vector<int> ColourKeyOf(const PngLayout& layout)
{
    const PdfBytes& key = layout.transparency;
    if (!key.data)
        return {};
    if (layout.colourType == kPngPalette) {
        if (PaletteMaskOf(layout) != PngPaletteMask::ColourKey)
            return {};
        const int index = static_cast<int>(std::find(key.data, key.data + key.size, 0) - key.data);
        return {index, index};
    }
    // tRNS holds 16 bits a sample at every depth. For 4-bit grey the largest value is 15, so 00 0F
    // gives {15, 15} and 00 10 gives no key.
    const unsigned largest = (1u << layout.bitDepth) - 1;
    std::vector<int> mask;
    for (size_t at = 0; at + 1 < key.size; at += 2) {
        const unsigned value = BigEndian16(key.data + at);
        if (value > largest)
            return {};  // no sample has that value: nothing is masked
        mask.push_back(static_cast<int>(value));
        mask.push_back(static_cast<int>(value));
    }
    return mask;
}

bool AddPngPalette(const PngLayout& layout, ProvenPicture* out, PdfColourSpace* colour)
{
    const size_t entries = size_t(1) << layout.bitDepth;
    // The () zeroes the block, which makes the missing entries black: a 4-bit picture with 10
    // colours gets 48 bytes, 30 copied and 18 left at zero.
    std::unique_ptr<unsigned char[]> palette(new (std::nothrow) unsigned char[entries * 3]());
    if (!palette)
        return false;
    std::memcpy(palette.get(), layout.palette.data, layout.palette.size);
    colour->components = PdfComponents::RGB;
    colour->palette = {palette.get(), entries * 3};
    colour->paletteEntries = static_cast<int>(entries);
    // The pointer was taken above because the move empties palette; the block itself stays where
    // it is.
    out->buffers.push_back(std::move(palette));
    out->heldBytes += entries * 3;
    return true;
}

bool AddPngProfile(const PngLayout& layout, ProvenPicture* out, PdfColourSpace* colour)
{
    if (!layout.profile.data)
        return true;
    size_t size = 0;
    bool failed = false;
    std::unique_ptr<unsigned char[]> profile = InflateProfile(layout.profile, &size, &failed);
    if (failed)
        return false;
    // A palette counts as colour, since its entries are RGB whatever the index size.
    const bool grey = layout.colourType == kPngGrey || layout.colourType == kPngGreyAlpha;
    if (!profile || IccComponentsOf(profile.get(), size) != (grey ? 1 : 3)) {
        out->notes.push_back(PictureNote::ProfileLeftOut);
        return true;
    }
    colour->iccProfile = {profile.get(), size};
    out->buffers.push_back(std::move(profile));
    out->heldBytes += size;
    return true;
}

void ReadPngResolution(const PngLayout& layout, double* xDpi, double* yDpi)
{
    *xDpi = *yDpi = 0;
    const unsigned char* p = layout.physical.data;
    if (!p || p[8] != 1)  // 1: metres; 0 says only the pixels' shape
        return;
    // A side of 0 drops both. 11811 pixels a metre times 0.0254 is about 300 dots an inch.
    const unsigned long x = BigEndian32(p), y = BigEndian32(p + 4);
    if (x == 0 || y == 0)
        return;
    *xDpi = x * 0.0254;
    *yDpi = y * 0.0254;
}
