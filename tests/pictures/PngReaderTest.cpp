// The PNG reader: every colour type and bit depth, interlaced or not, copied byte for byte where
// the PDF reads the image data as it is and decoded to its samples elsewhere; transparency as the
// right mask; profiles, resolution; damaged and swollen files refused with their reason, and
// fuzzed files neither crash nor hang.
#include "DamagedVariants.h"
#include "DecodedStreams.h"
#include "PngFiles.h"
#include "PngReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Runs the reader with no stop flag and returns what it proved. The checks here are non-fatal, so
// a test still has to assert the number of pages before it indexes them.
ProvenPicture Prove(const std::string& file, PictureVerdict expected = PictureVerdict::Proven)
{
    ProvenPicture picture;
    const PictureVerdict verdict =
        ProvePng(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture);
    EXPECT_EQ(static_cast<int>(expected), static_cast<int>(verdict));
    EXPECT_EQ(PictureKind::Png, picture.kind);
    // Pages are there exactly when the verdict is Proven; a refused file must not leave half a
    // picture behind.
    EXPECT_EQ(verdict == PictureVerdict::Proven, !picture.pages.empty());
    return picture;
}

// The samples the PDF takes: colour with alpha taken out, and the alpha (8 or 16 bits).
void SplitRows(const PngSpec& spec, std::string* colour, std::string* alpha)
{
    // Without an alpha channel the rows pass through whole and alpha stays empty. Packed samples
    // of 1, 2 or 4 bits take this way too, so the byte arithmetic below only sees 8 or 16 bits.
    if (spec.colourType != 4 && spec.colourType != 6) {
        *colour = spec.pixels;
        return;
    }
    const size_t bytes = spec.bitDepth / 8, channels = PngChannels(spec.colourType);
    // Each step is one pixel, its alpha last. For RGBA of 16 bits, bytes is 2 and channels 4:
    // steps of 8, of which 6 bytes go to colour and 2 to alpha.
    for (size_t at = 0; at < spec.pixels.size(); at += channels * bytes) {
        *colour += spec.pixels.substr(at, (channels - 1) * bytes);
        *alpha += spec.pixels.substr(at + (channels - 1) * bytes, bytes);
    }
}

struct KindCase {
    const char* name;
    int colourType;
    int bitDepth;
};

// The fifteen pairs of colour type and bit depth that PNG allows: a palette stops at 8 bits, and
// RGB and the alpha types start there. The names become parts of test names, so they must be
// unique and hold only letters and digits.
std::vector<KindCase> KindCases()
{
    return {{"Grey1", 0, 1},      {"Grey2", 0, 2},      {"Grey4", 0, 4},  {"Grey8", 0, 8},
            {"Grey16", 0, 16},    {"Rgb8", 2, 8},       {"Rgb16", 2, 16}, {"Palette1", 3, 1},
            {"Palette2", 3, 2},   {"Palette4", 3, 4},   {"Palette8", 3, 8}, {"GreyAlpha8", 4, 8},
            {"GreyAlpha16", 4, 16}, {"Rgba8", 6, 8},    {"Rgba16", 6, 16}};
}

class PngKinds : public testing::TestWithParam<std::tuple<KindCase, bool>> {};

// Takes one of two paths. A picture neither interlaced nor with alpha must have its IDAT data
// copied and returns early; the others must be decoded, and their samples are compared with the
// rows the file was made from.
TEST_P(PngKinds, CopyTheImageDataOrDecodeItToItsSamples)
{
    const KindCase& c = std::get<0>(GetParam());
    const bool interlaced = std::get<1>(GetParam());
    // 37 is no multiple of 8, so packed rows end in a partly used byte: 37 pixels of 1 bit take 5
    // bytes with 3 bits over, 37 of 4 bits take 19 bytes with 4 over. Interlacing gets passes of
    // uneven size from it as well.
    const PngSpec spec = PatternPng(37, 19, c.bitDepth, c.colourType, interlaced);
    const std::string file = MakePng(spec);
    ASSERT_FALSE(file.empty());
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(1u, picture.pages.size());
    const PicturePage& page = picture.pages[0];
    const PdfImage& image = page.image;
    EXPECT_EQ(37, image.width);
    EXPECT_EQ(19, image.height);
    EXPECT_EQ(c.bitDepth, image.bitsPerComponent);
    EXPECT_EQ(PdfFilter::Flate, image.filter);
    const bool grey = c.colourType == 0 || c.colourType == 4;
    EXPECT_EQ(grey ? PdfComponents::Gray : PdfComponents::RGB, image.colour.components);
    if (c.colourType == 3) {
        // A palette has as many entries as the depth can index, 1 << 4 = 16 for 4 bits, which is
        // also what the pattern's palette must hold for the next line to match.
        EXPECT_EQ(1 << c.bitDepth, image.colour.paletteEntries);
        EXPECT_EQ(spec.palette, BytesOf(image.colour.palette));
    } else {
        EXPECT_EQ(0, image.colour.paletteEntries);
    }
    EXPECT_TRUE(image.colourKeyMask.empty());

    const bool alpha = c.colourType == 4 || c.colourType == 6;
    // A PDF's Flate filter with predictor 15 reads rows that each start with a PNG filter byte,
    // which is how IDAT holds them when there is one pass. Interlaced passes or alpha among the
    // colours do not fit that form.
    if (!interlaced && !alpha) {
        EXPECT_EQ(15, image.flate.predictor);
        EXPECT_EQ(PngChannels(c.colourType), image.flate.colors);
        EXPECT_EQ(c.bitDepth, image.flate.bitsPerComponent);
        EXPECT_EQ(37, image.flate.columns);
        // Compared inside EXPECT_TRUE, so that a failure prints the message and not the binary
        // data of both sides.
        EXPECT_TRUE(PngChunksData(file, "IDAT") == JoinedStream(image)) << "the image data is not copied as it is";
        EXPECT_FALSE(page.hasSoftMask);
        return;
    }
    std::string colour, alphaRows;
    SplitRows(spec, &colour, &alphaRows);
    // Whole bytes are filtered again as an encoder would; fewer bits and indices are not.
    const bool filtered = c.bitDepth >= 8 && c.colourType != 3;
    // Predictor 1 means no prediction in a PDF. Colours, bits and columns have no part in it then,
    // so they are checked for 15 only.
    EXPECT_EQ(filtered ? 15 : 1, image.flate.predictor);
    if (filtered) {
        // Alpha leaves the colour rows: RGBA gives 3 colours and grey with alpha 1, while
        // interlaced RGB keeps its 3.
        EXPECT_EQ(PngChannels(c.colourType) - (alpha ? 1 : 0), image.flate.colors);
        EXPECT_EQ(c.bitDepth, image.flate.bitsPerComponent);
        EXPECT_EQ(37, image.flate.columns);
    }
    EXPECT_TRUE(colour == DecodedSamples(image)) << "the colour samples differ";
    // The pattern's alpha varies, so a picture with alpha needs its mask here; one that is opaque
    // throughout is tested in PngAlpha.
    ASSERT_EQ(alpha, page.hasSoftMask);
    if (alpha) {
        // The image points at the mask in its own page. Prove returned the picture by value, so
        // this also checks that the pointer still fits after that.
        EXPECT_EQ(&page.softMask, image.softMask);
        EXPECT_EQ(PdfComponents::Gray, page.softMask.colour.components);
        EXPECT_EQ(c.bitDepth, page.softMask.bitsPerComponent);
        EXPECT_TRUE(alphaRows == DecodedSamples(page.softMask)) << "the alpha samples differ";
    }
}

// Combine pairs each kind with both values of interlaced, thirty tests in all, named like Grey1
// and Grey1Interlaced.
INSTANTIATE_TEST_SUITE_P(Every, PngKinds, testing::Combine(testing::ValuesIn(KindCases()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<KindCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Interlaced" : "");
                         });

TEST(PngAlpha, AllOpaqueNeedsNoSoftMask)
{
    PngSpec spec = PatternPng(9, 4, 8, 6);
    // In RGBA of 8 bits the alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. With
    // all of them 255 the mask would hide nothing.
    for (size_t i = 3; i < spec.pixels.size(); i += 4)
        spec.pixels[i] = '\xFF';
    ProvenPicture picture = Prove(MakePng(spec));
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_FALSE(picture.pages[0].hasSoftMask);
    EXPECT_EQ(nullptr, picture.pages[0].image.softMask);
}

// Takes ints so that values over 127 need no cast at the call, and keeps zero bytes, which a plain
// string literal would end at.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// tRNS holds two big-endian bytes per channel whatever the bit depth, so {0, 77} is the grey 77
// and {0x12, 0x34} the red 0x1234. The PDF's mask wants a lowest and a highest value per channel;
// a single key therefore stands twice.
TEST(PngColourKey, GreyAndRgbKeysBecomeTheMaskAndAreDecoded)
{
    PngSpec grey = PatternPng(11, 6, 8, 0);
    grey.transparency = Bytes({0, 77});
    PngSpec rgb = PatternPng(11, 6, 16, 2);
    rgb.transparency = Bytes({0x12, 0x34, 0, 5, 0xFF, 0xFE});
    struct Case {
        const char* name;
        PngSpec spec;
        std::vector<int> mask;
    } cases[] = {{"Grey8", grey, {77, 77}}, {"Rgb16", rgb, {0x1234, 0x1234, 5, 5, 0xFFFE, 0xFFFE}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture = Prove(MakePng(c.spec));
        ASSERT_EQ(1u, picture.pages.size());
        const PdfImage& image = picture.pages[0].image;
        EXPECT_EQ(c.mask, image.colourKeyMask);
        // With a key the samples must stay as they were: the mask names a colour, and the pixels
        // that have it are not changed.
        EXPECT_TRUE(c.spec.pixels == DecodedSamples(image));
        EXPECT_FALSE(picture.pages[0].hasSoftMask);
    }
}

TEST(PngColourKey, OneTheSamplesCannotHoldMasksNothing)
{
    // Samples of 2 bits run from 0 to 3, so no pixel can equal the key 9. The picture is still
    // proven, only without a mask.
    const std::string file = WithPngChunk(MakePng(PatternPng(8, 3, 2, 0)), PngChunk("tRNS", Bytes({0, 9})));
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_TRUE(picture.pages[0].image.colourKeyMask.empty());
}

// A colour key can only show or hide, and names one range of indices. One entry of alpha 0 among
// opaque ones fits that, here index 2 as {2, 2}; clear entries apart from each other, or a half
// clear one, need a soft mask.
TEST(PngPaletteTransparency, OneClearEntryIsAColourKeyAndAnythingElseASoftMask)
{
    struct Case {
        const char* name;
        std::string alpha;
        std::vector<int> colourKey;
        bool softMask;
    } cases[] = {
        {"OneClearEntry", Bytes({255, 255, 0, 255}), {2, 2}, false},
        {"TwoClearEntries", Bytes({0, 255, 0}), {}, true},
        {"PartlyClear", Bytes({255, 128}), {}, true},
        {"AllOpaque", Bytes({255, 255, 255}), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngSpec spec = PatternPng(13, 5, 4, 3);
        spec.transparency = c.alpha;
        ProvenPicture picture = Prove(MakePng(spec));
        ASSERT_EQ(1u, picture.pages.size());
        const PicturePage& page = picture.pages[0];
        EXPECT_EQ(16, page.image.colour.paletteEntries);
        EXPECT_EQ(c.colourKey, page.image.colourKeyMask);
        // The packed indices must come back unchanged in all four cases, whichever form the
        // transparency took.
        EXPECT_TRUE(spec.pixels == InflatedStream(page.image));
        ASSERT_EQ(c.softMask, page.hasSoftMask);
        if (!c.softMask)
            continue;
        std::string alpha;
        // Builds the expected mask, one byte of alpha per pixel, by looking up each pixel's index
        // in the tRNS bytes.
        for (size_t i = 0; i < size_t(spec.width) * spec.height; ++i) {
            const size_t row = i / spec.width, x = i % spec.width;
            // Two indices share a byte, the left pixel in the high half, and each row starts on a
            // new byte: 13 pixels take 7 bytes. The pixel at x = 3 is the low half of its row's
            // byte 1.
            const unsigned char packed = static_cast<unsigned char>(spec.pixels[row * PngRowBytes(spec) + x / 2]);
            const unsigned index = x % 2 ? packed & 15 : packed >> 4;
            // tRNS may be shorter than the palette, and entries past its end are opaque. In
            // PartlyClear, index 1 gives 128 and the indices 2 to 15 give 255.
            alpha += index < c.alpha.size() ? c.alpha[index] : '\xFF';
        }
        EXPECT_EQ(8, page.softMask.bitsPerComponent);
        EXPECT_TRUE(alpha == DecodedSamples(page.softMask));
    }
}

TEST(PngPalette, ShortPaletteIsMadeWholeWithBlack)
{
    PngSpec spec = PatternPng(6, 2, 8, 3);
    // Leaves 5 entries of 3 bytes. The indices are then brought below 5, so that no pixel points
    // past the short palette.
    spec.palette.resize(3 * 5);
    for (char& index : spec.pixels)
        index = static_cast<char>(static_cast<unsigned char>(index) % 5);
    ProvenPicture picture = Prove(MakePng(spec));
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_EQ(256, picture.pages[0].image.colour.paletteEntries);
    // 8-bit indices can reach 255, so the palette is filled up to 256 entries: the 5 given and 251
    // black ones.
    EXPECT_EQ(spec.palette + std::string(3 * 251, '\0'), BytesOf(picture.pages[0].image.colour.palette));
}

// A profile with just the header fields set here: its size, big-endian in the first four bytes,
// the colour space at 16 and the signature at 36. Only two size bytes are written, so size must
// stay below 65,536; 300 becomes 1 and 44. The space must have four characters, hence the blank in
// "RGB ", or everything after it would shift.
std::string FakeProfile(const char* space, size_t size = 300)
{
    std::string profile(size, '\0');
    profile[2] = static_cast<char>(size >> 8);
    profile[3] = static_cast<char>(size);
    profile.replace(16, 4, space);
    profile.replace(36, 4, "acsp");
    for (size_t i = 128; i < size; ++i)
        profile[i] = static_cast<char>(i * 3);
    return profile;
}

// The chunk's data is a name, its ending zero, a zero for the compression method and then the zlib
// stream. The length 8 is given because the literal holds zeros.
std::string IccpChunk(const std::string& profile)
{
    return PngChunk("iCCP", std::string("camera\0\0", 8) + Deflated(profile));
}

TEST(PngProfiles, AMatchingProfileIsInflatedAndAContradictingOneLeftOutWithANote)
{
    const std::string rgb = FakeProfile("RGB ");
    std::string cut = IccpChunk(rgb);
    // Takes the data out of its chunk, past 8 bytes of length and type and without the 4 of the
    // CRC, drops its last 6 bytes and wraps it again. The new CRC is right, so only the compressed
    // profile is short.
    cut = PngChunk("iCCP", cut.substr(8, cut.size() - 12 - 6));
    struct Case {
        const char* name;
        int colourType;
        std::string chunk;
        std::string expected;  // empty: left out
    } cases[] = {
        {"RgbOnRgb", 2, IccpChunk(rgb), rgb},
        {"RgbOnPalette", 3, IccpChunk(rgb), rgb},
        {"GreyOnGreyAlpha", 4, IccpChunk(FakeProfile("GRAY")), FakeProfile("GRAY")},
        {"RgbOnGrey", 0, IccpChunk(rgb), ""},
        {"CmykOnRgba", 6, IccpChunk(FakeProfile("CMYK")), ""},
        {"CutShort", 2, cut, ""},
        {"LongerThanItSays", 2, IccpChunk(rgb + "more"), ""},
        {"NoName", 2, PngChunk("iCCP", std::string("\0\0", 2) + Deflated(rgb)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chunk goes in right after IHDR, so the profile is met before the palette and the
        // image data. A palette counts as RGB here, since its entries are RGB, whatever the
        // indices are.
        ProvenPicture picture = Prove(WithPngChunk(MakePng(PatternPng(5, 5, 8, c.colourType)), c.chunk));
        ASSERT_EQ(1u, picture.pages.size());
        EXPECT_EQ(c.expected, BytesOf(picture.pages[0].image.colour.iccProfile));
        // A profile left out costs one note and not the picture: Prove has already expected Proven
        // for these cases too.
        EXPECT_EQ(c.expected.empty() ? 1u : 0u, picture.notes.size());
    }
}

TEST(PngResolution, PixelsPerMetreBecomeDotsPerInch)
{
    PngSpec spec = PatternPng(4, 4, 8, 0);
    spec.pixelsPerMetre = 11811;  // 300 dpi
    ProvenPicture picture = Prove(MakePng(spec));
    ASSERT_EQ(1u, picture.pages.size());
    // 11811 pixels per metre times 0.0254 metres per inch is 299.9994, so the test allows a small
    // difference.
    EXPECT_NEAR(300, picture.pages[0].xDpi, 0.01);
    EXPECT_NEAR(300, picture.pages[0].yDpi, 0.01);
    // A unit of 0 says only the pixels' shape.
    std::string ratio = Bytes({0, 0, 0, 2, 0, 0, 0, 1, 0});
    // Replaces the pHYs chunk written for pixelsPerMetre, so that the file still has just one.
    ProvenPicture shaped = Prove(WithPngChunk(MakePng(spec), PngChunk("pHYs", ratio), true));
    ASSERT_EQ(1u, shaped.pages.size());
    EXPECT_EQ(0, shaped.pages[0].xDpi);
}

// The value as four bytes, highest first, as PNG stores its integers.
std::string Put32(uint32_t value)
{
    return Bytes({static_cast<int>(value >> 24 & 0xFF), static_cast<int>(value >> 16 & 0xFF),
                  static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)});
}

TEST(PngAnimation, OnlyTheFirstFrameIsAPageAndTheNoteSaysSo)
{
    const std::string still = MakePng(PatternPng(6, 4, 8, 2));
    struct Case {
        const char* name;
        std::string control;  // acTL: frames, plays
        bool noted;
    } cases[] = {{"Frames", Put32(3) + Put32(0), true}, {"OneFrame", Put32(1) + Put32(0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the count of frames differs between the cases: 3 brings the note, 1 does not. The
        // still picture's own IDAT is the page in both.
        ProvenPicture picture = Prove(WithPngChunk(still, PngChunk("acTL", c.control)));
        ASSERT_EQ(1u, picture.pages.size());
        EXPECT_EQ(c.noted ? std::vector<PictureNote>{PictureNote::FirstFrameOnly} : std::vector<PictureNote>{},
                  picture.notes);
    }
}

// An Exif block's TIFF structure: a directory of one orientation entry, its value a short.
std::string ExifBlock(bool bigEndian, int orientation)
{
    auto two = [&](int v) { return bigEndian ? Bytes({v >> 8, v & 0xFF}) : Bytes({v & 0xFF, v >> 8}); };
    // Writes the high half as zero, so it holds only values below 65,536; all those used here are
    // far smaller.
    auto four = [&](int v) { return bigEndian ? two(0) + two(v) : two(v) + two(0); };
    // The mark and the number 42, then the directory's offset 8, which is right behind this
    // header. The directory has a count of 1, the entry (tag 0x0112, type 3, one value) and a zero
    // for no next directory. The value fills the first two of its four bytes in either byte order,
    // and two zero bytes pad it: 26 bytes in all.
    return (bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4)) + four(8) + two(1) + two(0x0112) +
           two(3) + four(1) + two(orientation) + two(0) + four(0);
}

// Orientations run from 1 to 8, so 9 falls back to 1, as does a block cut to 12 bytes, which ends
// inside its first entry. Neither keeps the picture from being proven.
TEST(PngOrientation, AnExifChunkTurnsThePageWhereverItSits)
{
    const std::string file = MakePng(PatternPng(6, 4, 8, 2));
    // Splitting the file here puts the chunk behind the image data, so a reader that stopped
    // looking after IDAT would miss it.
    const size_t end = FindPngChunk(file, "IEND");
    struct Case {
        const char* name;
        std::string file;
        int orientation;
    } cases[] = {
        {"None", file, 1},
        {"BigEndian", WithPngChunk(file, PngChunk("eXIf", ExifBlock(true, 6))), 6},
        {"LittleEndianAfterTheData", file.substr(0, end) + PngChunk("eXIf", ExifBlock(false, 8)) + file.substr(end), 8},
        {"OutOfRange", WithPngChunk(file, PngChunk("eXIf", ExifBlock(true, 9))), 1},
        {"CutShort", WithPngChunk(file, PngChunk("eXIf", ExifBlock(true, 6).substr(0, 12))), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture = Prove(c.file);
        ASSERT_EQ(1u, picture.pages.size());
        EXPECT_EQ(c.orientation, picture.pages[0].orientation);
    }
}

// The header's chunk for another size, its CRC right.
std::string WithSize(const std::string& file, uint32_t width, uint32_t height)
{
    // Skips 8 bytes of signature, 8 of length and type and 8 of the old size, and keeps the 5
    // after them: depth, colour type, compression, filter and interlacing. The image data stays as
    // it was and no longer fits the header.
    return WithPngChunk(file, PngChunk("IHDR", Put32(width) + Put32(height) + file.substr(8 + 8 + 8, 5)), true);
}

// Rows of a grey 8-bit picture, each with the filter byte given.
std::string FilteredRows(uint32_t width, uint32_t height, char filter)
{
    std::string rows;
    // Each row is width + 1 bytes. The filter byte is only put in front, and the bytes after it
    // are not filtered to suit, which does not matter to tests that look at verdicts or compare
    // streams.
    for (uint32_t y = 0; y < height; ++y)
        rows += filter + std::string(width, static_cast<char>(y * 9));
    return rows;
}

// zlib's compression of so many MiB of zeros, made a MiB at a time.
std::string DeflatedZeros(int mebibytes)
{
    z_stream zlib = {};
    deflateInit(&zlib, 9);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    // Goes round once more than there are mebibytes. The last round has no input and only finishes
    // the stream, so that its end and checksum are written.
    for (int i = 0; i <= mebibytes; ++i) {
        zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zlib.avail_in = i < mebibytes ? static_cast<uInt>(zeros.size()) : 0;
        int result = Z_OK;
        // A full buffer can mean that more output waits, so deflate is called again until it
        // leaves room. The last round goes on until zlib reports the end of the stream.
        do {
            zlib.next_out = reinterpret_cast<Bytef*>(buffer);
            zlib.avail_out = sizeof buffer;
            result = deflate(&zlib, i < mebibytes ? Z_NO_FLUSH : Z_FINISH);
            out.append(buffer, sizeof buffer - zlib.avail_out);
        } while (zlib.avail_out == 0 || (i == mebibytes && result != Z_STREAM_END));
    }
    deflateEnd(&zlib);
    return out;
}

TEST(PngRefusals, EachDamageHasItsReason)
{
    const PngSpec spec = PatternPng(60, 40, 8, 2);
    const std::string whole = MakePng(spec);
    const size_t idat = FindPngChunk(whole, "IDAT");
    const size_t end = FindPngChunk(whole, "IEND");
    std::string badCrc = whole;
    // Past the chunk's 8 bytes of length and type this is byte 12 of its data. The CRC stays as it
    // was and no longer matches.
    badCrc[idat + 20] ^= 1;
    std::string textCrc = WithPngChunk(whole, PngChunk("tEXt", std::string("Title\0x", 7)));
    // Skips the signature (8) and the whole IHDR chunk (12 + 13 = 25); 10 more is byte 2 of the
    // text, after its length and type. A wrong CRC refuses the file even in a chunk that the
    // picture does not need.
    textCrc[8 + 25 + 10] ^= 1;
    std::string garbled = PngChunksData(whole, "IDAT");
    // Spoils bytes 10 to 39 of the compressed data. PngChunk gives the result a right CRC below,
    // so the damage shows only when the data is read.
    for (size_t i = 10; i < 40; ++i)
        garbled[i] = static_cast<char>(i * 31);
    std::string badCheck = Deflated(FilteredRows(10, 10, 0));
    // A zlib stream ends with its checksum. The rows all inflate as they should, and only the last
    // byte of the sum is wrong.
    badCheck.back() ^= 1;
    const std::string rows = Deflated(FilteredRows(10, 10, 0));
    // A zlib stream that goes on long past the rows the header gives.
    const std::string endless = DeflatedZeros(300);
    // The verdicts tell kinds of harm apart. A file that ends too soon is Incomplete, and so is
    // one with 40 rows where its header says 45; with 35 in the header the data is TooLarge. A
    // missing or cut IEND is forgiven, as the image data is whole by then. HugeClaim would need
    // 100,000 x 100,000 x 3 bytes, 30 thousand million, for a stream of 10 rows.
    struct Case {
        const char* name;
        std::string file;
        PictureVerdict verdict;
    } cases[] = {
        {"WithoutItsEnd", whole.substr(0, end), PictureVerdict::Proven},
        {"EndCutShort", whole.substr(0, end + 6), PictureVerdict::Proven},
        {"CutInTheImageData", whole.substr(0, idat + 100), PictureVerdict::Incomplete},
        {"CutBeforeTheImageData", whole.substr(0, idat), PictureVerdict::Incomplete},
        {"SignatureOnly", whole.substr(0, 8), PictureVerdict::Incomplete},
        {"ImageDataCrc", badCrc, PictureVerdict::Damaged},
        {"AncillaryCrc", textCrc, PictureVerdict::Damaged},
        {"GarbledImageData", WithPngChunk(whole, PngChunk("IDAT", garbled), true), PictureVerdict::Damaged},
        {"ChecksumOfTheStream", HandMadePng(10, 10, 8, 0, badCheck), PictureVerdict::Damaged},
        {"UnknownFilter", HandMadePng(10, 10, 8, 0, Deflated(FilteredRows(10, 10, 7))), PictureVerdict::Damaged},
        {"FewerRowsThanTheHeader", WithSize(whole, 60, 45), PictureVerdict::Incomplete},
        {"MoreDataThanTheHeader", WithSize(whole, 60, 35), PictureVerdict::TooLarge},
        {"EndlessStream", HandMadePng(1000, 1000, 8, 0, endless), PictureVerdict::TooLarge},
        {"DataAfterTheStream", HandMadePng(10, 10, 8, 0, rows + "junk"), PictureVerdict::Damaged},
        {"ImageDataAfterTheStream", HandMadePng(10, 10, 8, 0, rows, 1 << 30, false) +
                                        PngChunk("IDAT", "more") + PngChunk("IEND", ""), PictureVerdict::Damaged},
        {"ImageDataInTwoRuns", HandMadePng(10, 10, 8, 0, rows.substr(0, 5), 1 << 30, false) +
                                   PngChunk("tEXt", std::string("a\0b", 3)) + PngChunk("IDAT", rows.substr(5)) +
                                   PngChunk("IEND", ""), PictureVerdict::Damaged},
        {"NoImageData", whole.substr(0, idat) + PngChunk("IEND", ""), PictureVerdict::NoPictureData},
        {"HugeClaim", HandMadePng(100000, 100000, 8, 2, rows), PictureVerdict::TooLarge},
        {"BadDepth", HandMadePng(10, 10, 3, 0, rows), PictureVerdict::Damaged},
        {"PaletteMissing", HandMadePng(10, 10, 8, 3, rows), PictureVerdict::Damaged},
        {"UnknownCriticalChunk", WithPngChunk(whole, PngChunk("ABCD", "x")), PictureVerdict::NotCarriable},
        {"HeaderNotFirst", std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("tEXt", std::string("a\0b", 3)) +
                               whole.substr(8), PictureVerdict::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty here means that libpng could not write the file the case was built from.
        ASSERT_FALSE(c.file.empty());
        Prove(c.file, c.verdict);
    }
}

TEST(PngRefusals, IdatSplitAnywhereStillCopiesEveryPiece)
{
    const std::string rows = Deflated(FilteredRows(30, 20, 2));
    // Chunks of 7 bytes cut the zlib stream at places that have nothing to do with its rows or
    // blocks.
    const std::string file = HandMadePng(30, 20, 8, 0, rows, 7);
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_EQ(rows, JoinedStream(picture.pages[0].image));
    // One piece per IDAT chunk, the last perhaps shorter, so the division rounds up: 50 bytes
    // would be (50 + 6) / 7 = 8 pieces.
    EXPECT_EQ((rows.size() + 6) / 7, picture.pages[0].image.stream.size());
}

// The copied picture has 1000 x 800 x 3 = 2,400,000 bytes of samples, and its estimate must stay
// under a quarter of that, 600,000. The decoded one has to count at least all its samples with
// alpha, 300 x 200 x 4 = 240,000.
TEST(PngMemory, TheEstimateCoversTheCompressedCopyAndLittleForACopy)
{
    const std::string copied = MakePng(PatternPng(1000, 800, 8, 2));
    const std::string decoded = MakePng(PatternPng(300, 200, 8, 6));
    const unsigned long long copiedHeld =
        PngProvingMemory(reinterpret_cast<const unsigned char*>(copied.data()), copied.size());
    const unsigned long long decodedHeld =
        PngProvingMemory(reinterpret_cast<const unsigned char*>(decoded.data()), decoded.size());
    EXPECT_GT(copiedHeld, 0u);
    EXPECT_LT(copiedHeld, 1000u * 800 * 3 / 4);
    EXPECT_GE(decodedHeld, 300u * 200 * 4);
    ProvenPicture picture = Prove(decoded);
    // The estimate is an upper bound: what the proof really holds must not go beyond it.
    EXPECT_LE(picture.heldBytes, decodedHeld);
    // 20 bytes end after the header's width, so there is no size to reckon with and the estimate
    // is 0.
    EXPECT_EQ(0u, PngProvingMemory(reinterpret_cast<const unsigned char*>(decoded.data()), 20));
}

TEST(PngStop, ASetFlagStopsTheProof)
{
    const std::string file = MakePng(PatternPng(50, 50, 8, 2));
    // Set before the call, so the result does not depend on timing.
    std::atomic<bool> stop(true);
    ProvenPicture picture;
    EXPECT_EQ(PictureVerdict::Stopped,
              ProvePng(reinterpret_cast<const unsigned char*>(file.data()), file.size(), &stop, &picture));
    EXPECT_TRUE(picture.pages.empty());
}

TEST(PngFuzz, DamagedBytesNeverCrashOrHang)
{
    // The seeds lead into different paths: data copied, interlaced 16-bit with alpha, palette with
    // soft mask and profile, a colour key on interlaced rows, and packed single bits.
    PngSpec palette = PatternPng(23, 17, 4, 3);
    palette.transparency = Bytes({0, 128, 255});
    PngSpec key = PatternPng(19, 8, 16, 2, true);
    key.transparency = Bytes({0, 1, 0, 2, 0, 3});
    const std::vector<std::string> seeds = {
        MakePng(PatternPng(40, 30, 8, 2)),
        MakePng(PatternPng(25, 21, 16, 6, true)),
        WithPngChunk(MakePng(palette), IccpChunk(FakeProfile("RGB "))),
        MakePng(key),
        MakePng(PatternPng(64, 9, 1, 0)),
    };
    for (const std::string& seed : seeds)
        ASSERT_FALSE(seed.empty());
    for (const std::string& file : DamagedVariants(seeds, 300)) {
        ProvenPicture picture;
        const PictureVerdict verdict =
            ProvePng(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture);
        // No verdict can be expected for a changed file, since a change may do no harm. What holds
        // for each of them is that pages come with Proven and with nothing else.
        EXPECT_EQ(verdict == PictureVerdict::Proven, !picture.pages.empty());
    }
}

}  // namespace
