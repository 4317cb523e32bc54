// Damage and crafting for the inspection's tests: finding and changing marker segments, and files
// that no encoder writes.
#include "JpegEdits.h"

#include <algorithm>

namespace {

// Plain char may be signed, so a raw 0xFF would compare as -1. Comparisons and shifts of marker
// bytes go through here for that reason.
unsigned char ByteAt(const std::string& jpeg, size_t at)
{
    return static_cast<unsigned char>(jpeg[at]);
}

std::string Segment(unsigned char marker, const std::string& payload)
{
    // The length field counts its own two bytes but not the marker: a payload of 65 bytes gives
    // 67, written 00 43. It has 16 bits, so a payload may hold at most 65533 bytes.
    const size_t length = payload.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length)} +
           payload;
}

std::string FlatQuantisationTable()
{
    return Segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
}

// A Huffman table (class 0 for DC, 0x10 for AC) holding one symbol, with the one-bit code 0.
std::string OneCodeHuffmanTable(char tableClass, char symbol)
{
    // Sixteen counts follow the class byte, one for each code length: one code of one bit, none of
    // the fifteen longer lengths. The segment comes to 22 bytes.
    return Segment(0xC4, std::string(1, tableClass) + '\x01' + std::string(15, '\0') + symbol);
}

// Entropy-coded bits, most significant first, with a 0x00 stuffed after every 0xFF byte.
class BitWriter {
public:
    void Put(unsigned value, int count)
    {
        // The count is already lowered when the shift uses it, so Put(5, 3) writes 1, 0, 1.
        while (count-- > 0) {
            m_byte = static_cast<unsigned char>((m_byte << 1) | ((value >> count) & 1));
            if (++m_bits == 8)
                EmitByte();
        }
    }
    // Pads the last byte with one bits, as encoders do.
    std::string Finish()
    {
        // With three bits pending this puts 31 in five bits. EmitByte then runs from Put, so a
        // padded byte of 0xFF gets its stuffed zero too. On a byte boundary nothing is added.
        if (m_bits > 0)
            Put((1u << (8 - m_bits)) - 1, 8 - m_bits);
        return m_out;
    }

private:
    void EmitByte()
    {
        m_out += static_cast<char>(m_byte);
        if (m_byte == 0xFF)
            m_out += '\0';
        m_byte = 0;
        m_bits = 0;
    }

    std::string m_out;
    unsigned char m_byte = 0;
    int m_bits = 0;
};

}  // namespace

size_t SegmentSize(const std::string& jpeg, size_t at)
{
    // The big-endian length leaves out the two marker bytes, hence the 2: FF DB 00 43 spans 69
    // bytes, and at plus this size is the next segment.
    return 2 + ((ByteAt(jpeg, at + 2) << 8) | ByteAt(jpeg, at + 3));
}

size_t FindMarker(const std::string& jpeg, unsigned char code)
{
    // Starts behind the start marker and steps by whole segments, so payload bytes that look like
    // a marker are not matched. The bound keeps both length bytes readable.
    for (size_t i = 2; i + 3 < jpeg.size() && ByteAt(jpeg, i) == 0xFF;) {
        unsigned char marker = ByteAt(jpeg, i + 1);
        if (marker == code)
            return i;
        // Tested after the match, so 0xDA itself can be found. Beyond it lies scan data, which has
        // no lengths to step by.
        if (marker == 0xDA)
            break;
        i += SegmentSize(jpeg, i);
    }
    return std::string::npos;
}

size_t FindScan(const std::string& jpeg, int n)
{
    size_t at = 0;
    for (int found = 0; (at = jpeg.find("\xFF\xDA", at)) != std::string::npos; at += 2)
        if (++found == n)
            return at;
    return std::string::npos;
}

size_t FindRestart(const std::string& jpeg, int n)
{
    int found = 0;
    // Counts restart markers from the first scan on, whatever their number: n = 2 is the second
    // one met. The count must stay last in the condition, so that it rises only on a real match.
    for (size_t at = FindScan(jpeg, 1); at != std::string::npos && at + 1 < jpeg.size(); ++at) {
        const unsigned char code = ByteAt(jpeg, at + 1);
        if (ByteAt(jpeg, at) == 0xFF && code >= 0xD0 && code <= 0xD7 && ++found == n)
            return at;
    }
    return std::string::npos;
}

std::vector<size_t> HeaderSegments(const std::string& jpeg)
{
    std::vector<size_t> segments;
    for (size_t i = 2; i + 3 < jpeg.size() && ByteAt(jpeg, i) == 0xFF; i += SegmentSize(jpeg, i)) {
        segments.push_back(i);
        if (ByteAt(jpeg, i + 1) == 0xDA)
            break;
    }
    return segments;
}

size_t EndOfScanData(const std::string& jpeg, int n)
{
    const size_t scan = FindScan(jpeg, n);
    if (scan == std::string::npos)
        return scan;
    for (size_t at = scan + SegmentSize(jpeg, scan); at + 1 < jpeg.size(); ++at) {
        const unsigned char code = ByteAt(jpeg, at + 1);
        // Stuffed zeros, fill bytes and restart markers still belong to the scan; another marker
        // ends it. Without one, the end of the file is returned.
        if (ByteAt(jpeg, at) == 0xFF && code != 0x00 && code != 0xFF && (code < 0xD0 || code > 0xD7))
            return at;
    }
    return jpeg.size();
}

std::string HeaderOnly(const std::string& jpeg)
{
    const size_t scan = FindScan(jpeg, 1);
    return scan == std::string::npos ? jpeg : jpeg.substr(0, scan + SegmentSize(jpeg, scan));
}

void RemoveAdobeMarker(std::string* jpeg)
{
    const size_t adobe = FindMarker(*jpeg, 0xEE);
    if (adobe != std::string::npos)
        jpeg->erase(adobe, SegmentSize(*jpeg, adobe));
}

void MoveAdobeMarkerToTheEnd(std::string* jpeg)
{
    const size_t adobe = FindMarker(*jpeg, 0xEE);
    if (adobe == std::string::npos)
        return;
    const std::string marker = jpeg->substr(adobe, SegmentSize(*jpeg, adobe));
    jpeg->erase(adobe, marker.size());
    // The size is taken after the erase, and the 2 steps back over the end marker, which must be
    // the file's last two bytes.
    jpeg->insert(jpeg->size() - 2, marker);
}

void SetFrameSize(std::string* jpeg, unsigned width, unsigned height)
{
    // Behind the marker, length and precision byte, the height comes at offset 5 and the width at
    // 7, each high byte first: 20000 is 4E 20. A file with neither frame kind stays unchanged.
    size_t frame = FindMarker(*jpeg, 0xC0);
    if (frame == std::string::npos)
        frame = FindMarker(*jpeg, 0xC2);
    if (frame == std::string::npos)
        return;
    (*jpeg)[frame + 5] = static_cast<char>(height >> 8);
    (*jpeg)[frame + 6] = static_cast<char>(height);
    (*jpeg)[frame + 7] = static_cast<char>(width >> 8);
    (*jpeg)[frame + 8] = static_cast<char>(width);
}

// All three components share table 0 of each kind, so one of each is enough: 2 + 69 + 19 + 22 + 22
// + 14 = 148 bytes.
std::string BareBaselineHeader(unsigned width, unsigned height)
{
    std::string jpeg = "\xFF\xD8" + FlatQuantisationTable();
    jpeg += Segment(0xC0, std::string{8, static_cast<char>(height >> 8), static_cast<char>(height),
                                      static_cast<char>(width >> 8), static_cast<char>(width), 3, 1, 0x22, 0, 2,
                                      0x11, 0, 3, 0x11, 0});
    jpeg += OneCodeHuffmanTable('\x00', '\x00') + OneCodeHuffmanTable('\x10', '\x00');
    return jpeg + Segment(0xDA, std::string{3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});
}

std::string CheapScansJpeg(unsigned width, unsigned height, unsigned scans)
{
    // Partial blocks at the edges count as whole ones: 6000 x 4000 gives 750 x 500 = 375,000.
    const unsigned blocks = ((width + 7) / 8) * ((height + 7) / 8);
    std::string jpeg = "\xFF\xD8" + FlatQuantisationTable();
    jpeg += Segment(0xC2, std::string{8, static_cast<char>(height >> 8), static_cast<char>(height),
                                      static_cast<char>(width >> 8), static_cast<char>(width), 1, 1, 0x11, 0});
    // The one symbol of each table: the DC difference 0, and an end-of-band run of 16384 blocks
    // and more (14 bits follow it).
    jpeg += OneCodeHuffmanTable('\x00', '\x00') + OneCodeHuffmanTable('\x10', '\xE0');

    // A progressive scan may not mix DC with AC coefficients, so DC gets its own scan, at one bit
    // a block.
    jpeg += Segment(0xDA, std::string{1, 1, 0x00, 0, 0, 0});
    BitWriter dc;
    for (unsigned block = 0; block < blocks; ++block)
        dc.Put(0, 1);
    jpeg += dc.Finish();

    // The same band again and again: libjpeg only warns of such a progression.
    BitWriter ac;
    for (unsigned left = blocks; left > 0;) {
        // A run must fit 16384 to 32767. For 375,000 blocks, eleven runs of 32767 leave 14,563;
        // the twelfth is raised to 16384 and reaches past the last block, so left drops by no more
        // than remains.
        const unsigned run = std::min(std::max(left, 16384u), 32767u);
        ac.Put(0, 1);
        ac.Put(run - 16384, 14);
        left -= std::min(run, left);
    }
    const std::string acScan = Segment(0xDA, std::string{1, 1, 0x00, 1, 63, 0}) + ac.Finish();
    // Starts at 1 because the DC scan is the first of the total.
    for (unsigned scan = 1; scan < scans; ++scan)
        jpeg += acScan;
    return jpeg + "\xFF\xD9";
}

std::string FlatBaselineJpeg(unsigned width, unsigned height)
{
    const unsigned blocks = ((width + 7) / 8) * ((height + 7) / 8);
    std::string jpeg = "\xFF\xD8" + FlatQuantisationTable();
    jpeg += Segment(0xC0, std::string{8, static_cast<char>(height >> 8), static_cast<char>(height),
                                      static_cast<char>(width >> 8), static_cast<char>(width), 1, 1, 0x11, 0});
    // The DC difference 0 and the end of the block, each the one-bit code 0.
    jpeg += OneCodeHuffmanTable('\x00', '\x00') + OneCodeHuffmanTable('\x10', '\x00');
    jpeg += Segment(0xDA, std::string{1, 1, 0x00, 0, 63, 0});
    BitWriter bits;
    // Two bits a block: 20000 x 20000 has 6,250,000 blocks, hence 1,562,500 bytes of scan data.
    for (unsigned block = 0; block < blocks; ++block)
        bits.Put(0, 2);
    return jpeg + bits.Finish() + "\xFF\xD9";
}
