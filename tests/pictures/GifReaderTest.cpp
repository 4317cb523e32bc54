// The GIF reader: the first frame's indices composed on the page as viewers show it, palettes and
// transparency kept; every frame's data proved, damage refused with its reason; fuzzed files
// neither crash nor hang, and what passes decodes as giflib decodes it.
#include "DamagedVariants.h"
#include "DecodedStreams.h"
#include "GifFiles.h"
#include "GifReader.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs the reader and checks the verdict with EXPECT, so the caller still gets the picture to look
// at. The kind must be Gif for refused files too, even one that turns out not to be a GIF.
ProvenPicture Prove(const std::string& file, PictureVerdict expected = PictureVerdict::Proven)
{
    ProvenPicture picture;
    const PictureVerdict verdict =
        ProveGif(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture);
    EXPECT_EQ(static_cast<int>(expected), static_cast<int>(verdict));
    EXPECT_EQ(PictureKind::Gif, picture.kind);
    return picture;
}

struct PictureCase {
    const char* name;
    GifSpec spec;
    // What the page must hold: its size, its indices top row first, where its mask is.
    int pageWidth, pageHeight;
    std::string indices;
    std::string softMask;  // empty for none
    int key;               // the colour key's index, -1 for none
};

// The first frame on a page of the screen's size, at its offset, cut at the edges; outside it
// outsideIndex, and the mask (0 outside, 255 inside) when asked.
PictureCase Composed(const char* name, const GifSpec& spec, int outsideIndex, bool softMask, int key)
{
    const GifFrameSpec& frame = spec.frames[0];
    PictureCase c{name, spec, spec.screenWidth, spec.screenHeight, "", "", key};
    for (int y = 0; y < spec.screenHeight; ++y) {
        for (int x = 0; x < spec.screenWidth; ++x) {
            // The page pixel in the frame's own coordinates. With the frame at (5, 4), page pixel
            // (5, 4) is its first index, while (4, 4) gives fx = -1 and is outside.
            const int fx = x - frame.left, fy = y - frame.top;
            const bool inside = fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height;
            c.indices += inside ? frame.indices[static_cast<size_t>(fy) * frame.width + fx] : static_cast<char>(outsideIndex);
            if (softMask)
                c.softMask += inside ? '\xFF' : '\0';
        }
    }
    return c;
}

// For a frame that covers the screen: no pixel falls outside it, so the 0 passed as outsideIndex
// doesn't show.
PictureCase Whole(const char* name, const GifSpec& spec, int key = -1)
{
    return Composed(name, spec, 0, false, key);
}

std::vector<PictureCase> PictureCases()
{
    std::vector<PictureCase> cases;
    cases.push_back(Whole("TwoColoursOddWidth", PatternScreen(13, 5, 2, {PatternFrame(0, 0, 13, 5, 2)})));
    cases.push_back(Whole("AllIndices", PatternScreen(61, 37, 256, {PatternFrame(0, 0, 61, 37, 256)})));
    // The heights vary which interlace passes hold rows: 1 fills only the first, 2 the first and
    // last, 3 all but the second, and from 5 on all four do.
    for (int height : {1, 2, 3, 4, 5, 8, 9, 12, 17, 30}) {
        GifSpec spec = PatternScreen(11, height, 16, {PatternFrame(0, 0, 11, height, 16, height)});
        spec.frames[0].interlaced = true;
        cases.push_back(Whole("Interlaced", spec));
        cases.back().name = nullptr;  // named by its height below
    }
    GifSpec local = PatternScreen(9, 7, 4, {PatternFrame(0, 0, 9, 7, 8, 3)});
    local.frames[0].palette = PatternPalette(8, 5);
    cases.push_back(Whole("LocalPalette", local));

    GifSpec transparent = PatternScreen(10, 6, 8, {PatternFrame(0, 0, 10, 6, 8)});
    transparent.frames[0].transparentIndex = 3;
    cases.push_back(Whole("TransparentIndex", transparent, 3));
    GifSpec unused = PatternScreen(10, 6, 8, {PatternFrame(0, 0, 10, 6, 3)});
    unused.frames[0].transparentIndex = 5;  // no pixel has it: no mask
    cases.push_back(Whole("TransparentIndexUnused", unused));

    GifSpec offsetKey = PatternScreen(20, 15, 16, {PatternFrame(5, 4, 8, 6, 16)});
    offsetKey.frames[0].transparentIndex = 9;
    // The background must lose here: with a transparent index, the area around the frame takes
    // index 9 and the colour key hides it along with the frame's own transparent pixels.
    offsetKey.background = 4;
    cases.push_back(Composed("OffsetFrameOutsideIsTheTransparentIndex", offsetKey, 9, false, 9));
    GifSpec offset = PatternScreen(20, 15, 16, {PatternFrame(5, 4, 8, 6, 16)});
    offset.background = 11;
    cases.push_back(Composed("OffsetFrameOutsideIsTheBackground", offset, 11, false, -1));
    GifSpec interlacedOffset = PatternScreen(14, 21, 16, {PatternFrame(3, 2, 9, 17, 16, 7)});
    interlacedOffset.frames[0].interlaced = true;
    cases.push_back(Composed("InterlacedOffsetFrame", interlacedOffset, 0, false, -1));
    // A frame with a table of its own: the background's colour where that table has it, else bare.
    GifSpec ownTable = PatternScreen(12, 8, 4, {PatternFrame(2, 1, 6, 5, 8)});
    ownTable.background = 2;
    ownTable.frames[0].palette = PatternPalette(8, 9);
    // The screen's background colour now sits at entry 6 of the frame's table, so 6, not 2, is
    // expected outside the frame.
    ownTable.frames[0].palette[6] = ownTable.palette[2];
    cases.push_back(Composed("OwnTableHoldingTheBackground", ownTable, 6, false, -1));
    // With that entry overwritten the frame's table no longer has the colour. The pixels outside
    // get index 0, and a soft mask hides them.
    ownTable.frames[0].palette[6] = 0x010203;
    cases.push_back(Composed("OwnTableWithoutTheBackground", ownTable, 0, true, -1));
    GifSpec noFileTable = ownTable;
    noFileTable.palette.clear();
    cases.push_back(Composed("NoTableForTheFile", noFileTable, 0, true, -1));
    // Cut at the screen's right and bottom edges: the rows past the foot are still proved.
    GifSpec cut = PatternScreen(20, 15, 16, {PatternFrame(15, 10, 10, 9, 16)});
    // At (15, 10) on a 20 x 15 screen, only 5 columns and 5 rows of the 10 x 9 frame fit on the
    // page.
    cut.frames[0].transparentIndex = 0;
    cases.push_back(Composed("FrameCutAtTheScreensEdges", cut, 0, false, 0));

    // A first frame larger than the screen is the page, its offset dropped, as browsers show it.
    GifSpec larger = PatternScreen(4, 4, 16, {PatternFrame(3, 3, 10, 8, 16)});
    PictureCase largerCase = Whole("FrameLargerThanTheScreen", larger);
    // Composed has cut the frame to the 4 x 4 screen at its offset, so the size and the indices
    // are replaced by the frame's own.
    largerCase.pageWidth = 10, largerCase.pageHeight = 8;
    largerCase.indices = larger.frames[0].indices;
    cases.push_back(largerCase);

    // Later frames at their offsets, with their own palettes and interlacing: only the first is a page.
    GifFrameSpec second = PatternFrame(2, 1, 5, 4, 32, 1);
    second.palette = PatternPalette(32, 2);
    second.interlaced = true;
    GifFrameSpec third = PatternFrame(0, 0, 12, 9, 4, 2);
    // Transparency in a later frame must not reach the page: the case keeps a key of -1.
    third.transparentIndex = 1;
    cases.push_back(Whole("Animated", PatternScreen(12, 9, 4, {PatternFrame(0, 0, 12, 9, 4), second, third})));
    return cases;
}

class GifPictures : public testing::TestWithParam<PictureCase> {};

TEST_P(GifPictures, PutTheFirstFramesIndicesOnThePage)
{
    const PictureCase& c = GetParam();
    const std::string file = MakeGif(c.spec);
    ASSERT_FALSE(file.empty());
    ProvenPicture picture = Prove(file);
    ASSERT_EQ(1u, picture.pages.size());
    const PicturePage& page = picture.pages[0];
    const PdfImage& image = page.image;
    EXPECT_EQ(c.pageWidth, image.width);
    EXPECT_EQ(c.pageHeight, image.height);
    EXPECT_EQ(8, image.bitsPerComponent);
    EXPECT_EQ(PdfFilter::Flate, image.filter);
    EXPECT_EQ(PdfComponents::RGB, image.colour.components);
    // The frame's own table wins over the file's, and the page must carry it whole, including
    // entries no pixel uses.
    const std::vector<uint32_t>& palette = c.spec.frames[0].palette.empty() ? c.spec.palette : c.spec.frames[0].palette;
    EXPECT_EQ(RgbOf(palette), BytesOf(image.colour.palette));
    EXPECT_EQ(static_cast<int>(palette.size()), image.colour.paletteEntries);
    EXPECT_EQ(c.indices, InflatedStream(image));
    // The mask is a range from lowest to highest; one transparent index is a range of itself, such
    // as 3 to 3.
    if (c.key >= 0)
        EXPECT_EQ(std::vector<int>({c.key, c.key}), image.colourKeyMask);
    else
        EXPECT_TRUE(image.colourKeyMask.empty());
    ASSERT_EQ(!c.softMask.empty(), page.hasSoftMask);
    if (page.hasSoftMask) {
        // The image points at the mask held in the same page object, so the pointer is good only
        // while pages keeps its elements in place.
        EXPECT_EQ(&page.softMask, image.softMask);
        EXPECT_EQ(PdfComponents::Gray, page.softMask.colour.components);
        EXPECT_EQ(c.softMask, InflatedStream(page.softMask));
    } else {
        EXPECT_EQ(nullptr, image.softMask);
    }
    const bool animated = c.spec.frames.size() > 1;
    EXPECT_EQ(animated ? std::vector<PictureNote>{PictureNote::FirstFrameOnly} : std::vector<PictureNote>{},
              picture.notes);
    EXPECT_GE(GifProvingMemory(reinterpret_cast<const unsigned char*>(file.data()), file.size()), picture.heldBytes);
}

INSTANTIATE_TEST_SUITE_P(Frames, GifPictures, testing::ValuesIn(PictureCases()),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             return info.param.name ? std::string(info.param.name)
                                                    : "InterlacedHeight" + std::to_string(info.param.pageHeight);
                         });

TEST(GifLzwData, IndicesPastThePaletteShowBlack)
{
    // Eight-bit codes under a palette of four: the PDF's palette grows to the highest index, in black.
    const std::string indices = {0, 3, 7, 2, 7, 1};
    ProvenPicture picture = Prove(GifAroundLzw(3, 2, 4, 8, LiteralLzw(indices, 8)));
    ASSERT_EQ(1u, picture.pages.size());
    const PdfImage& image = picture.pages[0].image;
    EXPECT_EQ(indices, InflatedStream(image));
    // The highest index is 7, so 8 entries: the file's 4, then 4 black ones, 12 zero bytes.
    EXPECT_EQ(8, image.colour.paletteEntries);
    EXPECT_EQ(RgbOf(PatternPalette(4)) + std::string(12, '\0'), BytesOf(image.colour.palette));
}

TEST(GifLzwData, AFullTableKeptWithoutAClearDecodes)
{
    // Past 4096 codes the table stays full and the codes stay at 12 bits until the data ends.
    const std::string indices = PatternIndices(100, 70, 256, 4);
    // Codes start at 258 and each after the first adds an entry, so the table fills after 3839 of
    // the 7000 codes and over 3000 more follow with it full.
    ProvenPicture picture = Prove(GifAroundLzw(100, 70, 256, 8, LiteralLzw(indices, 8, false)));
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_EQ(indices, InflatedStream(picture.pages[0].image));
    Prove(GifAroundLzw(100, 70, 256, 8, LiteralLzw(indices, 8, true)));
}

// The code width grows along the way: the second 6 brings the count to 8, so the end code 5 is
// packed in four bits.
TEST(GifLzwData, AStringDefinedByItsOwnCodeDecodes)
{
    // Codes 0, then 6 (the entry being made: 0 0), then 6 again: 0 0 0 0 0.
    ProvenPicture picture = Prove(GifAroundLzw(5, 1, 4, 2, PackedCodes({4, 0, 6, 6, 5}, 2)));
    ASSERT_EQ(1u, picture.pages.size());
    EXPECT_EQ(std::string(5, '\0'), InflatedStream(picture.pages[0].image));
}

TEST(GifFileEnd, AFileWithoutItsTrailerPasses)
{
    std::string file = MakeGif(PatternScreen(7, 3, 4, {PatternFrame(0, 0, 7, 3, 4)}));
    ASSERT_EQ(';', file.back());
    file.pop_back();
    Prove(file);
}

struct RefusalCase {
    const char* name;
    std::string file;
    PictureVerdict verdict;
};

std::string Cut(const std::string& file, size_t keep)
{
    return file.substr(0, keep);
}

std::string WithByte(std::string file, size_t at, int value)
{
    file[at] = static_cast<char>(value);
    return file;
}

std::vector<RefusalCase> RefusalCases()
{
    const std::string whole = MakeGif(PatternScreen(30, 20, 16, {PatternFrame(0, 0, 30, 20, 16)}));
    const std::string animated =
        MakeGif(PatternScreen(30, 20, 16, {PatternFrame(0, 0, 30, 20, 16), PatternFrame(4, 4, 20, 10, 16, 1)}));
    // 6 bytes of header, 7 of screen descriptor, 48 of palette, then a comma and 9 descriptor
    // bytes: the code size is byte 71.
    const size_t codeSizeAt = 13 + 16 * 3 + 10;  // after the header, screen, palette and descriptor
    const std::string headerAndScreen = whole.substr(0, 13 + 16 * 3);
    GifSpec noPalette = PatternScreen(6, 4, 4, {PatternFrame(0, 0, 6, 4, 4)});
    noPalette.palette.clear();
    noPalette.frames[0].palette = PatternPalette(4);
    std::string noTable = MakeGif(noPalette);
    noTable[10] = static_cast<char>(noTable[10] & 0x7F);  // no global table: the local one is dropped below
    // Without a global table the descriptor follows the screen at once, with its flags at byte 22;
    // clearing 0x80 says there is no local table either.
    noTable[13 + 9] = static_cast<char>(noTable[13 + 9] & 0x7F);
    // The 4 entries of 3 bytes must go as well, or the reader would take the first of them for the
    // code size.
    noTable.erase(13 + 10, 12);
    std::string bomb = MakeGif(PatternScreen(1, 1, 2, {PatternFrame(0, 0, 1, 1, 2)}));
    // Bytes 6 to 9 are the screen's width and height: 65535 x 65535, over four billion pixels from
    // a file of a few dozen bytes.
    bomb[6] = bomb[7] = bomb[8] = bomb[9] = '\xFF';
    std::string frameBomb = bomb;
    frameBomb[6] = frameBomb[8] = 1, frameBomb[7] = frameBomb[9] = 0;
    // After 13 bytes and 2 palette entries comes the comma, then left and top in four bytes, so
    // width and height start 5 past the comma.
    for (int i = 0; i < 4; ++i)
        frameBomb[13 + 2 * 3 + 5 + i] = '\xFF';
    // The verdict tells apart data that ends too soon (Incomplete) and data that contradicts
    // itself (Damaged). Codes 4 1 7 are damaged because only 6 could be new after the 1; 4 1 2 5
    // is valid but gives 2 of the 4 pixels; and 0x0C holds a clear and a 1, with two bits left
    // over.
    return {
        {"NotAGif", "GIF88a and more", PictureVerdict::NotAPicture},
        {"HeaderCut", Cut(whole, 9), PictureVerdict::Incomplete},
        {"PaletteCut", Cut(whole, 20), PictureVerdict::Incomplete},
        {"NoFrame", headerAndScreen, PictureVerdict::NoPictureData},
        {"NoFrameBeforeTheTrailer", headerAndScreen + ";", PictureVerdict::NoPictureData},
        {"DescriptorCut", Cut(whole, codeSizeAt - 3), PictureVerdict::Incomplete},
        {"DataCut", Cut(whole, codeSizeAt + 20), PictureVerdict::Incomplete},
        {"UnknownRecord", WithByte(whole, whole.size() - 1, '#'), PictureVerdict::Damaged},
        {"CodeSizeNine", WithByte(whole, codeSizeAt, 9), PictureVerdict::Damaged},
        {"CodeSizeOne", WithByte(whole, codeSizeAt, 1), PictureVerdict::Damaged},
        {"NoColourTable", noTable, PictureVerdict::Damaged},
        {"CodeNotInTheTable", GifAroundLzw(4, 1, 4, 2, PackedCodes({4, 1, 7, 5}, 2)), PictureVerdict::Damaged},
        {"StringBeforeAnyIndex", GifAroundLzw(4, 1, 4, 2, PackedCodes({4, 6, 1, 5}, 2)), PictureVerdict::Damaged},
        {"EndCodeTooSoon", GifAroundLzw(4, 1, 4, 2, PackedCodes({4, 1, 2, 5}, 2)), PictureVerdict::Incomplete},
        {"DataBlocksEndTooSoon", GifAroundLzw(4, 1, 4, 2, std::string("\x01\x0C\0", 3)), PictureVerdict::Incomplete},
        {"SecondFrameCut", Cut(animated, animated.size() - 8), PictureVerdict::Incomplete},
        {"SecondFrameDamaged", WithByte(animated, animated.size() - 9, 0xFF), PictureVerdict::Damaged},
        {"ExtensionCut", headerAndScreen + "!\xF9\x04\x01", PictureVerdict::Incomplete},
        {"HugeScreenInATinyFile", bomb, PictureVerdict::TooLarge},
        {"HugeFirstFrameInATinyFile", frameBomb, PictureVerdict::TooLarge},
    };
}

TEST(GifRefusals, EachDamageHasItsReason)
{
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture = Prove(c.file, c.verdict);
        // A refusal leaves nothing behind, not even the first frame when only the second one is
        // bad.
        EXPECT_TRUE(picture.pages.empty());
        EXPECT_TRUE(picture.buffers.empty());
    }
}

TEST(GifStop, ASetFlagEndsTheProof)
{
    const std::string file = MakeGif(PatternScreen(200, 100, 256, {PatternFrame(0, 0, 200, 100, 256)}));
    // Set before the call, so the proof has to notice it without any help from a second thread.
    std::atomic<bool> stop(true);
    ProvenPicture picture;
    EXPECT_EQ(PictureVerdict::Stopped,
              ProveGif(reinterpret_cast<const unsigned char*>(file.data()), file.size(), &stop, &picture));
    EXPECT_TRUE(picture.pages.empty());
}

// giflib's input callback. It eats the string from the front and returns fewer bytes than wanted
// at the end, which giflib takes as a read failure.
int ReadFromString(GifFileType* gif, GifByteType* bytes, int wanted)
{
    std::string* rest = static_cast<std::string*>(gif->UserData);
    const size_t count = std::min(rest->size(), static_cast<size_t>(wanted));
    std::memcpy(bytes, rest->data(), count);
    rest->erase(0, count);
    return static_cast<int>(count);
}

// giflib's own decoding of the first frame, when it decodes the whole file and the frame is the
// page: at the screen's corner, or larger than the screen.
bool GiflibFirstFrame(const std::string& file, std::string* indices, int* width, int* height)
{
    // A copy, because ReadFromString empties it; it has to outlive gif, which keeps its address.
    std::string rest = file;
    int error = 0;
    GifFileType* gif = DGifOpen(&rest, ReadFromString, &error);
    if (!gif)
        return false;
    // DGifSlurp decodes every frame and puts interlaced rows in order, so the raster can be
    // compared with the page directly.
    bool read = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    if (read) {
        const GifImageDesc& frame = gif->SavedImages[0].ImageDesc;
        *width = frame.Width, *height = frame.Height;
        // Copied out now, since DGifCloseFile frees the saved images.
        indices->assign(reinterpret_cast<const char*>(gif->SavedImages[0].RasterBits),
                        static_cast<size_t>(*width) * *height);
        // In any other case the reader composes the frame on a screen, and the page would rightly
        // differ from giflib's bare raster.
        const bool larger = gif->SWidth < frame.Width || gif->SHeight < frame.Height;
        const bool covers = frame.Left == 0 && frame.Top == 0 && gif->SWidth == frame.Width &&
                            gif->SHeight == frame.Height;
        read = larger || covers;
    }
    DGifCloseFile(gif, &error);
    return read;
}

TEST(GifFuzz, DamagedBytesNeverCrashOrHangAndWhatPassesDecodesAsGiflibDecodesIt)
{
    // The seeds between them have interlacing, transparency, a second frame with its own table, a
    // plain small file and data written as literal codes by hand.
    GifFrameSpec interlaced = PatternFrame(0, 0, 23, 19, 64, 3);
    interlaced.interlaced = true;
    interlaced.transparentIndex = 5;
    GifFrameSpec later = PatternFrame(3, 2, 9, 8, 64, 4);
    later.palette = PatternPalette(16, 1);
    const std::vector<std::string> seeds = {
        MakeGif(PatternScreen(23, 19, 64, {interlaced, later})),
        MakeGif(PatternScreen(17, 9, 4, {PatternFrame(0, 0, 17, 9, 4)})),
        GifAroundLzw(40, 30, 256, 8, LiteralLzw(PatternIndices(40, 30, 256), 8, false)),
    };
    int compared = 0;
    for (const std::string& file : DamagedVariants(seeds, 500)) {
        ProvenPicture picture;
        const PictureVerdict verdict =
            ProveGif(reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, &picture);
        if (verdict != PictureVerdict::Proven)
            continue;
        ASSERT_EQ(1u, picture.pages.size());
        const PdfImage& image = picture.pages[0].image;
        std::string expected;
        int width = 0, height = 0;
        if (!GiflibFirstFrame(file, &expected, &width, &height))
            continue;
        ++compared;
        EXPECT_EQ(width, image.width);
        EXPECT_EQ(height, image.height);
        EXPECT_EQ(expected, InflatedStream(image));
    }
    // Guards against a run in which each variant was refused or skipped and nothing was compared.
    EXPECT_GT(compared, 0);
}

}  // namespace
