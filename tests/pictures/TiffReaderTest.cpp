// The TIFF reader: every kind of page decodes to its samples, CCITT pages are copied byte for byte,
// every page of a file becomes a page in order; damaged and swollen files are refused with their
// reason, and fuzzed files neither crash nor hang.
#include "DamagedVariants.h"
#include "DecodedStreams.h"
#include "TiffFiles.h"
#include "TiffReader.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <thread>


namespace {

// Builds TIFFs with MakeTiff or by hand, proves them with ProveTiff and compares what comes back
// with samples worked out here from the same page specs. Prove makes one plain call and
// ProveShared one with helper threads joining in; both check the verdict and hand the picture on.
// SampleAt reads a spec's rows and PutSample writes them as the PDF holds them, with ExpectedRows
// joining the two. RawStrip fetches a strip undecoded, both to compare copied fax data and to find
// the strip that WithGarbledPage spoils.
ProvenPicture Prove(const std::string& file, PictureVerdict expected = PictureVerdict::Proven)
{
    ProvenPicture picture;
    const PictureVerdict verdict =
        ProveTiff(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture);
    // Not an ASSERT, which can only leave a function that returns nothing. A wrong verdict
    // therefore lets the test run on, and callers check the number of pages before they index
    // them.
    EXPECT_EQ(static_cast<int>(expected), static_cast<int>(verdict));
    EXPECT_EQ(PictureKind::Tiff, picture.kind);
    return picture;
}

// Sample index of row y (rows start on whole bytes).
uint32_t SampleAt(const TiffPageSpec& page, uint32_t y, size_t index)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(page.pixels.data()) + y * TiffRowBytes(page);
    if (page.bits == 16)
        return static_cast<uint32_t>(p[index * 2] | (p[index * 2 + 1] << 8));
    if (page.bits == 8)
        return p[index];
    // Samples are packed from the high bits down. With 2 bits, sample 5 starts at bit 10, so it is
    // in byte 1 and is shifted down by 8 - 2 - 2 = 4.
    const size_t bit = index * page.bits;
    return (p[bit / 8] >> (8 - page.bits - bit % 8)) & ((1u << page.bits) - 1);
}

void PutSample(std::string& out, size_t index, uint32_t value, int bits)
{
    // The high byte goes first, as PDF wants 16-bit samples, while SampleAt reads the low byte
    // first.
    if (bits == 16) {
        out += static_cast<char>(value >> 8), out += static_cast<char>(value);
    } else if (bits == 8) {
        out += static_cast<char>(value);
    } else {
        // A new byte is begun when the index reaches a byte's first bit, so samples must come in
        // order, with the index counted from 0 in each row.
        const size_t bit = index * bits;
        if (bit % 8 == 0)
            out += '\0';
        out.back() = static_cast<char>(out.back() | (value << (8 - bits - bit % 8)));
    }
}

// What the page's samples are, as the PDF takes them: colour (alpha divided out where it was
// multiplied in), and alpha.
void ExpectedRows(const TiffPageSpec& page, int colourSamples, std::string* colour, std::string* alpha)
{
    const uint32_t max = (1u << page.bits) - 1;
    // Only the first extra sample decides whether the colours were multiplied by alpha.
    const bool associated = !page.extraSamples.empty() && page.extraSamples[0] == EXTRASAMPLE_ASSOCALPHA;
    for (uint32_t y = 0; y < page.height; ++y) {
        // Counted afresh for each row, so PutSample starts every row on a new byte and leaves the
        // spare bits of the last one at 0.
        size_t colourIndex = 0, alphaIndex = 0;
        for (uint32_t x = 0; x < page.width; ++x) {
            const size_t pixel = static_cast<size_t>(x) * page.samples;
            const uint32_t a = page.samples > colourSamples ? SampleAt(page, y, pixel + colourSamples) : max;
            for (int s = 0; s < colourSamples; ++s) {
                uint32_t value = SampleAt(page, y, pixel + s);
                // Divides alpha out with rounding: 100 under alpha 200 in 8 bits gives (25500 +
                // 100) / 200 = 128. The pattern does not keep colours below their alpha, so 200
                // under alpha 100 would give 510 and is held at 255. Alpha 0 gives 0 instead of a
                // division by zero.
                if (associated && a != max)
                    value = a == 0 ? 0 : std::min(max, (value * max + a / 2) / a);
                PutSample(*colour, colourIndex++, value, page.bits);
            }
            if (page.samples > colourSamples)
                PutSample(*alpha, alphaIndex++, a, page.bits);
        }
    }
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The components tell how many leading samples are colour; a sample after them is
// taken as alpha.
struct SampleCase {
    const char* name;
    TiffPageSpec page;
    PdfComponents components;
};

// Takes the page by value and returns it changed, as the helpers below do, so that they can be
// nested around PatternPage.
TiffPageSpec Striped(TiffPageSpec page, uint32_t rows)
{
    page.rowsPerStrip = rows;
    return page;
}

// The side must be a multiple of 16, as TIFF demands and WriteTiles relies on.
TiffPageSpec Tiled(TiffPageSpec page, uint32_t side)
{
    page.tileSize = side;
    return page;
}

// Only says what the last sample means. The page must already be made with it counted: 4 samples
// for RGBA, 2 for grey with alpha.
TiffPageSpec WithAlpha(TiffPageSpec page, uint16_t kind)
{
    page.extraSamples = {kind};
    return page;
}

// The spec's pixels stay interleaved; the writers split them into planes, which works for 8 and
// 16-bit samples only.
TiffPageSpec Separate(TiffPageSpec page)
{
    page.separatePlanes = true;
    return page;
}

// Many sizes leave something over. Eleven 2-bit samples fill 22 bits of 3 bytes, 9 rows in strips
// of 4 leave a last strip of one row, and 37 x 21 in tiles of 16 takes 3 x 2 tiles with the right
// and bottom ones partly covered.
std::vector<SampleCase> SampleCases()
{
    return {
        {"Grey8Uncompressed", Striped(PatternPage(23, 9, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE), 4),
         PdfComponents::Gray},
        {"Grey16Lzw", PatternPage(17, 6, 16, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW), PdfComponents::Gray},
        {"Grey4TiledDeflate", Tiled(PatternPage(37, 21, 4, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE), 16),
         PdfComponents::Gray},
        {"Grey2PackBits", PatternPage(11, 5, 2, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS), PdfComponents::Gray},
        {"Rgb8TiledLzw", Tiled(PatternPage(40, 33, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW), 16), PdfComponents::RGB},
        {"Rgb16Deflate", Striped(PatternPage(13, 7, 16, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE), 2),
         PdfComponents::RGB},
        {"RgbSeparatePlanes", Separate(Striped(PatternPage(19, 10, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE), 4)),
         PdfComponents::RGB},
        {"RgbaUnassociated", WithAlpha(PatternPage(15, 8, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_LZW), EXTRASAMPLE_UNASSALPHA),
         PdfComponents::RGB},
        {"RgbaAssociated", WithAlpha(PatternPage(15, 8, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE), EXTRASAMPLE_ASSOCALPHA),
         PdfComponents::RGB},
        {"Rgba16TiledSeparate",
         Separate(Tiled(WithAlpha(PatternPage(20, 18, 16, 4, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE),
                                  EXTRASAMPLE_UNASSALPHA),
                        16)),
         PdfComponents::RGB},
        {"GreyAlpha8", WithAlpha(PatternPage(9, 9, 8, 2, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS),
                                 EXTRASAMPLE_UNASSALPHA),
         PdfComponents::Gray},
        {"Cmyk8Lzw", PatternPage(12, 7, 8, 4, PHOTOMETRIC_SEPARATED, COMPRESSION_LZW), PdfComponents::CMYK},
        {"Cmyk16", PatternPage(5, 4, 16, 4, PHOTOMETRIC_SEPARATED, COMPRESSION_NONE), PdfComponents::CMYK},
    };
}

class TiffSamplePages : public testing::TestWithParam<SampleCase> {};

TEST_P(TiffSamplePages, DecodeToTheirSamples)
{
    const SampleCase& c = GetParam();
    const std::string file = MakeTiff({c.page});
    // Empty bytes mean that libtiff refused the spec, so there would be nothing to prove.
    ASSERT_FALSE(file.empty());
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(1u, picture.pages.size());
    const PicturePage& page = picture.pages[0];
    // The reader must find the same split: these samples go to the image and the one after them to
    // the soft mask.
    const int colourSamples = c.components == PdfComponents::CMYK ? 4 : c.components == PdfComponents::RGB ? 3 : 1;
    std::string colour, alpha;
    ExpectedRows(c.page, colourSamples, &colour, &alpha);
    EXPECT_EQ(static_cast<int>(c.page.width), page.image.width);
    EXPECT_EQ(static_cast<int>(c.page.height), page.image.height);
    EXPECT_EQ(c.page.bits, page.image.bitsPerComponent);
    EXPECT_EQ(c.components, page.image.colour.components);
    EXPECT_EQ(PdfFilter::Flate, page.image.filter);
    EXPECT_TRUE(page.image.decode.empty());
    // Compared inside EXPECT_TRUE so that a difference does not print the binary streams.
    EXPECT_TRUE(colour == InflatedStream(page.image)) << "the colour samples differ";
    // A mask must be there exactly when the spec has a sample beyond its colours.
    ASSERT_EQ(!alpha.empty(), page.hasSoftMask);
    if (page.hasSoftMask) {
        // The image points at the mask in its own page, so a page that changed its place in memory
        // after the two were linked would fail here.
        EXPECT_EQ(&page.softMask, page.image.softMask);
        EXPECT_EQ(c.page.bits, page.softMask.bitsPerComponent);
        EXPECT_TRUE(alpha == InflatedStream(page.softMask)) << "the alpha samples differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TiffSamplePages, testing::ValuesIn(SampleCases()),
                         [](const testing::TestParamInfo<SampleCase>& info) { return info.param.name; });

TEST(TiffMinIsWhite, KeepsItsSamplesAndInvertsThemThroughDecode)
{
    const TiffPageSpec spec = PatternPage(21, 5, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_PACKBITS);
    const std::string file = MakeTiff({spec});
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(1u, picture.pages.size());
    const PdfImage& image = picture.pages[0].image;
    EXPECT_EQ(PdfComponents::Gray, image.colour.components);
    EXPECT_EQ(1, image.bitsPerComponent);
    // Decode 1 to 0 shows a stored 0 as white, so the samples need no flipping.
    EXPECT_EQ((std::vector<double>{1, 0}), image.decode);
    // The comparison takes in the padding: 21 one-bit samples leave 3 spare bits in each row's
    // third byte.
    EXPECT_TRUE(spec.pixels == InflatedStream(image));
}

// Makes a map in TIFF's order, all reds, then greens, then blues. With times257 each value is one
// byte written twice, which 8 bits hold exactly; without it the low byte is fixed and mostly
// differs from the high one.
std::vector<uint16_t> ColourMap(int bits, bool times257)
{
    std::vector<uint16_t> map(3u << bits);
    const size_t entries = size_t(1) << bits;
    for (size_t i = 0; i < entries; ++i) {
        for (int c = 0; c < 3; ++c) {
            const unsigned value = (i * 37 + c * 91) & 0xFF;
            // For entry 1 the red is 37, or 0x25: times 257 it is 0x2525, otherwise 0x2511.
            // Dividing by 257 gives back 0x25 only for the first.
            map[c * entries + i] = static_cast<uint16_t>(times257 ? value * 257 : value << 8 | 0x11);
        }
    }
    return map;
}

TEST(TiffPalette, EightBitValuesStayIndexedAndOthersAreSpreadToSixteenBitRgb)
{
    TiffPageSpec spec = PatternPage(14, 6, 4, 1, PHOTOMETRIC_PALETTE, COMPRESSION_LZW);
    spec.colourMap = ColourMap(4, true);
    const std::string exact = MakeTiff({spec});
    ProvenPicture indexed = Prove(exact);
    ASSERT_EQ(1u, indexed.pages.size());
    const PdfImage& image = indexed.pages[0].image;
    EXPECT_EQ(4, image.bitsPerComponent);
    EXPECT_EQ(16, image.colour.paletteEntries);
    // A PDF palette goes entry by entry, so the map's three runs are woven together: the second
    // colour comes from places 1, 17 and 33.
    std::string palette;
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            palette += static_cast<char>(spec.colourMap[c * 16 + i] / 257);
    EXPECT_EQ(palette, BytesOf(image.colour.palette));
    EXPECT_TRUE(spec.pixels == InflatedStream(image));

    // The same indices with a map that 8 bits cannot hold. The palette must go, and each pixel
    // becomes its full 16-bit colour.
    spec.colourMap = ColourMap(4, false);
    const std::string wide = MakeTiff({spec});
    ProvenPicture spread = Prove(wide);
    ASSERT_EQ(1u, spread.pages.size());
    const PdfImage& rgb = spread.pages[0].image;
    EXPECT_EQ(16, rgb.bitsPerComponent);
    EXPECT_EQ(0, rgb.colour.paletteEntries);
    EXPECT_EQ(PdfComponents::RGB, rgb.colour.components);
    std::string expected;
    for (size_t i = 0; i < size_t(spec.width) * spec.height; ++i) {
        // SampleAt counts from the start of a row, so the running pixel number is split: pixel 15
        // of a 14-wide picture is row 1, sample 1.
        const uint32_t index = SampleAt(spec, static_cast<uint32_t>(i / spec.width), i % spec.width);
        for (int c = 0; c < 3; ++c) {
            const uint16_t value = spec.colourMap[c * 16 + index];
            expected += static_cast<char>(value >> 8), expected += static_cast<char>(value);
        }
    }
    EXPECT_TRUE(expected == InflatedStream(rgb));
}

// A bilevel page in one strip is copied; its strip's own bytes, as libtiff reads them raw.
std::string RawStrip(const std::string& file, int directory)
{
    // Written to disk because TIFFOpen works on a path.
    std::string path = testing::TempDir() + "raw.tif";
    FILE* out = fopen(path.c_str(), "wb");
    fwrite(file.data(), 1, file.size(), out);
    fclose(out);
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    TIFFSetDirectory(tiff, static_cast<tdir_t>(directory));
    // The size is the strip's stored length, before any decoding, so the string holds just what
    // the file does.
    std::string raw(static_cast<size_t>(TIFFRawStripSize(tiff, 0)), '\0');
    TIFFReadRawStrip(tiff, 0, &raw[0], static_cast<tmsize_t>(raw.size()));
    // Closed before it is removed, as some systems do not delete an open file.
    TIFFClose(tiff);
    remove(path.c_str());
    return raw;
}

// The k is what the PDF's fax filter expects: below 0 for Group 4, 0 for one-dimensional Group 3
// and above 0 for mixed rows. It counts only where copied is true, since the test returns before
// checking it otherwise.
struct FaxCase {
    const char* name;
    uint16_t compression;
    uint32_t options;
    uint16_t photometric;
    uint32_t rowsPerStrip;
    bool copied;
    int k;
};

class TiffFaxPages : public testing::TestWithParam<FaxCase> {};

// The same 203 x 41 pattern goes through each fax form. A row fills 25 bytes and 3 bits, so its
// last byte is padded.
TEST_P(TiffFaxPages, AreCopiedWhereThePdfReadsThemAndDecodedElsewhere)
{
    const FaxCase& c = GetParam();
    TiffPageSpec spec = PatternPage(203, 41, 1, 1, c.photometric, c.compression);
    spec.faxOptions = c.options;
    spec.rowsPerStrip = c.rowsPerStrip;
    const std::string file = MakeTiff({spec});
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(1u, picture.pages.size());
    const PdfImage& image = picture.pages[0].image;
    EXPECT_EQ(PdfComponents::Gray, image.colour.components);
    EXPECT_EQ(1, image.bitsPerComponent);
    // Pages with fill bits or several strips must come out decoded and packed again. Each strip is
    // coded on its own, so the 6 strips that 41 rows make at 8 a strip are not one fax stream.
    if (!c.copied) {
        EXPECT_EQ(PdfFilter::Flate, image.filter);
        EXPECT_TRUE(spec.pixels == InflatedStream(image));
        return;
    }
    EXPECT_EQ(PdfFilter::CCITTFax, image.filter);
    EXPECT_TRUE(image.decode.empty());
    EXPECT_EQ(c.k, image.ccitt.k);
    EXPECT_EQ(203, image.ccitt.columns);
    EXPECT_EQ(41, image.ccitt.rows);
    // Fax coding writes samples of 1 as black runs whatever the photometric says. On a
    // min-is-black page 1 means white, so blackIs1 gives those samples back as 1 and no Decode
    // array is needed.
    EXPECT_EQ(c.photometric == PHOTOMETRIC_MINISBLACK, image.ccitt.blackIs1);
    // A copied strip must add nothing to the bytes held, and its stream must match the stored one
    // byte for byte.
    EXPECT_EQ(0u, picture.heldBytes);
    EXPECT_TRUE(RawStrip(file, 0) == JoinedStream(image)) << "the strip is not copied as it is";
}

// A rowsPerStrip of 0 puts all rows in one strip, which every copied case here has.
INSTANTIATE_TEST_SUITE_P(
    Fax, TiffFaxPages,
    testing::Values(FaxCase{"Group4MinIsWhite", COMPRESSION_CCITTFAX4, 0, PHOTOMETRIC_MINISWHITE, 0, true, -1},
                    FaxCase{"Group4MinIsBlack", COMPRESSION_CCITTFAX4, 0, PHOTOMETRIC_MINISBLACK, 0, true, -1},
                    FaxCase{"Group3OneDimensional", COMPRESSION_CCITTFAX3, 0, PHOTOMETRIC_MINISWHITE, 0, true, 0},
                    FaxCase{"Group3TwoDimensional", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING,
                            PHOTOMETRIC_MINISWHITE, 0, true, 1},
                    FaxCase{"Group3FillBits", COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS, PHOTOMETRIC_MINISBLACK, 0,
                            false, 0},
                    FaxCase{"Group4ManyStrips", COMPRESSION_CCITTFAX4, 0, PHOTOMETRIC_MINISBLACK, 8, false, 0}),
    [](const testing::TestParamInfo<FaxCase>& info) { return info.param.name; });

// Just the ICC header fields set here, with zeros elsewhere: the size, high byte first, so 160
// fits in the fourth byte; the colour space at 16; and the signature at 36. The space must be four
// characters long, as in "RGB " with its blank, or the string would change length and what follows
// would shift.
std::string FakeProfile(const char* space)
{
    std::string profile(160, '\0');
    profile[3] = static_cast<char>(160);
    profile.replace(16, 4, space);
    profile.replace(36, 4, "acsp");
    return profile;
}

TEST(TiffPages, EveryPageInOrderWithItsOwnPlacingAndProfile)
{
    TiffPageSpec first = PatternPage(30, 20, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW);
    first.profile = FakeProfile("RGB ");
    first.dpi = 300;
    TiffPageSpec second = PatternPage(64, 10, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4);
    // Right-top is orientation 6, which is checked below; the first page has no such tag and must
    // come out as 1.
    second.orientation = ORIENTATION_RIGHTTOP;
    second.dpi = 200;
    TiffPageSpec third = PatternPage(8, 8, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE);
    third.profile = FakeProfile("RGB ");  // contradicts a grey page
    // A copy of the first page, so its profile has the same bytes and the two pages can be checked
    // for sharing one.
    TiffPageSpec fourth = first;
    const std::string file = MakeTiff({first, second, third, fourth});
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(4u, picture.pages.size());
    EXPECT_EQ(30, picture.pages[0].image.width);
    EXPECT_EQ(64, picture.pages[1].image.width);
    EXPECT_EQ(8, picture.pages[2].image.width);
    EXPECT_EQ(PdfFilter::CCITTFax, picture.pages[1].image.filter);
    EXPECT_EQ(1, picture.pages[0].orientation);
    EXPECT_EQ(6, picture.pages[1].orientation);
    EXPECT_DOUBLE_EQ(300, picture.pages[0].xDpi);
    EXPECT_DOUBLE_EQ(200, picture.pages[1].yDpi);
    // A page without a resolution reports 0, not a made-up default.
    EXPECT_EQ(0, picture.pages[2].xDpi);
    EXPECT_EQ(first.profile, BytesOf(picture.pages[0].image.colour.iccProfile));
    EXPECT_EQ(0u, picture.pages[2].image.colour.iccProfile.size);
    // Pages with the same profile share one copy.
    EXPECT_EQ(picture.pages[0].image.colour.iccProfile.data, picture.pages[3].image.colour.iccProfile.data);
    // Only the third page leaves a note. Its profile is dropped while the page itself is still
    // carried.
    ASSERT_EQ(1u, picture.notes.size());
    EXPECT_EQ(PictureNote::ProfileLeftOut, picture.notes[0]);
}

// Threads that join every shared proof, as the engine's pool does when it has nothing to read.
class Helpers : public IProofHelpers {
public:
    explicit Helpers(int joining) : m_joining(joining) {}
    // Runs the same work on every new thread and on the caller's, and returns once all have
    // finished. The work must therefore share out the pages by itself and bear being called
    // several times at once.
    void Share(const std::function<void()>& work) override
    {
        // Counted before the threads start and on the caller's thread alone, so a plain int is
        // enough.
        ++shared;
        std::vector<std::thread> threads;
        for (int i = 0; i < m_joining; ++i)
            threads.emplace_back(work);
        work();
        for (std::thread& thread : threads)
            thread.join();
    }
    int shared = 0;

private:
    int m_joining;
};

ProvenPicture ProveShared(const std::string& file, PictureVerdict expected)
{
    // Three threads and the caller's own make four that run the proof.
    Helpers helpers(3);
    ProvenPicture picture;
    const PictureVerdict verdict =
        ProveTiff(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture, nullptr,
                  &helpers);
    EXPECT_EQ(static_cast<int>(expected), static_cast<int>(verdict));
    // The proof must be shared exactly once, whether the file is proven or refused.
    EXPECT_EQ(1, helpers.shared);
    return picture;
}

// Pages of every sort, some with profiles, many more than the threads proving them.
std::vector<TiffPageSpec> MixedPages(int count)
{
    std::vector<TiffPageSpec> pages;
    for (int i = 0; i < count; ++i) {
        // Fax, RGB and 16-bit grey pages take turns, and sizes grow with the index, so pages that
        // swapped places would show.
        TiffPageSpec page = i % 3 == 0   ? PatternPage(64 + 8 * i, 30, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4)
                            : i % 3 == 1 ? PatternPage(20 + i, 12, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW)
                                         : PatternPage(9, 7 + i, 16, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE);
        if (i % 3 == 1)
            page.profile = FakeProfile("RGB ");
        // Page 4 is an RGB page, as 4 % 3 is 1, and has just been given a fitting profile. This
        // must come after that to replace it.
        if (i == 4)
            page.profile = FakeProfile("GRAY");  // contradicts an RGB page
        pages.push_back(page);
    }
    return pages;
}

// Pages may be finished in any order by the threads, yet the result must list them, and the notes,
// as a single thread does.
TEST(TiffPages, ProvedSideBySideTheyComeOutAsProvedAlone)
{
    const std::string file = MakeTiff(MixedPages(14));
    ASSERT_FALSE(file.empty());
    const ProvenPicture alone = Prove(file);
    const ProvenPicture shared = ProveShared(file, PictureVerdict::Proven);
    ASSERT_EQ(14u, shared.pages.size());
    for (size_t i = 0; i < shared.pages.size(); ++i) {
        SCOPED_TRACE(i);
        const PdfImage& image = shared.pages[i].image;
        EXPECT_EQ(alone.pages[i].image.width, image.width);
        EXPECT_EQ(alone.pages[i].image.height, image.height);
        EXPECT_EQ(static_cast<int>(alone.pages[i].image.filter), static_cast<int>(image.filter));
        EXPECT_EQ(JoinedStream(alone.pages[i].image), JoinedStream(image));
        EXPECT_EQ(BytesOf(alone.pages[i].image.colour.iccProfile), BytesOf(image.colour.iccProfile));
    }
    EXPECT_EQ(alone.notes, shared.notes);
    // Only whether bytes are held is compared, not how many.
    EXPECT_EQ(alone.heldBytes > 0, shared.heldBytes > 0);
}

// The file with the strip of one of its pages garbled; no other page's strip may be the same.
std::string WithGarbledPage(const std::string& file, int directory)
{
    const std::string strip = RawStrip(file, directory);
    std::string garbled = file;
    const size_t at = file.find(strip);
    // The strip must occur once in the file, or the wrong page could be the one garbled.
    EXPECT_EQ(std::string::npos, file.find(strip, at + 1));
    // The first 8 bytes stay, and the length does not change, so the directories' offsets still
    // hold and only this page's data is bad.
    for (size_t i = 8; i < strip.size(); ++i)
        garbled[at + i] = static_cast<char>(0xFF - i);
    return garbled;
}

// The verdict must be that of the lowest failing page, even when a helper thread meets a later
// failure first. The tests run each file both alone and shared to hold the two to the same answer.
TEST(TiffRefusals, TheFirstFailingPageInOrderRefusesTheFile)
{
    TiffPageSpec floats = PatternPage(4, 4, 16, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE);
    floats.sampleFormat = SAMPLEFORMAT_IEEEFP;
    std::vector<TiffPageSpec> pages;
    for (uint32_t i = 0; i < 9; ++i)
        pages.push_back(PatternPage(60 + i, 40, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW));  // no two strips alike
    const std::string whole = MakeTiff(pages);
    // Paired with the garbled pages below, the floats come once after the damage, page 6 against
    // 3, and once before it, page 2 against 7. The two files must get different verdicts.
    std::vector<TiffPageSpec> floatsAtSix = pages, floatsAtTwo = pages;
    floatsAtSix[6] = floats;
    floatsAtTwo[2] = floats;
    struct Case {
        const char* name;
        std::string file;
        PictureVerdict verdict;
    } cases[] = {
        {"DamagedInTheMiddle", WithGarbledPage(whole, 4), PictureVerdict::Damaged},
        {"DamagedBeforeNotCarriable", WithGarbledPage(MakeTiff(floatsAtSix), 3), PictureVerdict::Damaged},
        {"NotCarriableBeforeDamaged", WithGarbledPage(MakeTiff(floatsAtTwo), 7), PictureVerdict::NotCarriable},
        {"LastPageDamaged", WithGarbledPage(whole, 8), PictureVerdict::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal leaves no pages behind, not even those before the failing one that were
        // proven.
        EXPECT_TRUE(Prove(c.file, c.verdict).pages.empty());
        const ProvenPicture shared = ProveShared(c.file, c.verdict);
        EXPECT_TRUE(shared.pages.empty());
        // What threads had already decoded for other pages must no longer be counted as held.
        EXPECT_EQ(0u, shared.heldBytes);
    }
}

TEST(TiffJpeg, YCbCrPagesComeOutAsRgbCloseToWhatWasWritten)
{
    TiffPageSpec spec = PatternPage(32, 16, 8, 3, PHOTOMETRIC_YCBCR, COMPRESSION_JPEG);
    // With 32 pixels a row, i / 3 % 32 is the column, so all three samples run from 100 on the
    // left to 162 on the right: a grey ramp.
    for (size_t i = 0; i < spec.pixels.size(); ++i)
        spec.pixels[i] = static_cast<char>(100 + (i / 3 % 32) * 2);  // smooth: JPEG keeps it close
    // One strip for the whole page, and a multiple of the 16 rows that a JPEG block covers when
    // the colour is halved in height.
    spec.rowsPerStrip = 16;
    const std::string file = MakeTiff({spec});
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_EQ(PdfComponents::RGB, picture.pages[0].image.colour.components);
    const std::string decoded = InflatedStream(picture.pages[0].image);
    ASSERT_EQ(spec.pixels.size(), decoded.size());
    // JPEG loses a little, so 12 steps either way are allowed. ASSERT stops at the first sample
    // outside that instead of reporting up to 1536.
    for (size_t i = 0; i < decoded.size(); ++i)
        ASSERT_NEAR(static_cast<unsigned char>(spec.pixels[i]), static_cast<unsigned char>(decoded[i]), 12) << i;
}

// A little-endian TIFF of one grey page whose one strip is at offset and claims bytes.
std::string HandMadeTiff(uint32_t width, uint32_t height, uint32_t offset, uint32_t bytes)
{
    // The lengths are given because the strings contain zero bytes. The second one says that the
    // first directory starts at byte 8, right after this header.
    std::string file = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4);
    auto put16 = [&](uint32_t v) { file += static_cast<char>(v), file += static_cast<char>(v >> 8); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    // Each entry is 12 bytes and holds one value. A 16-bit value, type 3, sits in the first half
    // of the four-byte field, and the other half is filled with zeros.
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        put16(tag), put16(type), put32(1);
        if (type == 3)
            put16(value), put16(0);
        else
            put32(value);
    };
    // Seven entries follow, and this count must match them. The directory ends at 8 + 2 + 7 * 12 +
    // 4 = 98, which is why callers give 98 as the strip's offset.
    put16(7);
    // TIFF wants the tags in rising order. Samples per pixel and rows per strip are left out, so
    // their defaults hold: one sample, and all rows in one strip.
    entry(256, 4, width);
    entry(257, 4, height);
    entry(258, 3, 8);
    entry(259, 3, 1);
    entry(262, 3, 1);
    entry(273, 4, offset);
    entry(279, 4, bytes);
    put32(0);
    // The only picture data there is: 64 grey samples, whatever the width, height and length
    // claim.
    file += std::string(64, '\x40');
    return file;
}

TEST(TiffRefusals, EachDamageHasItsReason)
{
    const std::string whole = MakeTiff({PatternPage(50, 40, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE)});
    std::string garbled = MakeTiff({PatternPage(60, 40, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW)});
    // Starts past the 8-byte header, so the file still opens and the damage falls in the packed
    // data.
    for (size_t i = 16; i < 200; ++i)
        garbled[i] = static_cast<char>(0xFF - i);
    TiffPageSpec floats = PatternPage(4, 4, 16, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE);
    floats.sampleFormat = SAMPLEFORMAT_IEEEFP;
    // Pairs of near misses mark the borders: 8 x 8 needs exactly the 64 bytes present and is
    // proven, while 9 x 9 needs 81 and is incomplete. At 100000 x 100000 the data is missing too,
    // but the size must be refused first, so the verdict is TooLarge. The strip claiming almost 4
    // GB lies in a file of 162 bytes.
    struct Case {
        const char* name;
        std::string file;
        PictureVerdict verdict;
    } cases[] = {
        {"CutInItsStrip", whole.substr(0, 1000), PictureVerdict::Incomplete},
        {"StripClaimsGigabytes", HandMadeTiff(20000, 20000, 98, 0xFFFFFF00u), PictureVerdict::Incomplete},
        {"BeyondTheBounds", HandMadeTiff(100000, 100000, 98, 64), PictureVerdict::TooLarge},
        {"ShortStrip", HandMadeTiff(8, 8, 98, 64), PictureVerdict::Proven},
        {"ShortStripTooFew", HandMadeTiff(9, 9, 98, 64), PictureVerdict::Incomplete},
        {"GarbledLzw", garbled, PictureVerdict::Damaged},
        {"FloatingPoint", MakeTiff({floats}), PictureVerdict::NotCarriable},
        {"HeaderOnly", std::string("II*\0", 4), PictureVerdict::Incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture = Prove(c.file, c.verdict);
        // Pages must be there exactly when the file is proven, so a refusal leaves none.
        EXPECT_EQ(c.verdict == PictureVerdict::Proven, !picture.pages.empty());
    }
}

TEST(TiffFuzz, DamagedBytesNeverCrashOrHang)
{
    TiffPageSpec rgba = WithAlpha(PatternPage(20, 12, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_LZW), EXTRASAMPLE_ASSOCALPHA);
    TiffPageSpec palette = PatternPage(9, 7, 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_PACKBITS);
    palette.colourMap = ColourMap(8, true);
    // Between them the seeds reach alpha that has to be divided out, a fax page followed by a
    // palette page, 16-bit tiles, and separate CMYK planes in strips.
    const std::vector<std::string> seeds = {
        MakeTiff({rgba}),
        MakeTiff({PatternPage(70, 30, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4), palette}),
        MakeTiff({Tiled(PatternPage(40, 20, 16, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE), 16)}),
        MakeTiff({Separate(Striped(PatternPage(12, 9, 8, 4, PHOTOMETRIC_SEPARATED, COMPRESSION_LZW), 3))}),
    };
    // An empty seed would mean that libtiff refused the spec, and its variants would test nothing.
    for (const std::string& seed : seeds)
        ASSERT_FALSE(seed.empty());
    for (const std::string& file : DamagedVariants(seeds, 300)) {
        // A fresh picture for each file, so pages from an earlier one cannot hide a mistake.
        ProvenPicture picture;
        const PictureVerdict verdict =
            ProveTiff(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture);
        // Any verdict will do, as some damage leaves a readable picture. Prove is not used because
        // it wants the verdict beforehand; what must hold is that pages come with Proven and with
        // nothing else.
        EXPECT_EQ(verdict == PictureVerdict::Proven, !picture.pages.empty());
    }
}

}  // namespace
