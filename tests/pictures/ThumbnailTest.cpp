// Thumbnails: their size inside the square, the colours averaged down from each kind of pixel a
// reader hands over (the JPEG inspection's rows among them), and the eight orientations a page can
// be shown in.
#include "Thumbnail.h"
#include "ThumbnailRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FitCase {
    unsigned width, height, box;
    unsigned fitWidth, fitHeight;
};

TEST(Thumbnail, FitsTheSquareKeepingTheShape)
{
    const FitCase kCases[] = {
        {4032, 3024, 128, 128, 96},  // a camera's landscape
        {3024, 4032, 128, 96, 128},  // and portrait
        {6000, 4000, 192, 192, 128},
        {100, 50, 128, 100, 50},     // smaller than the square: as it is
        {128, 128, 128, 128, 128},
        {10000, 1, 128, 128, 1},     // a strip keeps a pixel
        {1, 10000, 128, 1, 128},
        {1000, 3, 128, 128, 1},      // 0.38 rounds to 0: one pixel all the same
    };
    for (const FitCase& c : kCases) {
        unsigned width = 0, height = 0;
        FitInSquare(c.width, c.height, c.box, &width, &height);
        EXPECT_EQ(width, c.fitWidth) << c.width << "x" << c.height << " in " << c.box;
        EXPECT_EQ(height, c.fitHeight) << c.width << "x" << c.height << " in " << c.box;
    }
}

// The blue, green and red of a thumbnail's pixel.
std::vector<int> PixelAt(const Thumbnail& thumbnail, unsigned x, unsigned y)
{
    const unsigned char* p = thumbnail.pixels.data() + (static_cast<size_t>(y) * thumbnail.width + x) * 4;
    return {p[0], p[1], p[2]};
}

// Rows of 8-bit samples handed to a sink as a reader hands them, and its thumbnail.
Thumbnail FromRows(const RowForm& form, const std::vector<unsigned char>& samples, unsigned box, unsigned rows)
{
    ThumbnailRows sink(box);
    sink.Begin(form);
    const size_t stride = static_cast<size_t>(form.width) * form.components;
    for (unsigned y = 0; y < rows; ++y)
        sink.Row(samples.data() + stride * y, nullptr);
    return sink.Take();
}

RowForm Form(unsigned width, unsigned height, int components, bool invertedCmyk = false)
{
    RowForm form;
    form.width = width;
    form.height = height;
    form.components = components;
    form.invertedCmyk = invertedCmyk;
    return form;
}

struct ColourCase {
    const char* what;
    int components;
    bool invertedCmyk;
    std::vector<unsigned char> pixel;  // one pixel, repeated over the picture
    std::vector<int> bgr;
};

TEST(Thumbnail, TurnsEachKindOfPixelIntoItsColour)
{
    const ColourCase kCases[] = {
        {"grey", 1, false, {77}, {77, 77, 77}},
        {"RGB", 3, false, {200, 100, 50}, {50, 100, 200}},
        {"CMYK, no ink", 4, false, {0, 0, 0, 0}, {255, 255, 255}},
        {"CMYK, full black", 4, false, {0, 0, 0, 255}, {0, 0, 0}},
        {"CMYK, cyan", 4, false, {255, 0, 0, 0}, {255, 255, 0}},
        {"CMYK, half black over yellow", 4, false, {0, 0, 255, 128}, {0, 127, 127}},
        {"Adobe CMYK, no ink", 4, true, {255, 255, 255, 255}, {255, 255, 255}},
        {"Adobe CMYK, magenta", 4, true, {255, 0, 255, 255}, {255, 0, 255}},
        {"Adobe CMYK, full black", 4, true, {255, 255, 255, 0}, {0, 0, 0}},
    };
    for (const ColourCase& c : kCases) {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 6 * 4; ++i)
            pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        const Thumbnail thumbnail = FromRows(Form(6, 4, c.components, c.invertedCmyk), pixels, 3, 4);
        ASSERT_EQ(thumbnail.width, 3u) << c.what;
        ASSERT_EQ(thumbnail.height, 2u) << c.what;
        EXPECT_EQ(PixelAt(thumbnail, 2, 1), c.bgr) << c.what;
    }
}

TEST(Thumbnail, AveragesEachAreaItCovers)
{
    // Grey, four wide and two high: each pair of columns becomes one pixel.
    const std::vector<unsigned char> grey = {0, 100, 200, 255,
                                             50, 50, 0, 1};
    const Thumbnail thumbnail = FromRows(Form(4, 2, 1), grey, 2, 2);
    ASSERT_EQ(thumbnail.width, 2u);
    ASSERT_EQ(thumbnail.height, 1u);
    EXPECT_EQ(PixelAt(thumbnail, 0, 0)[0], 50);   // (0 + 100 + 50 + 50) / 4
    EXPECT_EQ(PixelAt(thumbnail, 1, 0)[0], 114);  // (200 + 255 + 0 + 1) / 4, rounded
}

TEST(Thumbnail, MakesNothingOfWhatIsNoPicture)
{
    const std::vector<unsigned char> pixels(64, 0);
    RowForm twelveBits = Form(2, 2, 3);
    twelveBits.bits = 12;
    const std::pair<const char*, Thumbnail> kCases[] = {
        {"no width", FromRows(Form(0, 2, 3), pixels, 8, 2)},
        {"two components: no kind we make", FromRows(Form(2, 2, 2), pixels, 8, 2)},
        {"12-bit samples", FromRows(twelveBits, pixels, 8, 2)},
        {"no square", FromRows(Form(2, 2, 3), pixels, 0, 2)},
        {"a row missing", FromRows(Form(2, 2, 3), pixels, 8, 1)},
    };
    for (const auto& c : kCases)
        EXPECT_TRUE(c.second.Empty()) << c.first;
}

// A 3 x 2 thumbnail whose pixels are numbered 0 to 5 in their blue byte, row by row.
Thumbnail Numbered()
{
    Thumbnail thumbnail;
    thumbnail.width = 3;
    thumbnail.height = 2;
    for (int i = 0; i < 6; ++i)
        thumbnail.pixels.insert(thumbnail.pixels.end(), {static_cast<unsigned char>(i), 0, 0, 0});
    return thumbnail;
}

std::string Layout(const Thumbnail& thumbnail)
{
    std::string rows;
    for (unsigned y = 0; y < thumbnail.height; ++y) {
        for (unsigned x = 0; x < thumbnail.width; ++x)
            rows += static_cast<char>('0' + PixelAt(thumbnail, x, y)[0]);
        rows += y + 1 < thumbnail.height ? "/" : "";
    }
    return rows;
}

TEST(Thumbnail, ShowsEachOrientationAsThePageDoes)
{
    // Stored:  0 1 2
    //          3 4 5
    const std::pair<int, const char*> kCases[] = {
        {1, "012/345"},
        {2, "210/543"},     // mirrored left to right
        {3, "543/210"},     // half round
        {4, "345/012"},     // mirrored top to bottom
        {5, "03/14/25"},    // along the top-left diagonal
        {6, "30/41/52"},    // a quarter clockwise
        {7, "52/41/30"},    // along the other diagonal
        {8, "25/14/03"},    // a quarter anticlockwise
        {0, "012/345"},     // no orientation we know: as stored
        {9, "012/345"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Layout(OrientThumbnail(Numbered(), c.first)), c.second) << "orientation " << c.first;
}

}  // namespace
