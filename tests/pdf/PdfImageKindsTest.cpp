// Every kind of image a page can carry, each on a page of one document: what its dictionary says,
// that qpdf finds the file sound, and that poppler draws the colours the samples mean.
#include "FileBytes.h"
#include "JpegFixtures.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include "PdfDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

// zlib data that inflates to raw, in stored blocks: any reader's Flate decoder takes it.
std::string StoredZlib(const std::string& raw)
{
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        out += static_cast<char>(at + n == raw.size() ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    unsigned a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const unsigned adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((adler >> shift) & 0xFF);
    return out;
}

// Rows of width samples, each sample `pixel`.
std::string Rows(int width, int height, const std::string& pixel)
{
    std::string rows;
    for (int y = 0; y < height * width; ++y)
        rows += pixel;
    return rows;
}

// Group 4 data of a 16-pixel-wide picture whose left half is black: the first row in horizontal
// mode (white run 0, black run 8) and a vertical step to the end, each later row three vertical
// steps along the row above, then the end of the block.
std::string LeftHalfBlackG4(int rows)
{
    std::string bits = "001" "00110101" "000101" "1";
    for (int row = 1; row < rows; ++row)
        bits += "111";
    bits += "000000000001000000000001";
    while (bits.size() % 8)
        bits += '0';
    std::string bytes;
    for (size_t at = 0; at < bits.size(); at += 8)
        bytes += static_cast<char>(std::strtoul(bits.substr(at, 8).c_str(), nullptr, 2));
    return bytes;
}

PdfImage Image(int width, int height, PdfComponents components, int bits, PdfFilter filter)
{
    PdfImage image;
    image.width = width;
    image.height = height;
    image.colour.components = components;
    image.bitsPerComponent = bits;
    image.filter = filter;
    return image;
}

// Colours within this of what was meant pass: the readers' colour conversions round.
const int kNear = 40;

struct Sample {
    int x, y;  // on the page rendered at one pixel a point
    int red, green, blue;
};

struct KindCase {
    const char* name;
    PdfImage image;
    std::vector<std::string> dictionary;  // texts the file must hold for it
    std::vector<Sample> samples;
};

TEST(PdfImageKinds, EveryKindIsWrittenAsItsDictionarySaysAndDrawsItsColours)
{
    // Bytes the images point into, kept for the whole test.
    std::deque<std::string> held;
    auto hold = [&held](const std::string& bytes) -> PdfBytes {
        held.push_back(bytes);
        return {reinterpret_cast<const unsigned char*>(held.back().data()), held.back().size()};
    };
    const std::string srgb = ReadFileBytes("Z:\\usr\\share\\color\\icc\\ghostscript\\srgb.icc");
    ASSERT_GT(srgb.size(), 128u);

    std::vector<KindCase> cases;
    const JpegFixture* jpegs[] = {&RedJpeg(), &GreyJpeg(), &CmykRedJpeg()};
    const int jpegColours[][3] = {{255, 0, 0}, {128, 128, 128}, {255, 0, 0}};
    const char* jpegLines[] = {"/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter [ /DCTDecode ]",
                               "/ColorSpace /DeviceGray\r\n/BitsPerComponent 8\r\n/Filter [ /DCTDecode ]",
                               "/ColorSpace /DeviceCMYK\r\n/Decode [1 0 1 0 1 0 1 0]\r\n/BitsPerComponent 8\r\n"};
    for (int k = 0; k < 3; ++k) {
        PdfImage image = DctImage(*jpegs[k], "");
        image.stream = {hold(jpegs[k]->Bytes())};
        cases.push_back({"JPEG", image, {jpegLines[k]},
                         {{20, 15, jpegColours[k][0], jpegColours[k][1], jpegColours[k][2]}}});
    }

    PdfImage flate = Image(8, 4, PdfComponents::RGB, 8, PdfFilter::Flate);
    flate.stream = {hold(StoredZlib(Rows(8, 4, std::string("\x00\xC0\x00", 3))))};
    cases.push_back({"Flate", flate, {"/BitsPerComponent 8\r\n/Filter [ /FlateDecode ]\r\n>>"}, {{4, 2, 0, 192, 0}}});

    // PNG's rows: the Sub filter keeps the first pixel and adds nothing to the next ones.
    PdfImage predicted = Image(8, 4, PdfComponents::RGB, 8, PdfFilter::Flate);
    predicted.flate = {15, 3, 8, 8};
    const std::string firstPixel("\x00\x00\xFF", 3);
    std::string subRows;
    for (int y = 0; y < 4; ++y)
        subRows += std::string(1, '\x01') + firstPixel + std::string(21, '\0');
    predicted.stream = {hold(StoredZlib(subRows))};
    cases.push_back({"Flate with the PNG predictor", predicted,
                     {"/Filter [ /FlateDecode ]\r\n/DecodeParms [ << /Predictor 15 /Colors 3 /BitsPerComponent 8 "
                      "/Columns 8 >> ]\r\n"},
                     {{6, 3, 0, 0, 255}}});

    // A stream in pieces is their bytes one after the other.
    PdfImage pieces = Image(8, 4, PdfComponents::Gray, 16, PdfFilter::None);
    const std::string grey16 = Rows(8, 4, std::string("\x40\x00", 2));
    pieces.stream = {hold(grey16.substr(0, 5)), hold(grey16.substr(5, 20)), hold(grey16.substr(25))};
    cases.push_back({"16-bit grey, unfiltered, in pieces", pieces,
                     {"/Length 64\r\n", "/ColorSpace /DeviceGray\r\n/BitsPerComponent 16\r\n>>"},
                     {{4, 2, 64, 64, 64}}});

    PdfImage fax = Image(16, 8, PdfComponents::Gray, 1, PdfFilter::CCITTFax);
    fax.ccitt.columns = 16;
    fax.ccitt.rows = 8;
    fax.stream = {hold(LeftHalfBlackG4(8))};
    cases.push_back({"CCITT Group 4", fax,
                     {"/BitsPerComponent 1\r\n/Filter [ /CCITTFaxDecode ]\r\n/DecodeParms [ << /K -1 /Columns 16 "
                      "/Rows 8 >> ]\r\n"},
                     {{3, 4, 0, 0, 0}, {12, 4, 255, 255, 255}}});

    // Two entries, red and blue; index 1 everywhere but the first column, which is the key colour.
    PdfImage indexed = Image(8, 4, PdfComponents::RGB, 8, PdfFilter::Flate);
    indexed.colour.palette = hold(std::string("\xFF\x00\x00\x00\x00\xFF", 6));
    indexed.colour.paletteEntries = 2;
    indexed.colourKeyMask = {0, 0};
    std::string indices;
    for (int y = 0; y < 4; ++y)
        indices += std::string(1, '\0') + std::string(7, '\x01');
    indexed.stream = {hold(StoredZlib(indices))};
    cases.push_back({"Indexed with a colour key", indexed,
                     {"/ColorSpace [/Indexed /DeviceRGB 1 <FF00000000FF>]\r\n", "/Mask [0 0]\r\n"},
                     {{0, 2, 255, 255, 255}, {5, 2, 0, 0, 255}}});

    PdfImage icc = Image(8, 4, PdfComponents::RGB, 8, PdfFilter::None);
    icc.colour.iccProfile = hold(srgb);
    icc.stream = {hold(Rows(8, 4, std::string("\xFF\xFF\x00", 3)))};
    cases.push_back({"ICC-based", icc,
                     {"/ColorSpace [/ICCBased ",
                      "<</N 3 /Alternate /DeviceRGB /Length " + std::to_string(srgb.size()) + ">>stream\r\n"},
                     {{4, 2, 255, 255, 0}}});

    // Opaque on the left half, clear on the right: the page's white shows through.
    PdfImage alpha = Image(8, 4, PdfComponents::Gray, 8, PdfFilter::Flate);
    alpha.stream = {hold(StoredZlib(Rows(1, 4, std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8))))};
    PdfImage masked = Image(8, 4, PdfComponents::RGB, 8, PdfFilter::None);
    masked.stream = {hold(Rows(8, 4, std::string("\x00\x00\x00", 3)))};
    masked.softMask = &alpha;
    cases.push_back({"soft mask", masked, {"/SMask "}, {{1, 2, 0, 0, 0}, {6, 2, 255, 255, 255}}});

    TempDir dir;
    const std::string path = dir.Path("kinds.pdf");
    CPdfDocument document;
    ASSERT_TRUE(document.Open(path));
    for (const KindCase& c : cases)
        EXPECT_EQ(document.AddPage(c.image, PlainPagePlan(c.image.width, c.image.height)), PdfPageResult::Added)
            << c.name;
    ASSERT_TRUE(document.Finish());
    const std::string pdf = ReadFileBytes(path);
    EXPECT_EQ(CrossReferenceFaults(pdf), "");
    EXPECT_EQ(QpdfFaults(path), "");
    for (size_t k = 0; k < cases.size(); ++k) {
        const KindCase& c = cases[k];
        SCOPED_TRACE(c.name);
        for (const std::string& text : c.dictionary)
            EXPECT_NE(pdf.find(text), std::string::npos) << text;
        const RenderedPage page = RenderPage(path, static_cast<int>(k) + 1);
        ASSERT_EQ(page.width, c.image.width) << page.error;
        for (const Sample& s : c.samples) {
            SCOPED_TRACE("at " + std::to_string(s.x) + "," + std::to_string(s.y));
            EXPECT_NEAR(page.Red(s.x, s.y), s.red, kNear);
            EXPECT_NEAR(page.Green(s.x, s.y), s.green, kNear);
            EXPECT_NEAR(page.Blue(s.x, s.y), s.blue, kNear);
        }
    }
}

}  // namespace
