// A BMP file's headers read into what decoding its pixels needs.
#include "BmpHeader.h"

#include "PictureBounds.h"

#include <cstdint>

namespace {

// Checks a BMP file's headers step by step and fills a BmpLayout that says where the palette,
// pixel rows and colour profile lie and how a pixel is read. ReadBmpLayout settles the header
// kind, dimensions and coding first, then the palette or masks, the data offset and the profile.
// The order matters: the bit count must be accepted before it is used in shifts, and the header
// must lie inside the file before its fields are read. The first failing step returns its own
// verdict and may leave the layout half filled. Palette and profile point into the caller's data.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;      // OS/2 1.x
constexpr size_t kInfoHeaderSize = 40;      // Windows 3, and the start of every later one
constexpr size_t kLargestOs2HeaderSize = 64;
constexpr uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'

enum Compression : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitfields = 3,  // OS/2: Huffman 1D
    kJpeg = 4,       // OS/2: RLE24
    kPng = 5,
    kAlphaBitfields = 6,
};

uint16_t Read16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// A mask's bits must be one run, inside the pixel.
bool ChannelOf(uint32_t mask, int bitCount, BmpChannel* channel)
{
    *channel = BmpChannel();
    if (mask == 0)
        return true;
    // A bit above the pixel's width makes the mask invalid. The first test also keeps the shift
    // below 32, where it would be undefined.
    if (bitCount < 32 && (mask >> bitCount) != 0)
        return false;
    while (((mask >> channel->shift) & 1u) == 0)
        ++channel->shift;
    // With the low zeros gone, an unbroken run is all ones, so the number after it shares no bit
    // with it: 1F & 20 is 0, but 1D & 1E is 1C. Mask F800 gives shift 11 and, below, 5 bits.
    const uint32_t run = mask >> channel->shift;
    if ((run & (run + 1ull)) != 0)
        return false;
    while (channel->bits < 32 && ((run >> channel->bits) & 1u))
        ++channel->bits;
    return true;
}

// Masks may not share a bit, and at least one colour must have one. A single missing colour is
// accepted and gets a channel of 0 bits.
bool SetMasks(const uint32_t masks[4], BmpLayout* layout)
{
    if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]) ||
        ((masks[0] | masks[1] | masks[2]) & masks[3]) || (masks[0] | masks[1] | masks[2]) == 0)
        return false;
    return ChannelOf(masks[0], layout->bitCount, &layout->red) &&
           ChannelOf(masks[1], layout->bitCount, &layout->green) &&
           ChannelOf(masks[2], layout->bitCount, &layout->blue) &&
           ChannelOf(masks[3], layout->bitCount, &layout->alpha);
}

// The picture data form a header's compression and bit count stand for.
PictureVerdict CodingOf(uint32_t compression, bool os2, BmpLayout* layout)
{
    const int bits = layout->bitCount;
    switch (compression) {
    case kRgb:
        return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32
                   ? PictureVerdict::Proven
                   : PictureVerdict::Damaged;
    case kRle8:
        layout->coding = BmpCoding::Rle8;
        return bits == 8 ? PictureVerdict::Proven : PictureVerdict::Damaged;
    case kRle4:
        layout->coding = BmpCoding::Rle4;
        return bits == 4 ? PictureVerdict::Proven : PictureVerdict::Damaged;
    case kBitfields:
    case kAlphaBitfields:
        if (os2)
            return PictureVerdict::NotCarriable;  // OS/2's Huffman-coded bilevel data
        return bits == 16 || bits == 32 ? PictureVerdict::Proven : PictureVerdict::Damaged;
    case kJpeg:
    case kPng:
        return PictureVerdict::NotCarriable;  // a JPEG or PNG inside (or OS/2's RLE24)
    default:
        return PictureVerdict::Damaged;
    }
}

// Gives SetMasks four masks: from the file for the bitfield codings, else fixed ones for the bit
// count. ReadBmpLayout calls it only above 8 bits, and CodingOf has by then limited that to 16, 24
// or 32.
PictureVerdict ReadMasks(const unsigned char* data, size_t size, size_t headerSize, uint32_t compression,
                         BmpLayout* layout)
{
    const unsigned char* info = data + kFileHeaderSize;
    uint32_t masks[4] = {0, 0, 0, 0};
    if (compression == kBitfields || compression == kAlphaBitfields) {
        const int count = compression == kAlphaBitfields ? 4 : 3;
        // A Windows 3 header keeps its masks just after itself; later ones inside.
        const bool inside = headerSize >= kInfoHeaderSize + 4u * count;
        // Masks inside and after the header start at the same offset, 14 + 40 = 54, so one read
        // serves both. Only masks outside the header need the size check, as the header itself was
        // already found to be inside the file.
        const size_t at = kFileHeaderSize + kInfoHeaderSize;
        if (!inside && at + 4u * count > size)
            return PictureVerdict::Incomplete;
        for (int i = 0; i < count; ++i)
            masks[i] = Read32(data + at + 4 * i);
        if (count == 3 && headerSize >= kInfoHeaderSize + 16)
            masks[3] = Read32(info + 52);
    } else if (layout->bitCount == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (layout->bitCount == 24) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    } else {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000u;
        layout->alphaGuessed = true;
    }
    return SetMasks(masks, layout) ? PictureVerdict::Proven : PictureVerdict::Damaged;
}

void ReadProfile(const unsigned char* data, size_t size, size_t headerSize, BmpLayout* layout)
{
    const unsigned char* info = data + kFileHeaderSize;
    if (headerSize < 124 || Read32(info + 56) != kProfileEmbedded)
        return;
    // The profile's position counts from the info header, not from the start of the file. The
    // 64-bit sum cannot wrap, so the bounds check below holds for any pair of 32-bit values.
    const uint64_t start = kFileHeaderSize + static_cast<uint64_t>(Read32(info + 112));
    const uint64_t length = Read32(info + 116);
    if (length == 0 || start + length > size) {
        layout->profileUnreadable = true;
        return;
    }
    layout->profile = data + start;
    layout->profileSize = static_cast<size_t>(length);
}

}  // namespace

PictureVerdict ReadBmpLayout(const unsigned char* data, size_t size, BmpLayout* layout)
{
    *layout = BmpLayout();
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return PictureVerdict::NotAPicture;
    // Four bytes past the file header are enough to read the info header's own size, which decides
    // how the rest is read. The subtraction further down relies on this too: size - 14 cannot
    // wrap.
    if (size < kFileHeaderSize + 4)
        return PictureVerdict::Incomplete;
    const size_t headerSize = Read32(data + kFileHeaderSize);
    const bool core = headerSize == kCoreHeaderSize;
    const bool os2 = (headerSize >= 16 && headerSize < kInfoHeaderSize) || headerSize == kLargestOs2HeaderSize;
    if (!core && headerSize < 16)
        return PictureVerdict::Damaged;
    if (headerSize > size - kFileHeaderSize)
        return PictureVerdict::Incomplete;
    const unsigned char* info = data + kFileHeaderSize;

    int64_t height = 0;
    uint32_t compression = kRgb;
    uint32_t coloursUsed = 0;
    if (core) {
        layout->width = Read16(info + 4);
        height = Read16(info + 6);
        layout->bitCount = Read16(info + 10);
        layout->paletteEntrySize = 3;
    } else {
        // Fields past a short OS/2 2.x header are zero.
        unsigned char whole[kInfoHeaderSize] = {};
        // A 16-byte header leaves compression, resolution and colour count at zero, which means
        // uncompressed, no known resolution and a full palette.
        for (size_t i = 0; i < kInfoHeaderSize && i < headerSize; ++i)
            whole[i] = info[i];
        layout->width = static_cast<int32_t>(Read32(whole + 4));
        height = static_cast<int32_t>(Read32(whole + 8));
        layout->bitCount = Read16(whole + 14);
        compression = Read32(whole + 16);
        const int32_t xPerMetre = static_cast<int32_t>(Read32(whole + 24));
        const int32_t yPerMetre = static_cast<int32_t>(Read32(whole + 28));
        if (xPerMetre > 0 && yPerMetre > 0) {
            layout->xDpi = xPerMetre * 0.0254;
            layout->yDpi = yPerMetre * 0.0254;
        }
        coloursUsed = Read32(whole + 32);
    }
    // INT32_MIN is refused because its magnitude, 2147483648, does not fit the layout's int.
    if (layout->width <= 0 || height == 0 || height == INT32_MIN)
        return PictureVerdict::Damaged;
    layout->bottomUp = height > 0;
    layout->height = static_cast<int>(height > 0 ? height : -height);
    PictureVerdict verdict = CodingOf(compression, os2 || core, layout);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    // CodingOf accepts these depths for uncompressed data whatever the header, so the 12-byte
    // header's narrower choice is enforced here.
    if (core && (layout->bitCount == 16 || layout->bitCount == 32))
        return PictureVerdict::Damaged;
    if (layout->coding != BmpCoding::Plain && !layout->bottomUp)
        return PictureVerdict::Damaged;  // run-length data is bottom-up only

    size_t paletteAt = kFileHeaderSize + headerSize;
    if (layout->bitCount <= 8) {
        const uint32_t most = 1u << layout->bitCount;
        // A count of 0 means a full palette, and a count larger than the indexes can reach is cut
        // down: at 4 bits, 0 and 300 both give 16.
        layout->paletteEntries = static_cast<int>(coloursUsed == 0 || coloursUsed > most ? most : coloursUsed);
    } else {
        verdict = ReadMasks(data, size, headerSize, compression, layout);
        if (verdict != PictureVerdict::Proven)
            return verdict;
        // Masks that follow a 40-byte header move the end of the headers on by 12 or 16 bytes. No
        // palette is taken at these depths, so only the size check below uses the result.
        if (!os2 && headerSize == kInfoHeaderSize && (compression == kBitfields || compression == kAlphaBitfields))
            paletteAt += compression == kAlphaBitfields ? 16 : 12;
    }
    const uint64_t paletteEnd = paletteAt + static_cast<uint64_t>(layout->paletteEntries) * layout->paletteEntrySize;
    if (paletteEnd > size)
        return PictureVerdict::Incomplete;
    layout->palette = layout->paletteEntries > 0 ? data + paletteAt : nullptr;

    const uint32_t offset = Read32(data + 10);
    if (offset < kFileHeaderSize + headerSize)
        return PictureVerdict::Damaged;
    if (offset >= size)
        return PictureVerdict::NoPictureData;
    layout->dataOffset = offset;

    // A decoded pixel is 3 bytes of colour (at most 16 bits a channel past 8-bit masks) and its
    // alpha; an index is kept at its own size.
    const int wide = layout->red.bits > 8 || layout->green.bits > 8 || layout->blue.bits > 8 ? 2 : 1;
    const uint64_t pixels = static_cast<uint64_t>(layout->width) * layout->height;
    const uint64_t decoded = layout->bitCount <= 8 ? pixels * layout->bitCount / 8 : pixels * (3 * wide + 2);
    if (decoded > kMaxDecodedPictureBytes)
        return PictureVerdict::TooLarge;
    // Rows in the file are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, so 16 bytes for 15 of pixels.
    layout->rowStride = static_cast<size_t>((static_cast<uint64_t>(layout->width) * layout->bitCount + 31) / 32 * 4);
    if (layout->coding == BmpCoding::Plain && offset + static_cast<uint64_t>(layout->rowStride) * layout->height > size)
        return PictureVerdict::Incomplete;
    ReadProfile(data, size, headerSize, layout);
    return PictureVerdict::Proven;
}
