// Thumbnails from the rows each reader hands over while it proves a picture: a small picture of
// every kind and form, top half one colour and bottom half another, gives a thumbnail showing both
// (palettes looked up, grey of any depth, 16-bit, CMYK, bilevel min-is-white, clear parts over
// the checker), the page's orientation beside it.
#include "BmpFiles.h"
#include "GifFiles.h"
#include "Picture.h"
#include "PngFiles.h"
#include "ThumbnailRows.h"
#include "TiffFiles.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned kSide = 16;  // the pictures', 8 x 8 in their thumbnails

struct Rgb {
    int r, g, b;
};

constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kBlue = {0, 0, 255};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kCyan = {0, 255, 255};

// Rows of kSide pixels, each pixel's bytes given: top half top, bottom half bottom.
std::string Halves(const std::string& top, const std::string& bottom)
{
    // Works for any pixel size of whole bytes, as each string is one pixel. 1-bit pixels need
    // BitHalves.
    std::string rows;
    for (unsigned y = 0; y < kSide; ++y)
        for (unsigned x = 0; x < kSide; ++x)
            rows += y < kSide / 2 ? top : bottom;
    return rows;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// Halves of 1-bit pixels, packed.
std::string BitHalves(int top, int bottom)
{
    std::string rows;
    // 16 pixels of one bit are 2 bytes per row, and 0xFF sets eight pixels at once.
    for (unsigned y = 0; y < kSide; ++y)
        rows += std::string(kSide / 8, static_cast<char>((y < kSide / 2 ? top : bottom) ? 0xFF : 0));
    return rows;
}

// A picture of kSide by kSide. An empty string means that libpng could not write it, which the
// test asserts against before proving.
std::string Png(int colourType, int bits, const std::string& pixels, const std::string& palette = {},
                const std::string& transparency = {}, bool interlaced = false)
{
    PngSpec spec;
    spec.width = spec.height = kSide;
    spec.colourType = colourType;
    spec.bitDepth = bits;
    spec.pixels = pixels;
    spec.palette = palette;
    spec.transparency = transparency;
    spec.interlaced = interlaced;
    return MakePng(spec);
}

// One page of kSide by kSide with the pixels as given; the tests change the returned page further
// for compression, alpha or orientation.
TiffPageSpec TiffPage(uint16_t bits, uint16_t samples, uint16_t photometric, const std::string& pixels)
{
    TiffPageSpec page;
    page.width = page.height = kSide;
    page.bits = bits;
    page.samples = samples;
    page.photometric = photometric;
    page.pixels = pixels;
    return page;
}

std::string Gif(int transparentIndex)
{
    GifSpec spec;
    spec.screenWidth = spec.screenHeight = kSide;
    // Entries are 0xRRGGBB: index 0, the top half, is red and index 1, the bottom half, blue. A
    // transparentIndex of -1 leaves both visible, 1 clears the bottom.
    spec.palette = {0xFF0000, 0x0000FF};
    GifFrameSpec frame;
    frame.width = frame.height = kSide;
    frame.transparentIndex = transparentIndex;
    frame.indices = Halves(Bytes({0}), Bytes({1}));
    spec.frames.push_back(frame);
    return MakeGif(spec);
}

// For 24 and 32 bits, top and bottom are a pixel's bytes in the file's order, blue first, so {0,
// 0, 255} is red. With a palette they are one index.
std::string Bmp(uint16_t bitCount, const std::string& top, const std::string& bottom,
                std::vector<uint32_t> palette = {})
{
    BmpSpec spec;
    spec.width = spec.height = kSide;
    spec.bitCount = bitCount;
    spec.palette = palette;
    spec.coloursUsed = static_cast<uint32_t>(palette.size());
    std::vector<std::string> rows;
    for (unsigned y = 0; y < kSide; ++y) {
        std::string row;
        for (unsigned x = 0; x < kSide; ++x)
            row += y < kSide / 2 ? top : bottom;
        // Below 8 bits the row still has one byte per pixel here and is packed now; from 8 bits on
        // its bytes are already those of the file.
        rows.push_back(bitCount < 8 ? PackedIndices(row, bitCount) : row);
    }
    spec.pixels = StoredRows(rows, false);
    return MakeBmp(spec);
}

// The value in this machine's byte order, which is how libtiff takes 16-bit samples. PNG's are
// big-endian everywhere, so its cases spell out the bytes.
std::string Native16(int value)
{
    std::string bytes(2, '\0');
    const uint16_t v = static_cast<uint16_t>(value);
    std::memcpy(&bytes[0], &v, 2);
    return bytes;
}

// The thumbnail's pixels are blue, green, red and a fourth byte that is not looked at. A
// difference of 3 per channel leaves room for rounding when colours are converted and averaged.
bool Near(const unsigned char* bgr, const Rgb& rgb)
{
    return std::abs(bgr[0] - rgb.b) <= 3 && std::abs(bgr[1] - rgb.g) <= 3 && std::abs(bgr[2] - rgb.r) <= 3;
}

TEST(ThumbnailRows, ShowEveryKindAsItsPageShows)
{
    TiffPageSpec palette = TiffPage(8, 1, PHOTOMETRIC_PALETTE, Halves(Bytes({1}), Bytes({2})));
    // A TIFF colour map holds all the reds, then all the greens, then all the blues, 256 of each
    // and 16 bits wide. Entry 2's blue is therefore at 512 + 2.
    palette.colourMap.assign(3 * 256, 0);
    palette.colourMap[1] = 0xFFFF;        // 1 red
    palette.colourMap[512 + 2] = 0xFFFF;  // 2 blue
    // With min-is-white a 0 is white, so the top half's zeros show white and the bottom half's
    // ones black.
    TiffPageSpec fax = TiffPage(1, 1, PHOTOMETRIC_MINISWHITE, BitHalves(0, 1));
    fax.compression = COMPRESSION_CCITTFAX4;
    // The bottom half is blue with alpha 0. White is expected there, so blue that shows through
    // means the alpha was not used.
    TiffPageSpec turned = TiffPage(8, 4, PHOTOMETRIC_RGB, Halves(Bytes({255, 0, 0, 255}), Bytes({0, 0, 255, 0})));
    turned.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    turned.orientation = 6;
    TiffPageSpec second = TiffPage(8, 3, PHOTOMETRIC_RGB, std::string(kSide * kSide * 3, '\0'));
    second.width = 4;
    // Black and 4 pixels wide, 4 x 16 x 3 = 192 bytes. Were its rows taken for the thumbnail, both
    // colours and shape would be wrong.
    second.pixels.resize(4 * kSide * 3);
    std::string exifPng = Png(2, 8, Halves(Bytes({255, 0, 0}), Bytes({0, 0, 255})));
    {
        // eXIf of orientation 6: a big-endian TIFF header and one entry.
        const std::string exif = Bytes({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0,
                                        0, 0, 0, 0, 0, 0});
        // Put in after IHDR. The thumbnail still has red on top, since the orientation is handed
        // on beside it and not applied to its rows.
        exifPng = WithPngChunk(exifPng, PngChunk("eXIf", exif));
    }
    struct Case {
        const char* what;
        std::string file;
        Rgb top, bottom;
        int orientation;
    };
    // The expected colours follow from each form. CMYK with only cyan full is (0, 255, 255), and
    // with only black full it is black. The tRNS key 7 is the top half's grey, so that half is
    // clear and shows the checker's white. In the 32-bit BMPs the fourth byte counts as alpha when
    // some pixel has it set; where it is 0 throughout, the picture must show as opaque.
    const Case kCases[] = {
        {"PNG RGB (its data copied)", Png(2, 8, Halves(Bytes({255, 0, 0}), Bytes({0, 0, 255}))), kRed, kBlue, 1},
        {"PNG RGB interlaced", Png(2, 8, Halves(Bytes({255, 0, 0}), Bytes({0, 0, 255})), {}, {}, true), kRed, kBlue, 1},
        {"PNG grey 16-bit", Png(0, 16, Halves(Bytes({0xFF, 0xFF}), Bytes({0, 0}))), kWhite, kBlack, 1},
        {"PNG palette 1-bit", Png(3, 1, BitHalves(0, 1), Bytes({255, 0, 0, 0, 0, 255})), kRed, kBlue, 1},
        {"PNG palette with a clear entry", Png(3, 1, BitHalves(0, 1), Bytes({255, 0, 0, 0, 0, 255}), Bytes({255, 0})),
         kRed, kWhite, 1},
        {"PNG RGBA, its foot clear", Png(6, 8, Halves(Bytes({255, 0, 0, 255}), Bytes({0, 0, 255, 0}))), kRed, kWhite, 1},
        {"PNG RGBA 16-bit, its foot clear",
         Png(6, 16, Halves(Bytes({255, 255, 0, 0, 0, 0, 255, 255}), Bytes({0, 0, 0, 0, 255, 255, 0, 0}))), kRed,
         kWhite, 1},
        {"PNG grey with a tRNS key", Png(0, 8, Halves(Bytes({7}), Bytes({0})), {}, Bytes({0, 7})), kWhite, kBlack, 1},
        {"PNG with eXIf", exifPng, kRed, kBlue, 6},
        {"TIFF RGB", MakeTiff({TiffPage(8, 3, PHOTOMETRIC_RGB, Halves(Bytes({255, 0, 0}), Bytes({0, 0, 255})))}), kRed,
         kBlue, 1},
        {"TIFF grey 16-bit", MakeTiff({TiffPage(16, 1, PHOTOMETRIC_MINISBLACK, Halves(Native16(65535), Native16(0)))}),
         kWhite, kBlack, 1},
        {"TIFF CMYK", MakeTiff({TiffPage(8, 4, PHOTOMETRIC_SEPARATED, Halves(Bytes({255, 0, 0, 0}), Bytes({0, 0, 0, 255})))}),
         kCyan, kBlack, 1},
        {"TIFF palette", MakeTiff({palette}), kRed, kBlue, 1},
        {"TIFF bilevel min-is-white, Group 4", MakeTiff({fax}), kWhite, kBlack, 1},
        {"TIFF RGBA turned, its foot clear", MakeTiff({turned}), kRed, kWhite, 6},
        {"TIFF of two pages: the first", MakeTiff({TiffPage(8, 3, PHOTOMETRIC_RGB, Halves(Bytes({255, 0, 0}), Bytes({0, 0, 255}))), second}),
         kRed, kBlue, 1},
        {"GIF", Gif(-1), kRed, kBlue, 1},
        {"GIF with a transparent index", Gif(1), kRed, kWhite, 1},
        {"BMP 24-bit", Bmp(24, Bytes({0, 0, 255}), Bytes({255, 0, 0})), kRed, kBlue, 1},
        {"BMP 32-bit, its fourth byte unused", Bmp(32, Bytes({0, 0, 255, 0}), Bytes({255, 0, 0, 0})), kRed, kBlue, 1},
        {"BMP 32-bit, its fourth byte alpha", Bmp(32, Bytes({0, 0, 255, 255}), Bytes({255, 0, 0, 0})), kRed, kWhite, 1},
        {"BMP 8-bit palette", Bmp(8, Bytes({1}), Bytes({0}), {0x0000FF, 0xFF0000}), kRed, kBlue, 1},
        {"BMP 1-bit", Bmp(1, Bytes({0}), Bytes({1}), {0xFFFFFF, 0x000000}), kWhite, kBlack, 1},
    };
    for (const Case& c : kCases) {
        ASSERT_FALSE(c.file.empty()) << c.what;
        // A square of 8 for pictures of 16 x 16, so each thumbnail pixel stands for 2 x 2 of the
        // picture's. The object serves one proof, which fills it while it reads the file.
        ThumbnailRows rows(8);
        ProvenPicture picture;
        ASSERT_EQ(ProvePicture(reinterpret_cast<const unsigned char*>(c.file.data()), c.file.size(), nullptr, &picture,
                               &rows),
                  PictureVerdict::Proven)
            << c.what;
        EXPECT_EQ(picture.pages.front().orientation, c.orientation) << c.what;
        // Asked for only after the verdict, because a proof that does not end well gives no
        // thumbnail.
        const Thumbnail thumbnail = rows.Take();
        ASSERT_EQ(thumbnail.width, 8u) << c.what;
        ASSERT_EQ(thumbnail.height, 8u) << c.what;
        // Inside each half, away from the line between them; the checker's white square is there.
        EXPECT_TRUE(Near(&thumbnail.pixels[(1 * 8 + 3) * 4], c.top)) << c.what;
        // Row 6, column 3, at 4 bytes a pixel: the picture's rows 12 and 13, well inside the
        // bottom half that starts at row 8.
        EXPECT_TRUE(Near(&thumbnail.pixels[(6 * 8 + 3) * 4], c.bottom)) << c.what;
    }
}

TEST(ThumbnailRows, AverageALargePictureAndShowClearPartsOverTheChecker)
{
    // 2,000 x 1,000 in a square of 100: sampled, not every pixel, yet the average of stripes.
    PngSpec spec;
    spec.width = 2000;
    spec.height = 1000;
    spec.colourType = 4;  // grey and alpha
    spec.bitDepth = 8;
    // The top 500 rows are opaque stripes one pixel wide, white at odd x and black at even x.
    // Samples taken at an even distance would hit one colour only and give 0 or 255 where the
    // average is about 128. The bottom 500 rows are wholly clear.
    for (uint32_t y = 0; y < spec.height; ++y)
        for (uint32_t x = 0; x < spec.width; ++x)
            spec.pixels += y < 500 ? Bytes({x % 2 ? 255 : 0, 255}) : Bytes({0, 0});
    const std::string file = MakePng(spec);
    ThumbnailRows rows(100);
    ProvenPicture picture;
    ASSERT_EQ(ProvePicture(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture, &rows),
              PictureVerdict::Proven);
    const Thumbnail thumbnail = rows.Take();
    // The longer side fills the square and the other keeps the shape: 2,000 x 1,000 becomes 100 x
    // 50, 20 pixels of the picture to one of the thumbnail each way.
    ASSERT_EQ(thumbnail.width, 100u);
    ASSERT_EQ(thumbnail.height, 50u);
    // Reads the first of a pixel's four bytes, its blue, which is enough because the colours here
    // are greys.
    auto grey = [&](unsigned x, unsigned y) { return static_cast<int>(thumbnail.pixels[(y * 100 + x) * 4]); };
    EXPECT_NEAR(grey(10, 5), 128, 8);  // black and white stripes, averaged
    // Row 48 is in the clear half, which starts at row 25. The black stored under the zero alpha
    // must not show; columns 3 and 11 fall on neighbouring squares of the checker.
    EXPECT_EQ(grey(3, 48), 255);       // clear: the checker's white square
    EXPECT_EQ(grey(11, 48), 204);      // and its grey one beside it
    // Taken once; a proof that stops early gives none.
    EXPECT_TRUE(rows.Take().Empty());
    ThumbnailRows cut(100);
    // Cut in the middle of its bytes. Rows may already have been handed over by then, and the
    // thumbnail must be empty all the same.
    const std::string half = file.substr(0, file.size() / 2);
    EXPECT_NE(ProvePicture(reinterpret_cast<const unsigned char*>(half.data()), half.size(), nullptr, &picture, &cut),
              PictureVerdict::Proven);
    EXPECT_TRUE(cut.Take().Empty());
}

}  // namespace
