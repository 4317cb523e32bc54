// The file layer as the conversion run drives it: real input files, a real output file, host checks.
#include "ExpectedPdfs.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegFixtures.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include "PdfWriter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>

namespace {

// Leaves the writer closed whatever a test did, so the next test starts clean.
class PdfFile : public testing::Test {
protected:
    // The pdf_ functions take no handle: they share one open document, which would otherwise leak
    // into the next test. GoogleTest calls this even after a failed ASSERT, and before m_dir is
    // destroyed, so the output is closed by then.
    void TearDown() override { pdf_close(); }

    // Adds the page and checks that the result is as expected and that a refusal wrote nothing.
    static void AddExpecting(int expected, const std::string& output, const std::function<int()>& add)
    {
        // Bytes of earlier pages still in the buffer would otherwise reach the disk later and look
        // as if the refused page had written them. A failed ASSERT leaves this helper but not the
        // test that called it.
        ASSERT_EQ(pdf_flush(), 1);
        const long long before = SizeOnDisk(output);
        EXPECT_EQ(add(), expected);
        // Pushes out whatever the page itself left in the buffer, so that the size below counts
        // it.
        ASSERT_EQ(pdf_flush(), 1);
        if (expected == 0) {
            EXPECT_EQ(SizeOnDisk(output), before) << "a refused page wrote bytes";
        } else {
            EXPECT_GT(SizeOnDisk(output), before);
        }
    }

    // GoogleTest makes a new fixture object for each test, so no two tests share a folder.
    TempDir m_dir;
};

int AddFixture(const JpegFixture& jpeg)
{
    return pdf_add_jpeg_file(jpeg.path.c_str(), jpeg.width, jpeg.height, jpeg.colour);
}

TEST_F(PdfFile, ExampleFileIsByteExact)
{
    const std::string data = ExampleJpegBytes();
    ASSERT_EQ(data.size(), 12345u);
    const std::string input = m_dir.Path("example.jpg");
    const std::string output = m_dir.Path("example.pdf");
    ASSERT_TRUE(WriteFileBytes(input, data));

    ASSERT_EQ(pdf_open(output.c_str()), 1);
    EXPECT_EQ(pdf_add_jpeg_file(input.c_str(), 800, 600, PDF_COLOUR_RGB), 1);
    // A flush in the middle must not show in the file: the bytes below are the same as for a plain
    // open, add and close.
    EXPECT_EQ(pdf_flush(), 1);
    EXPECT_EQ(pdf_close(), 1);
    const std::string pdf = ReadFileBytes(output);
    // 12,881 bytes up to the catalog and 336 for the closing sections.
    EXPECT_EQ(pdf.size(), 13217u);
    EXPECT_TRUE(pdf == ExamplePdf(data));
}

TEST_F(PdfFile, EmptyDocumentClosesAsAValidPdf)
{
    const std::string output = m_dir.Path("empty.pdf");
    ASSERT_EQ(pdf_open(output.c_str()), 1);
    // With no page added, there is still a header to push out, and that counts as success.
    EXPECT_EQ(pdf_flush(), 1);
    EXPECT_EQ(pdf_close(), 1);
    EXPECT_EQ(ReadFileBytes(output), NoPagesPdf());
    EXPECT_EQ(QpdfFaults(output), "");
}

// Grey, colour and CMYK pages side by side: their objects, their bytes, and how they render.
TEST_F(PdfFile, ThreePagesKeepTheirBytesObjectsAndColours)
{
    const struct {
        const JpegFixture& jpeg;
        const char* colourSpace;
        int red, green, blue;  // the rendered colour, roughly
    } pages[] = {
        {RedJpeg(), "/ColorSpace /DeviceRGB\r\n", 255, 0, 0},
        {GreyJpeg(), "/ColorSpace /DeviceGray\r\n", 128, 128, 128},
        // Adobe CMYK is stored inverted: without its decode array it would come out near black.
        {CmykRedJpeg(), "/ColorSpace /DeviceCMYK\r\n/Decode [1 0 1 0 1 0 1 0]\r\n", 255, 0, 0},
    };
    const std::string output = m_dir.Path("three.pdf");
    ASSERT_EQ(pdf_open(output.c_str()), 1);
    for (const auto& page : pages) {
        ASSERT_TRUE(FileExists(page.jpeg.path)) << page.jpeg.path;
        EXPECT_EQ(AddFixture(page.jpeg), 1);
    }
    EXPECT_EQ(pdf_flush(), 1);
    EXPECT_EQ(pdf_close(), 1);

    const std::string pdf = ReadFileBytes(output);
    // Page k, counted from 0, takes five numbers: its image is 2 + 5k, its page object 3 + 5k and
    // its resources 6 + 5k. That gives the pages 3, 8 and 13, and below it the resources 11 and 16
    // with the images 7 and 12.
    EXPECT_NE(pdf.find("/Kids [3 0 R 8 0 R 13 0 R] /Count 3"), std::string::npos);
    EXPECT_NE(pdf.find("/Resources 6 0 R>>"), std::string::npos);
    // The grey page names ImageB and the colour pages ImageC; the image's name counts on from /I0.
    EXPECT_NE(pdf.find("11 0 obj\r\n<</ProcSet[/PDF/ImageB]/XObject<</I1 7 0 R>>>>"), std::string::npos);
    EXPECT_NE(pdf.find("16 0 obj\r\n<</ProcSet[/PDF/ImageC]/XObject<</I2 12 0 R>>>>"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 40.00 30.00 ]"), std::string::npos);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(output), "");

    // The loop uses the image's index to look up the expected page, so the counts have to agree
    // first.
    std::vector<ImageStream> images = ImageStreams(pdf);
    ASSERT_EQ(images.size(), 3u);
    for (size_t k = 0; k < images.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        const std::string jpeg = pages[k].jpeg.Bytes();
        // The JPEG goes in unchanged, without being decoded or packed again.
        EXPECT_TRUE(images[k].bytes == jpeg);
        EXPECT_EQ(images[k].declaredLength, jpeg.size());
        EXPECT_NE(images[k].dictionary.find(pages[k].colourSpace), std::string::npos) << images[k].dictionary;

        // RenderPage counts pages from 1.
        RenderedPage rendered = RenderPage(output, static_cast<int>(k) + 1);
        ASSERT_EQ(rendered.width, 40) << rendered.error;
        ASSERT_EQ(rendered.height, 30);
        // Sampled at the middle of the page. The tolerance of 40 takes any red from 215 up and,
        // for the grey page, 88 to 168, which still tells the three pages apart.
        EXPECT_NEAR(rendered.Red(20, 15), pages[k].red, 40);
        EXPECT_NEAR(rendered.Green(20, 15), pages[k].green, 40);
        EXPECT_NEAR(rendered.Blue(20, 15), pages[k].blue, 40);
    }
}

TEST_F(PdfFile, PlainCmykIsLabelledWithoutDecode)
{
    const JpegFixture& cmyk = CmykRedJpeg();
    ASSERT_TRUE(FileExists(cmyk.path));
    const std::string output = m_dir.Path("plain cmyk.pdf");
    ASSERT_EQ(pdf_open(output.c_str()), 1);
    // The same Adobe file, now declared as plain CMYK. The writer goes by the colour it is told
    // and does not look for the marker in the data.
    EXPECT_EQ(pdf_add_jpeg_file(cmyk.path.c_str(), cmyk.width, cmyk.height, PDF_COLOUR_CMYK), 1);
    EXPECT_EQ(pdf_close(), 1);
    const std::string pdf = ReadFileBytes(output);
    // The bit depth follows the colour space directly; a decode array would stand between the two.
    EXPECT_NE(pdf.find("/ColorSpace /DeviceCMYK\r\n/BitsPerComponent 8\r\n"), std::string::npos);
    EXPECT_EQ(pdf.find("/Decode"), std::string::npos);
    EXPECT_NE(pdf.find("/ProcSet[/PDF/ImageC]"), std::string::npos);
    EXPECT_EQ(QpdfFaults(output), "");
    // Just the size is checked: without the decode array this file's inverted samples do not come
    // out red.
    EXPECT_EQ(RenderPage(output, 1).width, 40);
}

TEST_F(PdfFile, PageLimitRefusesThe2049thAndStillCloses)
{
    const std::string jpeg = SmallBlueJpeg().Bytes();
    ASSERT_FALSE(jpeg.empty());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(jpeg.data());
    const std::string output = m_dir.Path("full.pdf");
    ASSERT_EQ(pdf_open(output.c_str()), 1);
    // An ASSERT, so that a failure ends the test at once instead of repeating itself for up to
    // 2,048 pages.
    for (int page = 0; page < 2048; ++page)
        ASSERT_EQ(pdf_add_jpeg_data(bytes, jpeg.size(), 20, 10, PDF_COLOUR_RGB), 1) << "page " << page;
    AddExpecting(0, output, [&] { return pdf_add_jpeg_data(bytes, jpeg.size(), 20, 10, PDF_COLOUR_RGB); });
    EXPECT_EQ(pdf_close(), 1);

    const std::string pdf = ReadFileBytes(output);
    // The last page has k = 2047, so its image is 2 + 5 x 2047 = 10237 and its resources are
    // 10241. The catalog takes the next number, 10242, which shows that the refused page used
    // none.
    EXPECT_NE(pdf.find("10237 0 obj\r\n<<\r\n/Length"), std::string::npos);
    EXPECT_NE(pdf.find("10241 0 obj\r\n<</ProcSet[/PDF/ImageC]/XObject<</I2047 10237 0 R>>>>"), std::string::npos);
    EXPECT_NE(pdf.find("10242 0 obj\r\n<</Type/Catalog"), std::string::npos);
    EXPECT_NE(pdf.find("10233 0 R 10238 0 R] /Count 2048>>"), std::string::npos);
    // Counts the free entry 0 as well, so objects up to 10242 give 10243 entries.
    EXPECT_NE(pdf.find("xref\r\n0 10243\r\n"), std::string::npos);
    EXPECT_NE(pdf.find("/Size 10243>>"), std::string::npos);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(output), "");
    RenderedPage last = RenderPage(output, 2048);
    EXPECT_EQ(last.width, 20) << last.error;
}

// Pages share one read buffer up to 64 MiB; a larger page is read into a block of its own. Pages on
// both sides of that line, and growing and shrinking, each keep their own bytes.
TEST_F(PdfFile, PagesOfEverySizeKeepTheirBytes)
{
    const std::string red = RedJpeg().Bytes();
    const std::string blue = SmallBlueJpeg().Bytes();
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    // The writer copies bytes as they are: a picture with 65 MiB of padding after its end marker.
    const std::string huge = red + std::string((size_t{65} << 20) - red.size(), '\0');
    // Small, larger, past the shared buffer, then small again: a page after a bigger one must not
    // carry bytes left over from it.
    const std::string pages[] = {blue, red, huge, blue, red};
    const std::string output = m_dir.Path("sizes.pdf");
    ASSERT_EQ(pdf_open(output.c_str()), 1);
    for (size_t k = 0; k < sizeof pages / sizeof pages[0]; ++k) {
        const std::string input = m_dir.Path("page" + std::to_string(k) + ".jpg");
        ASSERT_TRUE(WriteFileBytes(input, pages[k]));
        // The size is passed as 40 x 30 for the blue picture too, which is 20 x 10; this test
        // looks at the bytes, and the writer takes the size as given.
        EXPECT_EQ(pdf_add_jpeg_file(input.c_str(), 40, 30, PDF_COLOUR_RGB), 1);
    }
    EXPECT_EQ(pdf_close(), 1);

    const std::string pdf = ReadFileBytes(output);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    std::vector<ImageStream> images = ImageStreams(pdf);
    ASSERT_EQ(images.size(), sizeof pages / sizeof pages[0]);
    for (size_t k = 0; k < images.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        EXPECT_TRUE(images[k].bytes == pages[k]);
        EXPECT_EQ(images[k].declaredLength, pages[k].size());
    }
}

// A stop during a page's copy takes the page back whole: the file is then byte for byte what it
// would have been without that page.
TEST_F(PdfFile, ACopyStoppedInsideAPageTakesThePageBackWhole)
{
    const std::string red = ReadFileBytes(FixturePath("red.jpg"));
    const std::string blue = ReadFileBytes(FixturePath("blue.jpg"));
    const std::string large(std::string(9u << 20, 'x'));  // more than one piece of the copy
    // The pointer leads into the string it is given, so it must be a named string that lives
    // through the call.
    auto bytes = [](const std::string& data) { return reinterpret_cast<const unsigned char*>(data.data()); };
    // The stop is set before the call starts, so the test needs no second thread and no timing.
    const std::atomic<bool> go{false}, stop{true};

    const std::string stopped = m_dir.Path("stopped.pdf");
    ASSERT_EQ(pdf_open(stopped.c_str()), 1);
    EXPECT_EQ(pdf_add_jpeg_page_until(bytes(red), red.size(), 40, 30, PDF_COLOUR_RGB, pdf_plain_plan(40, 30), go), 1);
    EXPECT_EQ(pdf_add_jpeg_page_until(bytes(large), large.size(), 800, 600, PDF_COLOUR_RGB, pdf_plain_plan(800, 600),
                                      stop),
              PDF_PAGE_STOPPED);
    // Takes the place and the object numbers that the stopped page had begun to use.
    EXPECT_EQ(pdf_add_jpeg_page_until(bytes(blue), blue.size(), 20, 10, PDF_COLOUR_RGB, pdf_plain_plan(20, 10), go), 1);
    EXPECT_EQ(pdf_close(), 1);

    const std::string plain = m_dir.Path("plain.pdf");
    ASSERT_EQ(pdf_open(plain.c_str()), 1);
    // Goes in through pdf_add_jpeg_data without a plan or a stop, so the comparison also shows
    // that both ways of adding write the same plain page.
    EXPECT_EQ(pdf_add_jpeg_data(bytes(red), red.size(), 40, 30, PDF_COLOUR_RGB), 1);
    EXPECT_EQ(pdf_add_jpeg_data(bytes(blue), blue.size(), 20, 10, PDF_COLOUR_RGB), 1);
    EXPECT_EQ(pdf_close(), 1);

    // Compared as they are, so this layer may write nothing that changes from one run to the next,
    // such as a time.
    EXPECT_TRUE(ReadFileBytes(stopped) == ReadFileBytes(plain));
    EXPECT_EQ(QpdfFaults(stopped), "");
}

TEST_F(PdfFile, FileReplacedAfterInspectionIsCopiedAsItIsNow)
{
    const std::string inspected = RedJpeg().Bytes();
    const std::string replacement = SmallBlueJpeg().Bytes();
    ASSERT_FALSE(inspected.empty());
    ASSERT_FALSE(replacement.empty());
    // With equal sizes, a length remembered from the first picture would go unnoticed.
    ASSERT_NE(inspected.size(), replacement.size());
    const std::string input = m_dir.Path("picture.jpg");
    const std::string output = m_dir.Path("replaced.pdf");
    ASSERT_TRUE(WriteFileBytes(input, inspected));

    ASSERT_EQ(pdf_open(output.c_str()), 1);
    // The inspection saw 40 x 30; the file changes before the copy.
    ASSERT_TRUE(WriteFileBytes(input, replacement));
    // The length has to come from the file as it is read now; one taken earlier would cut the
    // stream or run past its end.
    EXPECT_EQ(pdf_add_jpeg_file(input.c_str(), 40, 30, PDF_COLOUR_RGB), 1);
    EXPECT_EQ(pdf_close(), 1);

    const std::string pdf = ReadFileBytes(output);
    std::vector<ImageStream> images = ImageStreams(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(images[0].bytes == replacement);
    EXPECT_EQ(images[0].declaredLength, replacement.size());
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(output), "");
    // The page keeps the inspected size; the new picture is drawn into it.
    RenderedPage page = RenderPage(output, 1);
    ASSERT_EQ(page.width, 40) << page.error;
    // The replacement is blue where the inspected picture was red, so the middle pixel tells which
    // one was drawn.
    EXPECT_GT(page.Blue(20, 15), 200);
}

TEST_F(PdfFile, UnreadableInputsAreRefusedAndTheDocumentStaysWhole)
{
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("empty.jpg"), ""));
    ASSERT_TRUE(CreateDirectoryA(m_dir.Path("folder.jpg").c_str(), nullptr));
    // Sparse: 5 GiB that take no room, past what one buffer may hold and what 32-bit seeks see.
    const std::string huge = m_dir.Path("huge.jpg");
    // Cut to 32 bits, 5 GiB would read as 1 GiB, a size that looks quite usable.
    ASSERT_EQ(RunHostTool("truncate -s 5G " + ShellQuote(UnixPathOf(huge))).exitCode, 0);
    const char* inputs[] = {"missing.jpg", "folder.jpg", "empty.jpg", "huge.jpg"};

    const std::string output = m_dir.Path("refusals.pdf");
    ASSERT_EQ(pdf_open(output.c_str()), 1);
    for (const char* name : inputs) {
        SCOPED_TRACE(name);
        const std::string input = m_dir.Path(name);
        AddExpecting(0, output, [&] { return pdf_add_jpeg_file(input.c_str(), 40, 30, PDF_COLOUR_RGB); });
    }
    // A length without data behind it has to be refused before a byte is read.
    AddExpecting(0, output, [] { return pdf_add_jpeg_data(nullptr, 100, 40, 30, PDF_COLOUR_RGB); });
    // The same helper now expects growth, which shows that the document still takes pages after
    // the refusals.
    AddExpecting(1, output, [] { return AddFixture(RedJpeg()); });
    EXPECT_EQ(pdf_close(), 1);

    const std::string pdf = ReadFileBytes(output);
    // The page object is number 3, as on a first page: the refused inputs used up no numbers.
    EXPECT_NE(pdf.find("/Kids [3 0 R] /Count 1"), std::string::npos);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(RenderPage(output, 1).width, 40);
}

TEST_F(PdfFile, PathsWithBlanksAndCodePageLettersWork)
{
    // e acute and u umlaut in the ANSI code page 1252.
    const std::string input = m_dir.Path("Bild \xFC" "ber.jpg");
    // The blank after \xE9 ends the escape. In the input's name the literal is split after \xFC,
    // because b and e would be read as further hex digits.
    const std::string output = m_dir.Path("Caf\xE9 pages.pdf");
    ASSERT_TRUE(WriteFileBytes(input, RedJpeg().Bytes()));
    ASSERT_EQ(pdf_open(output.c_str()), 1);
    EXPECT_EQ(pdf_add_jpeg_file(input.c_str(), 40, 30, PDF_COLOUR_RGB), 1);
    EXPECT_EQ(pdf_close(), 1);
    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(RenderPage(output, 1).width, 40);
}

TEST_F(PdfFile, OpeningAgainFinishesAndLetsGoOfTheOpenDocument)
{
    const std::string first = m_dir.Path("first.pdf");
    const std::string second = m_dir.Path("second.pdf");
    ASSERT_EQ(pdf_open(first.c_str()), 1);
    EXPECT_EQ(AddFixture(RedJpeg()), 1);
    // Opened without closing the first: pdf_open has to write that document's closing sections
    // before it starts this one.
    ASSERT_EQ(pdf_open(second.c_str()), 1);
    EXPECT_EQ(AddFixture(SmallBlueJpeg()), 1);
    EXPECT_EQ(AddFixture(GreyJpeg()), 1);
    EXPECT_EQ(pdf_close(), 1);

    // Both lists start at object 3, so numbering begins anew with the second document. The first
    // page of the second file is the blue picture, hence the width of 20.
    const struct {
        const std::string& path;
        const char* kids;
        int pageWidth;
    } outputs[] = {
        {first, "/Kids [3 0 R] /Count 1", 40},
        {second, "/Kids [3 0 R 8 0 R] /Count 2", 20},
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.path);
        const std::string pdf = ReadFileBytes(output.path);
        EXPECT_NE(pdf.find(output.kids), std::string::npos);
        EXPECT_EQ(CrossReferenceFaults(pdf), "");
        EXPECT_EQ(QpdfFaults(output.path), "");
        EXPECT_EQ(RenderPage(output.path, 1).width, output.pageWidth);
        // No handle of the writer is left on it.
        EXPECT_TRUE(DeleteFileA(output.path.c_str())) << GetLastError();
    }
}

TEST_F(PdfFile, OutputThatCannotBeCreatedFailsEverything)
{
    const std::string output = m_dir.Path("no such folder\\out.pdf");
    EXPECT_EQ(pdf_open(output.c_str()), 0);
    // After a failed open, the calls that follow must report failure too, rather than act on a
    // document that is not there.
    EXPECT_EQ(AddFixture(RedJpeg()), 0);
    EXPECT_EQ(pdf_flush(), 0);
    EXPECT_EQ(pdf_close(), 0);
    EXPECT_FALSE(FileExists(output));
}

// A device that takes no byte: each failure is seen where the bytes first meet it.
TEST_F(PdfFile, WriteFailuresAreReported)
{
    // The page's size decides who sees the error: 100,000 bytes meet the device during the add,
    // while 100 bytes wait in the buffer for the flush or, without one, for the close.
    const struct {
        const char* name;
        size_t pageBytes;  // 0: no page
        int pageResult;
        bool flush;
        int flushResult;
    } cases[] = {
        {"page larger than the stream buffer", 100000, 0, true, 0},
        {"page held in the buffer, caught by the flush", 100, 1, true, 0},
        {"page held in the buffer, caught by the close", 100, 1, false, 0},
        {"header only, caught by the close", 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening works, since the device refuses writes, not opens, and the header waits in the
        // buffer.
        ASSERT_EQ(pdf_open("Z:\\dev\\full"), 1);
        const std::string data(c.pageBytes, 'x');
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
        if (c.pageBytes > 0) {
            EXPECT_EQ(pdf_add_jpeg_data(bytes, data.size(), 40, 30, PDF_COLOUR_RGB), c.pageResult);
            // Once the file is known to be broken, no page goes in.
            if (c.pageResult == 0) {
                EXPECT_EQ(pdf_add_jpeg_data(bytes, 100, 40, 30, PDF_COLOUR_RGB), 0);
            }
        }
        if (c.flush) {
            EXPECT_EQ(pdf_flush(), c.flushResult);
        }
        // Reports the failure even when the add or the flush already has, so checking the close
        // alone is enough to learn that the file is broken.
        EXPECT_EQ(pdf_close(), 0);
    }
}

}  // namespace
