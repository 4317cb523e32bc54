// The camera's orientation and resolution tags of a JPEG file held in memory, from its Exif block.
#include "ExifOrientation.h"

#include "ExifBlock.h"

namespace {

const unsigned kOrientationTag = 0x0112;
const unsigned kXResolutionTag = 0x011A;
const unsigned kYResolutionTag = 0x011B;
const unsigned kResolutionUnitTag = 0x0128;
const unsigned kUnitInch = 2;
const unsigned kUnitCentimetre = 3;

// A rational entry's value in the first directory, whose eight bytes sit at the offset the entry
// holds; 0 for none.
double RationalOf(const ExifBlock& exif, unsigned tag)
{
    const size_t at = exif.Find(exif.FirstDirectory(), tag, ExifBlock::kTypeRational);
    uint32_t offset = 0, numerator = 0, denominator = 0;
    if (!at || !exif.Read32(at, &offset) || !exif.Read32(offset, &numerator) || !exif.Read32(static_cast<size_t>(offset) + 4, &denominator) ||
        denominator == 0)
        return 0;
    return static_cast<double>(numerator) / denominator;
}

}  // namespace

int ReadExifOrientation(const unsigned char* data, size_t length)
{
    const unsigned char* block = nullptr;
    size_t size = 0;
    if (!FindExifBlock(data, length, &block, &size))
        return EXIF_ORIENTATION_AS_STORED;
    return ReadExifBlockOrientation(block, size);
}

int ReadExifBlockOrientation(const unsigned char* block, size_t size)
{
    const ExifBlock exif(block, size);
    // The value sits in the entry itself; some writers store it as a long.
    uint32_t orientation = 0;
    if (!exif.Valid() || !exif.FindNumber(exif.FirstDirectory(), kOrientationTag, &orientation))
        return EXIF_ORIENTATION_AS_STORED;
    if (orientation >= EXIF_ORIENTATION_AS_STORED && orientation <= EXIF_ORIENTATION_LAST)
        return static_cast<int>(orientation);
    return EXIF_ORIENTATION_AS_STORED;
}

bool ReadExifResolution(const unsigned char* data, size_t length, double* xDpi, double* yDpi)
{
    const unsigned char* block = nullptr;
    size_t size = 0;
    if (!FindExifBlock(data, length, &block, &size))
        return false;
    const ExifBlock exif(block, size);
    if (!exif.Valid())
        return false;
    // Inches unless the unit says otherwise; any unit but inches and centimetres says nothing of size.
    uint32_t unit = kUnitInch;
    if (const size_t at = exif.Find(exif.FirstDirectory(), kResolutionUnitTag, ExifBlock::kTypeShort))
        exif.Read16(at, &unit);
    const double perInch = unit == kUnitInch ? 1 : unit == kUnitCentimetre ? 2.54 : 0;
    const double x = RationalOf(exif, kXResolutionTag) * perInch;
    const double y = RationalOf(exif, kYResolutionTag) * perInch;
    if (x <= 0 || y <= 0)
        return false;
    *xDpi = x;
    *yDpi = y;
    return true;
}

int TurnOrientation(int orientation, int quarterTurns)
{
    // Each value as a mirror left to right (or none) followed by quarter turns clockwise.
    struct MirrorAndTurn {
        int mirrored;
        int turns;
    };
    static const MirrorAndTurn kParts[] = {{0, 0}, {0, 0}, {1, 0}, {0, 2}, {1, 2}, {1, 3}, {0, 1}, {1, 1}, {0, 3}};
    static const int kValues[2][4] = {{1, 6, 3, 8}, {2, 7, 4, 5}};
    if (orientation < EXIF_ORIENTATION_AS_STORED || orientation > EXIF_ORIENTATION_LAST)
        orientation = EXIF_ORIENTATION_AS_STORED;
    const MirrorAndTurn& part = kParts[orientation];
    return kValues[part.mirrored][((part.turns + quarterTurns) % 4 + 4) % 4];
}
