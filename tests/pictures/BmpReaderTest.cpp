// The BMP reader: every depth and coding decodes to the picture's own samples; damaged, cut and
// swollen files are refused with their reason; fuzzed files neither crash nor hang.
#include "BmpFiles.h"
#include "BmpReader.h"
#include "DamagedVariants.h"
#include "DecodedStreams.h"

#include <gtest/gtest.h>


namespace {

// Checks ProveBmp against files built by BmpFiles. The picture tests work out the expected samples
// top row first, have the same rows stored in file order, and compare the page's inflated stream
// with them; other tests cover run-length codes, profiles, refusals and random damage. Prove runs
// the reader and compares the verdict without stopping the test, so tests assert the page count
// before they look into a page.
ProvenPicture Prove(const std::string& file, PictureVerdict expected = PictureVerdict::Proven)
{
    ProvenPicture picture;
    const PictureVerdict verdict =
        ProveBmp(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture);
    EXPECT_EQ(static_cast<int>(expected), static_cast<int>(verdict));
    EXPECT_EQ(PictureKind::Bmp, picture.kind);
    return picture;
}

// A small picture's indices: every value of the depth, in a pattern that shows a row flipped.
std::string IndicesOfRow(int width, int row, int bits)
{
    std::string indices;
    // At 4 bits row 0 begins 0 3 6 9 and row 1 begins 5 8 11 14.
    for (int x = 0; x < width; ++x)
        indices += static_cast<char>((x * 3 + row * 5) % (1 << bits));
    return indices;
}

// Red, green and blue step by 3, 5 and 7, so swapped channels show: entry 1 is 0x132537. From
// entry 80 the sum runs past 24 bits; MakeBmp and RgbPalette both drop the excess.
std::vector<uint32_t> Palette(int entries)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(static_cast<uint32_t>(0x102030 + i * 0x030507));
    return palette;
}

// The palette expected on the page: red first, three bytes an entry, filled up to entries. Those
// the file doesn't give stay 0, so a 5-entry palette at 8 bits leaves 251 black ones.
std::string RgbPalette(const std::vector<uint32_t>& palette, int entries)
{
    std::string rgb(entries * 3, '\0');
    for (size_t i = 0; i < palette.size() && static_cast<int>(i) < entries; ++i) {
        rgb[i * 3] = static_cast<char>(palette[i] >> 16);
        rgb[i * 3 + 1] = static_cast<char>(palette[i] >> 8);
        rgb[i * 3 + 2] = static_cast<char>(palette[i]);
    }
    return rgb;
}

struct PaletteCase {
    // Becomes the end of the test's name, where gtest takes only letters, digits and underscores.
    const char* name;
    uint32_t headerSize;
    int bits;
    int width;
    bool topDown;
    int paletteEntries;  // fewer than the depth holds: higher indices show black
};

class BmpPalettePictures : public testing::TestWithParam<PaletteCase> {};

// The reader should keep the indices packed at their own depth rather than turn them into RGB.
// expected is gathered top row first whatever the file's row order, so bottom-up and top-down
// files must give the same stream.
TEST_P(BmpPalettePictures, KeepTheirIndicesAndPalette)
{
    const PaletteCase& c = GetParam();
    const int height = 5;
    std::vector<std::string> rows;
    std::string expected;
    for (int y = 0; y < height; ++y) {
        rows.push_back(PackedIndices(IndicesOfRow(c.width, y, c.bits), c.bits));
        // Without the file's row padding: 9 two-bit indices take 3 bytes here and 4 in the file.
        expected += rows.back();
    }
    BmpSpec spec;
    spec.headerSize = c.headerSize;
    spec.width = c.width;
    spec.height = c.topDown ? -height : height;
    spec.bitCount = static_cast<uint16_t>(c.bits);
    spec.palette = Palette(c.paletteEntries);
    // The 12-byte header has no field for this count, so its case gives all 16 entries of its
    // depth.
    spec.coloursUsed = c.headerSize == 12 ? 0 : static_cast<uint32_t>(c.paletteEntries);
    spec.pixels = StoredRows(rows, c.topDown);

    ProvenPicture picture = Prove(MakeBmp(spec));
    ASSERT_EQ(1u, picture.pages.size());
    const PdfImage& image = picture.pages[0].image;
    EXPECT_EQ(c.width, image.width);
    EXPECT_EQ(height, image.height);
    EXPECT_EQ(c.bits, image.bitsPerComponent);
    EXPECT_EQ(PdfFilter::Flate, image.filter);
    EXPECT_EQ(PdfComponents::RGB, image.colour.components);
    // The page's palette has the full size of the depth, also where the file's is shorter.
    EXPECT_EQ(1 << c.bits, image.colour.paletteEntries);
    EXPECT_EQ(RgbPalette(spec.palette, 1 << c.bits), BytesOf(image.colour.palette));
    EXPECT_EQ(expected, InflatedStream(image));
    EXPECT_FALSE(picture.pages[0].hasSoftMask);
}

// The widths leave different remainders: 13 one-bit indices fill 2 bytes and need 2 of padding, 7
// four-bit ones fill 4 bytes with a spare half byte and need none, and 21 eight-bit ones need 3.
INSTANTIATE_TEST_SUITE_P(Depths, BmpPalettePictures,
                         testing::Values(PaletteCase{"OneBitOddWidth", 40, 1, 13, false, 2},
                                         PaletteCase{"TwoBits", 40, 2, 9, false, 4},
                                         PaletteCase{"FourBitsTopDown", 40, 4, 7, true, 16},
                                         PaletteCase{"EightBitsShortPalette", 40, 8, 21, false, 5},
                                         PaletteCase{"EightBitsV5", 124, 8, 4, false, 256},
                                         PaletteCase{"Os2CoreFourBits", 12, 4, 5, false, 16}),
                         [](const testing::TestParamInfo<PaletteCase>& info) { return info.param.name; });

// 24 and 32-bit pictures: the colour of pixel (x, y) and its alpha.
uint32_t ColourAt(int x, int y)
{
    // Each channel follows x and y differently, so swapped channels, rows or columns show. Pixel
    // (1, 2) has red 42, green 107 and blue 26, that is 0x2A6B1A.
    return static_cast<uint32_t>((x * 40 + y) & 0xFF) << 16 | static_cast<uint32_t>((y * 50 + 7) & 0xFF) << 8 |
           static_cast<uint32_t>((x * y * 13) & 0xFF);
}

unsigned char AlphaAt(int x, int y)
{
    // Column 0 is opaque and the others vary; (4, 3) gives 300, which wraps to 44.
    return static_cast<unsigned char>(x == 0 ? 255 : (x * 60 + y * 20) & 0xFF);
}

struct ColourCase {
    const char* name;
    uint32_t headerSize;
    int bits;
    uint32_t compression;
    std::vector<uint32_t> masks;  // red, green, blue, alpha as stored
    bool topDown;
    // Only Varied stores AlphaAt's values; None and Zero both store 0. Two cases with kBgrx differ
    // in this alone: a fourth byte that is 0 everywhere must give no soft mask, a varied one must
    // give one.
    enum Alpha { None, Zero, Varied } alpha;
    bool softMask;  // whether the page carries it
};

// Squeezes a pixel's 8-bit channels into the widths of its masks and writes the value low byte
// first. 24-bit pixels have no masks and are written as blue, green, red.
std::string StoredPixel(const ColourCase& c, int x, int y)
{
    const uint32_t rgb = ColourAt(x, y);
    const uint32_t alpha = c.alpha == ColourCase::Varied ? AlphaAt(x, y) : 0;
    std::string bytes;
    if (c.bits == 24) {
        bytes += static_cast<char>(rgb), bytes += static_cast<char>(rgb >> 8), bytes += static_cast<char>(rgb >> 16);
        return bytes;
    }
    uint32_t value = 0;
    const uint32_t components[4] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, alpha};
    // components and masks share one order, so with three masks the alpha is never stored and its
    // bits stay 0.
    for (size_t i = 0; i < c.masks.size(); ++i) {
        const uint32_t mask = c.masks[i];
        // A mask of 0 has no set bit for the loop below to stop at.
        if (mask == 0)
            continue;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        // This is the channel's largest value as long as the mask's bits are adjacent: 0x07E0
        // gives shift 5 and max 63. Green 107 then becomes 107 * 63 / 255 = 26.
        const uint32_t max = mask >> shift;
        value |= (components[i] * max / 255) << shift;
    }
    for (int i = 0; i < c.bits / 8; ++i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

// What a decoder shows for the stored pixel: each channel scaled from its mask's width to 8 bits.
std::string ExpectedSamples(const ColourCase& c, const std::string& stored, std::string* alpha)
{
    // Starts from the stored bytes and not from ColourAt, so what a narrow mask lost is lost in
    // the expectation too: green 107 stored as 26 of 63 is expected back as 105.
    uint32_t value = 0;
    for (size_t i = 0; i < stored.size(); ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(stored[i])) << (8 * i);
    std::string rgb;
    // The 24-bit cases leave masks empty, so they get fixed ones here and c.masks isn't indexed.
    const uint32_t masks[3] = {c.bits == 24 ? 0xFF0000 : c.masks[0], c.bits == 24 ? 0xFF00 : c.masks[1],
                               c.bits == 24 ? 0xFF : c.masks[2]};
    for (uint32_t mask : masks) {
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const uint32_t max = mask >> shift;
        // Adding max / 2 rounds to the nearest value. A reader that scales in another way could
        // differ by one and fail.
        rgb += static_cast<char>((((value >> shift) & max) * 255 + max / 2) / max);
    }
    // Alpha gathers over all pixels in the caller's string, while rgb is returned for this pixel
    // alone. It is gathered even when the page should have no soft mask; the test then doesn't
    // compare it.
    if (c.masks.size() == 4) {
        int shift = 0;
        while (!((c.masks[3] >> shift) & 1))
            ++shift;
        const uint32_t max = c.masks[3] >> shift;
        *alpha += static_cast<char>((((value >> shift) & max) * 255 + max / 2) / max);
    }
    return rgb;
}

class BmpColourPictures : public testing::TestWithParam<ColourCase> {};

// One stored pixel serves twice: it goes into the file's row, and its expected samples are worked
// out from the same bytes. Rows are built top first and StoredRows puts them in file order.
TEST_P(BmpColourPictures, DecodeToTheirSamplesAndAlpha)
{
    const ColourCase& c = GetParam();
    const int width = 5, height = 4;
    std::vector<std::string> rows;
    std::string expectedRgb, expectedAlpha;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::string stored = StoredPixel(c, x, y);
            row += stored;
            expectedRgb += ExpectedSamples(c, stored, &expectedAlpha);
        }
        rows.push_back(row);
    }
    BmpSpec spec;
    spec.headerSize = c.headerSize;
    spec.width = width;
    spec.height = c.topDown ? -height : height;
    spec.bitCount = static_cast<uint16_t>(c.bits);
    spec.compression = c.compression;
    // With compression 0 a 40-byte header carries no masks and the channel layout is fixed. The
    // masks of such a case only serve StoredPixel and ExpectedSamples.
    if (c.compression != 0 || c.headerSize > 40)
        spec.masks = c.masks;
    // Only red, green and blue masks follow a 40-byte header; a fourth would be one more word
    // before the pixels.
    if (c.compression == 3 && c.headerSize == 40)
        spec.masks.resize(3);
    spec.pixels = StoredRows(rows, c.topDown);

    ProvenPicture picture = Prove(MakeBmp(spec));
    ASSERT_EQ(1u, picture.pages.size());
    const PicturePage& page = picture.pages[0];
    EXPECT_EQ(8, page.image.bitsPerComponent);
    EXPECT_EQ(PdfComponents::RGB, page.image.colour.components);
    EXPECT_EQ(0, page.image.colour.paletteEntries);
    EXPECT_EQ(expectedRgb, InflatedStream(page.image));
    ASSERT_EQ(c.softMask, page.hasSoftMask);
    // The 12-byte header has no resolution fields to read.
    if (c.headerSize != 12) {
        // 3780 * 0.0254 is 96.012, hence the tolerance.
        EXPECT_NEAR(96.0, page.xDpi, 0.05);  // 3780 pixels a metre
    }
    if (c.softMask) {
        // The image must point at the mask held in its own page, also after Prove has returned the
        // picture.
        EXPECT_EQ(&page.softMask, page.image.softMask);
        EXPECT_EQ(PdfComponents::Gray, page.softMask.colour.components);
        EXPECT_EQ(8, page.softMask.bitsPerComponent);
        EXPECT_EQ(expectedAlpha, InflatedStream(page.softMask));
    } else {
        EXPECT_EQ(nullptr, page.image.softMask);
    }
}

// A 32-bit pixel without masks in the file lies as blue, green, red and a fourth byte, which may
// be alpha.
const std::vector<uint32_t> kBgrx = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};

// The V4 case keeps alpha in the lowest byte and the colours above it, so a reader that assumes
// the usual order fails. Five pixels make rows of 15 bytes at 24 bits and 10 at 16 bits, so both
// need padding.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpColourPictures,
    testing::Values(ColourCase{"TwentyFourBits", 40, 24, 0, {}, false, ColourCase::None, false},
                    ColourCase{"TwentyFourBitsTopDownV5", 124, 24, 0, {}, true, ColourCase::None, false},
                    ColourCase{"Os2CoreTwentyFourBits", 12, 24, 0, {}, false, ColourCase::None, false},
                    ColourCase{"ThirtyTwoBitsUnusedByte", 40, 32, 0, kBgrx, false, ColourCase::Zero, false},
                    ColourCase{"ThirtyTwoBitsAlphaByte", 40, 32, 0, kBgrx, false, ColourCase::Varied, true},
                    ColourCase{"ThirtyTwoBitsV4AlphaMask", 108, 32, 3, {0xFF00, 0xFF0000, 0xFF000000u, 0xFF},
                               true, ColourCase::Varied, true},
                    ColourCase{"ThirtyTwoBitsNoAlphaMask", 40, 32, 3, {0xFF0000, 0xFF00, 0xFF}, false,
                               ColourCase::Varied, false},
                    ColourCase{"SixteenBits555", 40, 16, 0, {0x7C00, 0x03E0, 0x001F}, false, ColourCase::None,
                               false},
                    ColourCase{"SixteenBits565Fields", 40, 16, 3, {0xF800, 0x07E0, 0x001F}, false,
                               ColourCase::None, false},
                    ColourCase{"SixteenBits4444V5", 124, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, false,
                               ColourCase::Varied, true}),
    [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

// Run-length data: codes as the format writes them.
std::string Rle(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// data goes in as it is, so a test may pass codes that are cut or lead out of the picture.
// Compression 1 is the 8-bit run coding and 2 the 4-bit one; the palette is full, so coloursUsed
// can stay 0.
BmpSpec RleSpec(int bits, int width, int height, const std::string& data)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = static_cast<uint16_t>(bits);
    spec.compression = bits == 8 ? 1 : 2;
    spec.palette = Palette(1 << bits);
    spec.pixels = data;
    return spec;
}

// A code with a count above 0 is a run; after a 0 comes a row end (0), the picture's end (1), a
// move (2) or a literal's length. The literal 1 2 3 has a padding byte to keep codes on even
// offsets. Pixels that a move or an early row end skips must come out as index 0.
TEST(BmpRunLength, EightBitsWithMovesAndEndsPutOutTopRowFirst)
{
    // 6 x 4, bottom-up: the first codes are the picture's last row.
    const std::string data = Rle({3, 7, 0, 3, 1, 2, 3, 0, 0, 0,  // bottom row: 7 7 7 1 2 3
                                  0, 2, 2, 1,                    // move 2 right and 1 up: row 1 stays 0
                                  2, 9, 0, 0,                    // row 2 from x 2: . . 9 9 . .
                                  6, 4, 0, 1});                  // the top row, then the end
    ProvenPicture picture = Prove(MakeBmp(RleSpec(8, 6, 4, data)));
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_EQ(8, picture.pages[0].image.bitsPerComponent);
    const std::string expected = Rle({4, 4, 4, 4, 4, 4, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 1, 2, 3});
    EXPECT_EQ(expected, InflatedStream(picture.pages[0].image));
}

// A run at 4 bits takes the two halves of its byte in turn. Five indices fill two and a half
// bytes, so each expected row ends in a spare half byte of 0.
TEST(BmpRunLength, FourBitsOddWidthAlternatesItsIndices)
{
    const std::string data = Rle({5, 0x12, 0, 0,          // bottom row: 1 2 1 2 1
                                  0, 5, 0x34, 0x56, 0x70, 0,  // literal 3 4 5 6 7, padded to 16 bits
                                  0, 1});
    ProvenPicture picture = Prove(MakeBmp(RleSpec(4, 5, 2, data)));
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_EQ(4, picture.pages[0].image.bitsPerComponent);
    EXPECT_EQ(Rle({0x34, 0x56, 0x70, 0x12, 0x12, 0x10}), InflatedStream(picture.pages[0].image));
}

// Both rows are filled when the data stops, so nothing is missing. RleCut below stops within a
// code and is refused.
TEST(BmpRunLength, AFullPictureWithoutItsEndCodePasses)
{
    Prove(MakeBmp(RleSpec(8, 2, 2, Rle({2, 1, 0, 0, 2, 3}))));
}

// The stored pixels have three channels, so an RGB profile fits and a GRAY one contradicts them. A
// contradiction costs only the profile: the picture is still proven, with a note that says so.
TEST(BmpProfile, AnEmbeddedRgbProfileIsTheColourSpaceAndAContradictingOneIsLeftOut)
{
    BmpSpec spec;
    spec.headerSize = 124;
    spec.width = 2;
    spec.height = 1;
    // Two 24-bit pixels take 6 bytes, padded to 8.
    spec.pixels = std::string(8, '\x40');
    spec.profile = FakeIccProfile("RGB ");
    const std::string file = MakeBmp(spec);  // the page points into it
    ProvenPicture rgb = Prove(file);
    ASSERT_EQ(1u, rgb.pages.size());
    EXPECT_EQ(spec.profile, BytesOf(rgb.pages[0].image.colour.iccProfile));
    EXPECT_TRUE(rgb.notes.empty());

    spec.profile = FakeIccProfile("GRAY");
    ProvenPicture gray = Prove(MakeBmp(spec));
    ASSERT_EQ(1u, gray.pages.size());
    EXPECT_EQ(0u, gray.pages[0].image.colour.iccProfile.size);
    ASSERT_EQ(1u, gray.notes.size());
    EXPECT_EQ(PictureNote::ProfileLeftOut, gray.notes[0]);
}

struct RefusalCase {
    const char* name;
    std::string file;
    PictureVerdict verdict;
};

// A whole 24-bit picture in one grey. Rows are padded to 4 bytes: at width 10 they take 32, so 10
// rows make 320.
std::string Plain24(int width, int height)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.pixels = std::string(static_cast<size_t>((width * 3 + 3) / 4 * 4) * height, '\x55');
    return MakeBmp(spec);
}

// The height field is at 14 + 4 + 4 = 22 in files whose info header has 40 bytes or more. Nothing
// else changes, so the file can claim more rows than it holds.
std::string WithHeight(std::string file, int32_t height)
{
    for (int i = 0; i < 4; ++i)
        file[22 + i] = static_cast<char>((static_cast<uint32_t>(height) >> (8 * i)) & 0xFF);
    return file;
}

std::vector<RefusalCase> RefusalCases()
{
    const std::string whole = Plain24(10, 10);
    // Has a valid size but no pixels, which is told apart from rows that were cut.
    BmpSpec headerOnly;
    headerOnly.width = 10;
    headerOnly.height = 10;
    BmpSpec fields;
    fields.width = 2, fields.height = 1, fields.bitCount = 32, fields.compression = 3;
    // Green and blue share bit 8.
    fields.masks = {0xFF0000, 0xFF00, 0x1FF};  // overlapping
    fields.pixels = std::string(8, '\0');
    BmpSpec jpeg = headerOnly;
    jpeg.compression = 4;
    jpeg.pixels = "\xFF\xD8\xFF";
    // The verdict depends on what is wrong, not only on missing bytes. 100000 x 100000 claims 30
    // GB and is too large, while 100 x 20000 claims 6 MB and is merely incomplete. RleCut ends
    // after a run's count, RleMovesOut goes 5 right in a row of 4, and RlePastLastRow draws after
    // its single row has ended. RleEmptyHugePicture would need 900 million pixels from one end
    // code.
    return {
        {"NotBmp", "PNG and more", PictureVerdict::NotAPicture},
        {"HeaderCut", whole.substr(0, 30), PictureVerdict::Incomplete},
        {"RowsCut", whole.substr(0, whole.size() - 5), PictureVerdict::Incomplete},
        {"HeaderOnly", MakeBmp(headerOnly), PictureVerdict::NoPictureData},
        {"ZeroWidth", MakeBmp(BmpSpec{40, 0, 1, 24, 0, {}, {}, 0, "abcd", ""}), PictureVerdict::Damaged},
        {"OverlappingMasks", MakeBmp(fields), PictureVerdict::Damaged},
        {"JpegInside", MakeBmp(jpeg), PictureVerdict::NotCarriable},
        {"HugeInATinyFile", WithHeight(Plain24(100000, 1), 100000), PictureVerdict::TooLarge},
        {"TallerThanItsRows", WithHeight(Plain24(100, 1), 20000), PictureVerdict::Incomplete},
        {"RleCut", MakeBmp(RleSpec(8, 4, 2, Rle({4, 1, 0, 0, 2}))), PictureVerdict::Incomplete},
        {"RleMovesOut", MakeBmp(RleSpec(8, 4, 2, Rle({0, 2, 5, 0, 0, 1}))), PictureVerdict::Damaged},
        {"RlePastLastRow", MakeBmp(RleSpec(8, 2, 1, Rle({2, 1, 0, 0, 2, 1, 0, 1}))), PictureVerdict::Damaged},
        {"RleTopDown", WithHeight(MakeBmp(RleSpec(8, 2, 1, Rle({2, 1, 0, 1}))), -1), PictureVerdict::Damaged},
        {"RleEmptyHugePicture", MakeBmp(RleSpec(8, 30000, 30000, Rle({0, 1}))), PictureVerdict::TooLarge},
    };
}

// A refused file must leave no page behind. Prove also expects the kind to be Bmp, even for a file
// that is no BMP.
TEST(BmpRefusals, EachDamageHasItsReason)
{
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture = Prove(c.file, c.verdict);
        EXPECT_TRUE(picture.pages.empty());
    }
}

// Damage may leave a file readable or not, so any verdict passes and ProveBmp is called without
// Prove. Only a proven picture is held to something: one page whose stream inflates to some bytes.
TEST(BmpFuzz, DamagedBytesNeverCrashOrHang)
{
    // The seeds cover plain rows, both run codings, and masks with a profile, so damage reaches
    // each of these paths; 400 rounds of four seeds make 1600 files.
    std::vector<std::string> seeds = {Plain24(7, 3)};
    seeds.push_back(MakeBmp(RleSpec(8, 6, 4, Rle({3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 1, 2, 9, 0, 0, 6, 4, 0, 1}))));
    seeds.push_back(MakeBmp(RleSpec(4, 5, 2, Rle({5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1}))));
    BmpSpec fields;
    fields.headerSize = 124, fields.width = 3, fields.height = 2, fields.bitCount = 32, fields.compression = 3;
    fields.masks = {0xFF00, 0xFF0000, 0xFF000000u, 0xFF};
    fields.pixels = std::string(24, '\x7F');
    fields.profile = FakeIccProfile("RGB ");
    seeds.push_back(MakeBmp(fields));
    for (const std::string& file : DamagedVariants(seeds, 400)) {
        ProvenPicture picture;
        const PictureVerdict verdict =
            ProveBmp(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture);
        if (verdict == PictureVerdict::Proven) {
            ASSERT_EQ(1u, picture.pages.size());
            EXPECT_FALSE(InflatedStream(picture.pages[0].image).empty());
        }
    }
}

}  // namespace
