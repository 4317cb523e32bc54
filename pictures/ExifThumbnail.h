// The small JPEG a camera stores in a photo's Exif block, found in the file's bytes in memory.
#pragma once
#include <cstddef>

struct ExifThumbnailBytes {
    const unsigned char* data = nullptr;  // inside the file's bytes; null when there is none
    size_t size = 0;
};

// From the first Exif block before the picture's data: the second image directory's JPEG
// thumbnail, when its place lies inside the block. Every read is checked against the bytes given.
ExifThumbnailBytes FindExifThumbnail(const unsigned char* data, size_t size);

// Whether a thumbnail of these sides has the picture's shape: cameras put 160 x 120 thumbnails in
// 3:2 photos too, with black bands, and such a thumbnail would show the bands.
bool HasShapeOf(unsigned thumbnailWidth, unsigned thumbnailHeight, unsigned width, unsigned height);

// The frame's sides from its header (the first start-of-frame marker); false when there is none.
bool JpegFrameSize(const unsigned char* data, size_t size, unsigned* width, unsigned* height);
