// The early look at a picture: the camera's thumbnail found in its Exif block and taken only when
// it fits, the inspection's reduced decode otherwise, and the engine's verdict in the same pass, on
// the suite's fixtures, damaged copies and files that are no JPEG at all.
#include "ExifBlocks.h"
#include "ExifThumbnail.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegDecoder.h"
#include "PictureLook.h"
#include "RowSink.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// A JPEG whose Exif block carries thumbnail as its second directory's JPEG; offset and length
// as given, unless left at 0 (then where the thumbnail really is).
std::string WithExifThumbnail(const std::string& jpeg, const std::string& thumbnail, bool bigEndian,
                              unsigned long offset = 0, unsigned long length = 0)
{
    ExifLayout layout = CameraLayout(1, bigEndian);
    layout.secondDirectory.push_back({0x0201, 4, 1, 0});
    layout.secondDirectory.push_back({0x0202, 4, 1, 0});
    const size_t end = TiffBytes(layout).size();
    layout.secondDirectory[2].value = offset ? offset : end;
    layout.secondDirectory[3].value = length ? length : thumbnail.size();
    return WithSegment(jpeg, ExifSegment(TiffBytes(layout) + thumbnail));
}

std::string Fixture(const char* name)
{
    return ReadFileBytes(FixturePath(name));
}

TEST(ExifThumbnail, IsFoundWhereTheSecondDirectorySaysAndNowhereElse)
{
    const std::string photo = Fixture("red-800x600.jpg");
    const std::string small = Fixture("grey.jpg");
    struct Case {
        const char* what;
        std::string file;
        bool found;
    };
    ExifLayout onlyFirst = CameraLayout(6, true);
    onlyFirst.secondDirectory.clear();
    const Case kCases[] = {
        {"big-endian", WithExifThumbnail(photo, small, true), true},
        {"little-endian", WithExifThumbnail(photo, small, false), true},
        {"no second directory", WithSegment(photo, ExifSegment(TiffBytes(onlyFirst))), false},
        {"a directory without the thumbnail's place", WithSegment(photo, ExifSegment(TiffBytes(CameraLayout(1, true)))),
         false},
        {"its length past the block", WithExifThumbnail(photo, small, true, 0, 60000), false},
        {"its place past the block", WithExifThumbnail(photo, small, true, 0xFFFFFF00, 0), false},
        {"no Exif block", photo, false},
        {"not a JPEG", "GIF89a and more", false},
    };
    for (const Case& c : kCases) {
        const ExifThumbnailBytes found = FindExifThumbnail(Bytes(c.file), c.file.size());
        EXPECT_EQ(found.data != nullptr, c.found) << c.what;
        if (c.found && found.data) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(found.data), found.size), small) << c.what;
        }
    }
    // Cut anywhere inside its block, the file gives no thumbnail and reads nothing past its end.
    const std::string whole = WithExifThumbnail(photo, small, true);
    for (size_t size = 0; size < 120 + small.size(); size += 7) {
        const std::string cut = whole.substr(0, size);
        const ExifThumbnailBytes found = FindExifThumbnail(Bytes(cut), cut.size());
        if (found.data) {
            EXPECT_LE(found.data + found.size, Bytes(cut) + cut.size()) << size;
        }
    }
}

TEST(ExifThumbnail, HasThePictureShapeWithinAPixel)
{
    struct Case {
        unsigned width, height, pictureWidth, pictureHeight;
        bool same;
    };
    const Case kCases[] = {
        {160, 120, 4032, 3024, true},
        {160, 120, 6000, 4000, false},  // 3:2 with black bands in a 4:3 thumbnail
        {160, 107, 6000, 4000, true},
        {160, 106, 6000, 4000, true},   // rounded down by its camera
        {120, 160, 4032, 3024, false},  // the other way round
        {0, 120, 4032, 3024, false},
        {160, 120, 0, 0, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(HasShapeOf(c.width, c.height, c.pictureWidth, c.pictureHeight), c.same)
            << c.width << "x" << c.height << " for " << c.pictureWidth << "x" << c.pictureHeight;
}

TEST(ExifThumbnail, FrameSizeComesFromTheHeader)
{
    unsigned width = 0, height = 0;
    const std::string progressive = Fixture("rgb-progressive.jpg");
    ASSERT_TRUE(JpegFrameSize(Bytes(progressive), progressive.size(), &width, &height));
    EXPECT_EQ(width, 96u);
    EXPECT_EQ(height, 64u);
    const std::string header = Fixture("rgb-baseline.jpg").substr(0, 20);
    EXPECT_FALSE(JpegFrameSize(Bytes(header), header.size(), &width, &height));
}

// What a sink was handed: the form and the count of rows.
struct RowCount : RowSink {
    RowForm form;
    unsigned rows = 0;
    void Begin(const RowForm& f) override { form = f; }
    void Row(const unsigned char*, const unsigned char*) override { ++rows; }
};

TEST(JpegPreview, HandsOverTheSmallestScaleThatReachesTheSideAskedFor)
{
    const std::string jpeg = Fixture("rgb-baseline.jpg");  // 96 x 64
    const std::pair<unsigned, unsigned> kCases[] = {{1, 12}, {12, 12}, {13, 24}, {24, 24}, {25, 48}, {49, 96}, {500, 96}};
    for (const auto& c : kCases) {
        RowCount rows;
        JpegPreview preview{c.first, &rows};
        JpegFacts facts = {};
        ASSERT_EQ(InspectJpeg(Bytes(jpeg), jpeg.size(), nullptr, &facts, &preview), JpegVerdict::Decoded);
        EXPECT_EQ(rows.form.width, c.second) << "asked for " << c.first;
        EXPECT_EQ(rows.form.height, c.second * 2 / 3) << "asked for " << c.first;
        EXPECT_EQ(rows.form.components, 3);
        EXPECT_EQ(rows.rows, rows.form.height);
    }
    // Adobe's CMYK is handed over as it is stored, and said to be.
    const std::string cmyk = Fixture("cmyk-adobe.jpg");
    RowCount rows;
    JpegPreview preview{32, &rows};
    JpegFacts facts = {};
    ASSERT_EQ(InspectJpeg(Bytes(cmyk), cmyk.size(), nullptr, &facts, &preview), JpegVerdict::Decoded);
    EXPECT_EQ(rows.form.components, 4);
    EXPECT_TRUE(rows.form.invertedCmyk);
}

// The blue, green and red of a thumbnail's pixel.
std::vector<int> PixelAt(const Thumbnail& thumbnail, unsigned x, unsigned y)
{
    const unsigned char* p = thumbnail.pixels.data() + (static_cast<size_t>(y) * thumbnail.width + x) * 4;
    return {p[0], p[1], p[2]};
}

bool Near(const std::vector<int>& bgr, int blue, int green, int red)
{
    return std::abs(bgr[0] - blue) <= 24 && std::abs(bgr[1] - green) <= 24 && std::abs(bgr[2] - red) <= 24;
}

TEST(PictureLook, GivesTheVerdictAndAThumbnailOfEachFixture)
{
    struct Case {
        const char* name;
        ConvertProblem problem;
        const char* kind;
        unsigned width, height;  // of the thumbnail in a square of 32; 0 for none
    };
    const Case kCases[] = {
        {"rgb-baseline.jpg", ConvertProblem::None, "JPEG", 32, 21},
        {"rgb-progressive.jpg", ConvertProblem::None, "JPEG", 32, 21},
        {"grey-baseline.jpg", ConvertProblem::None, "JPEG", 32, 21},
        {"cmyk-adobe.jpg", ConvertProblem::None, "JPEG", 32, 21},
        {"rgb-13x7.jpg", ConvertProblem::None, "JPEG", 13, 7},
        {"rgb-arithmetic.jpg", ConvertProblem::NotCarriable, "JPEG", 0, 0},
        // Other kinds are proved as the run proves them, their thumbnails made from the rows.
        {"png-named.jpg", ConvertProblem::None, "PNG", 32, 21},
        {"bmp-named.jpg", ConvertProblem::None, "BMP", 32, 21},
        {"text-named.jpg", ConvertProblem::NotAPicture, "", 0, 0},
        {"empty.jpg", ConvertProblem::NotAPicture, "", 0, 0},
    };
    for (const Case& c : kCases) {
        const PictureLook look = LookAtPicture(FixturePath(c.name), 32, nullptr);
        EXPECT_TRUE(look.checked) << c.name;
        EXPECT_EQ(look.problem, c.problem) << c.name;
        EXPECT_EQ(look.kind == PictureKind::Unknown ? "" : KindName(look.kind), std::string(c.kind)) << c.name;
        EXPECT_EQ(look.pages, c.problem == ConvertProblem::None ? 1 : 0) << c.name;
        EXPECT_EQ(look.thumbnail.width, c.width) << c.name;
        EXPECT_EQ(look.thumbnail.height, c.height) << c.name;
    }
    // The gradient runs from red at the top to blue at the bottom, in RGB and in Adobe's CMYK alike,
    // and in the other kinds made from it.
    for (const char* name : {"rgb-baseline.jpg", "cmyk-adobe.jpg", "png-named.jpg", "bmp-named.jpg"}) {
        const Thumbnail thumbnail = LookAtPicture(FixturePath(name), 32, nullptr).thumbnail;
        EXPECT_TRUE(Near(PixelAt(thumbnail, 16, 0), 0, 0, 255)) << name;
        EXPECT_TRUE(Near(PixelAt(thumbnail, 16, 20), 255, 0, 0)) << name;
    }
}

TEST(PictureLook, RefusesWhatTheEngineRefusesAndMakesNoThumbnailOfIt)
{
    const std::string jpeg = Fixture("rgb-progressive.jpg");
    const std::string cut = jpeg.substr(0, jpeg.size() / 2);
    const PictureLook look = LookAtBytes(Bytes(cut), cut.size(), 32, nullptr);
    EXPECT_TRUE(look.checked);
    EXPECT_EQ(look.problem, ConvertProblem::Damaged);
    EXPECT_TRUE(look.thumbnail.Empty());

    TempDir dir;
    const PictureLook missing = LookAtPicture(dir.Path("gone.jpg"), 32, nullptr);
    EXPECT_TRUE(missing.checked);
    EXPECT_EQ(missing.problem, ConvertProblem::NotFound);
}

TEST(PictureLook, TakesTheCameraThumbnailOnlyWhenItFits)
{
    // A red 800 x 600 photo; a grey 40 x 30 thumbnail has its shape, a blue 20 x 10 one has not.
    const std::string photo = Fixture("red-800x600.jpg");
    struct Case {
        const char* what;
        std::string file;
        unsigned box;
        bool grey;  // the thumbnail came from the camera's
        unsigned width, height;
    };
    const Case kCases[] = {
        {"a thumbnail of the photo's shape", WithExifThumbnail(photo, Fixture("grey.jpg"), true), 32, true, 32, 24},
        {"one of another shape", WithExifThumbnail(photo, Fixture("blue.jpg"), false), 16, false, 16, 12},
        {"one smaller than the square", WithExifThumbnail(photo, Fixture("grey.jpg"), true), 64, false, 64, 48},
        {"one that does not decode", WithExifThumbnail(photo, Fixture("text-named.jpg"), true), 32, false, 32, 24},
    };
    for (const Case& c : kCases) {
        const PictureLook look = LookAtBytes(Bytes(c.file), c.file.size(), c.box, nullptr);
        ASSERT_EQ(look.problem, ConvertProblem::None) << c.what;
        ASSERT_EQ(look.thumbnail.width, c.width) << c.what;
        ASSERT_EQ(look.thumbnail.height, c.height) << c.what;
        const std::vector<int> middle = PixelAt(look.thumbnail, c.width / 2, c.height / 2);
        EXPECT_TRUE(c.grey ? Near(middle, 128, 128, 128) : Near(middle, 0, 0, 254)) << c.what;
    }
    // The camera's thumbnail never hides a damaged picture.
    const std::string damaged = WithExifThumbnail(photo.substr(0, photo.size() - 600), Fixture("grey.jpg"), true);
    const PictureLook look = LookAtBytes(Bytes(damaged), damaged.size(), 32, nullptr);
    EXPECT_EQ(look.problem, ConvertProblem::Damaged);
    EXPECT_TRUE(look.thumbnail.Empty());
}

TEST(PictureLook, KeepsTheCameraOrientationAndStopsWhenAsked)
{
    const PictureLook turned = LookAtPicture(FixturePath("exif-rotated.jpg"), 32, nullptr);
    EXPECT_EQ(turned.orientation, 6);
    // Stored as it is: the view turns it, with the user's own turn.
    EXPECT_EQ(turned.thumbnail.width, 32u);
    EXPECT_EQ(turned.thumbnail.height, 21u);

    std::atomic<bool> stop{true};
    const PictureLook stopped = LookAtPicture(FixturePath("huge-progressive.jpg"), 32, &stop);
    EXPECT_FALSE(stopped.checked);
    EXPECT_EQ(stopped.problem, ConvertProblem::None);
}

}  // namespace
