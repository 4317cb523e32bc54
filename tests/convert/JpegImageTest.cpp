// The JPEG inspection over made fixtures and over damaged copies of them.
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegEdits.h"
#include "JpegImage.h"
#include "PageColour.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

namespace {

struct Expected {
    JpegVerdict verdict;
    unsigned width;
    unsigned height;
    int components;
    bool adobe;
};

const Expected kRgb96x64 = {JpegVerdict::Decoded, 96, 64, 3, false};
const Expected kGrey96x64 = {JpegVerdict::Decoded, 96, 64, 1, false};
// libjpeg itself fails on the file.
const Expected kDecodeError = {JpegVerdict::DecodeError, 0, 0, 0, false};
// The program's own rule on the header refuses the file before anything is decoded.
const Expected kNotCarriable = {JpegVerdict::NotCarriable, 0, 0, 0, false};

// Loads a file and checks the image's answers and the verdict. Where libjpeg decides (the file
// loads, or the decoder fails), a plain full-size decode must decide the same. Where the program's
// rules decide, there is nothing to compare: a refusal by the header rule happens before decoding
// in both, and the bounds hold for the inspection only (a plain decode would spend what they
// spare); the verdict names the rule instead.
void ExpectInspection(const std::string& path, const Expected& expected)
{
    const bool loads = expected.verdict == JpegVerdict::Decoded;
    CJpegImage image;
    ASSERT_EQ(loads, image.Load(path.c_str()));
    if (loads) {
        EXPECT_EQ(expected.width, image.GetWidth());
        EXPECT_EQ(expected.height, image.GetHeight());
        EXPECT_EQ(expected.components, image.GetComponents());
        EXPECT_EQ(expected.components == 1, image.IsGrayScale());
        EXPECT_EQ(expected.adobe, image.HasAdobeMarker());
    }

    JpegFacts eighth = {};
    JpegVerdict verdict = JpegVerdict::Decoded;
    DecodeJpegFile(path.c_str(), JpegDecodeMode::Inspect, &eighth, &verdict);
    EXPECT_EQ(static_cast<int>(expected.verdict), static_cast<int>(verdict));
    if (expected.verdict != JpegVerdict::Decoded && expected.verdict != JpegVerdict::DecodeError &&
        expected.verdict != JpegVerdict::CannotOpen)
        return;
    JpegFacts full = {};
    JpegVerdict fullVerdict = JpegVerdict::Decoded;
    DecodeJpegFile(path.c_str(), JpegDecodeMode::PlainFullSize, &full, &fullVerdict);
    EXPECT_EQ(static_cast<int>(fullVerdict), static_cast<int>(verdict)) << "the plain decode decided otherwise";
    EXPECT_EQ(full.width, eighth.width);
    EXPECT_EQ(full.height, eighth.height);
    EXPECT_EQ(full.components, eighth.components);
    EXPECT_EQ(full.hasAdobeMarker, eighth.hasAdobeMarker);
}

struct FixtureCase {
    const char* file;
    Expected expected;
};

const FixtureCase kFixtures[] = {
    {"rgb-baseline.jpg", kRgb96x64},
    {"rgb-444.jpg", kRgb96x64},
    // Each chroma layout takes its own way through the rows the inspection skips.
    {"rgb-422.jpg", kRgb96x64},
    {"rgb-440.jpg", kRgb96x64},
    {"rgb-411.jpg", kRgb96x64},
    {"rgb-progressive.jpg", kRgb96x64},
    {"rgb-restart.jpg", kRgb96x64},
    {"rgb-optimized.jpg", kRgb96x64},
    {"grey-baseline.jpg", kGrey96x64},
    {"grey-progressive.jpg", kGrey96x64},
    {"rgb-13x7.jpg", {JpegVerdict::Decoded, 13, 7, 3, false}},
    {"rgb-13x7-411.jpg", {JpegVerdict::Decoded, 13, 7, 3, false}},
    {"rgb-1x1.jpg", {JpegVerdict::Decoded, 1, 1, 3, false}},
    // As many scans as libjpeg's own scan scripts allow.
    {"rgb-98-scans.jpg", kRgb96x64},
    {"cmyk-adobe.jpg", {JpegVerdict::Decoded, 96, 64, 4, true}},
    {"exif-rotated.jpg", kRgb96x64},
    // PDF readers cannot decode arithmetic coding under the DCT filter.
    {"rgb-arithmetic.jpg", kNotCarriable},
    {"png-named.jpg", kDecodeError},
    {"bmp-named.jpg", kDecodeError},
    {"text-named.jpg", kDecodeError},
    {"empty.jpg", kDecodeError},
};

TEST(JpegInspection, Fixtures)
{
    for (const FixtureCase& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        ExpectInspection(FixturePath(fixture.file), fixture.expected);
    }
}

void CutInFirstScan(std::string* jpeg)
{
    size_t scan = FindMarker(*jpeg, 0xDA);
    ASSERT_NE(std::string::npos, scan);
    jpeg->resize(scan + (jpeg->size() - scan) / 3);
}

void InsertFrameHeaderInScan(std::string* jpeg)
{
    size_t scan = FindMarker(*jpeg, 0xDA);
    ASSERT_NE(std::string::npos, scan);
    size_t at = scan + (jpeg->size() - scan) / 2;
    while ((*jpeg)[at - 1] == '\xFF')  // not between a 0xFF and its stuffed zero
        ++at;
    jpeg->insert(at, std::string("\xFF\xC0\x00\x0B\x08\x00\x40\x00\x60\x01\x01\x11\x00", 13));
}

void RemoveAdobeMarker(std::string* jpeg)
{
    size_t adobe = FindMarker(*jpeg, 0xEE);
    ASSERT_NE(std::string::npos, adobe);
    jpeg->erase(adobe, SegmentSize(*jpeg, adobe));
}

// Where no marker of its kind belongs: after the scan data, before the end marker.
void MoveAdobeMarkerToTheEnd(std::string* jpeg)
{
    size_t adobe = FindMarker(*jpeg, 0xEE);
    ASSERT_NE(std::string::npos, adobe);
    const std::string marker = jpeg->substr(adobe, SegmentSize(*jpeg, adobe));
    jpeg->erase(adobe, marker.size());
    jpeg->insert(jpeg->size() - 2, marker);
}

struct DamageCase {
    const char* name;
    const char* base;
    std::function<void(std::string*)> damage;
    Expected expected;
};

TEST(JpegInspection, DamagedFiles)
{
    const Expected kCmykPlain = {JpegVerdict::Decoded, 96, 64, 4, false};
    const DamageCase cases[] = {
        // A file cut short only draws a warning: the decoder fills the rest.
        {"cut in the middle of the scan", "rgb-baseline.jpg", CutInFirstScan, kRgb96x64},
        {"4:2:2 cut in the middle of the scan", "rgb-422.jpg", CutInFirstScan, kRgb96x64},
        // The rows the inspection skips are read all the same: the stray frame marker after them
        // is met, as a plain decode meets it.
        {"a second frame header inside the scan data", "rgb-baseline.jpg", InsertFrameHeaderInScan, kDecodeError},
        {"progressive cut in its last scan", "rgb-progressive.jpg", [](std::string* j) { j->resize(j->size() - 20); },
         kRgb96x64},
        {"entropy data scrambled", "rgb-baseline.jpg",
         [](std::string* j) {
             for (size_t i = j->size() / 2; i < j->size() / 2 + 40; i += 3)
                 (*j)[i] = static_cast<char>((*j)[i] ^ 0x5A);
         },
         kRgb96x64},
        {"CMYK without its Adobe marker", "cmyk-adobe.jpg", RemoveAdobeMarker, kCmykPlain},
        // The header's facts count: this CMYK is not stored inverted.
        {"Adobe marker after the scan data", "cmyk-adobe.jpg", MoveAdobeMarkerToTheEnd, kCmykPlain},
        {"start and end markers only", "rgb-baseline.jpg", [](std::string* j) { *j = "\xFF\xD8\xFF\xD9"; },
         kDecodeError},
        {"start marker only", "rgb-baseline.jpg", [](std::string* j) { *j = "\xFF\xD8"; }, kDecodeError},
        {"header without scan", "rgb-baseline.jpg", [](std::string* j) { j->resize(FindMarker(*j, 0xC4)); },
         kDecodeError},
        {"quantisation table index out of range", "rgb-baseline.jpg",
         [](std::string* j) { (*j)[FindMarker(*j, 0xDB) + 4] = 0x05; }, kDecodeError},
        {"12-bit precision", "rgb-baseline.jpg", [](std::string* j) { (*j)[FindMarker(*j, 0xC0) + 4] = 12; },
         kDecodeError},
        {"lossless frame", "rgb-baseline.jpg", [](std::string* j) { (*j)[FindMarker(*j, 0xC0) + 1] = '\xC3'; },
         kDecodeError},
        {"zero height", "rgb-baseline.jpg", [](std::string* j) { SetFrameSize(j, 96, 0); }, kDecodeError},
        // The first scan decodes; the error comes with the second, while decoding.
        {"second scan names a component the frame lacks", "grey-progressive.jpg",
         [](std::string* j) {
             size_t second = FindScan(*j, 2);
             ASSERT_NE(std::string::npos, second);
             (*j)[second + 5] = 7;
         },
         kDecodeError},
        // Claims of a size no 32-bit program could hold in full are refused before any decoding.
        {"60000 x 60000 claimed", "rgb-baseline.jpg", [](std::string* j) { SetFrameSize(j, 60000, 60000); },
         kNotCarriable},
        {"just over 1 GiB of grey", "grey-baseline.jpg", [](std::string* j) { SetFrameSize(j, 32768, 32769); },
         kNotCarriable},
        // 1 GiB of grey may be decoded in full, but progressively it needs a 2 GiB buffer: refused
        // before the buffer is allocated.
        {"progressive header of 32768 x 32768 grey", "grey-progressive.jpg",
         [](std::string* j) {
             SetFrameSize(j, 32768, 32768);
             size_t scan = FindMarker(*j, 0xDA);
             ASSERT_NE(std::string::npos, scan);
             j->resize(scan + SegmentSize(*j, scan));
         },
         {JpegVerdict::TooMuchMemory, 0, 0, 0, false}},
        // 300 scans of 375,000 blocks each, in about 55 KB.
        {"a pass over 6000 x 4000 in each of 300 scans", "grey-progressive.jpg",
         [](std::string* j) { *j = CheapScansJpeg(6000, 4000, 300); }, {JpegVerdict::TooMuchWork, 0, 0, 0, false}},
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

    ExpectInspection(dir.Path("missing.jpg"), {JpegVerdict::CannotOpen, 0, 0, 0, false});
    ExpectInspection(dir.Path("holiday \xE9t\xE9"), {JpegVerdict::CannotOpen, 0, 0, 0, false});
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
        const char* name;
        const char* base;
        std::function<void(std::string*)> edit;
        PdfColour colour;
    } cases[] = {
        {"grey", "grey-baseline.jpg", nullptr, PDF_COLOUR_GREY},
        {"colour", "rgb-baseline.jpg", nullptr, PDF_COLOUR_RGB},
        {"CMYK with the Adobe marker", "cmyk-adobe.jpg", nullptr, PDF_COLOUR_CMYK_INVERTED},
        {"CMYK without it", "cmyk-adobe.jpg", RemoveAdobeMarker, PDF_COLOUR_CMYK},
        {"CMYK with it after the scans", "cmyk-adobe.jpg", MoveAdobeMarkerToTheEnd, PDF_COLOUR_CMYK},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = ReadFileBytes(FixturePath(c.base));
        ASSERT_FALSE(bytes.empty());
        if (c.edit)
            c.edit(&bytes);
        const std::string path = dir.Path("picture.jpg");
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        CJpegImage image;
        ASSERT_TRUE(image.Load(path.c_str()));
        EXPECT_EQ(c.colour, PageColourOf(image));
    }
}

}  // namespace
