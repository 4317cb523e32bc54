// Pages past 14,400 points on a side, brought within it: the four common readers open them at the
// planned size and draw their pictures.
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

#include <string>

namespace {

// The panorama is 20000 x 400 pixels. At one point a pixel its long side passes the limit, so both
// sides shrink by 0.72 to 14400 x 288; orientation 6 swaps them to 288 x 14400. At 150 dpi it is
// 20000 * 72 / 150 = 9600 by 192 points, within the limit and so not shrunk.
TEST(OversizePages, OpenInPopplerMupdfGhostscriptAndPdfJs)
{
    const std::string flat = ReadFileBytes(FixturePath("panorama.jpg"));
    const std::string tagged = ReadFileBytes(FixturePath("panorama-exif-6.jpg"));
    ASSERT_FALSE(flat.empty());
    ASSERT_FALSE(tagged.empty());
    PageOptions at150;
    at150.size = PageSize::PictureAtDpi;
    at150.dpi = 150;
    const struct {
        const std::string& jpeg;
        PageOptions options;
        const char* size;
    } pages[] = {
        {flat, PageOptions(), "14400x288"},
        {tagged, PageOptions(), "288x14400"},
        {flat, at150, "9600x192"},
    };

    TempDir dir;
    const std::string pdf = dir.Path("panoramas.pdf");
    CPdfDocument document;
    ASSERT_TRUE(document.Open(pdf));
    // One set of facts serves both files, since they describe the stored pixels; the orientation
    // reaches the page through the plan alone.
    JpegFacts facts = {};
    facts.width = 20000;
    facts.height = 400;
    facts.components = 3;
    std::string sizes;
    for (const auto& page : pages) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(page.jpeg.data());
        const int orientation = ReadExifOrientation(bytes, page.jpeg.size());
        EXPECT_EQ(document.AddPage(JpegPageImage(facts, bytes, page.jpeg.size()),
                                   PlanPage(20000, 400, orientation, page.options)),
                  PdfPageResult::Added);
        // The sizes follow the path as separate arguments, one a page in page order, so each needs
        // its leading space.
        sizes += std::string(" ") + page.size;
    }
    // The file must be finished before qpdf and the readers open it.
    ASSERT_TRUE(document.Finish());
    EXPECT_EQ(QpdfFaults(pdf), "");

    const HostToolResult readers = RunHostTool("bash " + ShellQuote(QUILLBAY_TESTS_SOURCE_DIR "/pdf/check_readers.sh") +
                                               " " + ShellQuote(UnixPathOf(pdf)) + sizes);
    EXPECT_EQ(readers.exitCode, 0) << readers.output;
}

}  // namespace
