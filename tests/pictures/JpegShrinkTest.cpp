// A JPEG made smaller for a smaller PDF: within the long side asked for, turned as each of the eight
// orientations asks, a sound JPEG of the same kind; pictures it should leave alone are left.
#include "FileBytes.h"
#include "HostTools.h"
#include "TempDir.h"

#include "JpegDecoder.h"
#include "JpegShrink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// 800 x 600: red top left, green top right, blue bottom left, white bottom right.
std::string Quadrants(const TempDir& dir, const std::string& extra = "")
{
    const std::string path = dir.Path("quadrants.jpg");
    const HostToolResult made = RunHostTool(
        "convert -size 400x300 xc:red xc:lime +append \\( -size 400x300 xc:blue xc:white +append \\) -append " + extra +
        " -quality 95 " + ShellQuote(UnixPathOf(path)));
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return ReadFileBytes(path);
}

const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The colour near each corner of a JPEG, as ImageMagick decodes it: R, G, B or W (or ? for none).
std::string CornerColours(const TempDir& dir, const std::vector<unsigned char>& jpeg, int width, int height)
{
    const std::string path = dir.Path("shrunk.jpg");
    WriteFileBytes(path, std::string(jpeg.begin(), jpeg.end()));
    std::string format;
    for (int corner = 0; corner < 4; ++corner) {
        const std::string at = "p{" + std::to_string(corner % 2 ? width - 5 : 4) + "," +
                               std::to_string(corner / 2 ? height - 5 : 4) + "}";
        format += "%[fx:round(" + at + ".r)]%[fx:round(" + at + ".g)]%[fx:round(" + at + ".b)] ";
    }
    const HostToolResult read = RunHostTool("convert " + ShellQuote(UnixPathOf(path)) + " -format '" + format + "' info:");
    std::string colours;
    for (size_t at = 0; at + 3 <= read.output.size(); at += 4) {
        const std::string rgb = read.output.substr(at, 3);
        colours += rgb == "100" ? 'R' : rgb == "010" ? 'G' : rgb == "001" ? 'B' : rgb == "111" ? 'W' : '?';
    }
    return colours;
}

TEST(JpegShrink, EveryOrientationComesOutUprightWithinTheLongSide)
{
    TempDir dir;
    const std::string picture = Quadrants(dir);
    // The corners top left, top right, bottom left, bottom right, as viewers show each orientation.
    const char* const shown[] = {nullptr, "RGBW", "GRWB", "WBGR", "BWRG", "RBGW", "BRWG", "WGBR", "GWRB"};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        ShrunkJpeg shrunk;
        ASSERT_EQ(ShrinkJpeg(Bytes(picture), picture.size(), orientation, 200, 80, nullptr, &shrunk),
                  ShrinkResult::Shrunk);
        const bool turned = orientation >= 5;
        EXPECT_EQ(shrunk.width, turned ? 150 : 200);
        EXPECT_EQ(shrunk.height, turned ? 200 : 150);
        JpegFacts facts = {};
        ASSERT_EQ(InspectJpeg(shrunk.bytes.data(), shrunk.bytes.size(), nullptr, &facts), JpegVerdict::Decoded);
        EXPECT_EQ(facts.width, static_cast<unsigned>(shrunk.width));
        EXPECT_EQ(facts.height, static_cast<unsigned>(shrunk.height));
        EXPECT_EQ(facts.components, 3);
        EXPECT_LT(shrunk.bytes.size(), picture.size());
        EXPECT_EQ(CornerColours(dir, shrunk.bytes, shrunk.width, shrunk.height), shown[orientation]);
    }
}

TEST(JpegShrink, SizesQualitiesAndKinds)
{
    TempDir dir;
    const std::string colour = Quadrants(dir);
    const struct {
        const char* what;
        std::string picture;
        int longSide, quality;
        ShrinkResult result;
        int width, height, components;
    } cases[] = {
        {"within the long side", colour, 800, 80, ShrinkResult::NotNeeded, 0, 0, 0},
        {"one pixel past it", colour, 799, 80, ShrinkResult::Shrunk, 799, 599, 3},
        {"past it by the scale of a whole eighth", colour, 100, 80, ShrinkResult::Shrunk, 100, 75, 3},
        {"to a single pixel's width", colour, 1, 80, ShrinkResult::Shrunk, 1, 1, 3},
        {"a grey picture stays grey", Quadrants(dir, "-colorspace Gray"), 400, 80, ShrinkResult::Shrunk, 400, 300, 1},
        {"CMYK is copied as it is", Quadrants(dir, "-colorspace CMYK"), 400, 80, ShrinkResult::NotNeeded, 0, 0, 0},
        {"no JPEG at all", "not a picture", 400, 80, ShrinkResult::Failed, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShrunkJpeg shrunk;
        ASSERT_EQ(ShrinkJpeg(Bytes(c.picture), c.picture.size(), 1, c.longSide, c.quality, nullptr, &shrunk), c.result);
        if (c.result != ShrinkResult::Shrunk)
            continue;
        EXPECT_EQ(shrunk.width, c.width);
        EXPECT_EQ(shrunk.height, c.height);
        JpegFacts facts = {};
        ASSERT_EQ(InspectJpeg(shrunk.bytes.data(), shrunk.bytes.size(), nullptr, &facts), JpegVerdict::Decoded);
        EXPECT_EQ(facts.components, c.components);
    }

    // A lower quality makes fewer bytes; a set stop ends the work.
    ShrunkJpeg best, worst;
    ASSERT_EQ(ShrinkJpeg(Bytes(colour), colour.size(), 1, 600, 100, nullptr, &best), ShrinkResult::Shrunk);
    ASSERT_EQ(ShrinkJpeg(Bytes(colour), colour.size(), 1, 600, 10, nullptr, &worst), ShrinkResult::Shrunk);
    EXPECT_LT(worst.bytes.size(), best.bytes.size());
    const std::atomic<bool> stop{true};
    ShrunkJpeg stopped;
    EXPECT_EQ(ShrinkJpeg(Bytes(colour), colour.size(), 1, 600, 80, &stop, &stopped), ShrinkResult::Stopped);
}

}  // namespace
