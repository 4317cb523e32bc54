// The Exif thumbnail: the segments before the picture's data are walked (JpegSegments) to the first
// Exif block, whose second image directory says where the thumbnail is.
#include "ExifThumbnail.h"

#include "JpegSegments.h"

#include <cstdint>
#include <cstring>

namespace {

const unsigned kJpegOffsetTag = 0x0201;
const unsigned kJpegLengthTag = 0x0202;
const size_t kEntrySize = 12;

class TiffBlock {
public:
    TiffBlock(const unsigned char* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool ReadHeader(uint32_t* firstDirectory)
    {
        if (m_size < 8 || m_bytes[0] != m_bytes[1] || (m_bytes[0] != 'I' && m_bytes[0] != 'M'))
            return false;
        m_bigEndian = m_bytes[0] == 'M';
        uint32_t magic = 0;
        return Read16(2, &magic) && magic == 42 && Read32(4, firstDirectory);
    }
    bool Read16(size_t at, uint32_t* value) const
    {
        if (at > m_size || m_size - at < 2)
            return false;
        const unsigned char* p = m_bytes + at;
        *value = m_bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
        return true;
    }
    bool Read32(size_t at, uint32_t* value) const
    {
        uint32_t first = 0, second = 0;
        if (!Read16(at, &first) || !Read16(at + 2, &second))
            return false;
        *value = m_bigEndian ? (first << 16 | second) : (second << 16 | first);
        return true;
    }
    // The offset of the directory after the one at `directory`.
    bool NextDirectory(uint32_t directory, uint32_t* next) const
    {
        uint32_t count = 0;
        return Read16(directory, &count) && Read32(directory + 2 + count * kEntrySize, next);
    }
    // A number-valued entry of the directory (a short or a long, one value).
    bool Find(uint32_t directory, unsigned tag, uint32_t* value) const
    {
        uint32_t count = 0;
        if (!Read16(directory, &count))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t entry = directory + 2 + i * kEntrySize;
            uint32_t entryTag = 0, type = 0, values = 0;
            if (!Read16(entry, &entryTag) || !Read16(entry + 2, &type) || !Read32(entry + 4, &values))
                return false;
            if (entryTag != tag || values != 1)
                continue;
            if (type == 3)
                return Read16(entry + 8, value);
            if (type == 4)
                return Read32(entry + 8, value);
            return false;
        }
        return false;
    }
    size_t Size() const { return m_size; }

private:
    const unsigned char* m_bytes;
    size_t m_size;
    bool m_bigEndian = false;
};

ExifThumbnailBytes ThumbnailOfBlock(const unsigned char* block, size_t size)
{
    TiffBlock tiff(block, size);
    uint32_t first = 0, second = 0, offset = 0, length = 0;
    if (!tiff.ReadHeader(&first) || !tiff.NextDirectory(first, &second) || second == 0 || second == first ||
        !tiff.Find(second, kJpegOffsetTag, &offset) || !tiff.Find(second, kJpegLengthTag, &length))
        return {};
    if (length < 4 || offset > size || size - offset < length)
        return {};
    return {block + offset, length};
}

bool IsStartOfFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

ExifThumbnailBytes FindExifThumbnail(const unsigned char* data, size_t size)
{
    if (!data)
        return {};
    JpegSegments segments(data, size);
    for (JpegSegment segment; segments.Next(&segment);) {
        if (segment.marker == 0xE1 && segment.size >= 6 && std::memcmp(segment.body, "Exif\0", 5) == 0)
            return ThumbnailOfBlock(segment.body + 6, segment.size - 6);
    }
    return {};
}

bool JpegFrameSize(const unsigned char* data, size_t size, unsigned* width, unsigned* height)
{
    if (!data)
        return false;
    JpegSegments segments(data, size);
    for (JpegSegment segment; segments.Next(&segment);) {
        if (IsStartOfFrame(segment.marker) && segment.size >= 5) {
            *height = static_cast<unsigned>(segment.body[1]) << 8 | segment.body[2];
            *width = static_cast<unsigned>(segment.body[3]) << 8 | segment.body[4];
            return true;
        }
    }
    return false;
}

bool HasShapeOf(unsigned thumbnailWidth, unsigned thumbnailHeight, unsigned width, unsigned height)
{
    if (thumbnailWidth == 0 || thumbnailHeight == 0 || width == 0 || height == 0)
        return false;
    // The height the picture's shape gives at the thumbnail's width, within a pixel and a hundredth.
    const double expected = static_cast<double>(thumbnailWidth) * height / width;
    const double off = expected - thumbnailHeight;
    return off <= 1.0 + thumbnailHeight / 100.0 && -off <= 1.0 + thumbnailHeight / 100.0;
}
