// The camera's orientation and resolution tags of a JPEG file held in memory, from its Exif block.
#include "ExifOrientation.h"

#include "JpegSegments.h"

#include <cstring>

namespace {

const unsigned char kApp1 = 0xE1;
const unsigned kOrientationTag = 0x0112;
const unsigned kXResolutionTag = 0x011A;
const unsigned kYResolutionTag = 0x011B;
const unsigned kResolutionUnitTag = 0x0128;
const unsigned kUnitInch = 2;
const unsigned kUnitCentimetre = 3;
const unsigned kTypeShort = 3;
const unsigned kTypeLong = 4;
const unsigned kTypeRational = 5;
const size_t kEntrySize = 12;
const char kExifHeader[] = "Exif\0";  // then one pad byte, zero as written, not relied on
const size_t kExifHeaderSize = 6;

// The Exif block's TIFF structure; every read is checked against its end.
class TiffReader {
public:
    TiffReader(const unsigned char* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool ReadByteOrder()
    {
        if (m_size < 8)
            return false;
        if (m_bytes[0] == 'I' && m_bytes[1] == 'I')
            m_bigEndian = false;
        else if (m_bytes[0] == 'M' && m_bytes[1] == 'M')
            m_bigEndian = true;
        else
            return false;
        unsigned magic = 0;
        return Read16(2, &magic) && magic == 42;
    }

    bool Read16(size_t offset, unsigned* value) const
    {
        if (offset > m_size || m_size - offset < 2)
            return false;
        const unsigned char* p = m_bytes + offset;
        *value = m_bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
        return true;
    }

    bool Read32(size_t offset, unsigned long* value) const
    {
        unsigned high = 0, low = 0;
        if (!Read16(offset, m_bigEndian ? &high : &low) || !Read16(offset + 2, m_bigEndian ? &low : &high))
            return false;
        *value = static_cast<unsigned long>(high) << 16 | low;
        return true;
    }

    size_t Size() const { return m_size; }

private:
    const unsigned char* m_bytes;
    size_t m_size;
    bool m_bigEndian = false;
};

// The first directory's entries, each read checked against the block's end. The count is believed
// only as far as the block holds entries: no loop runs past its end.
class FirstDirectory {
public:
    FirstDirectory(const unsigned char* block, size_t size) : m_tiff(block, size)
    {
        unsigned long directory = 0;
        unsigned count = 0;
        if (!m_tiff.ReadByteOrder() || !m_tiff.Read32(4, &directory) || !m_tiff.Read16(directory, &count))
            return;
        m_first = directory + 2;
        const size_t held = (m_tiff.Size() - m_first) / kEntrySize;
        m_entries = count < held ? count : held;
    }

    // The entry of this tag with one value of this type: where the value is, or 0 for none.
    size_t Find(unsigned wantedTag, unsigned wantedType) const
    {
        for (size_t i = 0; i < m_entries; ++i) {
            const size_t entry = m_first + i * kEntrySize;
            unsigned tag = 0, type = 0;
            unsigned long values = 0;
            m_tiff.Read16(entry, &tag);
            if (tag != wantedTag)
                continue;
            m_tiff.Read16(entry + 2, &type);
            m_tiff.Read32(entry + 4, &values);
            return type == wantedType && values == 1 ? entry + 8 : 0;
        }
        return 0;
    }

    const TiffReader& Tiff() const { return m_tiff; }

private:
    TiffReader m_tiff;
    size_t m_first = 0;
    size_t m_entries = 0;
};

// The value of the picture's orientation entry in the first directory, or 0 when there is none.
unsigned OrientationOfFirstDirectory(const unsigned char* block, size_t size)
{
    FirstDirectory directory(block, size);
    // The value sits in the entry itself; some writers store it as a long.
    if (const size_t at = directory.Find(kOrientationTag, kTypeShort)) {
        unsigned value = 0;
        directory.Tiff().Read16(at, &value);
        return value;
    }
    if (const size_t at = directory.Find(kOrientationTag, kTypeLong)) {
        unsigned long value = 0;
        directory.Tiff().Read32(at, &value);
        return value <= EXIF_ORIENTATION_LAST ? static_cast<unsigned>(value) : 0;
    }
    return 0;
}

// A rational entry's value, whose eight bytes sit at the offset the entry holds; 0 for none.
double RationalOf(const FirstDirectory& directory, unsigned tag)
{
    const size_t at = directory.Find(tag, kTypeRational);
    unsigned long offset = 0, numerator = 0, denominator = 0;
    const TiffReader& tiff = directory.Tiff();
    if (!at || !tiff.Read32(at, &offset) || offset > tiff.Size() || tiff.Size() - offset < 8 ||
        !tiff.Read32(offset, &numerator) || !tiff.Read32(offset + 4, &denominator) || denominator == 0)
        return 0;
    return static_cast<double>(numerator) / denominator;
}

// The first Exif block before the picture's data: its TIFF structure, after the header.
bool FindExifBlock(const unsigned char* data, size_t length, const unsigned char** block, size_t* size)
{
    JpegSegments segments(data, length);
    JpegSegment segment;
    while (segments.Next(&segment)) {
        if (segment.marker == kApp1 && segment.size >= kExifHeaderSize && memcmp(segment.body, kExifHeader, 5) == 0) {
            *block = segment.body + kExifHeaderSize;
            *size = segment.size - kExifHeaderSize;
            return true;
        }
    }
    return false;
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
    if (!block)
        return EXIF_ORIENTATION_AS_STORED;
    const unsigned orientation = OrientationOfFirstDirectory(block, size);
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
    FirstDirectory directory(block, size);
    // Inches unless the unit says otherwise; any unit but inches and centimetres says nothing of size.
    unsigned unit = kUnitInch;
    if (const size_t at = directory.Find(kResolutionUnitTag, kTypeShort))
        directory.Tiff().Read16(at, &unit);
    const double perInch = unit == kUnitInch ? 1 : unit == kUnitCentimetre ? 2.54 : 0;
    const double x = RationalOf(directory, kXResolutionTag) * perInch;
    const double y = RationalOf(directory, kYResolutionTag) * perInch;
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
