// Pages past 14,400 points on a side, brought within it: the four common readers open them at the
// planned size and draw their pictures.
#include "FileBytes.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include "ExifOrientation.h"
#include "PagePlan.h"
#include "PdfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    ASSERT_EQ(pdf_open(pdf.c_str()), 1);
    std::string sizes;
    for (const auto& page : pages) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(page.jpeg.data());
        const int orientation = ReadExifOrientation(bytes, page.jpeg.size());
        EXPECT_EQ(pdf_add_jpeg_page(bytes, page.jpeg.size(), 20000, 400, PDF_COLOUR_RGB,
                                    PlanPage(20000, 400, orientation, page.options)),
                  1);
        sizes += std::string(" ") + page.size;
    }
    ASSERT_EQ(pdf_close(), 1);
    EXPECT_EQ(QpdfFaults(pdf), "");

    const HostToolResult readers = RunHostTool("bash " + ShellQuote(QUILLBAY_TESTS_SOURCE_DIR "/pdf/check_readers.sh") +
                                               " " + ShellQuote(UnixPathOf(pdf)) + sizes);
    EXPECT_EQ(readers.exitCode, 0) << readers.output;
}

}  // namespace
