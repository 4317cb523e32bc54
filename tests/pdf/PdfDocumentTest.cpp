// A document over a real output file: the plain page's exact bytes, planned pages, refusals, the
// offset limit, failed writes and a stop inside a page.
#include "ExpectedPdfs.h"
#include "FileBytes.h"
#include "JpegFixtures.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include "PdfDocument.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Drives CPdfDocument from Open through AddPage to Finish over output files, then reads the result
// back from disk. The bytes are searched for exact object texts, CrossReferenceFaults and
// QpdfFaults look at the structure, and RenderPage shows how a page comes out. Page images point
// into the caller's string, so the picture data is held in a local that outlives them. No document
// is shared between tests; what a page leaves behind shows in Size, PageCount and the object
// numbers of the page after it.
TEST(PdfDocument, APlainJpegPageKeepsItsBytesAndTheFileClosesAround)
{
    const std::string data = ExampleJpegBytes();
    // The fixture comes back empty when it could not be made; the fixed offsets below would then
    // mean nothing.
    ASSERT_EQ(data.size(), 12345u);
    TempDir dir;
    const std::string path = dir.Path("example.pdf");
    CPdfDocument document;
    ASSERT_TRUE(document.Open(path));
    EXPECT_EQ(document.Size(), 28u);
    EXPECT_EQ(document.AddPage(DctImage(data, 800, 600), PlainPagePlan(800, 600)), PdfPageResult::Added);
    EXPECT_EQ(document.PageCount(), 1u);
    ASSERT_TRUE(document.Finish());
    const std::string pdf = ReadFileBytes(path);

    const std::string page = ExampleHeaderAndPage(data);
    // 197 bytes up to the picture, 12,345 of picture and 339 after it.
    ASSERT_EQ(page.size(), 12881u);
    EXPECT_TRUE(pdf.compare(0, page.size(), page) == 0);
    EXPECT_EQ(pdf.substr(197, 12345), data);
    // The closing sections follow the page: the catalog, the page tree, the properties.
    const char* const closing[] = {
        "7 0 obj\r\n<</Type/Catalog/Pages 1 0 R/Metadata 9 0 R>>\r\nendobj\r\n"
        "1 0 obj\r\n<</Type /Pages /Kids [3 0 R] /Count 1>>\r\nendobj\r\n8 0 obj\r\n<</Producer (Quillbay ",
        "xref\r\n0 10\r\n0000000000 65535 f\r\n0000012944 00000 n\r\n0000000030 00000 n\r\n",
        "trailer\r\n<</Root 7 0 R /Size 10 /Info 8 0 R /ID [<",
    };
    // The texts break off where a value may vary, after the producer's name and at the start of
    // the ID. Object 1 stands at 12,944 because the catalog before it starts at 12,881 and takes
    // 63 bytes; object 2 stands at 30, after the 28-byte header and an empty line.
    for (const char* text : closing)
        EXPECT_NE(pdf.find(text), std::string::npos) << text;
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(path), "");
    RenderedPage rendered = RenderPage(path, 1);
    // Stops here when rendering failed, since the pixel checks below need a picture. One point of
    // the page gives one pixel.
    ASSERT_EQ(rendered.width, 800) << rendered.error;
    EXPECT_EQ(rendered.height, 600);
    // Loose bounds, because JPEG and the renderer may both shift a pure red a little.
    EXPECT_GT(rendered.Red(400, 300), 200);
    EXPECT_LT(rendered.Green(400, 300), 60);
}

// A page of its own size and drawing: the MediaBox, the content text and its length object, read
// back; the image object stays the stored picture's.
TEST(PdfDocument, APlannedPageWritesItsMediaBoxAndDrawing)
{
    // A plan lists the page's width and height, the four factors of the drawing matrix, then its
    // move. The content splits them into two cm operators, the move first. In the turned case the
    // picture's corner (0,0) lands on (0,40) and its corner (1,1) on (30,0), so the unit square
    // just fills the 30 x 40 page. Zero factors print as 0, while moves keep two decimals.
    const struct {
        const char* what;
        PdfPagePlan plan;
        const char* mediaBox;
        const char* content;
    } cases[] = {
        {"turned a quarter", {30, 40, 0, -40, 30, 0, 0, 40}, "/MediaBox [ 0 0 30.00 40.00 ]",
         "q\r\n1 0 0 1 0.00 40.00 cm\r\n0 -40.00 30.00 0 0 0 cm\r\n/I0 Do\r\nQ\r\n"},
        {"mirrored", {40, 30, -40, 0, 0, 30, 40, 0}, "/MediaBox [ 0 0 40.00 30.00 ]",
         "q\r\n1 0 0 1 40.00 0.00 cm\r\n-40.00 0 0 30.00 0 0 cm\r\n/I0 Do\r\nQ\r\n"},
        {"on A4 inside a margin", {841.8898, 595.2756, 731.3386, 0, 0, 548.5039, 55.2756, 23.3858},
         "/MediaBox [ 0 0 841.89 595.28 ]",
         "q\r\n1 0 0 1 55.28 23.39 cm\r\n731.34 0 0 548.50 0 0 cm\r\n/I0 Do\r\nQ\r\n"},
        // A factor that rounds to nothing prints as a plain zero, never as "-0.00".
        {"a factor below a hundredth", {40, 30, 40, -0.001, 0.004, 30, -0.001, 0}, "/MediaBox [ 0 0 40.00 30.00 ]",
         "q\r\n1 0 0 1 0.00 0.00 cm\r\n40.00 0 0 30.00 0 0 cm\r\n/I0 Do\r\nQ\r\n"},
    };
    const std::string data = RedJpeg().Bytes();
    ASSERT_FALSE(data.empty());
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's text becomes a file name, so it may hold no character that Windows forbids in
        // one.
        const std::string path = dir.Path(std::string(c.what) + ".pdf");
        CPdfDocument document;
        ASSERT_TRUE(document.Open(path));
        EXPECT_EQ(document.AddPage(DctImage(RedJpeg(), data), c.plan), PdfPageResult::Added);
        ASSERT_TRUE(document.Finish());
        const std::string pdf = ReadFileBytes(path);
        // The stored picture stays 40 x 30 even where the page is 30 x 40 or A4.
        EXPECT_NE(pdf.find(std::string("/Height 30\r\n/Width 40\r\n")), std::string::npos);
        EXPECT_NE(pdf.find(c.mediaBox), std::string::npos);
        // Object 5 must give the length of the drawing alone, without endstream. For the turned
        // page that is 3 + 23 + 25 + 8 + 3 = 62.
        const std::string content = std::string("4 0 obj\r\n<</Length 5 0 R>>stream\r\n") + c.content +
                                    "endstream\r\nendobj\r\n5 0 obj\r\n" + std::to_string(strlen(c.content)) +
                                    "\r\nendobj\r\n";
        EXPECT_NE(pdf.find(content), std::string::npos) << pdf.substr(pdf.find("4 0 obj"), 200);
        EXPECT_EQ(CrossReferenceFaults(pdf), "");
        EXPECT_EQ(QpdfFaults(path), "");
    }
}

TEST(PdfDocument, ADocumentWithoutPagesIsStillAPdf)
{
    TempDir dir;
    const std::string path = dir.Path("empty.pdf");
    CPdfDocument document;
    ASSERT_TRUE(document.Open(path));
    ASSERT_TRUE(document.Finish());
    const std::string pdf = ReadFileBytes(path);
    // Number 1 belongs to the page tree even though it is written later; with no page to take
    // numbers from 2 on, the catalog gets 2.
    EXPECT_NE(pdf.find("2 0 obj\r\n<</Type/Catalog/Pages 1 0 R"), std::string::npos);
    EXPECT_NE(pdf.find("1 0 obj\r\n<</Type /Pages /Kids [] /Count 0>>\r\nendobj\r\n"), std::string::npos);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(path), "");
}

TEST(PdfDocument, ARefusedPageWritesNothingAndChangesNothing)
{
    const std::string data = RedJpeg().Bytes();
    ASSERT_FALSE(data.empty());
    const PdfImage good = DctImage(RedJpeg(), data);
    const PdfPagePlan plain = PlainPagePlan(40, 30);
    PdfImage mask = good;
    mask.colour.components = PdfComponents::Gray;
    // Copying the image copies the pointers in its pieces, not the picture, so data must outlive
    // the list of cases.
    struct Case {
        const char* name;
        PdfImage image;
        PdfPagePlan plan;
    };
    std::vector<Case> cases = {
        {"a page of no width", good, {0, 30, 40, 0, 0, 30, 0, 0}},
        // Printed with two decimals, a page this narrow is 0.00 wide.
        {"a page that prints as no height", good, {40, 0.004, 40, 0, 0, 0.004, 0, 0}},
        {"a drawing that is not a number", good, {40, 30, NAN, 0, 0, 30, 0, 0}},
        {"an infinite move", good, {40, 30, 40, 0, 0, 30, INFINITY, 0}},
        {"a move past any page", good, {40, 30, 40, 0, 0, 30, 0, 1e30}},
    };
    // Starts from the good image and plan and lets spoil change the image, so a refusal can be put
    // down to that change. It takes a plain function pointer, so the lambdas below cannot capture
    // anything.
    auto refuse = [&](const char* name, void (*spoil)(PdfImage&)) {
        Case c = {name, good, plain};
        spoil(c.image);
        cases.push_back(c);
    };
    refuse("no stream", [](PdfImage& i) { i.stream.clear(); });
    refuse("an empty piece only", [](PdfImage& i) { i.stream = {{i.stream[0].data, 0}}; });
    // The good first piece stays in front, so looking at the first piece or at the total length is
    // not enough to catch this.
    refuse("a piece with no bytes behind it", [](PdfImage& i) { i.stream.push_back({nullptr, 10}); });
    refuse("no width", [](PdfImage& i) { i.width = 0; });
    refuse("a height below zero", [](PdfImage& i) { i.height = -30; });
    refuse("a bit depth of 3", [](PdfImage& i) { i.bitsPerComponent = 3; });
    // 16 bits are fine for other PDF images, but a DCT stream holds 8-bit samples.
    refuse("a 16-bit JPEG", [](PdfImage& i) { i.bitsPerComponent = 16; });
    refuse("a decode array of the wrong length", [](PdfImage& i) { i.decode = {1, 0}; });
    // Six numbers are the right count for three components, so the NAN alone is at fault here.
    refuse("a decode array that is not a number", [](PdfImage& i) { i.decode = {0, NAN, 0, 1, 0, 1}; });
    refuse("a colour key of the wrong length", [](PdfImage& i) { i.colourKeyMask = {0, 0, 0}; });
    // One bit per component and matching columns suit a fax stream; what remains wrong is the
    // three colour components.
    refuse("a CCITT stream in colour", [](PdfImage& i) {
        i.filter = PdfFilter::CCITTFax;
        i.bitsPerComponent = 1;
        i.ccitt.columns = i.width;
    });
    refuse("a predictor PNG does not have", [](PdfImage& i) {
        i.filter = PdfFilter::Flate;
        i.flate = {7, 3, 8, 40};
    });
    // One bit can index two entries, and three are given. The nine bytes do cover three RGB
    // entries, so the count is what must be caught. The array is static because the image keeps a
    // pointer to it after the lambda returns.
    refuse("a palette larger than the bits can index", [](PdfImage& i) {
        static const unsigned char palette[9] = {};
        i.filter = PdfFilter::Flate;
        i.bitsPerComponent = 1;
        i.colour.palette = {palette, sizeof palette};
        i.colour.paletteEntries = 3;
    });
    // Two RGB entries need six bytes; there are five.
    refuse("a palette shorter than its entries", [](PdfImage& i) {
        static const unsigned char palette[5] = {};
        i.filter = PdfFilter::Flate;
        i.colour.palette = {palette, sizeof palette};
        i.colour.paletteEntries = 2;
    });
    // Set up by hand because it needs the address of good, which a lambda without captures cannot
    // reach. A soft mask has to be grey, and good is RGB.
    Case colourMask = {"a soft mask in colour", good, plain};
    colourMask.image.softMask = &good;
    cases.push_back(colourMask);

    TempDir dir;
    const std::string path = dir.Path("refusals.pdf");
    CPdfDocument document;
    ASSERT_TRUE(document.Open(path));
    // A page is in place first, so a refusal that disturbed earlier pages would show too.
    ASSERT_EQ(document.AddPage(good, plain), PdfPageResult::Added);
    const unsigned long long size = document.Size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(document.AddPage(c.image, c.plan), PdfPageResult::Refused);
        EXPECT_EQ(document.Size(), size);
        EXPECT_EQ(document.PageCount(), 1u);
    }
    // The numbers a refused page took are given again: the next page is where it would have been.
    ASSERT_EQ(document.AddPage(good, plain), PdfPageResult::Added);
    ASSERT_TRUE(document.Finish());
    const std::string pdf = ReadFileBytes(path);
    // A page takes five numbers here: image, page, content, length and resources. The second page
    // object is therefore 3 + 5 = 8; a number lost to a refusal would push it higher.
    EXPECT_NE(pdf.find("/Kids [3 0 R 8 0 R] /Count 2"), std::string::npos);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(path), "");
}

// Every offset a document records fits the limit it is given: pages are refused once one more would
// leave no room for the closing sections. A small limit tries what ten digits allow.
TEST(PdfDocument, PagesPastTheLargestOffsetAreRefusedAndTheFileStaysWhole)
{
    const std::string data = RedJpeg().Bytes();
    ASSERT_FALSE(data.empty());
    const PdfImage image = DctImage(RedJpeg(), data);
    const std::string title = "\xE5\x86\x99\xE7\x9C\x9F";
    TempDir dir;
    for (unsigned long long limit : {20000ULL, 50000ULL}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        const std::string path = dir.Path("limit " + std::to_string(limit) + ".pdf");
        CPdfDocument document(limit);
        ASSERT_TRUE(document.Open(path, {title, "", "", ""}));
        unsigned added = 0;
        // The room to keep back grows with the pages, as a cross-reference entry takes 20 bytes
        // for every object. The loop ends at the first result that is not Added.
        while (document.AddPage(image, PlainPagePlan(40, 30), &title) == PdfPageResult::Added)
            ++added;
        EXPECT_GT(added, 0u);
        const unsigned long long size = document.Size();
        // A failed write would have ended the loop as well; asking again tells a refusal from
        // that.
        EXPECT_EQ(document.AddPage(image, PlainPagePlan(40, 30)), PdfPageResult::Refused);
        EXPECT_EQ(document.Size(), size);
        ASSERT_TRUE(document.Finish());
        const std::string pdf = ReadFileBytes(path);
        EXPECT_EQ(CrossReferenceFaults(pdf), "");
        EXPECT_EQ(QpdfFaults(path), "");
        // The marker and its line end are 11 characters, and stoull stops at the line end after
        // the number. The last match is the one that counts.
        const unsigned long long xref = std::stoull(pdf.substr(pdf.rfind("startxref\r\n") + 11));
        // The table follows the objects it lists, so its own offset is the largest one recorded.
        EXPECT_LE(xref, limit);
        // The closing sections were kept room for, but not much more than they took.
        EXPECT_GT(xref + data.size() + 8192, limit);
    }
}

TEST(PdfDocument, FailedWritesFailThePageAndTheFinish)
{
    // 100,000 bytes overflow the buffer and meet the device inside AddPage. 100 bytes stay in
    // memory, so that page counts as added and the error has to come out in Finish.
    const struct {
        const char* name;
        size_t pageBytes;  // 0: no page
        PdfPageResult result;
    } cases[] = {
        {"page larger than the buffer", 100000, PdfPageResult::WriteFailed},
        {"page held in the buffer, caught by the finish", 100, PdfPageResult::Added},
        {"header only, caught by the finish", 0, PdfPageResult::Added},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPdfDocument document;
        // Under Wine, Z: is the Unix root, so this is the device that opens normally and fails
        // writes for lack of space. Open succeeds because the header is still buffered.
        ASSERT_TRUE(document.Open("Z:\\dev\\full"));
        const std::string data(c.pageBytes, 'x');
        if (c.pageBytes > 0) {
            const PdfImage image = DctImage(data, 40, 30);
            EXPECT_EQ(document.AddPage(image, PlainPagePlan(40, 30)), c.result);
            // Once the file is known to be broken, no page goes in.
            if (c.result == PdfPageResult::WriteFailed) {
                EXPECT_EQ(document.AddPage(image, PlainPagePlan(40, 30)), PdfPageResult::WriteFailed);
            }
        }
        // Fails even where AddPage reported Added, so a caller cannot take the pages as written
        // until Finish has returned true.
        EXPECT_FALSE(document.Finish());
    }
}

TEST(PdfDocument, AnOutputThatCannotBeCreatedFailsEverything)
{
    TempDir dir;
    const std::string path = dir.Path("no such folder\\out.pdf");
    const std::string data = RedJpeg().Bytes();
    CPdfDocument document;
    EXPECT_FALSE(document.Open(path));
    // WriteFailed and not Refused: the fault lies with the file, not with this page.
    EXPECT_EQ(document.AddPage(DctImage(RedJpeg(), data), PlainPagePlan(40, 30)), PdfPageResult::WriteFailed);
    EXPECT_FALSE(document.Finish());
    EXPECT_FALSE(FileExists(path));
}

// A stop during a page's copy takes the page back whole: the file is then what it would have been
// without that page, bookmark and all.
TEST(PdfDocument, ACopyStoppedInsideAPageTakesThePageBackWhole)
{
    const std::string red = RedJpeg().Bytes();
    const std::string blue = SmallBlueJpeg().Bytes();
    // Many pieces of the copy: a stop set once the first is in the file comes while the copy goes on.
    const std::string large(64u << 20, 'x');
    // Stays false: the good pages pass through the same stoppable path without being stopped.
    const std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    const std::string names[] = {"red", "large", "blue"};
    TempDir dir;

    const std::string stopped = dir.Path("stopped.pdf");
    {
        CPdfDocument document;
        ASSERT_TRUE(document.Open(stopped));
        EXPECT_EQ(document.AddPage(DctImage(red, 40, 30), PlainPagePlan(40, 30), &names[0], &go),
                  PdfPageResult::Added);
        // Taken back on the 33rd page too, where a new node of the page tree opens.
        for (int page = 1; page < 32; ++page)
            EXPECT_EQ(document.AddPage(DctImage(red, 40, 30), PlainPagePlan(40, 30)), PdfPageResult::Added);
        // The stop comes from another thread once the file holds megabytes of the large picture.
        std::atomic<bool> returned{false};
        // Waits until 4 MiB are on disk, which leaves about 60 MiB of the picture to copy when the
        // stop is set. The returned flag ends the wait if AddPage comes back before the file has
        // grown that far.
        std::thread stopper([&] {
            while (!returned && SizeOnDisk(stopped) < (4 << 20))
                Sleep(1);
            stop = true;
        });
        EXPECT_EQ(document.AddPage(DctImage(large, 800, 600), PlainPagePlan(800, 600), &names[1], &stop),
                  PdfPageResult::Stopped);
        // Must be set before the join, or a page that failed early would leave the thread waiting
        // for a size the file never reaches.
        returned = true;
        stopper.join();
        // The red page with a bookmark and 31 without; the stopped one is not counted.
        EXPECT_EQ(document.PageCount(), 32u);
        EXPECT_EQ(document.AddPage(DctImage(blue, 20, 10), PlainPagePlan(20, 10), &names[2], &go),
                  PdfPageResult::Added);
        ASSERT_TRUE(document.Finish());
    }
    const std::string plain = dir.Path("plain.pdf");
    {
        CPdfDocument document;
        ASSERT_TRUE(document.Open(plain));
        EXPECT_EQ(document.AddPage(DctImage(red, 40, 30), PlainPagePlan(40, 30), &names[0]), PdfPageResult::Added);
        for (int page = 1; page < 32; ++page)
            EXPECT_EQ(document.AddPage(DctImage(red, 40, 30), PlainPagePlan(40, 30)), PdfPageResult::Added);
        EXPECT_EQ(document.AddPage(DctImage(blue, 20, 10), PlainPagePlan(20, 10), &names[2]), PdfPageResult::Added);
        ASSERT_TRUE(document.Finish());
    }
    // Both files pass through WithoutRunStamps, since two runs need not stamp their files alike.
    // Comparing to a bool keeps whole PDFs out of the failure message.
    EXPECT_TRUE(WithoutRunStamps(ReadFileBytes(stopped)) == WithoutRunStamps(ReadFileBytes(plain)));
    EXPECT_EQ(QpdfFaults(stopped), "");
}

}  // namespace
