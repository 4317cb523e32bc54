// An Exif block's TIFF structure, every read checked.
#include "ExifBlock.h"

#include "JpegSegments.h"

#include <cstring>

namespace {

const unsigned char kApp1 = 0xE1;
const char kExifHeader[] = "Exif\0";  // then one pad byte, zero as written, not relied on
const size_t kExifHeaderSize = 6;
const size_t kEntrySize = 12;

}  // namespace

bool FindExifBlock(const unsigned char* data, size_t length, const unsigned char** block, size_t* size)
{
    if (!data)
        return false;
    JpegSegments segments(data, length);
    for (JpegSegment segment; segments.Next(&segment);) {
        // The size test comes first so that the comparison stays inside the body. Five bytes are
        // compared, the name and its first zero; the sixth is skipped unread. An APP1 segment with
        // another header, such as XMP, fails here and the walk goes on.
        if (segment.marker == kApp1 && segment.size >= kExifHeaderSize && std::memcmp(segment.body, kExifHeader, 5) == 0) {
            *block = segment.body + kExifHeaderSize;
            *size = segment.size - kExifHeaderSize;
            return true;
        }
    }
    return false;
}

ExifBlock::ExifBlock(const unsigned char* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0)
{
    // A null pointer has been given size 0, so the size test stops it before a byte is read. Both
    // order bytes must agree: II or MM.
    if (m_size < 8 || m_bytes[0] != m_bytes[1] || (m_bytes[0] != 'I' && m_bytes[0] != 'M'))
        return;
    m_bigEndian = m_bytes[0] == 'M';
    uint32_t magic = 0;
    // The byte order must be set before this read: 2A 00 is 42 only when read as II.
    m_valid = Read16(2, &magic) && magic == 42 && Read32(4, &m_first);
}

bool ExifBlock::Read16(size_t offset, uint32_t* value) const
{
    // Written as a subtraction because offset + 2 could wrap round; the first test keeps the
    // subtraction from wrapping.
    if (offset > m_size || m_size - offset < 2)
        return false;
    const unsigned char* p = m_bytes + offset;
    *value = m_bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    return true;
}

bool ExifBlock::Read32(size_t offset, uint32_t* value) const
{
    uint32_t first = 0, second = 0;
    if (!Read16(offset, &first) || !Read16(offset + 2, &second))
        return false;
    *value = m_bigEndian ? (first << 16 | second) : (second << 16 | first);
    return true;
}

bool ExifBlock::NextDirectory(uint32_t directory, uint32_t* next) const
{
    uint32_t count = 0;
    // The link follows the last entry: a directory at 8 with 2 entries has it at 8 + 2 + 24 = 34.
    // A link of 0 still returns true, so callers test for it.
    return Read16(directory, &count) && Read32(static_cast<size_t>(directory) + 2 + count * kEntrySize, next);
}

size_t ExifBlock::Find(uint32_t directory, unsigned tag, unsigned type) const
{
    uint32_t count = 0;
    if (!Read16(directory, &count))
        return 0;
    const size_t first = static_cast<size_t>(directory) + 2;
    // The count was readable, so first is at most m_size and this cannot wrap. A block of 100
    // bytes with its directory at 8 holds (100 - 10) / 12 = 7 whole entries, whatever the count
    // claims.
    const size_t held = (m_size - first) / kEntrySize;
    for (size_t i = 0; i < count && i < held; ++i) {
        const size_t entry = first + i * kEntrySize;
        uint32_t entryTag = 0, entryType = 0, values = 0;
        Read16(entry, &entryTag);
        if (entryTag != tag)
            continue;
        Read16(entry + 2, &entryType);
        Read32(entry + 4, &values);
        // An entry starts at 2 or later, so a found place is never 0.
        return entryType == type && values == 1 ? entry + 8 : 0;
    }
    return 0;
}

bool ExifBlock::FindNumber(uint32_t directory, unsigned tag, uint32_t* value) const
{
    if (const size_t at = Find(directory, tag, kTypeShort))
        return Read16(at, value);
    if (const size_t at = Find(directory, tag, kTypeLong))
        return Read32(at, value);
    return false;
}
