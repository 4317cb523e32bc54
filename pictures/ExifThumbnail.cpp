// The Exif thumbnail: the segments before the picture's data are walked (JpegSegments) to the first
// Exif block, whose second image directory says where the thumbnail is.
#include "ExifThumbnail.h"

#include "ExifBlock.h"
#include "JpegSegments.h"

namespace {

const unsigned kJpegOffsetTag = 0x0201;
const unsigned kJpegLengthTag = 0x0202;

ExifThumbnailBytes ThumbnailOfBlock(const unsigned char* block, size_t size)
{
    const ExifBlock exif(block, size);
    uint32_t second = 0, offset = 0, length = 0;
    if (!exif.Valid() || !exif.NextDirectory(exif.FirstDirectory(), &second) || second == 0 ||
        second == exif.FirstDirectory() || !exif.FindNumber(second, kJpegOffsetTag, &offset) ||
        !exif.FindNumber(second, kJpegLengthTag, &length))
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
    const unsigned char* block = nullptr;
    size_t blockSize = 0;
    return FindExifBlock(data, size, &block, &blockSize) ? ThumbnailOfBlock(block, blockSize) : ExifThumbnailBytes{};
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
