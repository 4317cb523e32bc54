// A document past the old page limit: 20,000 pages under a balanced page tree. (A file past 4 GiB
// is written by the benchmark, bench/LargePdfBench.cpp: it takes minutes under Wine.)
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegFixtures.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include "PdfDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The kids of every page tree node, largest first found, and how many nodes there are.
void CountKids(const std::string& pdf, size_t* nodes, size_t* mostKids)
{
    *nodes = 0;
    *mostKids = 0;
    for (size_t at = pdf.find("<</Type /Pages "); at != std::string::npos; at = pdf.find("<</Type /Pages ", at + 1)) {
        const size_t kids = pdf.find("/Kids [", at), end = pdf.find(']', kids);
        size_t count = 0;
        for (size_t r = pdf.find(" 0 R", kids); r < end; r = pdf.find(" 0 R", r + 1))
            ++count;
        ++*nodes;
        *mostKids = std::max(*mostKids, count);
    }
}

TEST(PdfLargeDocument, TwentyThousandPagesUnderABalancedTree)
{
    const JpegFixture& blue = SmallBlueJpeg();
    const std::string jpeg = blue.Bytes();
    ASSERT_FALSE(jpeg.empty());
    const PdfImage image = DctImage(blue, jpeg);
    TempDir dir;
    const std::string path = dir.Path("twenty thousand.pdf");
    const unsigned pages = 20000;
    {
        CPdfDocument document;
        ASSERT_TRUE(document.Open(path));
        for (unsigned page = 0; page < pages; ++page)
            ASSERT_EQ(document.AddPage(image, PlainPagePlan(blue.width, blue.height)), PdfPageResult::Added) << page;
        EXPECT_EQ(document.PageCount(), pages);
        ASSERT_TRUE(document.Finish());
    }
    const std::string pdf = ReadFileBytes(path);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    // 625 nodes hold the pages, 20 hold those, one holds those 20.
    size_t nodes = 0, mostKids = 0;
    CountKids(pdf, &nodes, &mostKids);
    EXPECT_EQ(nodes, 625u + 20u + 1u);
    EXPECT_EQ(mostKids, 32u);
    EXPECT_NE(pdf.find("/Count 20000>>"), std::string::npos);
    EXPECT_EQ(QpdfFaults(path), "");

    const HostToolResult info = RunHostTool("pdfinfo " + ShellQuote(UnixPathOf(path)));
    EXPECT_NE(info.output.find("Pages:           20000\n"), std::string::npos) << info.output;
    RenderedPage middle = RenderPage(path, 10001);
    ASSERT_EQ(middle.width, blue.width) << middle.error;
    EXPECT_GT(middle.Blue(10, 5), 200);
}

}  // namespace
