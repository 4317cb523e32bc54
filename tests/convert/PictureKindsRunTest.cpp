// Whole runs over pictures of every kind the engine proves: each by its content whatever its name,
// a TIFF of several pages as several pages, notes told before the picture's pages, and the kinds a
// PDF cannot carry refused by name.
#include "ConvertEngine.h"
#include "ConvertTexts.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Keeps a copy of each event in the order it was told, so that the tests can check the order
// itself and take the last event as the run's outcome.
class Recorder : public IConvertObserver {
public:
    std::vector<ConvertEvent> events;

    void OnConvertEvent(const ConvertEvent& event) override { events.push_back(event); }
    // The events found keep their order, so for Page events the index is also the page's place in
    // the PDF, counted from 0.
    std::vector<ConvertEvent> Of(ConvertState state) const
    {
        std::vector<ConvertEvent> found;
        for (const ConvertEvent& event : events)
            if (event.state == state)
                found.push_back(event);
        return found;
    }
};

ConvertState RunKinds(const Strings& paths, const std::string& output, Recorder& recorder, int threads = 0)
{
    ConvertJob job;
    job.paths = paths;
    job.outputPath = output;
    // The flag is never raised, so the state returned comes from the pictures and not from a stop.
    std::atomic<bool> stop{false};
    CConvertEngine engine(threads);
    return engine.Run(job, stop, recorder);
}

// An APP2 segment holding a whole profile as its one chunk, right after the start of the image.
std::string WithIccSegment(const std::string& jpeg, const std::string& profile)
{
    // The length is given because the name ends in a zero byte, where a plain literal would be
    // cut: 11 letters, the zero, then chunk number 1 of 1 make 14 bytes.
    const std::string body = std::string("ICC_PROFILE\0\x01\x01", 14) + profile;
    // A JPEG segment's length counts its own two bytes but not the marker, high byte first. The
    // 200-byte profile gives 14 + 200 + 2 = 216, written 00 D8. Two bytes hold at most 65535, so a
    // profile here may not pass 65519 bytes.
    const size_t length = body.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE2" + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body +
           jpeg.substr(2);
}

// A profile's header that says CMYK: whole as far as its header goes.
std::string CmykProfile()
{
    std::string profile(200, '\0');
    // The header opens with the profile's size as four bytes, highest first. 200 fits in the last
    // of them, and must change with the string's length above.
    profile[3] = static_cast<char>(200);
    // Bytes 16 to 19 of an ICC header name the colour space, and bytes 36 to 39 hold the signature
    // "acsp" that marks a profile.
    profile.replace(16, 4, "CMYK");
    profile.replace(36, 4, "acsp");
    return profile;
}

// Five files give seven pages, as the TIFF has three. Two of the files are named .jpg but hold a
// BMP and a PNG, and their events must tell the kind found in the bytes.
TEST(PictureKindsRun, EveryKindBecomesItsPagesInListOrder)
{
    TempDir dir;
    const std::string jpeg = FixturePath("red.jpg");             // 40x30
    const std::string tiff = FixturePath("three-pages.tif");     // 30x20, 25x15, 10x40
    const std::string bmp = FixturePath("orange.bmp");           // 17x9
    const std::string bmpAsJpeg = FixturePath("bmp-named.jpg");  // 96x64
    const std::string pngAsJpeg = FixturePath("png-named.jpg");  // 96x64
    const std::string output = dir.Path("kinds.pdf");
    Recorder recorder;
    ASSERT_EQ(RunKinds({jpeg, tiff, bmp, bmpAsJpeg, pngAsJpeg}, output, recorder), ConvertState::Done);

    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(PageSizes(output), (Strings{"40x30", "30x20", "25x15", "10x40", "17x9", "96x64", "96x64"}));
    const std::vector<ConvertEvent> pages = recorder.Of(ConvertState::Page);
    // The loop below indexes the expected rows by page, so another count has to end the test here.
    ASSERT_EQ(pages.size(), 7u);
    // Items count from 0 and pages from 1; pagesWritten runs on across the pictures instead of
    // starting again with each.
    const struct {
        int item, page, pages;
        PictureKind kind;
    } expected[] = {
        {0, 1, 1, PictureKind::Jpeg}, {1, 1, 3, PictureKind::Tiff}, {1, 2, 3, PictureKind::Tiff},
        {1, 3, 3, PictureKind::Tiff}, {2, 1, 1, PictureKind::Bmp},  {3, 1, 1, PictureKind::Bmp},
        {4, 1, 1, PictureKind::Png},
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].item, expected[i].item);
        EXPECT_EQ(pages[i].page, expected[i].page);
        EXPECT_EQ(pages[i].pages, expected[i].pages);
        EXPECT_EQ(pages[i].kind, expected[i].kind);
        EXPECT_EQ(pages[i].pagesWritten, static_cast<int>(i + 1));
    }
    // The third page event is the TIFF's second page; its item 1 is told to the user as picture 2.
    EXPECT_EQ(PageText(pages[2]), "Picture 2 of 5: three-pages.tif, page 2 of 3");
    const ConvertEvent& done = recorder.events.back();
    EXPECT_EQ(done.pagesWritten, 7);
    EXPECT_EQ(done.picturesWritten, 5);
    EXPECT_EQ(StateText(done), "Done: 7 pages written to \"" + output + "\".");
    // The JPEG's bytes are the page's image as they are in the file.
    const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(output));
    ASSERT_FALSE(images.empty());
    EXPECT_TRUE(images[0].bytes == ReadFileBytes(jpeg));
}

TEST(PictureKindsRun, ATiffAloneHasItsPagesProvedBySeveralThreadsInOrder)
{
    TempDir dir;
    const std::string output = dir.Path("pages.pdf");
    Recorder recorder;
    // The pool's second thread has nothing to read: it helps prove the pages.
    ASSERT_EQ(RunKinds({FixturePath("three-pages.tif")}, output, recorder, 2), ConvertState::Done);
    EXPECT_EQ(QpdfFaults(output), "");
    // The three pages differ in size, so two of them written in the wrong order would show here.
    EXPECT_EQ(PageSizes(output), (Strings{"30x20", "25x15", "10x40"}));
}

TEST(PictureKindsRun, AProfileLeftOutIsNotedBeforeThePictureBecomesAPage)
{
    TempDir dir;
    const std::string picture = dir.Path("tagged.jpg");
    ASSERT_TRUE(WriteFileBytes(picture, WithIccSegment(ReadFileBytes(FixturePath("red.jpg")), CmykProfile())));
    const std::string output = dir.Path("noted.pdf");
    Recorder recorder;
    ASSERT_EQ(RunKinds({FixturePath("blue.jpg"), picture}, output, recorder), ConvertState::Done);

    std::vector<ConvertState> states;
    for (const ConvertEvent& event : recorder.events)
        states.push_back(event.state);
    // The plain picture comes first so that the note's place means something: it must follow that
    // picture's page and come just before the page of its own picture, not at the start of the
    // run.
    EXPECT_EQ(states, (std::vector<ConvertState>{ConvertState::Started, ConvertState::Page, ConvertState::Noted,
                                                 ConvertState::Page, ConvertState::Done}));
    const ConvertEvent& noted = recorder.events[2];
    EXPECT_EQ(noted.item, 1);
    EXPECT_EQ(noted.path, picture);
    EXPECT_EQ(noted.note, PictureNote::ProfileLeftOut);
    EXPECT_NE(StateText(noted).find("\"" + picture + "\" carries a colour profile that does not fit"), std::string::npos)
        << StateText(noted);
    // The note costs the picture nothing but its profile: its 40 x 30 page is still there.
    EXPECT_EQ(PageSizes(output), (Strings{"20x10", "40x30"}));
}

TEST(PictureKindsRun, KindsAPdfCannotCarryAreRefusedByName)
{
    TempDir dir;
    // The signatures hold zero bytes, so each is a std::string with its length given. In the HEIC
    // and AVIF ones the literal is split after \x18 because the f of "ftyp" is a hex digit and
    // would be read into the escape. That 0x18 is 24, the size of the whole opening box.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"photo.webp", std::string("RIFF\x40\0\0\0WEBPVP8 ", 16), "is a WebP picture, which a PDF cannot carry unchanged."},
        {"phone.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), "is a HEIC/HEIF picture"},
        {"shot.avif", std::string("\0\0\0\x18" "ftypavif\0\0\0\0mif1avif", 24), "is an AVIF picture"},
        {"raw.jpg", std::string("FUJIFILMCCD-RAW 0201", 20), "is a camera RAW picture, which a PDF cannot carry unchanged. Convert it to JPEG or TIFF first with the "
                    "camera's software"},
        {"notes.jpg", "Not a picture at all.", "is not a picture Quillbay can read (JPEG, PNG, TIFF, GIF or BMP)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string picture = dir.Path(c.name);
        // The filler makes each file longer than its signature, so it is the opening bytes that
        // must give the kind away.
        ASSERT_TRUE(WriteFileBytes(picture, c.bytes + std::string(200, '\x11')));
        const std::string output = dir.Path(std::string(c.name) + ".pdf");
        Recorder recorder;
        // A good picture stands first, yet one that cannot be carried refuses the whole run; the
        // last event must point at item 1, the one at fault.
        ASSERT_EQ(RunKinds({FixturePath("red.jpg"), picture}, output, recorder), ConvertState::Refused);
        const ConvertEvent& refused = recorder.events.back();
        EXPECT_EQ(refused.item, 1);
        const std::string text = StateText(refused);
        EXPECT_NE(text.find("\"" + picture + "\" " + c.says), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing was written"), std::string::npos) << text;
        // Not even a PDF of the good first picture may be left behind.
        EXPECT_FALSE(FileExists(output));
    }
}

}  // namespace
