// Proving any picture by its bytes: each kind goes to its reader whatever the file is called; the
// kinds a PDF cannot carry are refused by name; a JPEG's page carries the file unchanged with the
// profile, orientation and resolution its header records.
#include "BmpFiles.h"
#include "ExifBlocks.h"
#include "GifFiles.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegEdits.h"
#include "TiffFiles.h"

#include "Picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pointer borrows the string's own buffer, so the string has to outlive it and stay unchanged
// while it is in use.
const unsigned char* Bytes(const std::string& file)
{
    return reinterpret_cast<const unsigned char*>(file.data());
}

// Takes bytes and a length but no file name, so a verdict can rest only on content. Callers keep
// the file in a named variable or in the case table while they read the picture, so any part of
// the result that points into those bytes stays valid.
PictureVerdict Prove(const std::string& file, ProvenPicture* picture)
{
    return ProvePicture(Bytes(file), file.size(), nullptr, picture);
}

std::string Fixture(const char* name)
{
    return ReadFileBytes(FixturePath(name));
}

// An APP2 segment holding chunk number of count of a profile.
std::string IccSegment(const std::string& chunk, int number, int count)
{
    // The explicit 12 keeps the zero byte that ends the tag; without it the string would stop at
    // eleven characters. Number and count take one byte each, so neither can go past 255.
    const std::string body = std::string("ICC_PROFILE\0", 12) + static_cast<char>(number) + static_cast<char>(count) + chunk;
    // A JPEG segment's length counts its own two bytes but not the marker. A 1000-byte chunk gives
    // a body of 1014 and a length of 1016, written as 03 F8. The field has 16 bits, so a chunk can
    // hold at most 65519 bytes.
    const size_t length = body.size() + 2;
    return std::string("\xFF\xE2", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body;
}

// The profile cut into count chunks, put into the file in the order given (chunk numbers from 1).
std::string WithProfile(std::string jpeg, const std::string& profile, const std::vector<int>& order, int count)
{
    // Rounds up so that count parts cover the whole profile: 1000 bytes in 3 chunks are cut as
    // 334, 334 and 332. The order may leave out or repeat a number. One past the count gives an
    // empty chunk when the profile divides evenly, since 600 bytes in 2 put chunk 3 at offset 600,
    // the very end; a start beyond the end would make substr throw.
    const size_t part = (profile.size() + count - 1) / count;
    // Each segment goes right after the start of the image, so they are put in reverse.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        jpeg = WithSegment(jpeg, IccSegment(profile.substr(static_cast<size_t>(*it - 1) * part, part), *it, count));
    return jpeg;
}

// Joins the pieces in order, so a comparison with the file holds however many pieces the stream is
// made of.
std::string StreamOf(const PdfImage& image)
{
    std::string bytes;
    for (const PdfBytes& piece : image.stream)
        bytes.append(reinterpret_cast<const char*>(piece.data), piece.size);
    return bytes;
}

std::string ProfileOf(const PdfImage& image)
{
    const PdfBytes& profile = image.colour.iccProfile;
    return std::string(reinterpret_cast<const char*>(profile.data), profile.size);
}

bool Noted(const ProvenPicture& picture, PictureNote note)
{
    for (PictureNote noted : picture.notes)
        if (noted == note)
            return true;
    return false;
}

TEST(Picture, EachKindGoesToItsReaderByItsBytes)
{
    // The same page is used three times in the TIFF below, so the page count shows that each
    // directory entry becomes a page of its own, even when the contents are equal.
    TiffPageSpec page;
    page.width = 5;
    page.height = 3;
    page.pixels = PatternPixels(5, 3, 1, 8);
    BmpSpec bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.pixels = StoredRows({std::string("\x01\x02\x03\x04\x05\x06", 6)}, false);
    GifSpec gif;
    gif.screenWidth = 4;
    gif.screenHeight = 3;
    gif.palette = PatternPalette(4);
    gif.frames.push_back({0, 0, 4, 3, false, {}, -1, PatternIndices(4, 3, 4)});
    // The last two fixtures carry a .jpg name over BMP and PNG content, and the expected kind
    // follows the content.
    const struct {
        const char* name;
        std::string file;
        PictureKind kind;
        size_t pages;
    } cases[] = {
        {"JPEG", Fixture("rgb-baseline.jpg"), PictureKind::Jpeg, 1},
        {"TIFF of three pages", MakeTiff({page, page, page}), PictureKind::Tiff, 3},
        {"BMP", MakeBmp(bmp), PictureKind::Bmp, 1},
        {"GIF", MakeGif(gif), PictureKind::Gif, 1},
        {"BMP named .jpg", Fixture("bmp-named.jpg"), PictureKind::Bmp, 1},
        {"PNG named .jpg", Fixture("png-named.jpg"), PictureKind::Png, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture;
        EXPECT_EQ(Prove(c.file, &picture), PictureVerdict::Proven);
        EXPECT_EQ(picture.kind, c.kind);
        EXPECT_EQ(picture.pages.size(), c.pages);
        // The memory figure is asked for from the bytes alone, without the proven picture.
        EXPECT_GT(ProvingMemoryOf(Bytes(c.file), c.file.size()), 0u);
    }
}

TEST(Picture, KindsAPdfCannotCarryAreRefusedByName)
{
    // Lengths are given because most heads contain zero bytes, at which a plain literal would end.
    // The literal is split before "ftyp" because the f would otherwise be read as a further hex
    // digit of \x18. That 0x18 is 24, the size of the whole box.
    const struct {
        std::string head;
        PictureKind kind;
        PictureVerdict verdict;
    } cases[] = {
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), PictureKind::WebP, PictureVerdict::NotCarriable},
        {std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), PictureKind::Heif, PictureVerdict::NotCarriable},
        {std::string("\0\0\0\x18" "ftypavif\0\0\0\0mif1avif", 24), PictureKind::Avif, PictureVerdict::NotCarriable},
        {std::string("\xFF\x0A\xFA\x7F\x01\x90", 6), PictureKind::JpegXl, PictureVerdict::NotCarriable},
        {std::string("\0\0\0\x0CjP  \r\n\x87\n", 12), PictureKind::Jpeg2000, PictureVerdict::NotCarriable},
        {std::string("FUJIFILMCCD-RAW 0201", 20), PictureKind::CameraRaw, PictureVerdict::NotCarriable},
        {"just some text, no picture", PictureKind::Unknown, PictureVerdict::NotAPicture},
        {"", PictureKind::Unknown, PictureVerdict::NotAPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        // The zeros give every head a body to look past. They also turn the empty head into 64
        // zero bytes, so that case is about a file of zeros and not one of no length.
        const std::string file = c.head + std::string(64, '\0');
        ProvenPicture picture;
        // Starts from a wrong kind, so the check below passes only if proving overwrites it, also
        // when the answer is Unknown.
        picture.kind = PictureKind::Jpeg;
        EXPECT_EQ(Prove(file, &picture), c.verdict);
        EXPECT_EQ(picture.kind, c.kind);
        EXPECT_TRUE(picture.pages.empty());
        EXPECT_EQ(ProvingMemoryOf(Bytes(file), file.size()), 0u);
    }
}

TEST(Picture, AJpegPageIsTheFileUnchanged)
{
    const struct {
        const char* fixture;
        PdfComponents components;
        // Empty means the samples keep their default range. The CMYK entry holds one reversed
        // pair, 1 to 0, for each of the four components.
        std::vector<double> decode;
    } cases[] = {
        {"rgb-baseline.jpg", PdfComponents::RGB, {}},
        {"grey-progressive.jpg", PdfComponents::Gray, {}},
        // An Adobe file stores CMYK inverted.
        {"cmyk-adobe.jpg", PdfComponents::CMYK, {1, 0, 1, 0, 1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string file = Fixture(c.fixture);
        ProvenPicture picture;
        // Stops the test on failure, because the lines below index the first page.
        ASSERT_EQ(Prove(file, &picture), PictureVerdict::Proven);
        ASSERT_EQ(picture.pages.size(), 1u);
        const PdfImage& image = picture.pages[0].image;
        EXPECT_EQ(image.filter, PdfFilter::DCT);
        EXPECT_EQ(image.colour.components, c.components);
        EXPECT_EQ(image.decode, c.decode);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
        EXPECT_TRUE(StreamOf(image) == file);
        EXPECT_EQ(image.colour.iccProfile.size, 0u);
        EXPECT_TRUE(picture.notes.empty());
        // With no profile to join, proving has nothing of its own to hold.
        EXPECT_EQ(picture.heldBytes, 0u);
    }
}

TEST(Picture, AJpegProfileIsJoinedInItsChunksOrder)
{
    const std::string rgb = FakeIccProfile("RGB ", 1000);
    const std::string plain = Fixture("rgb-baseline.jpg");
    // Three chunks do not divide 1000 bytes evenly, so the last is shorter. In the shuffled case
    // the file holds 3, 1, 2; joining by position in the file would put the 332-byte tail first
    // and fail the comparison.
    const struct {
        const char* name;
        std::vector<int> order;
        int count;
    } cases[] = {
        {"one chunk", {1}, 1},
        {"three in order", {1, 2, 3}, 3},
        {"three shuffled", {3, 1, 2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WithProfile(plain, rgb, c.order, c.count);
        ProvenPicture picture;
        ASSERT_EQ(Prove(file, &picture), PictureVerdict::Proven);
        const PdfImage& image = picture.pages[0].image;
        EXPECT_TRUE(ProfileOf(image) == rgb);
        EXPECT_TRUE(picture.notes.empty());
        // The profile segments stay in the stream as well; the joined profile is an addition and
        // not a move.
        EXPECT_TRUE(StreamOf(image) == file);
        // The figure given before proving has to cover what proving then holds, here with a
        // profile that may need joining.
        EXPECT_GE(ProvingMemoryOf(Bytes(file), file.size()), picture.heldBytes);
    }
}

TEST(Picture, AJpegProfileThatDoesNotFitIsLeftOutWithANote)
{
    const std::string plain = Fixture("rgb-baseline.jpg");
    const std::string rgb = FakeIccProfile("RGB ", 600);
    const std::string cmyk = FakeIccProfile("CMYK", 600);
    // The first two cases pair a whole profile with the wrong colour space. The next three break
    // the numbering: chunk 2 absent, chunk 1 present twice, and a chunk 3 of 2. The last has
    // consistent numbering but only 300 of the profile's 600 bytes.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"CMYK profile on an RGB picture", WithProfile(plain, cmyk, {1}, 1)},
        {"RGB profile on a grey picture", WithProfile(Fixture("grey-baseline.jpg"), rgb, {1}, 1)},
        {"second chunk of two missing", WithProfile(plain, rgb, {1}, 2)},
        {"a chunk twice", WithProfile(plain, rgb, {1, 1, 2}, 2)},
        {"a chunk numbered past the count", WithProfile(plain, rgb, {1, 2, 3}, 2)},
        {"cut short of its declared size", WithProfile(plain, rgb.substr(0, 300), {1}, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture;
        // A bad profile costs only the profile: the picture is still proven, and the note tells
        // that something was dropped.
        ASSERT_EQ(Prove(c.file, &picture), PictureVerdict::Proven);
        EXPECT_EQ(picture.pages[0].image.colour.iccProfile.size, 0u);
        EXPECT_TRUE(Noted(picture, PictureNote::ProfileLeftOut));
    }
    // A CMYK profile on a CMYK picture is used, and the Adobe inversion stays.
    const std::string file = WithProfile(Fixture("cmyk-adobe.jpg"), cmyk, {1, 2}, 2);
    // Split into two chunks of 300, so joining is covered for CMYK too.
    ProvenPicture picture;
    ASSERT_EQ(Prove(file, &picture), PictureVerdict::Proven);
    EXPECT_TRUE(ProfileOf(picture.pages[0].image) == cmyk);
    EXPECT_EQ(picture.pages[0].image.decode, std::vector<double>({1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST(Picture, AJpegResolutionComesFromJfifOrExif)
{
    const std::string plain = Fixture("rgb-baseline.jpg");
    // Zero stands for no usable resolution. Centimetre values are multiplied by 2.54: 100 gives
    // 254 and 40 gives 101.6. The Exif numbers are two numerators, a shared denominator and a
    // unit, so 720 and 360 over 2 give 360 and 180. A zero denominator has to end as 0 and not as
    // infinity. When both headers have a size, JFIF wins.
    const struct {
        const char* name;
        std::string file;
        double xDpi, yDpi;
    } cases[] = {
        {"JFIF as written by the encoder: a ratio only", plain, 0, 0},
        {"JFIF in inches", WithJfifDensity(plain, 1, 300, 150), 300, 150},
        {"JFIF in centimetres", WithJfifDensity(plain, 2, 100, 100), 254, 254},
        {"Exif in inches", WithExifResolution(plain, 720, 360, 2, 2), 360, 180},
        {"Exif with no unit: inches", WithExifResolution(plain, 96, 96, 1, 0), 96, 96},
        {"Exif in centimetres", WithExifResolution(plain, 40, 40, 1, 3), 101.6, 101.6},
        {"Exif with no unit of size", WithExifResolution(plain, 72, 72, 1, 1), 0, 0},
        {"Exif with a zero denominator", WithExifResolution(plain, 72, 72, 0, 2), 0, 0},
        {"JFIF in inches over Exif", WithExifResolution(WithJfifDensity(plain, 1, 200, 200), 72, 72, 1, 2), 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture;
        ASSERT_EQ(Prove(c.file, &picture), PictureVerdict::Proven);
        // A small tolerance, since 2.54 has no exact binary form.
        EXPECT_NEAR(picture.pages[0].xDpi, c.xDpi, 1e-9);
        EXPECT_NEAR(picture.pages[0].yDpi, c.yDpi, 1e-9);
    }
}

TEST(Picture, AJpegPageTakesItsExifOrientation)
{
    const std::string file = WithSegment(Fixture("rgb-baseline.jpg"), ExifSegment(TiffBytes(CameraLayout(6, true))));
    ProvenPicture picture;
    ASSERT_EQ(Prove(file, &picture), PictureVerdict::Proven);
    // The Exif value is passed on as it stands; 6 asks for a quarter turn clockwise when shown. It
    // differs from the upright value 1, so a reader that ignored Exif would fail here.
    EXPECT_EQ(picture.pages[0].orientation, 6);
}

TEST(Picture, ADamagedJpegIsRefusedWithItsKind)
{
    const std::string noise = Fixture("noise-400x300.jpg");  // mostly picture data
    // Each failure has its own verdict. Half of the noise file still has its header and the start
    // of its data, which sets it apart from the header alone. The arithmetic-coded file is refused
    // for its coding, not for missing bytes.
    const struct {
        const char* name;
        std::string file;
        PictureVerdict verdict;
    } cases[] = {
        {"header only", HeaderOnly(noise), PictureVerdict::NoPictureData},
        {"cut in its data", noise.substr(0, noise.size() / 2), PictureVerdict::Incomplete},
        {"arithmetic-coded", Fixture("rgb-arithmetic.jpg"), PictureVerdict::NotCarriable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProvenPicture picture;
        EXPECT_EQ(Prove(c.file, &picture), c.verdict);
        // The kind is known even when the picture is refused, and no half-built page is left
        // behind.
        EXPECT_EQ(picture.kind, PictureKind::Jpeg);
        EXPECT_TRUE(picture.pages.empty());
    }
}

}  // namespace
