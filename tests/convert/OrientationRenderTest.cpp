// Each of the eight Exif orientations, drawn by the page's transform, against jpegtran's lossless
// turn of the same picture drawn as a plain page: poppler must show the two alike.
#include "FileBytes.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include "ExifOrientation.h"
#include "PagePlan.h"
#include "JpegDecoder.h"
#include "JpegPageImage.h"
#include "PdfDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const int kStoredWidth = 48, kStoredHeight = 32;

// One page from a colour JPEG file's bytes; false when the writer refused it.
bool WritePage(const std::string& pdfPath, const std::string& jpeg, int width, int height, const PdfPagePlan& plan)
{
    CPdfDocument pdf;
    if (!pdf.Open(pdfPath))
        return false;
    JpegFacts facts = {};
    facts.width = static_cast<unsigned>(width);
    facts.height = static_cast<unsigned>(height);
    facts.components = 3;
    const PdfPageResult added =
        pdf.AddPage(JpegPageImage(facts, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size()), plan);
    return pdf.Finish() && added == PdfPageResult::Added;
}

// The largest difference of a channel between a pixel of one page and the closest of the other
// page's pixels at most one away. Both pages hold the same coefficients, so they differ only by the
// decoder's rounding and chroma smoothing, and by poppler's placing of a mirrored image one pixel
// over (MuPDF and Ghostscript place it exactly); a wrong turn moves whole blocks of colour.
int LargestDifferenceWithinAPixel(const RenderedPage& page, const RenderedPage& other)
{
    int largest = 0;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            int closest = 255;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int ox = x + dx, oy = y + dy;
                    if (ox < 0 || oy < 0 || ox >= other.width || oy >= other.height)
                        continue;
                    const int difference = std::max({std::abs(page.Red(x, y) - other.Red(ox, oy)),
                                                     std::abs(page.Green(x, y) - other.Green(ox, oy)),
                                                     std::abs(page.Blue(x, y) - other.Blue(ox, oy))});
                    closest = std::min(closest, difference);
                }
            }
            largest = std::max(largest, closest);
        }
    }
    return largest;
}

TEST(OrientationRender, EveryOrientationShowsAsTheLosslessTurn)
{
    TempDir dir;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        const std::string tagged = ReadFileBytes(FixturePath("facing-exif-" + std::to_string(orientation) + ".jpg"));
        const std::string turned = ReadFileBytes(FixturePath("facing-shown-" + std::to_string(orientation) + ".jpg"));
        ASSERT_FALSE(tagged.empty());
        ASSERT_FALSE(turned.empty());

        const std::string taggedPdf = dir.Path("tagged.pdf"), turnedPdf = dir.Path("turned.pdf");
        const int read = ReadExifOrientation(reinterpret_cast<const unsigned char*>(tagged.data()), tagged.size());
        EXPECT_EQ(read, orientation);
        ASSERT_TRUE(WritePage(taggedPdf, tagged, kStoredWidth, kStoredHeight,
                              PlanPage(kStoredWidth, kStoredHeight, read, PageOptions())));
        const bool swaps = orientation >= 5;
        const int shownWidth = swaps ? kStoredHeight : kStoredWidth, shownHeight = swaps ? kStoredWidth : kStoredHeight;
        ASSERT_TRUE(WritePage(turnedPdf, turned, shownWidth, shownHeight, PlainPagePlan(shownWidth, shownHeight)));
        EXPECT_EQ(QpdfFaults(taggedPdf), "");

        const RenderedPage shown = RenderPage(taggedPdf, 1), expected = RenderPage(turnedPdf, 1);
        ASSERT_EQ(shown.width, shownWidth) << shown.error;
        ASSERT_EQ(shown.height, shownHeight);
        ASSERT_EQ(expected.width, shownWidth) << expected.error;
        ASSERT_EQ(expected.height, shownHeight);
        EXPECT_LE(LargestDifferenceWithinAPixel(shown, expected), 24);
    }
}

}  // namespace
