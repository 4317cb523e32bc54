// The orientation reader over Exif blocks built by hand, hostile ones among them, and over random
// damage to real-shaped blocks, each read from a buffer that ends at an unreadable page.
#include "ExifBlocks.h"
#include "FileBytes.h"
#include "HostTools.h"

#include "ExifBlock.h"
#include "ExifOrientation.h"
#include "JpegDecoder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Bytes placed so that the first byte past them lies in a page that cannot be read: a read past
// the end stops the test with an access violation instead of passing unseen.
class GuardedBytes {
public:
    // Rounds the bytes up to whole pages, adds a spare page, and closes one further page behind
    // them; the bytes are then copied so that they end exactly where the closed page begins. With
    // 4096-byte pages, 5000 bytes get 12288 readable ones and start 7288 into them.
    explicit GuardedBytes(const std::string& bytes)
    {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        const size_t page = system.dwPageSize;
        // The extra page keeps this above zero for empty input: no bytes still give 4096 readable,
        // and m_data then points at the closed page itself, so reading even one byte faults.
        const size_t readable = (bytes.size() + page - 1) / page * page + page;
        m_base = static_cast<unsigned char*>(VirtualAlloc(nullptr, readable + page, MEM_RESERVE | MEM_COMMIT,
                                                          PAGE_READWRITE));
        DWORD old = 0;
        // Protection works on whole pages. The base is page-aligned and readable is a multiple of
        // the page size, so exactly the last page is closed and no byte of the input shares it.
        VirtualProtect(m_base + readable, page, PAGE_NOACCESS, &old);
        m_data = m_base + readable - bytes.size();
        memcpy(m_data, bytes.data(), bytes.size());
        m_size = bytes.size();
    }
    // MEM_RELEASE wants the address VirtualAlloc returned and a size of 0, which is why m_base is
    // kept beside m_data.
    ~GuardedBytes() { VirtualFree(m_base, 0, MEM_RELEASE); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    int Orientation() const { return ReadExifOrientation(m_data, m_size); }
    ExifBlock Block() const { return ExifBlock(m_data, m_size); }

private:
    unsigned char* m_base = nullptr;
    unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

int OrientationOf(const std::string& bytes)
{
    // The temporary lives until the end of the full expression, so the pages are still mapped
    // while the reader runs.
    return GuardedBytes(bytes).Orientation();
}

const std::string& PlainJpeg()
{
    static const std::string s_jpeg = ReadFileBytes(FixturePath("rgb-baseline.jpg"));
    return s_jpeg;
}

std::string CameraJpeg(int orientation, bool bigEndian)
{
    return WithSegment(PlainJpeg(), ExifSegment(TiffBytes(CameraLayout(orientation, bigEndian))));
}

std::string Segment(unsigned char marker, const std::string& body)
{
    // A JPEG segment's length counts its own two bytes but not the marker, high byte first: the
    // body "Exi" gives 5, written 00 05. A body over 65533 bytes would not fit the field.
    const size_t length = body.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)} +
           body;
}

std::string Big32(unsigned long value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16 & 0xFF),
            static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}

TEST(ExifOrientation, EveryValueInEitherByteOrder)
{
    ASSERT_FALSE(PlainJpeg().empty());
    for (bool bigEndian : {true, false}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << (bigEndian ? "MM " : "II ") << orientation);
            EXPECT_EQ(OrientationOf(CameraJpeg(orientation, bigEndian)), orientation);
        }
    }
    EXPECT_EQ(OrientationOf(PlainJpeg()), 1);
    // The fixture the inspection's tests use, made by the build's script.
    EXPECT_EQ(OrientationOf(ReadFileBytes(FixturePath("exif-rotated.jpg"))), 6);
}

ExifLayout WithPictureOrientation(const std::vector<ExifEntry>& first, const std::vector<ExifEntry>& second = {})
{
    // bigEndian stays at its default of true; the tests below rely on that when they overwrite
    // offsets and counts high byte first.
    ExifLayout layout;
    layout.firstDirectory = first;
    layout.secondDirectory = second;
    return layout;
}

// Many cases start from a TIFF block whose orientation is 6 and break one thing in it. An expected
// 6 means the reader still has to find the value; an expected 1 means it must fall back, since 1
// is also its answer for no usable orientation.
TEST(ExifOrientation, BlocksBuiltByHand)
{
    const std::string jpeg = PlainJpeg();
    const std::string sixBlock = ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 1, 6}})));
    std::string sixTiff = TiffBytes(WithPictureOrientation({{0x0112, 3, 1, 6}}));

    std::string directoryOutside = sixTiff;
    // Bytes 4 to 7 of a TIFF header hold the first directory's offset; here it lies 100 bytes
    // beyond the block.
    directoryOutside.replace(4, 4, Big32(sixTiff.size() + 100));
    std::string directoryAtFarEnd = sixTiff;
    // Adding even a small size to this offset wraps round in 32 bits, so a bounds check done as
    // offset plus size would let it through.
    directoryAtFarEnd.replace(4, 4, Big32(0xFFFFFFFF));
    std::string directoryOnLastByte = sixTiff;
    // The offset itself is inside, but the two-byte entry count it leads to is not.
    directoryOnLastByte.replace(4, 4, Big32(sixTiff.size() - 1));
    // A count of 65535 entries where one is held: only what the block holds is read.
    std::string hugeCount = sixTiff;
    // The directory starts at offset 8 with its entry count, so bytes 8 and 9 both at FF read as
    // 65535.
    hugeCount[8] = '\xFF';
    hugeCount[9] = '\xFF';
    std::string hugeCountNoEntry = TiffBytes(WithPictureOrientation({{0x0110, 2, 4, 0}}));
    hugeCountNoEntry[8] = '\xFF';
    hugeCountNoEntry[9] = '\xFF';
    std::string badOrder = sixTiff;
    badOrder[0] = badOrder[1] = 'X';
    std::string mixedOrder = sixTiff;
    mixedOrder[1] = 'I';
    std::string badMagic = sixTiff;
    badMagic[3] = 43;
    // The thumbnail's directory points back at the picture's: a loop for a reader that follows it.
    ExifLayout loop = WithPictureOrientation({{0x0110, 2, 4, 0}}, {{0x0112, 3, 1, 8}});
    std::string loopTiff = TiffBytes(loop);
    // A directory ends with the offset of the next one, and the thumbnail's is written last, so
    // its link is the final four bytes; 8 is where the picture's directory starts.
    loopTiff.replace(loopTiff.size() - 4, 4, Big32(8));
    // The length claims more than the file holds.
    std::string segmentTooLong = sixBlock;
    // Byte 2 is the length's high byte, after FF E1, so the segment now claims at least 32512
    // bytes.
    segmentTooLong[2] = '\x7F';

    const struct {
        const char* what;
        std::string bytes;
        int expected;
    } cases[] = {
        {"nothing", "", 1},
        {"not a JPEG", "GIF89a" + sixBlock, 1},
        {"only the start marker", jpeg.substr(0, 2), 1},
        {"a value of 0", WithSegment(jpeg, ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 1, 0}})))), 1},
        {"a value of 9", WithSegment(jpeg, ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 1, 9}})))), 1},
        {"a value of 65535",
         WithSegment(jpeg, ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 1, 0xFFFF}})))), 1},
        {"two values", WithSegment(jpeg, ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 2, 6}})))), 1},
        {"a count of four billion",
         WithSegment(jpeg, ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 0xFFFFFFFF, 6}})))), 1},
        {"stored as text", WithSegment(jpeg, ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 2, 1, 6}})))),
         1},
        {"stored as a long", WithSegment(jpeg, ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 4, 1, 6}})))),
         6},
        {"only the thumbnail's",
         WithSegment(jpeg, ExifSegment(TiffBytes(WithPictureOrientation({{0x0110, 2, 4, 0}}, {{0x0112, 3, 1, 6}})))),
         1},
        {"the picture's before the thumbnail's",
         WithSegment(jpeg,
                     ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 1, 3}}, {{0x0112, 3, 1, 6}})))),
         3},
        {"a directory loop", WithSegment(jpeg, ExifSegment(loopTiff)), 1},
        {"the directory past the block", WithSegment(jpeg, ExifSegment(directoryOutside)), 1},
        {"the directory at offset 4 GiB", WithSegment(jpeg, ExifSegment(directoryAtFarEnd)), 1},
        {"the directory on the last byte", WithSegment(jpeg, ExifSegment(directoryOnLastByte)), 1},
        {"a huge entry count", WithSegment(jpeg, ExifSegment(hugeCount)), 6},
        {"a huge entry count, no orientation", WithSegment(jpeg, ExifSegment(hugeCountNoEntry)), 1},
        {"no byte order", WithSegment(jpeg, ExifSegment(badOrder)), 1},
        {"a byte order of II and M", WithSegment(jpeg, ExifSegment(mixedOrder)), 1},
        {"not 42", WithSegment(jpeg, ExifSegment(badMagic)), 1},
        {"an empty TIFF", WithSegment(jpeg, ExifSegment("")), 1},
        {"a segment shorter than its header", WithSegment(jpeg, Segment(0xE1, "Exi")), 1},
        {"a segment length of 0", WithSegment(jpeg, std::string("\xFF\xE1\x00\x00", 4) + sixBlock), 1},
        {"a segment longer than the file", jpeg.substr(0, 2) + segmentTooLong, 1},
        {"cut inside the block", (jpeg.substr(0, 2) + sixBlock).substr(0, 2 + sixBlock.size() - 6), 1},
        {"after other segments", WithSegment(jpeg, Segment(0xE0, "JFIF\0....") + sixBlock), 6},
        {"after an XMP block", WithSegment(jpeg, Segment(0xE1, "http://ns.adobe.com/xap/1.0/") + sixBlock), 6},
        {"fill bytes before it", WithSegment(jpeg, "\xFF\xFF" + sixBlock), 6},
        {"stray bytes before it", WithSegment(jpeg, "\x12\x34\x56" + sixBlock), 6},
        {"a stuffed zero and stray bytes before it", WithSegment(jpeg, std::string("\xFF\x00\x12", 3) + sixBlock), 6},
        {"stray bytes before a segment ahead of it",
         WithSegment(jpeg, "\x12\x34" + Segment(0xE0, "JFIF\0....") + "\x56" + sixBlock), 6},
        {"the first of two blocks",
         WithSegment(jpeg, sixBlock + ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 1, 8}})))), 6},
        {"after the scan starts", jpeg.substr(0, jpeg.size() - 2) + sixBlock + "\xFF\xD9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OrientationOf(c.bytes), c.expected);
    }
    // A null pointer with a size that is not 0 must be refused before the first read.
    EXPECT_EQ(ReadExifOrientation(nullptr, 100), 1);
}

// Stray bytes between header segments cost the picture nothing, so the inspection takes such a file:
// its orientation must not be lost either.
TEST(ExifOrientation, StrayBytesTheInspectionAcceptsKeepTheOrientation)
{
    const std::string sixBlock = ExifSegment(TiffBytes(WithPictureOrientation({{0x0112, 3, 1, 6}})));
    const std::string jpeg = WithSegment(PlainJpeg(), "\x01\x02\x03" + sixBlock + "\x04\x05");
    JpegFacts facts = {};
    ASSERT_EQ(JpegVerdict::Decoded,
              InspectJpeg(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), nullptr, &facts));
    EXPECT_EQ(6, OrientationOf(jpeg));
}

// Random damage to camera-shaped blocks: bytes changed, bytes removed, the file cut short. Every
// result is one of the eight, and no read leaves the file's bytes.
TEST(ExifOrientation, DamagedBlocksAreReadSafely)
{
    // A fixed seed gives the same sequence in every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(17);
    // The start marker and the Exif segment. Each file is cut 16 bytes after this, so that the
    // edits land mainly in the block rather than in picture data.
    const size_t head = 2 + ExifSegment(TiffBytes(CameraLayout(6, true))).size();
    int kept = 0;
    const int kRounds = 6000;
    for (int round = 0; round < kRounds; ++round) {
        const int orientation = 1 + static_cast<int>(random() % 8);
        std::string bytes = CameraJpeg(orientation, random() % 2 == 0).substr(0, head + 16);
        const int edits = 1 + static_cast<int>(random() % 6);
        // A cut at 0 empties the string, and random() % 0 below would then be undefined.
        for (int edit = 0; edit < edits && !bytes.empty(); ++edit) {
            const size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<char>(random() & 0xFF);
                break;
            case 1:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                break;
            case 2:
                // Removes 1 to 8 bytes, fewer when the string ends sooner, and shifts what
                // follows, so offsets in the block stop matching.
                bytes.erase(at, 1 + random() % 8);
                break;
            default:
                bytes.resize(at);
                break;
            }
        }
        const int read = OrientationOf(bytes);
        ASSERT_GE(read, 1) << "round " << round;
        ASSERT_LE(read, 8) << "round " << round;
        // A round whose orientation was 1 also counts when the reader merely falls back to 1. That
        // is about one in eight, 750 of 6000, which alone can't reach the bound of 1500 below.
        kept += read == orientation;
    }
    // Damage mostly outside the one entry leaves the value readable: the reader is not merely
    // giving up on every change.
    EXPECT_GT(kept, kRounds / 4);
}

// The shared block reader: both directories' numbers in either byte order, and a block cut anywhere
// (its last page unreadable) gives only what lies inside it.
TEST(ExifBlock, ReadsBothDirectoriesAndNothingPastTheEnd)
{
    for (bool bigEndian : {true, false}) {
        ExifLayout layout = CameraLayout(6, bigEndian);
        // 0x12345 needs more than 16 bits, so a reader that took only two bytes of the long would
        // be caught.
        layout.secondDirectory.push_back({0x0201, 4, 1, 0x12345});
        const std::string whole = TiffBytes(layout);
        // Every length from nothing to the whole block is tried; only the whole one has known
        // answers, while for the rest the closed page behind the bytes is the check.
        for (size_t size = 0; size <= whole.size(); ++size) {
            // Named, not a temporary as in OrientationOf, so the pages stay mapped as long as exif
            // is used.
            const GuardedBytes bytes(whole.substr(0, size));
            const ExifBlock exif = bytes.Block();
            uint32_t value = 0, second = 0;
            const bool orientation = exif.Valid() && exif.FindNumber(exif.FirstDirectory(), 0x0112, &value);
            if (size == whole.size()) {
                ASSERT_TRUE(orientation) << bigEndian;
                EXPECT_EQ(value, 6u);
                ASSERT_TRUE(exif.NextDirectory(exif.FirstDirectory(), &second));
                ASSERT_TRUE(exif.FindNumber(second, 0x0201, &value));
                EXPECT_EQ(value, 0x12345u);
                EXPECT_FALSE(exif.FindNumber(second, 0x0202, &value));
            } else if (exif.Valid() && exif.NextDirectory(exif.FirstDirectory(), &second)) {
                exif.FindNumber(second, 0x0201, &value);  // read safely or not at all
            }
        }
    }
}

}  // namespace
