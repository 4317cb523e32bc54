// The segments of a JPEG file before its first scan, and the ICC profile among them.
#include "JpegSegments.h"

#include <cstring>

namespace {

// Nothing is copied here: segments and profile chunks point into the caller's bytes, which must
// outlive them. FindJpegProfile runs one forward-only walk to its end, filing each chunk under its
// own number, and looks for gaps only afterwards.
constexpr unsigned char kMarkerStart = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kApp2 = 0xE2;
// "ICC_PROFILE", its zero, then the chunk's number from 1 and the count of chunks.
constexpr char kIccSignature[] = "ICC_PROFILE";
constexpr size_t kIccHeaderSize = 14;

}  // namespace

JpegSegments::JpegSegments(const unsigned char* data, size_t size) : m_data(data), m_size(size), m_at(2)
{
    // Starting at the end makes the first Next return false.
    if (!data || size < 4 || data[0] != kMarkerStart || data[1] != kStartOfImage)
        m_at = size;
}

bool JpegSegments::Next(JpegSegment* segment)
{
    while (m_at + 4 <= m_size) {
        if (m_data[m_at] != kMarkerStart) {
            ++m_at;
            continue;
        }
        const unsigned char marker = m_data[m_at + 1];
        // Steps one byte, not two, since the second 0xFF may itself begin the marker, as in FF FF
        // E1.
        if (marker == kMarkerStart) {  // a fill byte
            ++m_at;
            continue;
        }
        if (marker == 0x00) {
            m_at += 2;
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage)
            break;
        // The length is big-endian and counts its own two bytes but not the marker: 00 10 gives a
        // 14-byte body and a step of 18.
        const size_t length = static_cast<size_t>(m_data[m_at + 2]) << 8 | m_data[m_at + 3];
        if (length < 2 || length > m_size - m_at - 2)
            break;
        segment->marker = marker;
        segment->body = m_data + m_at + 4;
        segment->size = length - 2;
        m_at += 2 + length;
        return true;
    }
    // Parked at the end, so later calls return false too.
    m_at = m_size;
    return false;
}

JpegProfileState FindJpegProfile(const unsigned char* data, size_t size, std::vector<PdfBytes>* chunks)
{
    chunks->clear();
    JpegSegments segments(data, size);
    JpegSegment segment;
    int count = 0;
    bool broken = false;
    while (segments.Next(&segment)) {
        if (segment.marker != kApp2 || segment.size < kIccHeaderSize ||
            std::memcmp(segment.body, kIccSignature, sizeof kIccSignature) != 0)
            continue;
        const int number = segment.body[12];
        const int total = segment.body[13];
        // The first chunk fixes the count; a count of 0 fails the range check below and ends as
        // Broken.
        if (count == 0 && !broken) {
            count = total;
            chunks->resize(static_cast<size_t>(total));
        }
        // The range is tested before the index is used; a slot already filled means a repeated
        // number.
        if (total != count || number < 1 || number > count || (*chunks)[number - 1].data) {
            broken = true;
            continue;
        }
        (*chunks)[number - 1] = {segment.body + kIccHeaderSize, segment.size - kIccHeaderSize};
    }
    if (!broken && count == 0 && chunks->empty())
        return JpegProfileState::None;
    // With a count of 3 and only chunks 1 and 3 met, the second slot is still null.
    for (const PdfBytes& chunk : *chunks)
        if (!chunk.data)
            broken = true;
    if (broken || count == 0) {
        chunks->clear();
        return JpegProfileState::Broken;
    }
    return JpegProfileState::Whole;
}
