// CJpegImage, the conversion run's view of one inspected picture.
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegEdits.h"
#include "JpegImage.h"
#include "PageColour.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One object is loaded twice, so a width or marker flag left over from the CMYK picture would show
// once the second load fails.
TEST(JpegImage, ALoadAfterARefusalForgetsThePreviousPicture)
{
    CJpegImage image;
    ASSERT_TRUE(image.Load(FixturePath("cmyk-adobe.jpg").c_str()));
    ASSERT_FALSE(image.Load(FixturePath("text-named.jpg").c_str()));
    EXPECT_EQ(0u, image.GetWidth());
    EXPECT_FALSE(image.HasAdobeMarker());
}

TEST(JpegImage, PageColourFollowsComponentsAndAdobeMarker)
{
    // The last three rows share one fixture and differ only in the marker: in place it gives
    // inverted CMYK, removed or moved behind the scans it gives plain CMYK.
    const struct {
        const char* name;
        const char* base;
        // Null keeps the fixture's bytes as they are; calling an empty std::function would throw,
        // so it is tested first.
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
        // A new object for each row, so no result can rest on the picture before it.
        CJpegImage image;
        ASSERT_TRUE(image.Load(path.c_str()));
        EXPECT_EQ(c.colour, PageColourOf(image));
    }
}

}  // namespace
