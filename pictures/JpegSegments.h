// The segments of a JPEG file held in memory, before its first scan: what the header carries
// besides the frame (Exif, an ICC profile), read without the decoder.
#pragma once
#include "PdfImage.h"

#include <cstddef>
#include <vector>

struct JpegSegment {
    unsigned char marker = 0;  // the second byte of the marker: 0xE1 for APP1...
    const unsigned char* body = nullptr;  // after the length
    size_t size = 0;
};

// Walks the segments from the start of the image to the first scan or the end of the image. Stray
// bytes between segments, fill bytes and 0xFF 0x00 are passed over as the decoder passes over them.
class JpegSegments {
public:
    JpegSegments(const unsigned char* data, size_t size);
    // The next segment; false at the first scan, the end, or a length that passes the data.
    bool Next(JpegSegment* segment);

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_at;
};

// What a file says of the ICC profile it carries in APP2 "ICC_PROFILE" segments.
enum class JpegProfileState {
    None,    // no such segment
    Whole,   // every chunk from 1 to the count, once each
    Broken,  // chunks missing, repeated or numbered past their count: no profile can be joined
};

// The chunks of the profile in sequence order, pointing into data, when Whole.
JpegProfileState FindJpegProfile(const unsigned char* data, size_t size, std::vector<PdfBytes>* chunks);
