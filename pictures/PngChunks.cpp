// A PNG file's chunks walked once from its bytes in memory.
#include "PngChunks.h"

#include "PictureBounds.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Walks the chunks of a PNG held in memory and fills a PngLayout with the header's values and with
// pointers into the caller's bytes, so those bytes must outlive the layout. ReadPngLayout is the
// entry: it frames each chunk, checks its CRC if asked, then sends IHDR to ReadHeader and the
// chunks that describe the picture, when met before the image data, to TakeBeforeImageData. A
// stage that only moves forward, from before the image data through it to after it, decides where
// a chunk may stand. The first broken rule ends the walk with its verdict.
constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkFrame = 12;  // length, type and CRC around the data
// The format's limit of 2^31 - 1, which holds for widths and heights too. With it, length + 4
// cannot wrap even where unsigned long has 32 bits.
constexpr unsigned long kLargestChunk = 0x7FFFFFFFul;

unsigned long BigEndian32(const unsigned char* p)
{
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

bool Is(const unsigned char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

bool IsLetters(const unsigned char* type)
{
    for (int i = 0; i < 4; ++i)
        if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
            return false;
    return true;
}

// zlib's crc32 takes an unsigned int, and the stop flag is looked at between pieces: a chunk may
// hold two gigabytes.
constexpr size_t kCrcPiece = 16u << 20;

// The CRC covers the type and the data but not the length, hence the start at chunk + 4 and the
// length + 4 bytes. The caller must already know that the whole chunk, its stored CRC included,
// lies inside the file.
PictureVerdict CheckCrc(const unsigned char* chunk, unsigned long length, const std::atomic<bool>& stop)
{
    unsigned long crc = crc32(0, nullptr, 0);
    const unsigned char* at = chunk + 4;
    for (size_t left = length + 4; left > 0;) {
        if (stop.load(std::memory_order_relaxed))
            return PictureVerdict::Stopped;
        const size_t piece = std::min(left, kCrcPiece);
        crc = crc32(crc, at, static_cast<uInt>(piece));
        at += piece;
        left -= piece;
    }
    return crc == BigEndian32(chunk + 8 + length) ? PictureVerdict::Proven : PictureVerdict::Damaged;
}

bool ValidDepth(int colourType, int depth)
{
    switch (colourType) {
    case kPngGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPngPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kPngRgb:
    case kPngGreyAlpha:
    case kPngRgba: return depth == 8 || depth == 16;
    default: return false;
    }
}

PictureVerdict ReadHeader(const unsigned char* data, unsigned long length, PngLayout* layout)
{
    if (length != 13)
        return PictureVerdict::Damaged;
    layout->width = BigEndian32(data);
    layout->height = BigEndian32(data + 4);
    layout->bitDepth = data[8];
    layout->colourType = data[9];
    if (layout->width == 0 || layout->height == 0 || layout->width > kLargestChunk || layout->height > kLargestChunk ||
        !ValidDepth(layout->colourType, layout->bitDepth) || data[10] != 0 || data[11] != 0 || data[12] > 1)
        return PictureVerdict::Damaged;
    layout->interlaced = data[12] == 1;
    const unsigned long long samples = layout->RowBytes() * layout->height;
    return samples > kMaxDecodedPictureBytes ? PictureVerdict::TooLarge : PictureVerdict::Proven;
}

// The palette is checked as decoders check it; its entries past what the bits can name are never
// used. tRNS of the wrong size is passed over, as decoders pass over it.
PictureVerdict TakeBeforeImageData(const unsigned char* type, const unsigned char* data, unsigned long length,
                                   PngLayout* layout)
{
    if (Is(type, "PLTE")) {
        if (layout->colourType != kPngPalette)
            return PictureVerdict::Proven;  // a suggestion for displays with few colours
        if (layout->palette.data || length == 0 || length % 3 != 0 || length > 256 * 3)
            return PictureVerdict::Damaged;
        // Three bytes for each of the 2^bitDepth indices: at depth 2 that is 12 bytes, so a PLTE
        // of 5 entries keeps its first 4.
        const unsigned long usable = 3ul << layout->bitDepth;
        layout->palette = {data, std::min(length, usable)};
    } else if (Is(type, "tRNS")) {
        // A palette's tRNS counts only after its PLTE and with no more entries than the cut
        // palette, which is what lets PaletteAlpha copy it into 256 places without a check.
        const bool fits = (layout->colourType == kPngGrey && length == 2) ||
                          (layout->colourType == kPngRgb && length == 6) ||
                          (layout->colourType == kPngPalette && layout->palette.data && length > 0 &&
                           length <= layout->palette.size / 3);
        if (fits)
            layout->transparency = {data, length};
    } else if (Is(type, "iCCP")) {
        layout->profile = {data, length};
    } else if (Is(type, "pHYs")) {
        // ReadPngResolution reads all nine bytes without a look at the size.
        if (length == 9)
            layout->physical = {data, length};
    } else if (Is(type, "acTL")) {
        // The length is tested first so that the frame count is read from a whole chunk; a single
        // frame is no animation.
        layout->animated = length == 8 && BigEndian32(data) > 1;
    }
    return PictureVerdict::Proven;
}

}  // namespace

int PngLayout::Channels() const
{
    switch (colourType) {
    case kPngRgb: return 3;
    case kPngGreyAlpha: return 2;
    case kPngRgba: return 4;
    default: return 1;
    }
}

unsigned long long PngLayout::RowBytes() const
{
    // Rounded up to whole bytes: 10 pixels of 1-bit grey are 10 bits, and (10 + 7) / 8 = 2 bytes.
    // The cast makes the product 64 bits wide.
    return (static_cast<unsigned long long>(width) * Channels() * bitDepth + 7) / 8;
}

const std::atomic<bool> kNeverStop(false);

PictureVerdict ReadPngLayout(const unsigned char* data, size_t size, const std::atomic<bool>* crcStop,
                             PngLayout* layout)
{
    *layout = PngLayout();
    if (size < kSignatureSize || std::memcmp(data, "\x89PNG\r\n\x1A\n", kSignatureSize) != 0)
        return PictureVerdict::NotAPicture;
    enum { BeforeImageData, InImageData, AfterImageData } stage = BeforeImageData;
    bool first = true;
    for (size_t at = kSignatureSize; at < size;) {
        // A chunk cut short after the image data is an ending cut short: whether the data is whole
        // is for its decoding to say.
        const bool afterImageData = stage != BeforeImageData && (size - at < 8 || !Is(data + at + 4, "IDAT"));
        if (size - at < kChunkFrame)
            return afterImageData ? PictureVerdict::Proven : PictureVerdict::Incomplete;
        const unsigned char* chunk = data + at;
        const unsigned long length = BigEndian32(chunk);
        const unsigned char* type = chunk + 4;
        if (length > kLargestChunk || !IsLetters(type))
            return PictureVerdict::Damaged;
        // The frame is known to fit by now, so the subtraction cannot go below zero, and no sum
        // with a length from the file can wrap.
        if (size - at - kChunkFrame < length)
            return afterImageData ? PictureVerdict::Proven : PictureVerdict::Incomplete;
        if (crcStop) {
            const PictureVerdict crc = CheckCrc(chunk, length, *crcStop);
            if (crc != PictureVerdict::Proven)
                return crc;
        }
        const unsigned char* body = chunk + 8;
        // Moved on before the chunk is judged, so that each continue below goes to the next one.
        at += kChunkFrame + length;

        if (first) {
            first = false;
            if (Is(type, "CgBI"))  // a phone maker's own variant, which only its own decoder reads
                return PictureVerdict::NotCarriable;
            if (!Is(type, "IHDR"))
                return PictureVerdict::Damaged;
            const PictureVerdict header = ReadHeader(body, length, layout);
            if (header != PictureVerdict::Proven)
                return header;
            continue;
        }
        if (Is(type, "IHDR"))
            return PictureVerdict::Damaged;
        if (Is(type, "IEND")) {
            layout->ended = true;
            break;
        }
        if (Is(type, "IDAT")) {
            if (stage == AfterImageData)
                return PictureVerdict::Damaged;  // image data in two runs is not one stream
            if (stage == BeforeImageData && layout->colourType == kPngPalette && !layout->palette.data)
                return PictureVerdict::Damaged;
            stage = InImageData;
            // An empty IDAT is allowed and still moves the stage, but it is not listed, so the
            // last entry of imageData has bytes in it.
            if (length == 0)
                continue;
            try {
                layout->imageData.push_back({body, length});
            } catch (const std::bad_alloc&) {
                return PictureVerdict::OutOfMemory;
            }
            continue;
        }
        // Any chunk but IDAT closes the run, eXIf too, so this stands before that test.
        if (stage == InImageData)
            stage = AfterImageData;
        if (Is(type, "eXIf")) {
            // The first eXIf wins, whether it stands before or after the image data.
            if (!layout->exif.data)
                layout->exif = {body, length};
            continue;
        }
        // Bit 0x20 makes a letter lower case, and a lower-case first letter marks a chunk that may
        // be passed over: tEXt may, an unknown TEXt may not.
        if (!(type[0] & 0x20) && !Is(type, "PLTE"))  // critical, and none a decoder knows
            return PictureVerdict::NotCarriable;
        if (stage == BeforeImageData) {
            const PictureVerdict taken = TakeBeforeImageData(type, body, length, layout);
            if (taken != PictureVerdict::Proven)
                return taken;
        } else if (Is(type, "PLTE")) {
            return PictureVerdict::Damaged;  // a palette after the data it colours
        }
    }
    if (first)
        return PictureVerdict::Incomplete;
    // Without IDAT, a file that reached IEND is whole and has no picture, while one that just
    // stops was cut short.
    if (stage == BeforeImageData)
        return layout->ended ? PictureVerdict::NoPictureData : PictureVerdict::Incomplete;
    return layout->imageData.empty() ? PictureVerdict::NoPictureData : PictureVerdict::Proven;
}
