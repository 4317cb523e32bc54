// A proof that leaves its pages' streams unmade (the window's early look) against the whole proof
// the engine makes: for good and damaged files of every kind, the same verdict, kind, pages (their
// sizes, orientations, resolutions, masks), notes and thumbnail rows; and none of the streams'
// buffers held.
#include "BmpFiles.h"
#include "DamagedVariants.h"
#include "FileBytes.h"
#include "GifFiles.h"
#include "HostTools.h"
#include "PngFiles.h"
#include "TiffFiles.h"

#include "Picture.h"
#include "ThumbnailRows.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// The name appears in failure messages only, so unlike a GoogleTest parameter name it may hold
// spaces and commas.
struct Case {
    std::string name;
    std::string file;
};

// What a look needs of a proof, streams aside.
struct Proof {
    PictureVerdict verdict = PictureVerdict::Proven;
    PictureKind kind = PictureKind::Unknown;
    struct Page {
        // ProveWith fills these members by position. Two neighbours of the same type could be
        // swapped there without a compiler error, so keep both orders alike.
        int width, height, bits, orientation;
        double xDpi, yDpi;
        bool softMask;
        PdfFilter filter;
        int paletteEntries;
        size_t profileBytes;
        // A member added to the page must be added here too, or a difference in it goes unseen.
        // The resolutions are compared exactly, so both ways of proving must reach them by the
        // same arithmetic.
        bool operator==(const Page& o) const
        {
            return width == o.width && height == o.height && bits == o.bits && orientation == o.orientation &&
                   xDpi == o.xDpi && yDpi == o.yDpi && softMask == o.softMask && filter == o.filter &&
                   paletteEntries == o.paletteEntries && profileBytes == o.profileBytes;
        }
    };
    std::vector<Page> pages;
    std::vector<PictureNote> notes;
    Thumbnail thumbnail;
    unsigned long long heldBytes = 0;
};

// Runs one proof and keeps what can be compared. Only the size of a profile is kept from the
// image, not its bytes, and the picture itself is gone when this returns.
Proof ProveWith(const std::string& file, PageStreams streams, const std::atomic<bool>* stop = nullptr)
{
    ProvenPicture picture;
    ThumbnailRows rows(12);
    Proof proof;
    proof.verdict = ProvePicture(reinterpret_cast<const unsigned char*>(file.data()), file.size(), stop, &picture,
                                 &rows, nullptr, streams);
    // Copied whatever the verdict, so refused files are also compared by their kind and by any
    // pages and notes they were left with.
    proof.kind = picture.kind;
    for (const PicturePage& page : picture.pages)
        proof.pages.push_back({page.image.width, page.image.height, page.image.bitsPerComponent, page.orientation,
                               page.xDpi, page.yDpi, page.hasSoftMask, page.image.filter,
                               page.image.colour.paletteEntries, page.image.colour.iccProfile.size});
    proof.notes = picture.notes;
    // Taken after the proof has ended, since the rows are handed over while it runs.
    proof.thumbnail = rows.Take();
    proof.heldBytes = picture.heldBytes;
    return proof;
}

// Proves the file both ways and compares the results. Two equal refusals satisfy it, so a caller
// that needs a good file must check the verdict itself. The checks do not stop at the first
// difference, so one run shows all that differ.
void ExpectSameProofs(const Case& c)
{
    SCOPED_TRACE(c.name);
    const Proof whole = ProveWith(c.file, PageStreams::Made);
    const Proof look = ProveWith(c.file, PageStreams::NotMade);
    EXPECT_EQ(whole.verdict, look.verdict);
    EXPECT_EQ(whole.kind, look.kind);
    EXPECT_TRUE(whole.pages == look.pages);
    EXPECT_EQ(whole.notes, look.notes);
    EXPECT_EQ(whole.thumbnail.width, look.thumbnail.width);
    EXPECT_EQ(whole.thumbnail.height, look.thumbnail.height);
    EXPECT_TRUE(whole.thumbnail.pixels == look.thumbnail.pixels);
}

// Takes ints so that zero bytes and values above 127 can be written plainly: 255 becomes the byte
// 0xFF, and a 0 does not end the string as it would in a literal.
std::string Text(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// An iCCP chunk holds a name, a zero byte, a compression method of 0 and the deflated profile. The
// length of 5 keeps both zeros. The space is a four-character ICC signature, hence the blank at
// the end of "RGB ".
std::string PngWithProfile(const PngSpec& spec, const char* space)
{
    return WithPngChunk(MakePng(spec),
                        PngChunk("iCCP", std::string("icc\0\0", 5) + Deflated(FakeIccProfile(space))));
}

// A patterned picture that callers then change field by field. Depths must be 8 bits or more, as a
// row is counted in whole bytes: 7 pixels of 24 bits make 21. The casts let the pattern wrap.
BmpSpec Bmp(int32_t width, int32_t height, uint16_t bits)
{
    BmpSpec spec;
    spec.width = width, spec.height = height, spec.bitCount = bits;
    std::vector<std::string> rows;
    for (int32_t y = 0; y < height; ++y) {
        std::string row;
        for (int32_t x = 0; x < width * bits / 8; ++x)
            row += static_cast<char>(x * 31 + y * 7);
        rows.push_back(row);
    }
    spec.pixels = StoredRows(rows, false);
    return spec;
}

// Good files of every kind and form the readers make pages of in their own ways.
std::vector<Case> GoodFiles()
{
    // Every entry must be proven, as the first test asserts. The entries also give the turned,
    // masked, noted and many-paged pictures which that test requires, so removing one can make it
    // fail.
    std::vector<Case> cases;
    cases.push_back({"PNG RGB, its data copied", MakePng(PatternPng(40, 30, 8, 2))});
    cases.push_back({"PNG RGBA 16-bit interlaced", MakePng(PatternPng(25, 21, 16, 6, true))});
    cases.push_back({"PNG RGBA 8-bit", MakePng(PatternPng(33, 17, 8, 6))});
    PngSpec palette = PatternPng(23, 17, 4, 3);
    palette.transparency = Text({0, 128, 255});
    cases.push_back({"PNG palette, partly clear, with a profile", PngWithProfile(palette, "RGB ")});
    cases.push_back({"PNG RGB with a grey profile, left out", PngWithProfile(PatternPng(9, 5, 8, 2), "GRAY")});
    // A 16-bit key has two bytes a channel, here the values 1, 2 and 3. The 11811 pixels a metre
    // are 300 to the inch (11811 * 0.0254 = 299.9994).
    PngSpec key = PatternPng(19, 8, 16, 2, true);
    key.transparency = Text({0, 1, 0, 2, 0, 3});
    key.pixelsPerMetre = 11811;
    cases.push_back({"PNG 16-bit with a tRNS key and a resolution", MakePng(key)});
    cases.push_back({"PNG grey and alpha", MakePng(PatternPng(64, 9, 8, 4))});
    cases.push_back({"PNG 1-bit grey", MakePng(PatternPng(64, 9, 1, 0))});
    const std::string exif =
        Text({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0});
    cases.push_back({"PNG RGBA with eXIf turned", WithPngChunk(MakePng(PatternPng(12, 7, 8, 6)), PngChunk("eXIf", exif))});
    cases.push_back({"PNG animated", WithPngChunk(MakePng(PatternPng(12, 7, 8, 6)), PngChunk("acTL", Text({0, 0, 0, 2, 0, 0, 0, 0})))});

    TiffPageSpec rgba = PatternPage(20, 12, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_LZW);
    rgba.extraSamples = {EXTRASAMPLE_ASSOCALPHA};
    rgba.orientation = 6;
    rgba.dpi = 300;
    // The colour map goes channel by channel, as TIFF stores it, with each 8-bit value doubled
    // into 16 bits by the factor 257.
    TiffPageSpec tiffPalette = PatternPage(9, 7, 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_PACKBITS);
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 256; ++i)
            tiffPalette.colourMap.push_back(static_cast<uint16_t>((i * (channel + 3) % 256) * 257));
    // Three tiles across and two down; those at the edges hold 8 columns or 4 rows of the picture
    // and padding beyond.
    TiffPageSpec tiled = PatternPage(40, 20, 16, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE);
    tiled.tileSize = 16;
    // Separate planes with 3 rows a strip make three strips for each of the four inks, 12 in all,
    // so a pixel's samples lie far apart in the file.
    TiffPageSpec cmyk = PatternPage(12, 9, 8, 4, PHOTOMETRIC_SEPARATED, COMPRESSION_LZW);
    cmyk.separatePlanes = true;
    cmyk.rowsPerStrip = 3;
    // A grey profile on an RGB page does not fit its samples. The copy below has a fitting one,
    // and stands twice in its file so that two pages carry the same profile.
    TiffPageSpec profiled = PatternPage(10, 6, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE);
    profiled.profile = FakeIccProfile("GRAY");
    TiffPageSpec sharing = profiled;
    sharing.profile = FakeIccProfile("RGB ");
    const TiffPageSpec fax = PatternPage(70, 30, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4);
    cases.push_back({"TIFF RGBA turned, with a resolution", MakeTiff({rgba})});
    // The fax page stands before, after and without a palette page, so that how one page is made
    // cannot depend unnoticed on its neighbours.
    cases.push_back({"TIFF Group 4 then a palette", MakeTiff({fax, tiffPalette})});
    cases.push_back({"TIFF Group 4 alone, copied", MakeTiff({fax})});
    cases.push_back({"TIFF palette then Group 4", MakeTiff({tiffPalette, fax})});
    cases.push_back({"TIFF tiled 16-bit", MakeTiff({tiled})});
    cases.push_back({"TIFF CMYK in planes", MakeTiff({cmyk})});
    cases.push_back({"TIFF profiles, one left out, one shared", MakeTiff({profiled, sharing, sharing})});

    GifFrameSpec interlaced = PatternFrame(0, 0, 23, 19, 64, 3);
    interlaced.interlaced = true;
    interlaced.transparentIndex = 5;
    GifFrameSpec later = PatternFrame(3, 2, 9, 8, 64, 4);
    later.palette = PatternPalette(16, 1);
    // The screen has no palette, so the frame must bring its own, and no background colour exists
    // for the area around it.
    GifSpec bare = PatternScreen(30, 20, 0, {PatternFrame(4, 3, 10, 8, 4)});
    bare.frames[0].palette = PatternPalette(4, 2);
    cases.push_back({"GIF animated, interlaced, with a transparent index", MakeGif(PatternScreen(23, 19, 64, {interlaced, later}))});
    cases.push_back({"GIF plain", MakeGif(PatternScreen(17, 9, 4, {PatternFrame(0, 0, 17, 9, 4)}))});
    cases.push_back({"GIF frame on a bare screen (a soft mask)", MakeGif(bare)});
    cases.push_back({"GIF frame on the background", MakeGif(PatternScreen(30, 20, 8, {PatternFrame(4, 3, 10, 8, 8)}))});

    // The masks put alpha in the lowest byte and red, green and blue above it, so a reader that
    // assumed the usual order would mix up the channels. The 124-byte header is the one with
    // fields for a profile.
    BmpSpec alpha = Bmp(3, 2, 32);
    alpha.headerSize = 124, alpha.compression = 3;
    alpha.masks = {0xFF00, 0xFF0000, 0xFF000000u, 0xFF};
    alpha.profile = FakeIccProfile("GRAY");
    // The pattern runs past the three palette entries; the second pixel is already 31. The file
    // still has to be proven, so an index without an entry is no reason for refusal.
    BmpSpec indexed = Bmp(6, 4, 8);
    indexed.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    indexed.coloursUsed = 3;
    // Only the sizes are used from the pattern; the pixels are replaced by run-length codes below.
    BmpSpec rle = Bmp(6, 4, 8);
    rle.compression = 1;
    rle.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    rle.coloursUsed = 3;
    rle.pixels = Text({3, 1, 3, 2, 0, 0, 6, 0, 0, 0, 2, 2, 4, 1, 0, 0, 6, 2, 0, 1});
    cases.push_back({"BMP 24-bit", MakeBmp(Bmp(7, 3, 24))});
    cases.push_back({"BMP 32-bit with alpha and a grey profile", MakeBmp(alpha)});
    cases.push_back({"BMP 8-bit palette", MakeBmp(indexed)});
    cases.push_back({"BMP RLE8", MakeBmp(rle)});

    for (const char* name : {"three-pages.tif", "orange.bmp", "png-named.jpg", "bmp-named.jpg", "rgb-baseline.jpg",
                             "exif-rotated.jpg", "cmyk-adobe.jpg"})
        cases.push_back({name, ReadFileBytes(FixturePath(name))});
    return cases;
}

TEST(PageStreams, LeftUnmadeTheProofIsTheSameForEveryKindAndForm)
{
    // What the table must reach for the comparison to mean anything.
    bool notes[2] = {}, pages = false, softMask = false, turned = false;
    for (const Case& c : GoodFiles()) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        const Proof whole = ProveWith(c.file, PageStreams::Made);
        ASSERT_EQ(whole.verdict, PictureVerdict::Proven) << c.name;
        // Slot 1 is for the first-frame note and slot 0 for any other, so the final check asks for
        // at least one of each sort.
        for (PictureNote note : whole.notes)
            notes[note == PictureNote::FirstFrameOnly] = true;
        pages = pages || whole.pages.size() > 1;
        for (const Proof::Page& page : whole.pages)
            softMask = softMask || page.softMask, turned = turned || page.orientation != 1;
        // The proof above only feeds the checks on the table; this call makes both proofs afresh
        // and compares them.
        ExpectSameProofs(c);
    }
    // Fails when the table no longer reaches one of these properties, since the comparisons would
    // then pass without having tried it.
    EXPECT_TRUE(notes[0] && notes[1] && pages && softMask && turned);
}

TEST(PageStreams, LeftUnmadeEveryRefusalIsTheSame)
{
    // Two bytes of codes stand for 30000 * 30000 = 900 million pixels, so the size of the file
    // gives no hint of the size of the picture.
    BmpSpec huge;  // run-length coded, empty, and past the bounds
    huge.width = huge.height = 30000;
    huge.bitCount = 8, huge.compression = 1;
    huge.palette = {0xFFFFFF}, huge.coloursUsed = 1;
    huge.pixels = Text({0, 1});
    // The verdict is written out so that the two ways cannot agree on a wrong one.
    struct Refusal {
        Case c;
        PictureVerdict verdict;
    } const kRefusals[] = {
        {{"text", "This is not a picture.\n"}, PictureVerdict::NotAPicture},
        {{"empty", ""}, PictureVerdict::NotAPicture},
        {{"WebP", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16)}, PictureVerdict::NotCarriable},
        {{"PNG past the bounds", HandMadePng(100000, 100000, 8, 6, Deflated(std::string(4096, '\0')))},
         PictureVerdict::TooLarge},
        {{"PNG cut in its data", MakePng(PatternPng(40, 30, 8, 6)).substr(0, 200)}, PictureVerdict::Incomplete},
        {{"GIF screen past the bounds", MakeGif(PatternScreen(65535, 65535, 4, {PatternFrame(70, 70, 9, 9, 4)}))},
         PictureVerdict::TooLarge},
        {{"BMP past the bounds", MakeBmp(huge)}, PictureVerdict::TooLarge},
        {{"TIFF cut", MakeTiff({PatternPage(50, 40, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW)}).substr(0, 300)},
         PictureVerdict::Incomplete},
    };
    // The first check ties the streamless proof to the expected verdict, and the second ties the
    // whole proof to the streamless one, so both are held to the table.
    for (const Refusal& refusal : kRefusals) {
        EXPECT_EQ(ProveWith(refusal.c.file, PageStreams::NotMade).verdict, refusal.verdict) << refusal.c.name;
        ExpectSameProofs(refusal.c);
    }
    // Damaged at random: whatever each proof says of them, both say it.
    std::vector<std::string> seeds;
    // Larger files stay out because each variant made from a seed is proven three times below.
    for (const Case& c : GoodFiles())
        if (c.file.size() < 20000)
            seeds.push_back(c.file);
    int index = 0, refusals = 0;
    const std::vector<std::string> damaged = DamagedVariants(seeds, 25);
    for (const std::string& file : damaged) {
        const Case c = {"damaged variant " + std::to_string(index++), file};
        // Counted from the whole proof alone, as the comparison that follows shows the other has
        // the same verdict.
        refusals += ProveWith(c.file, PageStreams::Made).verdict != PictureVerdict::Proven;
        ExpectSameProofs(c);
    }
    // Guards against variants that are hardly damaged: of 100 at least 34 must be refused. It also
    // fails if no variants were made at all.
    EXPECT_GT(refusals, static_cast<int>(damaged.size()) / 3);
    // A stop ends both alike.
    std::atomic<bool> stop{true};
    const std::string file = MakePng(PatternPng(40, 30, 8, 6));
    EXPECT_EQ(ProveWith(file, PageStreams::NotMade, &stop).verdict, PictureVerdict::Stopped);
    EXPECT_EQ(ProveWith(file, PageStreams::Made, &stop).verdict, PictureVerdict::Stopped);
}

TEST(PageStreams, LeftUnmadeNoStreamIsKept)
{
    // Patterns that compress poorly: a whole proof keeps their streams made again.
    const std::vector<Case> made = {
        {"PNG RGBA", MakePng(PatternPng(300, 200, 8, 6))},
        {"TIFF LZW", MakeTiff({PatternPage(300, 200, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW)})},
        {"GIF", MakeGif(PatternScreen(300, 200, 256, {PatternFrame(0, 0, 300, 200, 256)}))},
        {"BMP", MakeBmp(Bmp(300, 200, 24))},
    };
    for (const Case& c : made) {
        SCOPED_TRACE(c.name);
        ProvenPicture whole, look;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(c.file.data());
        // Leaves the last argument at its default. The checks on heldBytes and the first page's
        // stream below confirm that this really makes the streams.
        ASSERT_EQ(ProvePicture(bytes, c.file.size(), nullptr, &whole), PictureVerdict::Proven);
        ASSERT_EQ(ProvePicture(bytes, c.file.size(), nullptr, &look, nullptr, nullptr, PageStreams::NotMade),
                  PictureVerdict::Proven);
        // Without this and the next check the test would also pass if neither proof kept anything.
        EXPECT_GT(whole.heldBytes, 10000u);
        EXPECT_FALSE(whole.pages[0].image.stream.empty());
        // A palette's entries at most.
        EXPECT_LE(look.heldBytes, 768u);
        // The page itself is still listed; only its stream is empty.
        EXPECT_TRUE(look.pages[0].image.stream.empty());
    }
}

}  // namespace
