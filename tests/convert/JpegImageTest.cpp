// The JPEG inspection over made fixtures and over damaged copies of them.
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegImage.h"
#include "PageColour.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

namespace {

struct Expected {
    bool loads;
    unsigned width;
    unsigned height;
    int components;
    bool adobe;
};

const Expected kRgb96x64 = {true, 96, 64, 3, false};
const Expected kGrey96x64 = {true, 96, 64, 1, false};
const Expected kRefused = {false, 0, 0, 0, false};

// Loads a file and checks both the image's answers and that a full-size decode agrees with the
// one-eighth decode the image uses.
void ExpectInspection(const std::string& path, const Expected& expected)
{
    CJpegImage image;
    ASSERT_EQ(expected.loads, image.Load(path.c_str()));
    if (expected.loads) {
        EXPECT_EQ(expected.width, image.GetWidth());
        EXPECT_EQ(expected.height, image.GetHeight());
        EXPECT_EQ(expected.components, image.GetComponents());
        EXPECT_EQ(expected.components == 1, image.IsGrayScale());
        EXPECT_EQ(expected.adobe, image.HasAdobeMarker());
    }

    JpegFacts eighth = {}, full = {};
    bool eighthLoads = DecodeJpegFile(path.c_str(), JpegDecodeMode::Inspect, &eighth);
    bool fullLoads = DecodeJpegFile(path.c_str(), JpegDecodeMode::PlainFullSize, &full);
    EXPECT_EQ(fullLoads, eighthLoads);
    EXPECT_EQ(full.width, eighth.width);
    EXPECT_EQ(full.height, eighth.height);
    EXPECT_EQ(full.components, eighth.components);
}

struct FixtureCase {
    const char* file;
    Expected expected;
};

const FixtureCase kFixtures[] = {
    {"rgb-baseline.jpg", kRgb96x64},
    {"rgb-444.jpg", kRgb96x64},
    {"rgb-progressive.jpg", kRgb96x64},
    {"rgb-restart.jpg", kRgb96x64},
    {"rgb-optimized.jpg", kRgb96x64},
    {"grey-baseline.jpg", kGrey96x64},
    {"grey-progressive.jpg", kGrey96x64},
    {"rgb-13x7.jpg", {true, 13, 7, 3, false}},
    {"rgb-1x1.jpg", {true, 1, 1, 3, false}},
    {"cmyk-adobe.jpg", {true, 96, 64, 4, true}},
    {"exif-rotated.jpg", kRgb96x64},
    // PDF readers cannot decode arithmetic coding under the DCT filter.
    {"rgb-arithmetic.jpg", kRefused},
    {"png-named.jpg", kRefused},
    {"bmp-named.jpg", kRefused},
    {"text-named.jpg", kRefused},
    {"empty.jpg", kRefused},
};

TEST(JpegInspection, Fixtures)
{
    for (const FixtureCase& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        ExpectInspection(FixturePath(fixture.file), fixture.expected);
    }
}

// A marker segment's size with its two marker bytes.
size_t SegmentSize(const std::string& jpeg, size_t at)
{
    return 2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]));
}

// The offset of the first marker of the given code before the scan data, or npos.
size_t FindMarker(const std::string& jpeg, unsigned char code)
{
    for (size_t i = 2; i + 3 < jpeg.size() && static_cast<unsigned char>(jpeg[i]) == 0xFF;) {
        unsigned char marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (marker == code)
            return i;
        if (marker == 0xDA)
            break;
        i += SegmentSize(jpeg, i);
    }
    return std::string::npos;
}

void CutInFirstScan(std::string* jpeg)
{
    size_t scan = FindMarker(*jpeg, 0xDA);
    ASSERT_NE(std::string::npos, scan);
    jpeg->resize(scan + (jpeg->size() - scan) / 3);
}

void SetFrameSize(std::string* jpeg, unsigned width, unsigned height)
{
    size_t frame = FindMarker(*jpeg, 0xC0);
    ASSERT_NE(std::string::npos, frame);
    (*jpeg)[frame + 5] = static_cast<char>(height >> 8);
    (*jpeg)[frame + 6] = static_cast<char>(height);
    (*jpeg)[frame + 7] = static_cast<char>(width >> 8);
    (*jpeg)[frame + 8] = static_cast<char>(width);
}

struct DamageCase {
    const char* name;
    const char* base;
    std::function<void(std::string*)> damage;
    Expected expected;
};

TEST(JpegInspection, DamagedFiles)
{
    const DamageCase cases[] = {
        // A file cut short only draws a warning: the decoder fills the rest.
        {"cut in the middle of the scan", "rgb-baseline.jpg", CutInFirstScan, kRgb96x64},
        {"progressive cut in its last scan", "rgb-progressive.jpg", [](std::string* j) { j->resize(j->size() - 20); },
         kRgb96x64},
        {"entropy data scrambled", "rgb-baseline.jpg",
         [](std::string* j) {
             for (size_t i = j->size() / 2; i < j->size() / 2 + 40; i += 3)
                 (*j)[i] = static_cast<char>((*j)[i] ^ 0x5A);
         },
         kRgb96x64},
        {"CMYK without its Adobe marker", "cmyk-adobe.jpg",
         [](std::string* j) {
             size_t adobe = FindMarker(*j, 0xEE);
             ASSERT_NE(std::string::npos, adobe);
             j->erase(adobe, SegmentSize(*j, adobe));
         },
         {true, 96, 64, 4, false}},
        {"start and end markers only", "rgb-baseline.jpg", [](std::string* j) { *j = "\xFF\xD8\xFF\xD9"; },
         kRefused},
        {"start marker only", "rgb-baseline.jpg", [](std::string* j) { *j = "\xFF\xD8"; }, kRefused},
        {"header without scan", "rgb-baseline.jpg",
         [](std::string* j) { j->resize(FindMarker(*j, 0xC4)); }, kRefused},
        {"quantisation table index out of range", "rgb-baseline.jpg",
         [](std::string* j) { (*j)[FindMarker(*j, 0xDB) + 4] = 0x05; }, kRefused},
        {"12-bit precision", "rgb-baseline.jpg", [](std::string* j) { (*j)[FindMarker(*j, 0xC0) + 4] = 12; },
         kRefused},
        {"lossless frame", "rgb-baseline.jpg", [](std::string* j) { (*j)[FindMarker(*j, 0xC0) + 1] = '\xC3'; },
         kRefused},
        // Claims of a size no 32-bit program could hold are refused before any decoding.
        {"60000 x 60000 claimed", "rgb-baseline.jpg", [](std::string* j) { SetFrameSize(j, 60000, 60000); },
         kRefused},
        {"just over 1 GiB of grey", "grey-baseline.jpg", [](std::string* j) { SetFrameSize(j, 32768, 32769); },
         kRefused},
        {"zero height", "rgb-baseline.jpg", [](std::string* j) { SetFrameSize(j, 96, 0); }, kRefused},
    };

    TempDir dir;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = ReadFileBytes(FixturePath(c.base));
        ASSERT_FALSE(bytes.empty());
        c.damage(&bytes);
        std::string path = dir.Path("damaged.jpg");
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        ExpectInspection(path, c.expected);
    }
}

TEST(JpegInspection, Paths)
{
    TempDir dir;
    std::string jpeg = ReadFileBytes(FixturePath("rgb-baseline.jpg"));
    // Spaces and a character of the ANSI code page (e acute in 1252) in both folder and name.
    CreateDirectoryA(dir.Path("holiday \xE9t\xE9").c_str(), nullptr);
    std::string unusual = dir.Path("holiday \xE9t\xE9\\caf\xE9 photo 1.jpg");
    ASSERT_TRUE(WriteFileBytes(unusual, jpeg));
    ExpectInspection(unusual, kRgb96x64);

    ExpectInspection(dir.Path("missing.jpg"), kRefused);
    ExpectInspection(dir.Path("holiday \xE9t\xE9"), kRefused);
}

TEST(JpegInspection, ALoadAfterARefusalForgetsThePreviousPicture)
{
    CJpegImage image;
    ASSERT_TRUE(image.Load(FixturePath("cmyk-adobe.jpg").c_str()));
    ASSERT_FALSE(image.Load(FixturePath("text-named.jpg").c_str()));
    EXPECT_EQ(0u, image.GetWidth());
    EXPECT_FALSE(image.HasAdobeMarker());
}

TEST(JpegInspection, PageColourFollowsComponentsAndAdobeMarker)
{
    const struct {
        const char* file;
        PdfColour colour;
    } cases[] = {
        {"grey-baseline.jpg", PDF_COLOUR_GREY},
        {"rgb-baseline.jpg", PDF_COLOUR_RGB},
        {"cmyk-adobe.jpg", PDF_COLOUR_CMYK_INVERTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CJpegImage image;
        ASSERT_TRUE(image.Load(FixturePath(c.file).c_str()));
        EXPECT_EQ(c.colour, PageColourOf(image));
    }
}

}  // namespace
