// Exif blocks built byte by byte for the orientation reader's tests, in either byte order.
#include "ExifBlocks.h"

#include "JpegEdits.h"

namespace {

// Builds Exif data for the tests and puts it into JPEG files. TiffWriter writes numbers in one
// byte order, TiffBytes uses it to lay out one or two directories, ExifSegment wraps the result
// and WithSegment inserts it. CameraLayout and WithExifResolution supply layouts for that path;
// WithJfifDensity instead edits a segment the JPEG already has.
const size_t kEntrySize = 12;

class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : m_bigEndian(bigEndian) {}

    void Put16(unsigned value)
    {
        const char high = static_cast<char>(value >> 8 & 0xFF), low = static_cast<char>(value & 0xFF);
        m_bytes += m_bigEndian ? std::string{high, low} : std::string{low, high};
    }
    void Put32(unsigned long value)
    {
        Put16Ordered(value >> 16 & 0xFFFF, value & 0xFFFF);
    }
    // A short value sits in the first two of the entry's four value bytes.
    void PutValue(const ExifEntry& entry)
    {
        // Written as 32 bits, a big-endian 6 would be 00 00 00 06, and a reader of the first two
        // bytes would get 0.
        if (entry.type == 3 && entry.count == 1) {
            Put16(entry.value);
            Put16(0);
        } else {
            Put32(entry.value);
        }
    }
    // Each entry takes 2 + 2 + 4 + 4 bytes, which is kEntrySize; TiffBytes relies on this for its
    // offset.
    void PutDirectory(const std::vector<ExifEntry>& entries, unsigned long next)
    {
        Put16(static_cast<unsigned>(entries.size()));
        for (const ExifEntry& entry : entries) {
            Put16(entry.tag);
            Put16(entry.type);
            Put32(entry.count);
            PutValue(entry);
        }
        Put32(next);
    }
    std::string& Bytes() { return m_bytes; }

private:
    void Put16Ordered(unsigned high, unsigned low)
    {
        // The halves must follow the byte order too: 0x11223344 is 44 33 22 11 in little-endian.
        if (m_bigEndian) {
            Put16(high);
            Put16(low);
        } else {
            Put16(low);
            Put16(high);
        }
    }

    bool m_bigEndian;
    std::string m_bytes;
};

}  // namespace

std::string TiffBytes(const ExifLayout& layout)
{
    TiffWriter tiff(layout.bigEndian);
    // This replaces the whole buffer, so it has to come before the first Put.
    tiff.Bytes() = layout.bigEndian ? "MM" : "II";
    tiff.Put16(42);
    tiff.Put32(8);
    // Counted from the start of the TIFF data: header, entry count, entries, next offset. Five
    // entries give 8 + 2 + 60 + 4 = 74; 0 means that no directory follows.
    const unsigned long second = layout.secondDirectory.empty()
                                     ? 0
                                     : 8 + 2 + kEntrySize * layout.firstDirectory.size() + 4;
    tiff.PutDirectory(layout.firstDirectory, second);
    if (!layout.secondDirectory.empty())
        tiff.PutDirectory(layout.secondDirectory, 0);
    return tiff.Bytes();
}

std::string ExifSegment(const std::string& tiff)
{
    // The length is given because the text holds null characters and would otherwise end at the
    // first.
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes but not the marker, and has 16 bits, so body may have at
    // most 65533 bytes.
    const size_t length = body.size() + 2;
    return std::string{'\xFF', '\xE1', static_cast<char>(length >> 8 & 0xFF), static_cast<char>(length & 0xFF)} +
           body;
}

std::string WithSegment(const std::string& jpeg, const std::string& segment)
{
    // The segment goes right after the two-byte start marker, so jpeg must have at least those two
    // bytes.
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

ExifLayout CameraLayout(int orientation, bool bigEndian)
{
    ExifLayout layout;
    layout.bigEndian = bigEndian;
    layout.firstDirectory = {
        {0x010F, 2, 4, 0x43616D00},  // Make, four bytes held in the entry
        {0x0112, 3, 1, static_cast<unsigned long>(orientation)},
        {0x011A, 5, 1, 0},           // XResolution, a rational elsewhere (offset 0 here)
        {0x0128, 3, 1, 2},           // ResolutionUnit
        {0x8769, 4, 1, 0},           // the Exif directory's offset
    };
    // The thumbnail has an orientation of its own, so a reader that takes the wrong directory
    // shows whenever orientation isn't 1.
    layout.secondDirectory = {
        {0x0103, 3, 1, 6},  // Compression: JPEG thumbnail
        {0x0112, 3, 1, 1},
    };
    return layout;
}

std::string WithJfifDensity(std::string jpeg, int unit, unsigned x, unsigned y)
{
    const size_t app0 = FindMarker(jpeg, 0xE0);
    if (app0 == std::string::npos)
        return jpeg;
    // Marker and length take 4 bytes, the JFIF name with its null and the version 7; the unit
    // follows.
    const size_t at = app0 + 4 + 7;
    jpeg[at] = static_cast<char>(unit);
    jpeg[at + 1] = static_cast<char>(x >> 8);
    jpeg[at + 2] = static_cast<char>(x & 0xFF);
    jpeg[at + 3] = static_cast<char>(y >> 8);
    jpeg[at + 4] = static_cast<char>(y & 0xFF);
    return jpeg;
}

std::string WithExifResolution(const std::string& jpeg, unsigned long x, unsigned long y, unsigned long per,
                               unsigned unit)
{
    ExifLayout layout;
    // The rationals below are appended low byte first, so the directory must be little-endian too.
    layout.bigEndian = false;
    // The rationals begin right after the directory: at 50 with a unit entry, at 38 without, and
    // y's 8 bytes after x's.
    const unsigned long values = 8 + 2 + 12 * (unit ? 3 : 2) + 4;
    layout.firstDirectory = {{0x011A, 5, 1, values}, {0x011B, 5, 1, values + 8}};
    if (unit)
        layout.firstDirectory.push_back({0x0128, 3, 1, unit});
    std::string tiff = TiffBytes(layout);
    // Numerator, then denominator, in the order the two offsets expect.
    for (unsigned long value : {x, per, y, per})
        for (int shift = 0; shift < 32; shift += 8)
            tiff += static_cast<char>(value >> shift & 0xFF);
    return WithSegment(jpeg, ExifSegment(tiff));
}
