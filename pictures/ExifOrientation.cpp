// The camera's orientation tag of a JPEG file held in memory, read from its Exif block.
#include "ExifOrientation.h"

#include <cstring>

namespace {

const unsigned char kMarkerStart = 0xFF;
const unsigned char kStartOfImage = 0xD8;
const unsigned char kStartOfScan = 0xDA;
const unsigned char kEndOfImage = 0xD9;
const unsigned char kApp1 = 0xE1;
const unsigned kOrientationTag = 0x0112;
const unsigned kTypeShort = 3;
const unsigned kTypeLong = 4;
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

// The value of the picture's orientation entry in the first directory, or 0 when there is none.
// The count is believed only as far as the block holds entries: no loop runs past its end.
unsigned OrientationOfFirstDirectory(const unsigned char* block, size_t size)
{
    TiffReader tiff(block, size);
    unsigned long directory = 0;
    unsigned count = 0;
    if (!tiff.ReadByteOrder() || !tiff.Read32(4, &directory) || !tiff.Read16(directory, &count))
        return 0;
    const size_t first_entry = directory + 2;
    const size_t entries_held = (tiff.Size() - first_entry) / kEntrySize;
    const size_t entries = count < entries_held ? count : entries_held;
    for (size_t i = 0; i < entries; ++i) {
        const size_t entry = first_entry + i * kEntrySize;
        unsigned tag = 0, type = 0;
        unsigned long values = 0;
        tiff.Read16(entry, &tag);
        if (tag != kOrientationTag)
            continue;
        tiff.Read16(entry + 2, &type);
        tiff.Read32(entry + 4, &values);
        if (values != 1)
            return 0;
        // The value sits in the entry itself; some writers store it as a long.
        if (type == kTypeShort) {
            unsigned value = 0;
            tiff.Read16(entry + 8, &value);
            return value;
        }
        if (type == kTypeLong) {
            unsigned long value = 0;
            tiff.Read32(entry + 8, &value);
            return value <= EXIF_ORIENTATION_LAST ? static_cast<unsigned>(value) : 0;
        }
        return 0;
    }
    return 0;
}

}  // namespace

int ReadExifOrientation(const unsigned char* data, size_t length)
{
    if (!data || length < 4 || data[0] != kMarkerStart || data[1] != kStartOfImage)
        return EXIF_ORIENTATION_AS_STORED;
    // The segments before the picture's data, each a marker and a length that counts itself.
    size_t at = 2;
    while (at + 4 <= length) {
        // Stray bytes between segments, and 0xFF 0x00, are passed over as the decoder passes over
        // them: the inspection accepts such a file, so its orientation counts too.
        if (data[at] != kMarkerStart) {
            ++at;
            continue;
        }
        const unsigned char marker = data[at + 1];
        if (marker == kMarkerStart) {  // a fill byte
            ++at;
            continue;
        }
        if (marker == 0x00) {
            at += 2;
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage)
            break;
        const size_t segment_length = static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        if (segment_length < 2 || segment_length > length - at - 2)
            break;
        const unsigned char* body = data + at + 4;
        const size_t body_size = segment_length - 2;
        if (marker == kApp1 && body_size >= kExifHeaderSize && memcmp(body, kExifHeader, 5) == 0) {
            const unsigned orientation =
                OrientationOfFirstDirectory(body + kExifHeaderSize, body_size - kExifHeaderSize);
            if (orientation >= EXIF_ORIENTATION_AS_STORED && orientation <= EXIF_ORIENTATION_LAST)
                return static_cast<int>(orientation);
            return EXIF_ORIENTATION_AS_STORED;
        }
        at += 2 + segment_length;
    }
    return EXIF_ORIENTATION_AS_STORED;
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
