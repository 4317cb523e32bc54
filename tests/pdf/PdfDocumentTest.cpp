// The document layer over a real output file: exact bytes, colour kinds, refusals and the offset limit.
#include "ExpectedPdfs.h"
#include "FileBytes.h"
#include "JpegFixtures.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include "PdfColour.h"
#include "PdfDocument.h"
#include "PdfOutput.h"
#include "PdfPagePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A fresh file attached as the output stream for the document layer to write to.
class DocumentOutput {
public:
    explicit DocumentOutput(const std::string& path = std::string())
        : m_path(path.empty() ? m_dir.Path("document.pdf") : path)
    {
        m_stream = fopen(m_path.c_str(), "w+b");
        pdf_output_attach(m_stream);
    }
    ~DocumentOutput() { Detach(); }

    bool IsOpen() const { return m_stream != nullptr; }
    const std::string& Path() const { return m_path; }
    long long Position()
    {
        fflush(m_stream);
        return _ftelli64(m_stream);
    }
    // Detaches and closes the stream and gives back what reached the file.
    std::string Close()
    {
        Detach();
        return ReadFileBytes(m_path);
    }

private:
    void Detach()
    {
        if (m_stream) {
            pdf_output_detach();
            fclose(m_stream);
            m_stream = nullptr;
        }
    }

    TempDir m_dir;
    std::string m_path;
    FILE* m_stream = nullptr;
};

TEST(PdfDocument, ExampleFileIsByteExact)
{
    const std::string data = ExampleJpegBytes();
    ASSERT_EQ(data.size(), 12345u);
    DocumentOutput output;
    ASSERT_TRUE(output.IsOpen());

    PdfDoc* doc = pdf_doc_create();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->next_object, 2u);
    EXPECT_EQ(doc->byte_count, 28u);
    EXPECT_EQ(pdf_doc_add_image(doc, 800, 600, data.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                PDF_COLOUR_RGB),
              0);
    EXPECT_EQ(pdf_doc_finish(doc), 13217u);
    const std::string pdf = output.Close();

    ASSERT_EQ(pdf.size(), 13217u);
    EXPECT_TRUE(pdf == ExamplePdf(data));
    // Where the example's parts start.
    const struct {
        size_t offset;
        const char* text;
    } landmarks[] = {
        {0, "%PDF-1.3"}, {10, "%\xFFMavrel Engine\xFF"}, {30, "2 0 obj"}, {12542, "endstream"},
        {12561, "3 0 obj"}, {12680, "4 0 obj"}, {12795, "5 0 obj\r\n62\r\n"}, {12816, "6 0 obj"},
        {12881, "7 0 obj"}, {12929, "1 0 obj"}, {12987, "xref\r\n0 8\r\n"}, {13158, "trailer"},
        {13192, "startxref\r\n12987\r\n%%EOF\r\n"},
    };
    for (const auto& landmark : landmarks)
        EXPECT_EQ(pdf.compare(landmark.offset, std::string(landmark.text).size(), landmark.text), 0)
            << "at " << landmark.offset << ": " << landmark.text;
    EXPECT_EQ(pdf.substr(197, 12345), data);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(output.Path()), "");
    RenderedPage page = RenderPage(output.Path(), 1);
    ASSERT_EQ(page.width, 800) << page.error;
    EXPECT_EQ(page.height, 600);
    EXPECT_GT(page.Red(400, 300), 200);
    EXPECT_LT(page.Green(400, 300), 60);
}

TEST(PdfDocument, PlainPlanKeepsTheExampleBytes)
{
    const std::string data = ExampleJpegBytes();
    ASSERT_EQ(data.size(), 12345u);
    DocumentOutput output;
    PdfDoc* doc = pdf_doc_create();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(pdf_doc_add_page(doc, 800, 600, data.size(), reinterpret_cast<const unsigned char*>(data.data()),
                               PDF_COLOUR_RGB, pdf_plain_plan(800, 600)),
              0);
    EXPECT_EQ(pdf_doc_finish(doc), 13217u);
    EXPECT_TRUE(output.Close() == ExamplePdf(data));
}

// A page of its own size and drawing: the MediaBox, the content text and its length object, read
// back; the image object stays the stored picture's.
TEST(PdfDocument, PlannedPageWritesItsMediaBoxAndDrawing)
{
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
        {"a factor below a hundredth", {40, 30, 40, -0.001, 0.004, 30, 0, 0}, "/MediaBox [ 0 0 40.00 30.00 ]",
         "q\r\n1 0 0 1 0.00 0.00 cm\r\n40.00 0 0 30.00 0 0 cm\r\n/I0 Do\r\nQ\r\n"},
    };
    const std::string data = RedJpeg().Bytes();
    ASSERT_FALSE(data.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentOutput output;
        PdfDoc* doc = pdf_doc_create();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(pdf_doc_add_page(doc, 40, 30, data.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                   PDF_COLOUR_RGB, c.plan),
                  0);
        EXPECT_GT(pdf_doc_finish(doc), 0u);
        const std::string pdf = output.Close();
        EXPECT_NE(pdf.find(std::string("/Height 30\r\n/Width 40\r\n")), std::string::npos);
        EXPECT_NE(pdf.find(c.mediaBox), std::string::npos);
        const std::string content = std::string("4 0 obj\r\n<</Length 5 0 R>>stream\r\n") + c.content +
                                    "endstream\r\nendobj\r\n5 0 obj\r\n" +
                                    std::to_string(strlen(c.content)) + "\r\nendobj\r\n";
        EXPECT_NE(pdf.find(content), std::string::npos) << pdf.substr(pdf.find("4 0 obj"), 200);
        EXPECT_EQ(CrossReferenceFaults(pdf), "");
        EXPECT_EQ(QpdfFaults(output.Path()), "");
    }
}

TEST(PdfDocument, NoPagesGivesAnEmptyPageTreeAndZero)
{
    DocumentOutput output;
    PdfDoc* doc = pdf_doc_create();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(pdf_doc_finish(doc), 0u);
    const std::string pdf = output.Close();
    EXPECT_EQ(pdf, NoPagesPdf());
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(output.Path()), "");
}

TEST(PdfDocument, ColourKindNamesColourSpaceDecodeAndProcSet)
{
    const struct {
        int colour;
        const char* dictionaryLines;
        const char* procSet;
    } cases[] = {
        {PDF_COLOUR_GREY, "/ColorSpace /DeviceGray\r\n/BitsPerComponent 8\r\n", "/ProcSet[/PDF/ImageB]"},
        {PDF_COLOUR_RGB, "/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n", "/ProcSet[/PDF/ImageC]"},
        {PDF_COLOUR_CMYK, "/ColorSpace /DeviceCMYK\r\n/BitsPerComponent 8\r\n", "/ProcSet[/PDF/ImageC]"},
        {PDF_COLOUR_CMYK_INVERTED, "/ColorSpace /DeviceCMYK\r\n/Decode [1 0 1 0 1 0 1 0]\r\n/BitsPerComponent 8\r\n",
         "/ProcSet[/PDF/ImageC]"},
        // Any other nonzero flag keeps its old meaning, colour.
        {7, "/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n", "/ProcSet[/PDF/ImageC]"},
        {-1, "/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n", "/ProcSet[/PDF/ImageC]"},
    };
    const std::string data = RedJpeg().Bytes();
    ASSERT_FALSE(data.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.colour));
        DocumentOutput output;
        PdfDoc* doc = pdf_doc_create();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(pdf_doc_add_image(doc, 40, 30, data.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                    c.colour),
                  0);
        EXPECT_GT(pdf_doc_finish(doc), 0u);
        const std::string pdf = output.Close();
        std::vector<ImageStream> images = ImageStreams(pdf);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_NE(images[0].dictionary.find(std::string("/Width 40\r\n") + c.dictionaryLines), std::string::npos)
            << images[0].dictionary;
        EXPECT_NE(pdf.find(c.procSet), std::string::npos);
        EXPECT_EQ(CrossReferenceFaults(pdf), "");
        EXPECT_EQ(QpdfFaults(output.Path()), "");
    }
}

TEST(PdfDocument, RefusedPageWritesNothingAndChangesNothing)
{
    const std::string data = RedJpeg().Bytes();
    ASSERT_FALSE(data.empty());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const PdfPagePlan plain = pdf_plain_plan(40, 30);
    const PdfPagePlan noWidth = {0, 30, 40, 0, 0, 30, 0, 0};
    // Printed with two decimals, a page this narrow is 0.00 wide.
    const PdfPagePlan printsAsNoHeight = {40, 0.004, 40, 0, 0, 0.004, 0, 0};
    const PdfPagePlan notANumber = {40, 30, NAN, 0, 0, 30, 0, 0};
    const PdfPagePlan infinite = {40, 30, 40, 0, 0, 30, INFINITY, 0};
    const PdfPagePlan hugeMove = {40, 30, 40, 0, 0, 30, 0, 1e30};
    const struct {
        const char* name;
        const unsigned char* data;
        size_t length;
        int width, height;
        const PdfPagePlan& plan;
    } cases[] = {
        {"no data", nullptr, 100, 40, 30, plain},
        {"empty data", bytes, 0, 40, 30, plain},
        // A MediaBox of 0 or 4294967256 points: readers reject such a page.
        {"width below zero", bytes, data.size(), -40, 30, plain},
        {"height below zero", bytes, data.size(), 40, -30, plain},
        {"zero width", bytes, data.size(), 0, 30, plain},
        {"zero height", bytes, data.size(), 40, 0, plain},
        {"a page of no width", bytes, data.size(), 40, 30, noWidth},
        {"a page that prints as no height", bytes, data.size(), 40, 30, printsAsNoHeight},
        {"a drawing that is not a number", bytes, data.size(), 40, 30, notANumber},
        {"an infinite move", bytes, data.size(), 40, 30, infinite},
        {"a move past any page", bytes, data.size(), 40, 30, hugeMove},
    };
    DocumentOutput output;
    PdfDoc* doc = pdf_doc_create();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(pdf_doc_add_image(doc, 40, 30, data.size(), bytes, PDF_COLOUR_RGB), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long long position = output.Position();
        const unsigned long long byteCount = doc->byte_count;
        EXPECT_EQ(pdf_doc_add_page(doc, c.width, c.height, c.length, c.data, PDF_COLOUR_RGB, c.plan), 1);
        EXPECT_EQ(output.Position(), position);
        EXPECT_EQ(doc->byte_count, byteCount);
        EXPECT_EQ(doc->next_object, 7u);
        EXPECT_EQ(doc->page_count, 1u);
    }
    EXPECT_EQ(pdf_doc_add_image(nullptr, 40, 30, data.size(), bytes, PDF_COLOUR_RGB), 1);
    EXPECT_EQ(pdf_doc_finish(nullptr), 0u);
    EXPECT_GT(pdf_doc_finish(doc), 0u);
    const std::string pdf = output.Close();
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(output.Path()), "");
}

// How many bytes one red 40 x 30 page adds up to the start of the cross-reference section.
unsigned long long OnePageSpan(const std::string& data)
{
    DocumentOutput output;
    PdfDoc* doc = pdf_doc_create();
    if (!doc)
        return 0;
    const unsigned long long start = doc->byte_count;
    pdf_doc_add_image(doc, 40, 30, data.size(), reinterpret_cast<const unsigned char*>(data.data()), PDF_COLOUR_RGB);
    pdf_doc_finish(doc);
    const std::string pdf = output.Close();
    return std::stoull(pdf.substr(pdf.rfind("startxref\r\n") + 11)) - start;
}

TEST(PdfDocument, PagePastTenDigitOffsetsIsRefused)
{
    const std::string data = RedJpeg().Bytes();
    ASSERT_FALSE(data.empty());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const unsigned long long span = OnePageSpan(data);
    ASSERT_GT(span, data.size());
    // The page fits exactly when the cross-reference section then starts at the largest ten-digit offset.
    const unsigned long long lastFittingStart = PDF_MAX_OFFSET - span;

    DocumentOutput output;
    PdfDoc* doc = pdf_doc_create();
    ASSERT_NE(doc, nullptr);
    const long long position = output.Position();
    doc->byte_count = lastFittingStart + 1;
    EXPECT_EQ(pdf_doc_add_image(doc, 40, 30, data.size(), bytes, PDF_COLOUR_RGB), 1);
    EXPECT_EQ(output.Position(), position);
    EXPECT_EQ(doc->byte_count, lastFittingStart + 1);
    EXPECT_EQ(doc->page_count, 0u);
    EXPECT_EQ(doc->next_object, 2u);

    doc->byte_count = lastFittingStart;
    EXPECT_EQ(pdf_doc_add_image(doc, 40, 30, data.size(), bytes, PDF_COLOUR_RGB), 0);
    // Nothing more fits after it.
    EXPECT_EQ(pdf_doc_add_image(doc, 40, 30, data.size(), bytes, PDF_COLOUR_RGB), 1);
    const unsigned long long finalCount = pdf_doc_finish(doc);
    const std::string pdf = output.Close();

    EXPECT_EQ(finalCount, lastFittingStart + (pdf.size() - position));
    EXPECT_GT(finalCount, 0xFFFFFFFFull);
    EXPECT_NE(pdf.find("startxref\r\n9999999999\r\n%%EOF\r\n"), std::string::npos);
    char imageEntry[32];
    snprintf(imageEntry, sizeof imageEntry, "%010llu 00000 n\r\n", lastFittingStart + 2);
    const size_t table = pdf.find("xref\r\n0 8\r\n");
    ASSERT_NE(table, std::string::npos);
    EXPECT_EQ(pdf.substr(table + 11, 20), "0000000000 65535 f\r\n");
    EXPECT_EQ(pdf.substr(table + 11 + 2 * 20, 20), imageEntry);
    EXPECT_EQ(pdf.find("trailer"), table + 11 + 8 * 20);
}

TEST(PdfDocument, FailedWritesFailThePageAndTheFinish)
{
    DocumentOutput output("Z:\\dev\\full");
    ASSERT_TRUE(output.IsOpen());
    const std::string data(100000, 'x');  // more than the stream buffers, so it reaches the device now
    PdfDoc* doc = pdf_doc_create();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(pdf_doc_add_image(doc, 40, 30, data.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                PDF_COLOUR_RGB),
              1);
    EXPECT_TRUE(pdf_output_failed());
    EXPECT_EQ(pdf_doc_finish(doc), 0u);
}

}  // namespace
