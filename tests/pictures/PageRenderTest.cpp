// BMP, TIFF, PNG and GIF pages as a PDF reader shows them: each page written by the PDF writer,
// rendered by poppler, and held against the picture as ImageMagick decodes it (over white, where it
// has alpha; a GIF's first frame composed on its screen).
#include "BmpFiles.h"
#include "BmpReader.h"
#include "FileBytes.h"
#include "GifFiles.h"
#include "GifReader.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "PdfDocument.h"
#include "PngFiles.h"
#include "PngReader.h"
#include "TempDir.h"
#include "TiffFiles.h"
#include "TiffReader.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The picture's page as ImageMagick decodes it: three bytes a pixel, rows top down.
std::string ReferencePixels(const std::string& picturePath, int page, const std::string& options, int* width,
                            int* height)
{
    // The folder and the PPM in it last only for this call, so the pixels are returned as a copy
    // in a string.
    TempDir work;
    // The page number in brackets counts from 0. The options stand after the file name so that
    // they work on the picture already read, and before the alpha is flattened onto white. A depth
    // of 8 keeps each sample to one byte.
    const HostToolResult result = RunHostTool("convert " + ShellQuote(UnixPathOf(picturePath) + "[" +
                                                                      std::to_string(page) + "]") +
                                              options + " -background white -alpha remove -alpha off -depth 8 " +
                                              ShellQuote("ppm:" + UnixPathOf(work.Path("reference.ppm"))));
    const std::string ppm = ReadFileBytes(work.Path("reference.ppm"));
    int maxValue = 0, consumed = 0;
    // A failed tool leaves width and height as the caller set them. The %n stores how far the
    // header reached and does not count as a field, so a complete header gives 3, not 4.
    if (result.exitCode != 0 || std::sscanf(ppm.c_str(), "P6 %d %d %d%n", width, height, &maxValue, &consumed) != 3)
        return std::string();
    // Exactly one whitespace byte stands between the header and the samples. Skipping more would
    // eat a first sample that happens to have the value of a space or a newline.
    return ppm.substr(consumed + 1);
}

// A page as poppler shows it, one pixel a picture's pixel. Poppler smooths an image drawn at less
// than four times its size, so the page is rendered at four times and each pixel's centre taken.
RenderedPage RenderPixels(const std::string& pdfPath, int page)
{
    RenderedPage rendered;
    TempDir work;
    const std::string number = std::to_string(page);
    // A PDF unit is 1/72 inch, so 288 dots an inch draw four dots a unit, and a page of one unit a
    // pixel comes out at four times the picture's size. Pages count from 1 here, and -singlefile
    // keeps the page number out of the output's name, which is why page.ppm is read below.
    const HostToolResult result =
        RunHostTool("pdftoppm -r 288 -f " + number + " -l " + number + " -singlefile " +
                    ShellQuote(UnixPathOf(pdfPath)) + " " + ShellQuote(UnixPathOf(work.Path("page"))));
    const std::string ppm = ReadFileBytes(work.Path("page.ppm"));
    int width = 0, height = 0, maxValue = 0, consumed = 0;
    // The length is checked before any sample is read, since the loop below goes through a bare
    // pointer. The cast makes the product a size_t, so a large page cannot overflow an int.
    if (result.exitCode != 0 || std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &consumed) != 3 ||
        ppm.size() < consumed + 1 + static_cast<size_t>(width) * height * 3) {
        rendered.error = "pdftoppm: " + result.output;
        return rendered;
    }
    // These are the picture's measures again; the loops below stay inside the rendered rows
    // because the division rounds down.
    rendered.width = width / 4;
    rendered.height = height / 4;
    const char* pixels = ppm.data() + consumed + 1;
    // Picture pixel (x, y) is taken from column 4x + 2 of row 4y + 2. For a picture 6 pixels wide
    // the rendering is 24 wide, and pixel (1, 0) is read at (2 * 24 + 6) * 3 = byte 162.
    for (int y = 0; y < rendered.height; ++y)
        for (int x = 0; x < rendered.width; ++x)
            rendered.rgb.append(pixels + ((static_cast<size_t>(y) * 4 + 2) * width + x * 4 + 2) * 3, 3);
    return rendered;
}

// The largest gap between two samples at the same place. It stops at the end of the shorter string
// and gives 0 for an empty one, so the caller must compare the sizes first. Without the casts a
// signed char would make 0xFF and 0x00 differ by 1 instead of 255.
int LargestDifference(const std::string& a, const std::string& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])));
    return largest;
}

// One picture file and how closely its pages must match the reference. The tables below fill it by
// position, so the order of the members matters.
struct RenderCase {
    // Also the end of the test's name in GoogleTest, so it must be unique within its table and
    // hold only letters, digits and underscores.
    const char* name;
    std::string file;
    PictureKind kind;
    int tolerance;  // 0 where the samples are 8-bit and opaque; rounding of 16 bits and alpha otherwise
    // Put into the shell command as it is, right after the file name, so any text here must begin
    // with a space.
    const char* referenceOptions = "";  // what ImageMagick needs to show the page as a viewer does
};

std::string Bmp(uint16_t bits, uint32_t compression, const std::string& pixels, int width, int height,
                std::vector<uint32_t> masks = {})
{
    BmpSpec spec;
    spec.width = width, spec.height = height, spec.bitCount = bits, spec.compression = compression;
    spec.pixels = pixels;
    spec.masks = masks;
    // Only depths of up to 8 bits get a palette, with an entry for every index. Entry 1 is
    // 0x203040 + 0x0B1D2F = 0x2B4D6F, and from entry 21 on the sum passes 24 bits and the mask
    // cuts it. The step is odd, so the entries stay distinct and a wrong index shows as a wrong
    // colour.
    for (int i = 0; bits <= 8 && i < (1 << bits); ++i)
        spec.palette.push_back(static_cast<uint32_t>(i * 0x0B1D2F + 0x203040) & 0xFFFFFF);
    return MakeBmp(spec);
}

PngSpec Png(uint32_t width, uint32_t height, int bitDepth, int colourType, bool interlaced = false,
            const std::string& transparency = "")
{
    PngSpec spec;
    spec.width = width, spec.height = height, spec.bitDepth = bitDepth, spec.colourType = colourType;
    spec.interlaced = interlaced;
    spec.pixels = PngPatternRows(width, height, PngChannels(colourType), bitDepth);
    spec.transparency = transparency;
    // Only colour type 3 has a palette, one entry for each index the depth allows. The casts keep
    // the low 8 bits: entry 3 is 111, 167 and 279 - 256 = 23.
    for (int i = 0; colourType == 3 && i < (1 << bitDepth); ++i)
        spec.palette += {static_cast<char>(i * 37), static_cast<char>(200 - i * 11), static_cast<char>(i * 93)};
    return spec;
}

// Transparency strings are given with their lengths because they hold zero bytes, at which a plain
// literal would end. Where the alpha is all or nothing the tolerance stays 0; blending partial
// alpha with white rounds, and gets 2.
std::vector<RenderCase> PngRenderCases()
{
    // Rows of every filter, from libpng's choice; transparency over the white page.
    return {
        {"PngRgb8", MakePng(Png(33, 21, 8, 2)), PictureKind::Png, 0},
        {"PngGrey1", MakePng(Png(45, 7, 1, 0)), PictureKind::Png, 0},
        {"PngGrey4Interlaced", MakePng(Png(19, 13, 4, 0, true)), PictureKind::Png, 0},
        {"PngGrey16", MakePng(Png(17, 9, 16, 0)), PictureKind::Png, 1},
        {"PngPalette2", MakePng(Png(23, 6, 2, 3)), PictureKind::Png, 0},
        {"PngRgb16Interlaced", MakePng(Png(29, 17, 16, 2, true)), PictureKind::Png, 1},
        {"PngRgba8", MakePng(Png(21, 11, 8, 6)), PictureKind::Png, 2},
        {"PngGreyAlpha16Interlaced", MakePng(Png(15, 10, 16, 4, true)), PictureKind::Png, 2},
        {"PngPaletteOneClearEntry", MakePng(Png(27, 8, 4, 3, false, std::string("\xFF\0\xFF", 3))),
         PictureKind::Png, 0},
        {"PngPalettePartlyClear", MakePng(Png(27, 8, 8, 3, false, std::string("\x80\0\xFF\x20", 4))),
         PictureKind::Png, 2},
        {"PngGreyKey", MakePng(Png(20, 9, 8, 0, false, std::string("\0\x65", 2))), PictureKind::Png, 0},
    };
}

// Sets only the frame's place, size and indices. Interlacing, an own palette and a transparent
// index are for the caller to add to the result.
GifFrameSpec GifFrame(int left, int top, int width, int height, int colours, int seed = 0)
{
    GifFrameSpec frame;
    frame.left = left, frame.top = top, frame.width = width, frame.height = height;
    frame.indices = PatternIndices(width, height, colours, seed);
    return frame;
}

// The colour count sizes the screen's palette alone, and the background is an index into it.
// Frames may be made for more colours than that if they bring their own palette.
std::string Gif(int width, int height, int colours, std::vector<GifFrameSpec> frames, int background = 0)
{
    GifSpec spec;
    spec.screenWidth = width, spec.screenHeight = height;
    spec.palette = PatternPalette(colours);
    spec.background = background;
    spec.frames = std::move(frames);
    return MakeGif(spec);
}

std::vector<RenderCase> GifRenderCases()
{
    // The frame is made for 32 colours while its screen has a palette of 4, so a reader that took
    // the screen's palette instead of the frame's own would get the colours wrong.
    GifFrameSpec interlaced = GifFrame(0, 0, 19, 23, 32, 1);
    interlaced.interlaced = true;
    interlaced.palette = PatternPalette(32, 3);
    GifFrameSpec keyed = GifFrame(0, 0, 17, 9, 16, 2);
    keyed.transparentIndex = 6;
    GifFrameSpec offsetKeyed = GifFrame(4, 3, 9, 7, 16, 4);
    offsetKeyed.transparentIndex = 2;
    // Does not cover its screen and has its own palette. Its case names a background index of 5,
    // yet the page is expected to be white around the frame, which is why it is compared with the
    // other reference options.
    GifFrameSpec ownTable = GifFrame(2, 3, 7, 5, 16, 8);
    ownTable.palette = PatternPalette(16, 8);
    // Lies over the first frame in other colours, so a page that mixed it in would differ from the
    // reference, which is taken from frame 0.
    GifFrameSpec later = GifFrame(1, 1, 6, 5, 16, 5);
    later.palette = PatternPalette(16, 6);
    const char* composed = " -coalesce";
    // Where the page is bare around the frame: ImageMagick would paint the screen's background there.
    const char* bare = " -background white -flatten";
    return {
        {"GifAllIndices", Gif(31, 17, 256, {GifFrame(0, 0, 31, 17, 256)}), PictureKind::Gif, 0, composed},
        {"GifInterlacedLocalPalette", Gif(19, 23, 4, {interlaced}), PictureKind::Gif, 0, composed},
        {"GifTransparentIndex", Gif(17, 9, 16, {keyed}), PictureKind::Gif, 0, composed},
        {"GifOffsetFrameTransparentIndex", Gif(15, 12, 16, {offsetKeyed}), PictureKind::Gif, 0, composed},
        {"GifOffsetFrameOnTheBackground", Gif(15, 12, 16, {GifFrame(3, 5, 10, 6, 16, 7)}, 5), PictureKind::Gif, 0,
         composed},
        {"GifOffsetFrameOwnTableBare", Gif(15, 12, 16, {ownTable}, 5), PictureKind::Gif, 0, bare},
        {"GifAnimatedFirstFrame", Gif(12, 10, 16, {GifFrame(0, 0, 12, 10, 16), later}), PictureKind::Gif, 0, composed},
    };
}

std::vector<RenderCase> RenderCases()
{
    TiffPageSpec g4White = PatternPage(203, 41, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4);
    TiffPageSpec g4Black = PatternPage(203, 41, 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_CCITTFAX4);
    TiffPageSpec g3 = PatternPage(150, 30, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX3);
    TiffPageSpec g3TwoD = g3;
    g3TwoD.faxOptions = GROUP3OPT_2DENCODING;
    TiffPageSpec palette = PatternPage(31, 9, 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_LZW);
    // TIFF keeps a colour map as all reds, then all greens, then all blues, so the channel is the
    // outer loop. Multiplying by 257 puts the same value in both bytes of a 16-bit entry: red 1 is
    // 111, stored as 0x6F6F, and comes back to 8 bits exactly.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            palette.colourMap.push_back(static_cast<uint16_t>(((i * (c + 3) * 37) & 0xFF) * 257));
    TiffPageSpec rgba = PatternPage(21, 11, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE);
    rgba.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    // With tiles of 16 the 40 x 37 picture needs three across and three down. The last column has
    // only 8 pixels of picture and the last row only 5, so the padding in the edge tiles must be
    // cut off.
    TiffPageSpec tiles = PatternPage(40, 37, 16, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW);
    tiles.tileSize = 16;
    // 8 bits: ImageMagick reads 2 and 4-bit min-is-white strips the wrong way round.
    TiffPageSpec grey = PatternPage(29, 13, 8, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_PACKBITS);
    std::string rows24, rows8, rows32;
    for (int i = 0; i < 8 * 8 * 3; ++i)  // 6 pixels and 2 bytes of padding a row
        rows24 += static_cast<char>(i * 7);
    // A row of 8 one-byte pixels is already a multiple of four bytes, so unlike the 24-bit rows it
    // has no padding.
    for (int i = 0; i < 8 * 5; ++i)
        rows8 += static_cast<char>(i * 13);
    // The masks given with this case put blue in the first byte, then green, red and alpha. Alpha
    // runs from 0 to 23 * 11 = 253 without wrapping, so the blend with white is tried over nearly
    // its whole range.
    for (int i = 0; i < 6 * 4; ++i)
        rows32 += std::string{static_cast<char>(i * 9), static_cast<char>(i * 5), static_cast<char>(200 - i),
                              static_cast<char>(i * 11)};
    const std::string rle4 = {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1};
    return {
        {"TiffGroup4MinIsWhite", MakeTiff({g4White}), PictureKind::Tiff, 0},
        {"TiffGroup4MinIsBlack", MakeTiff({g4Black}), PictureKind::Tiff, 0},
        {"TiffGroup3", MakeTiff({g3}), PictureKind::Tiff, 0},
        {"TiffGroup3TwoDimensional", MakeTiff({g3TwoD}), PictureKind::Tiff, 0},
        {"TiffPalette", MakeTiff({palette}), PictureKind::Tiff, 0},
        {"TiffGreyMinIsWhite", MakeTiff({grey}), PictureKind::Tiff, 0},
        {"TiffRgbaAndTiles16", MakeTiff({rgba, tiles}), PictureKind::Tiff, 2},
        {"Bmp24", Bmp(24, 0, rows24, 6, 8), PictureKind::Bmp, 0},
        {"Bmp8", Bmp(8, 0, rows8, 8, 5), PictureKind::Bmp, 0},
        {"BmpRle4", Bmp(4, 2, rle4, 5, 2), PictureKind::Bmp, 0},
        {"Bmp32Alpha", Bmp(32, 3, rows32, 6, 4, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}), PictureKind::Bmp, 2},
    };
}

// Calls the format's own reader directly, by the kind written in the table. A new kind needs a
// case of its own, or its bytes go to the BMP reader.
PictureVerdict Prove(const RenderCase& c, ProvenPicture* picture)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(c.file.data());
    switch (c.kind) {
    case PictureKind::Tiff: return ProveTiff(bytes, c.file.size(), nullptr, picture);
    case PictureKind::Png: return ProvePng(bytes, c.file.size(), nullptr, picture);
    case PictureKind::Gif: return ProveGif(bytes, c.file.size(), nullptr, picture);
    default: return ProveBmp(bytes, c.file.size(), nullptr, picture);
    }
}

class PageRenders : public testing::TestWithParam<RenderCase> {};

TEST_P(PageRenders, ShowThePicturesOwnPixels)
{
    const RenderCase& c = GetParam();
    // Catches a maker that produced nothing, before an empty file is blamed on the reader.
    ASSERT_FALSE(c.file.empty());
    TempDir work;
    const std::string picturePath = work.Path(std::string("picture.") + KindName(c.kind));
    ASSERT_TRUE(WriteFileBytes(picturePath, c.file));
    ProvenPicture picture;
    ASSERT_EQ(PictureVerdict::Proven, Prove(c, &picture));

    const std::string pdfPath = work.Path("pages.pdf");
    CPdfDocument document;
    ASSERT_TRUE(document.Open(pdfPath));
    // Every page the reader proved goes into one document, in order, so page i of the picture is
    // page i + 1 of the PDF. The file is looked at only after Finish.
    for (const PicturePage& page : picture.pages)
        ASSERT_EQ(PdfPageResult::Added,
                  document.AddPage(page.image, PlainPagePlan(page.image.width, page.image.height)));
    ASSERT_TRUE(document.Finish());
    // A structural fault is reported without ending the test, so the pixel comparison below still
    // shows whether the page looks right.
    EXPECT_EQ("", QpdfFaults(pdfPath));

    for (size_t i = 0; i < picture.pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const RenderedPage rendered = RenderPixels(pdfPath, static_cast<int>(i + 1));
        ASSERT_EQ("", rendered.error);
        int width = 0, height = 0;
        // If ImageMagick failed, width and height are still 0 and the next assertion ends the
        // test.
        const std::string reference = ReferencePixels(picturePath, static_cast<int>(i), c.referenceOptions, &width, &height);
        ASSERT_EQ(width, rendered.width);
        ASSERT_EQ(height, rendered.height);
        // Needed before LargestDifference, which would pass over the missing end of a shorter
        // picture without a word.
        ASSERT_EQ(reference.size(), rendered.rgb.size());
        EXPECT_LE(LargestDifference(reference, rendered.rgb), c.tolerance);
    }
}

// The three tables run through the same test body under their own prefixes, giving names such as
// Kinds/PageRenders.ShowThePicturesOwnPixels/TiffGroup3.
INSTANTIATE_TEST_SUITE_P(Kinds, PageRenders, testing::ValuesIn(RenderCases()),
                         [](const testing::TestParamInfo<RenderCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Png, PageRenders, testing::ValuesIn(PngRenderCases()),
                         [](const testing::TestParamInfo<RenderCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Gif, PageRenders, testing::ValuesIn(GifRenderCases()),
                         [](const testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

}  // namespace
