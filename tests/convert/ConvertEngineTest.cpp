// Whole jobs run by the engine with no window: the stream of states, the PDF in place only at the
// end, the output refused when it is a picture, the pool's order and memory, stops. Every PDF made is
// checked by qpdf and its pages by poppler.
#include "ByteSizeText.h"
#include "ConvertEngine.h"
#include "ConvertTexts.h"
#include "ExifBlocks.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "SystemPath.h"
#include "TempDir.h"
#include "TemporaryOutput.h"
#include "WideFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Pictures of different sizes, so that the pages show which picture went where.
const std::string kRed = FixturePath("red.jpg");            // 40x30
const std::string kBlue = FixturePath("blue.jpg");          // 20x10
const std::string kOdd = FixturePath("rgb-13x7.jpg");       // 13x7
const std::string kDot = FixturePath("rgb-1x1.jpg");        // 1x1
const std::string kWide = FixturePath("rgb-baseline.jpg");  // 96x64
const std::string kText = FixturePath("text-named.jpg");    // no picture

// Keeps every state, and lets a test act when one arrives.
class Recorder : public IConvertObserver {
public:
    std::vector<ConvertEvent> events;
    std::function<void(const ConvertEvent&)> onEvent;

    void OnConvertEvent(const ConvertEvent& event) override
    {
        events.push_back(event);
        if (onEvent)
            onEvent(event);
    }
    std::vector<ConvertState> States() const
    {
        std::vector<ConvertState> states;
        for (const ConvertEvent& event : events)
            states.push_back(event.state);
        return states;
    }
    const ConvertEvent& Last() const { return events.back(); }
};

ConvertJob Job(const Strings& paths, const std::string& output)
{
    ConvertJob job;
    job.paths = paths;
    job.outputPath = output;
    return job;
}

ConvertState RunJob(const ConvertJob& job, Recorder& recorder, int nThreads = 0)
{
    std::atomic<bool> stop{false};
    CConvertEngine engine(nThreads);
    return engine.Run(job, stop, recorder);
}

// The names in a folder, sorted.
Strings FolderNames(const std::string& folder)
{
    Strings names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::string CopyInto(const TempDir& dir, const std::string& from, const std::string& name)
{
    const std::string to = dir.Path(name);
    WriteFileBytes(to, ReadFileBytes(from));
    return to;
}

TEST(ConvertEngine, CompletedJobWritesThePagesInListOrderAndReportsEachOne)
{
    const struct {
        const char* name;
        Strings pictures;
        Strings pages;
    } cases[] = {
        {"one picture", {kRed}, {"40x30"}},
        {"four pictures", {kDot, kWide, kRed, kBlue}, {"1x1", "96x64", "40x30", "20x10"}},
        {"the same picture twice", {kOdd, kOdd}, {"13x7", "13x7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string output = dir.Path("out.pdf");
        Recorder recorder;
        EXPECT_EQ(RunJob(Job(c.pictures, output), recorder), ConvertState::Done);

        std::vector<ConvertState> expected{ConvertState::Started};
        expected.insert(expected.end(), c.pictures.size(), ConvertState::Page);
        expected.push_back(ConvertState::Done);
        EXPECT_EQ(recorder.States(), expected);
        for (size_t i = 1; i + 1 < recorder.events.size(); ++i) {
            EXPECT_EQ(recorder.events[i].item, static_cast<int>(i - 1));
            EXPECT_EQ(recorder.events[i].pagesWritten, static_cast<int>(i));
            EXPECT_EQ(recorder.events[i].path, c.pictures[i - 1]);
        }
        const ConvertEvent& done = recorder.Last();
        EXPECT_EQ(done.pagesWritten, static_cast<int>(c.pictures.size()));
        EXPECT_EQ(done.total, static_cast<int>(c.pictures.size()));
        EXPECT_EQ(done.path, output);
        EXPECT_EQ(done.outputBytes, static_cast<unsigned long long>(SizeOnDisk(output)));
        EXPECT_EQ(QpdfFaults(output), "");
        EXPECT_EQ(PageSizes(output), c.pages);
        EXPECT_EQ(FolderNames(dir.Path()), Strings{"out.pdf"}) << "a temporary file was left";
    }
}

// "As recorded", over every way a JPEG file records its resolution: each page is the picture at its
// file's resolution, or at the job's dpi when the file records none or one past belief.
TEST(ConvertEngine, PagesAsRecordedTakeEachFilesResolution)
{
    const std::string plain = WithJfifDensity(ReadFileBytes(kWide), 0, 1, 1);  // 96x64, a ratio only
    const double kFallback = 200;
    const struct {
        const char* what;
        std::string bytes;
        double dpi;  // what the page is at
    } cases[] = {
        {"JFIF in inches", WithJfifDensity(plain, 1, 300, 300), 300},
        {"JFIF in centimetres", WithJfifDensity(plain, 2, 118, 118), 118 * 2.54},
        {"JFIF with a ratio only", WithJfifDensity(plain, 0, 300, 300), kFallback},
        {"Exif in inches", WithExifResolution(plain, 600, 600, 1, 2), 600},
        {"Exif with no unit: inches", WithExifResolution(plain, 240, 240, 1, 0), 240},
        {"Exif in centimetres", WithExifResolution(plain, 80, 80, 1, 3), 80 * 2.54},
        {"Exif with a fraction", WithExifResolution(plain, 1440, 1440, 4, 2), 360},
        {"Exif with no unit of size", WithExifResolution(plain, 300, 300, 1, 1), kFallback},
        {"JFIF before Exif", WithExifResolution(WithJfifDensity(plain, 1, 150, 150), 600, 600, 1, 2), 150},
        {"nothing recorded", plain, kFallback},
        {"JFIF's 1 dpi", WithJfifDensity(plain, 1, 1, 1), kFallback},
        {"JFIF's 72 dpi, believed", WithJfifDensity(plain, 1, 72, 72), 72},
        {"JFIF's lowest believed", WithJfifDensity(plain, 1, 50, 50), 50},
        {"JFIF just under", WithJfifDensity(plain, 1, 49, 49), kFallback},
        {"JFIF just over", WithJfifDensity(plain, 1, 4801, 4801), kFallback},
        {"Exif's 72,000 dpi", WithExifResolution(plain, 72000, 72000, 1, 2), kFallback},
        {"Exif with a zero denominator", WithExifResolution(plain, 300, 300, 0, 2), kFallback},
    };
    TempDir dir;
    Strings pictures;
    for (size_t i = 0; i < std::size(cases); ++i) {
        pictures.push_back(dir.Path("picture-" + std::to_string(i) + ".jpg"));
        WriteFileBytes(pictures.back(), cases[i].bytes);
    }
    ConvertJob job = Job(pictures, dir.Path("out.pdf"));
    job.options.size = PageSize::Recorded;
    job.options.dpi = static_cast<int>(kFallback);
    Recorder recorder;
    ASSERT_EQ(RunJob(job, recorder), ConvertState::Done);
    EXPECT_EQ(QpdfFaults(job.outputPath), "");
    const Strings sizes = PageSizes(job.outputPath);
    ASSERT_EQ(sizes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        double width = 0, height = 0;
        ASSERT_EQ(std::sscanf(sizes[i].c_str(), "%lfx%lf", &width, &height), 2) << sizes[i];
        EXPECT_NEAR(width, 96 * 72 / cases[i].dpi, 0.01);
        EXPECT_NEAR(height, 64 * 72 / cases[i].dpi, 0.01);
    }
}

// The other kinds' own records, as ImageMagick writes them: PNG's pHYs and BMP's header in pixels a
// metre, TIFF's resolution tags in inches or centimetres; none for a GIF, which records none.
TEST(ConvertEngine, PagesAsRecordedForEveryKind)
{
    const struct {
        const char* name;
        const char* density;
        double dpi;
    } cases[] = {
        {"scan.png", "-density 300 -units PixelsPerInch", 300},
        {"scan.tif", "-density 200 -units PixelsPerInch", 200},
        {"scan-cm.tif", "-density 40 -units PixelsPerCentimeter", 101.6},
        {"scan.bmp", "-density 150 -units PixelsPerInch", 150},
        {"drawing.gif", "", 120},
        {"past-belief.png", "-density 10 -units PixelsPerInch", 120},
    };
    TempDir dir;
    Strings pictures;
    for (const auto& c : cases) {
        pictures.push_back(dir.Path(c.name));
        const HostToolResult made = RunHostTool("convert -size 96x64 gradient:red-blue " + std::string(c.density) + " " +
                                                ShellQuote(UnixPathOf(pictures.back())));
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    ConvertJob job = Job(pictures, dir.Path("out.pdf"));
    job.options.size = PageSize::Recorded;
    job.options.dpi = 120;
    Recorder recorder;
    ASSERT_EQ(RunJob(job, recorder), ConvertState::Done) << StateText(recorder.Last());
    const Strings sizes = PageSizes(job.outputPath);
    ASSERT_EQ(sizes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        double width = 0, height = 0;
        ASSERT_EQ(std::sscanf(sizes[i].c_str(), "%lfx%lf", &width, &height), 2) << sizes[i];
        EXPECT_NEAR(width, 96 * 72 / cases[i].dpi, 0.01);
        EXPECT_NEAR(height, 64 * 72 / cases[i].dpi, 0.01);
    }
}

// A number in an image's dictionary, such as /Width; -1 when it is not there.
long DictionaryNumber(const std::string& dictionary, const std::string& key)
{
    const size_t at = dictionary.find(key + " ");
    return at == std::string::npos ? -1 : std::strtol(dictionary.c_str() + at + key.size() + 1, nullptr, 10);
}

// A smaller PDF: the JPEG pictures longer than the limit are encoded again within it and upright,
// on pages of the sizes the lossless run gives; every other picture is copied byte for byte; the
// end says how many were made smaller and what that saved.
TEST(ConvertEngine, ASmallerPdfEncodesOnlyTheLongerJpegsAgainUprightOnTheSamePages)
{
    TempDir dir;
    const std::string quadrants = dir.Path("quadrants.jpg");
    const HostToolResult made = RunHostTool(
        "convert -size 400x300 xc:red xc:lime +append \\( -size 400x300 xc:blue xc:white +append \\) -append "
        "-quality 95 " + ShellQuote(UnixPathOf(quadrants)));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string turned = dir.Path("turned.jpg");  // shown a quarter turn clockwise
    WriteFileBytes(turned, WithSegment(ReadFileBytes(quadrants), ExifSegment(TiffBytes(CameraLayout(6, true)))));

    ConvertJob job = Job({kRed, quadrants, turned, turned, kWide}, dir.Path("lossless.pdf"));
    job.turns = {0, 0, 0, 2, 0};  // the fourth is turned upside down by the user as well
    job.options.size = PageSize::PictureAtDpi;
    job.options.dpi = 200;
    Recorder lossless;
    ASSERT_EQ(RunJob(job, lossless), ConvertState::Done);
    EXPECT_EQ(lossless.Last().madeSmaller, 0);

    job.outputPath = dir.Path("smaller.pdf");
    job.options.shrink = {300, 80};
    Recorder smaller;
    ASSERT_EQ(RunJob(job, smaller), ConvertState::Done);
    EXPECT_EQ(QpdfFaults(job.outputPath), "");
    EXPECT_EQ(PageSizes(job.outputPath), PageSizes(dir.Path("lossless.pdf")));
    const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(job.outputPath));
    ASSERT_EQ(images.size(), 5u);
    EXPECT_EQ(images[0].bytes, ReadFileBytes(kRed)) << "a picture within the limit is copied";
    EXPECT_EQ(images[4].bytes, ReadFileBytes(kWide));
    unsigned long long saved = 0;
    for (size_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const long width = DictionaryNumber(images[i].dictionary, "/Width");
        const long height = DictionaryNumber(images[i].dictionary, "/Height");
        EXPECT_EQ(std::max(width, height), 300);
        EXPECT_EQ(width, i == 1 ? 300 : 225) << "stored upright";
        saved += ReadFileBytes(job.paths[i]).size() - images[i].bytes.size();
    }
    EXPECT_EQ(smaller.Last().madeSmaller, 3);
    EXPECT_EQ(smaller.Last().bytesSaved, saved);
    const std::string said = " 3 pictures made smaller, " + ByteSizeText(saved) + " saved.";
    EXPECT_EQ(DoneText(smaller.Last()).substr(DoneText(smaller.Last()).size() - said.size()), said);

    // Each page shows what the lossless one shows: the same colours at the corners.
    for (int page = 2; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const RenderedPage want = RenderPage(dir.Path("lossless.pdf"), page), got = RenderPage(job.outputPath, page);
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        for (int corner = 0; corner < 4; ++corner) {
            const int x = corner % 2 ? got.width - 4 : 3, y = corner / 2 ? got.height - 4 : 3;
            EXPECT_NEAR(got.Red(x, y), want.Red(x, y), 40) << corner;
            EXPECT_NEAR(got.Green(x, y), want.Green(x, y), 40) << corner;
            EXPECT_NEAR(got.Blue(x, y), want.Blue(x, y), 40) << corner;
        }
    }
}

TEST(ConvertEngine, TheCopiedBytesAreTheFilesBytes)
{
    TempDir dir;
    const std::string output = dir.Path("out.pdf");
    Recorder recorder;
    ASSERT_EQ(RunJob(Job({kWide, kRed}, output), recorder), ConvertState::Done);
    const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(output));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].bytes, ReadFileBytes(kWide));
    EXPECT_EQ(images[1].bytes, ReadFileBytes(kRed));
}

// Past the pool's read-ahead the files are read into the blocks of pictures already written, each
// larger or smaller than the one before: a page holds its own file's bytes, none of the last one's.
TEST(ConvertEngine, PicturesReadIntoReusedMemoryAreCopiedWhole)
{
    TempDir dir;
    const std::string output = dir.Path("out.pdf");
    Strings pictures;
    for (int i = 0; i < 8; ++i)
        for (const std::string& picture : {kWide, kDot, kRed})
            pictures.push_back(picture);
    Recorder recorder;
    ASSERT_EQ(RunJob(Job(pictures, output), recorder, 1), ConvertState::Done);
    const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(output));
    ASSERT_EQ(images.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(images[i].bytes, ReadFileBytes(pictures[i])) << "page " << i + 1;
}

// Each picture is read, inspected and copied under its own name, and the PDF is written under one too.
TEST(ConvertEngine, PicturesNamedInEveryScriptAndPastMaxPathBecomeTheirPagesInOrder)
{
    const std::wstring names[] = {
        L"\u0424\u043e\u0442\u043e.jpg",  // Cyrillic
        L"\u03a6\u03c9\u03c4\u03bf.jpg",  // Greek
        L"\u0635\u0648\u0631\u0629.jpg",  // Arabic
        L"\u5199\u771f.jpg",              // CJK
        L"\U0001F4F7.jpg",                 // an emoji, a surrogate pair in UTF-16
        L"e\u0301te\u0301.jpg",           // combining accents
        L"why\uff1f.jpg",                  // '?' itself is not allowed: the full-width one is
        L"caf\u00e9.jpg",                  // in the ANSI code pages too
    };
    const Strings pictures = {kRed, kBlue, kOdd};
    TempDir dir;
    Strings paths;
    for (const std::wstring& name : names)
        paths.push_back(CopyInto(dir, pictures[paths.size() % 3], NarrowFromWide(name.c_str())));
    const std::string deep(120, 'd');
    ASSERT_TRUE(MakeFolder(dir.Path(deep)));
    paths.push_back(CopyInto(dir, pictures[paths.size() % 3], deep + "\\" + std::string(180, 'n') + ".jpg"));
    ASSERT_GT(paths.back().size(), 300u);
    const std::string output = dir.Path(NarrowFromWide(L"\u0410\u043b\u044c\u0431\u043e\u043c \u5199\u771f.pdf"));

    Recorder recorder;
    ASSERT_EQ(RunJob(Job(paths, output), recorder, 2), ConvertState::Done);
    const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(output));
    ASSERT_EQ(images.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(images[i].bytes, ReadFileBytes(paths[i])) << "page " << i + 1 << ", " << paths[i];
    EXPECT_EQ(QpdfFaults(output), "");
}

// A refusal replaces nothing: a script or a user that finds the output cannot take a partial PDF
// for a whole one.
TEST(ConvertEngine, ARefusedPictureEndsTheRunAndWritesNothing)
{
    TempDir dir;
    const std::string missing = dir.Path("gone.jpg");
    const std::string noise = ReadFileBytes(FixturePath("noise-400x300.jpg"));  // mostly picture data
    const std::string cut = dir.Path("cut.jpg");
    ASSERT_TRUE(WriteFileBytes(cut, noise.substr(0, noise.size() / 2)));
    const struct {
        const char* name;
        Strings pictures;
        int refused;
        ConvertProblem problem;
        Strings pages;
    } cases[] = {
        {"missing third", {kRed, kBlue, missing, kOdd}, 2, ConvertProblem::NotFound, {"40x30", "20x10"}},
        {"text second", {kRed, kText, kOdd}, 1, ConvertProblem::NotAPicture, {"40x30"}},
        {"empty first", {FixturePath("empty.jpg"), kRed}, 0, ConvertProblem::NotAPicture, {}},
        {"cut short third", {kRed, kBlue, cut}, 2, ConvertProblem::Damaged, {"40x30", "20x10"}},
        {"arithmetic-coded second", {kRed, FixturePath("rgb-arithmetic.jpg")}, 1, ConvertProblem::NotCarriable, {"40x30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = dir.Path(std::string(c.name) + ".pdf");
        Recorder recorder;
        EXPECT_EQ(RunJob(Job(c.pictures, output), recorder), ConvertState::Refused);
        const ConvertEvent& refused = recorder.Last();
        EXPECT_EQ(refused.item, c.refused);
        EXPECT_EQ(refused.path, c.pictures[static_cast<size_t>(c.refused)]);
        EXPECT_EQ(static_cast<int>(refused.problem), static_cast<int>(c.problem));
        EXPECT_EQ(refused.pagesWritten, static_cast<int>(c.pages.size()));
        EXPECT_FALSE(FileExists(output)) << "a refused run made a file";
    }
    EXPECT_EQ(FolderNames(dir.Path()), Strings{"cut.jpg"}) << "a temporary file was left";
}

TEST(ConvertEngine, AnOldPdfStaysByteIdenticalWhenAPictureIsRefused)
{
    TempDir dir;
    const std::string output = dir.Path("old.pdf");
    const std::string oldBytes = "%PDF-1.3 the user's old file, kept as it was";
    ASSERT_TRUE(WriteFileBytes(output, oldBytes));
    for (const Strings& pictures : {Strings{kText, kRed}, Strings{kRed, kBlue, kText}}) {
        Recorder recorder;
        EXPECT_EQ(RunJob(Job(pictures, output), recorder), ConvertState::Refused);
        EXPECT_EQ(ReadFileBytes(output), oldBytes);
        EXPECT_EQ(FolderNames(dir.Path()), Strings{"old.pdf"}) << "a temporary file was left";
    }
    Recorder recorder;

    // And replaced only once a run has pages.
    EXPECT_EQ(RunJob(Job({kRed}, output), recorder), ConvertState::Done);
    EXPECT_EQ(PageSizes(output), Strings{"40x30"});
    EXPECT_EQ(FolderNames(dir.Path()), Strings{"old.pdf"});
}

// A job that leaves refused pictures out names each as it goes and writes the others; with none
// left, it writes nothing.
TEST(ConvertEngine, RefusedPicturesLeftOutAreNamedAndTheOthersWritten)
{
    TempDir dir;
    const std::string missing = dir.Path("gone.jpg");
    const std::string output = dir.Path("others.pdf");
    ConvertJob job = Job({kText, kRed, missing, kBlue, FixturePath("rgb-arithmetic.jpg")}, output);
    job.leaveOutRefused = true;
    Recorder recorder;
    EXPECT_EQ(RunJob(job, recorder), ConvertState::Done);
    std::vector<std::pair<int, ConvertProblem>> leftOut;
    for (const ConvertEvent& event : recorder.events)
        if (event.state == ConvertState::LeftOut) {
            leftOut.push_back({event.item, event.problem});
            EXPECT_EQ(event.path, job.paths[static_cast<size_t>(event.item)]);
        }
    const std::vector<std::pair<int, ConvertProblem>> expected = {
        {0, ConvertProblem::NotAPicture}, {2, ConvertProblem::NotFound}, {4, ConvertProblem::NotCarriable}};
    EXPECT_EQ(leftOut, expected);
    EXPECT_EQ(recorder.Last().leftOut, 3);
    EXPECT_EQ(recorder.Last().pagesWritten, 2);
    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(PageSizes(output), (Strings{"40x30", "20x10"}));

    const std::string nothing = dir.Path("nothing.pdf");
    ConvertJob allBad = Job({kText, missing}, nothing);
    allBad.leaveOutRefused = true;
    Recorder none;
    EXPECT_EQ(RunJob(allBad, none), ConvertState::Refused);
    EXPECT_EQ(none.Last().leftOut, 2);
    EXPECT_FALSE(FileExists(nothing));
    EXPECT_EQ(FolderNames(dir.Path()), Strings{"others.pdf"});
}

// Another program's handle on the file, as a viewer showing it keeps one: reading, and letting
// others read.
class HeldOpen {
public:
    explicit HeldOpen(const std::string& path)
        : m_handle(OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL))
    {
    }
    ~HeldOpen() { Close(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool Holds() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Close()
    {
        if (Holds())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

TEST(ConvertEngine, AnOutputHeldOpenIsToldBeforeAnyWork)
{
    TempDir dir;
    const std::string output = dir.Path("shown.pdf");
    const std::string oldBytes = "%PDF-1.3 open in a viewer";
    ASSERT_TRUE(WriteFileBytes(output, oldBytes));
    HeldOpen viewer(output);
    ASSERT_TRUE(viewer.Holds());
    Recorder recorder;
    EXPECT_EQ(RunJob(Job({kRed}, output), recorder), ConvertState::Failed);
    EXPECT_EQ(recorder.States(), std::vector<ConvertState>{ConvertState::Failed}) << "work began";
    EXPECT_EQ(static_cast<int>(recorder.Last().problem), static_cast<int>(ConvertProblem::OutputInUse));
    EXPECT_EQ(ReadFileBytes(output), oldBytes);
    EXPECT_EQ(FolderNames(dir.Path()), Strings{"shown.pdf"});

    viewer.Close();
    EXPECT_EQ(RunJob(Job({kRed}, output), recorder), ConvertState::Done);
    EXPECT_EQ(PageSizes(output), Strings{"40x30"});
}

// Opened by a viewer while the run goes on: the finished PDF is kept, whole, for a move once the
// viewer lets go, and the old file is left as it was meanwhile.
TEST(ConvertEngine, AnOutputHeldOpenDuringTheRunKeepsTheFinishedPdf)
{
    TempDir dir;
    const std::string output = dir.Path("shown.pdf");
    const std::string oldBytes = "%PDF-1.3 opened during the run";
    ASSERT_TRUE(WriteFileBytes(output, oldBytes));
    std::unique_ptr<HeldOpen> viewer;
    Recorder recorder;
    recorder.onEvent = [&](const ConvertEvent& event) {
        if (event.state == ConvertState::Page && event.item == 0)
            viewer.reset(new HeldOpen(output));
    };
    EXPECT_EQ(RunJob(Job({kRed, kBlue}, output), recorder), ConvertState::Failed);
    ASSERT_TRUE(viewer && viewer->Holds());
    const ConvertEvent& end = recorder.Last();
    EXPECT_EQ(static_cast<int>(end.problem), static_cast<int>(ConvertProblem::OutputInUse));
    EXPECT_EQ(end.path, output);
    ASSERT_FALSE(end.keptPath.empty());
    EXPECT_EQ(QpdfFaults(end.keptPath), "");
    EXPECT_EQ(PageSizes(end.keptPath), (Strings{"40x30", "20x10"}));
    EXPECT_EQ(ReadFileBytes(output), oldBytes);

    EXPECT_FALSE(MoveKeptOutput(end.keptPath, output)) << "moved over a file held open";
    viewer->Close();
    EXPECT_TRUE(MoveKeptOutput(end.keptPath, output));
    EXPECT_EQ(PageSizes(output), (Strings{"40x30", "20x10"}));
    EXPECT_EQ(FolderNames(dir.Path()), Strings{"shown.pdf"});
}

TEST(ConvertEngine, AnOutputThatIsOneOfThePicturesIsRefusedBeforeAnythingIsTouched)
{
    TempDir dir;
    const std::string picture = CopyInto(dir, kRed, "photo.jpg");
    const std::string original = ReadFileBytes(picture);
    const std::string link = dir.Path("linked.jpg");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), picture.c_str(), nullptr));
    char shortName[MAX_PATH] = {};
    const std::string longName = CopyInto(dir, kBlue, "a rather long picture name.jpg");
    ASSERT_GT(GetShortPathNameA(longName.c_str(), shortName, sizeof shortName), 0u);
    ASSERT_NE(std::string(shortName), longName);

    const struct {
        const char* name;
        Strings pictures;
        std::string output;
    } cases[] = {
        {"the same name", {kBlue, picture}, picture},
        {"another case", {picture}, dir.Path("PHOTO.JPG")},
        {"a hard link", {kBlue, picture}, link},
        {"the short name", {longName}, shortName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertJob job = Job(c.pictures, c.output);
        EXPECT_EQ(static_cast<int>(CheckJob(job)), static_cast<int>(ConvertProblem::OutputIsInput));
        Recorder recorder;
        EXPECT_EQ(RunJob(job, recorder), ConvertState::Failed);
        EXPECT_EQ(recorder.States(), std::vector<ConvertState>{ConvertState::Failed});
        EXPECT_EQ(static_cast<int>(recorder.Last().problem), static_cast<int>(ConvertProblem::OutputIsInput));
    }
    EXPECT_EQ(ReadFileBytes(picture), original);
    EXPECT_EQ(ReadFileBytes(longName), ReadFileBytes(kBlue));
    EXPECT_EQ(FolderNames(dir.Path()), (Strings{"a rather long picture name.jpg", "linked.jpg", "photo.jpg"}));
}

TEST(ConvertEngine, JobsThatCannotRunAreRefusedBeforeTheRun)
{
    TempDir dir;
    const std::string output = dir.Path("out.pdf");
    const struct {
        const char* name;
        ConvertJob job;
        ConvertProblem problem;
    } cases[] = {
        {"no pictures", Job({}, output), ConvertProblem::NoPictures},
        {"no output", Job({kRed}, ""), ConvertProblem::OutputNotWritten},
        {"output is a folder", Job({kRed}, dir.Path()), ConvertProblem::OutputNotWritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(CheckJob(c.job)), static_cast<int>(c.problem));
        Recorder recorder;
        EXPECT_EQ(RunJob(c.job, recorder), ConvertState::Failed);
        EXPECT_EQ(recorder.States(), std::vector<ConvertState>{ConvertState::Failed});
        EXPECT_EQ(static_cast<int>(recorder.Last().problem), static_cast<int>(c.problem));
    }
    EXPECT_TRUE(FolderNames(dir.Path()).empty());
    // No count of pictures is too many.
    EXPECT_EQ(static_cast<int>(CheckJob(Job(Strings(2049, kDot), output))), static_cast<int>(ConvertProblem::None));
}

// Past what one PDF can hold, before the output is made: two sparse files of 5 GiB that take no room.
TEST(ConvertEngine, PicturesAddingUpPastWhatAPdfHoldsAreRefusedUpFrontNamingTheirSize)
{
    TempDir dir;
    const std::string pictures = dir.Path("pictures");
    ASSERT_TRUE(CreateDirectoryA(pictures.c_str(), nullptr));
    Strings paths;
    for (const char* name : {"first.jpg", "second.jpg"}) {
        paths.push_back(pictures + "\\" + name);
        ASSERT_EQ(RunHostTool("truncate -s 5G " + ShellQuote(UnixPathOf(paths.back()))).exitCode, 0);
    }
    Recorder recorder;
    EXPECT_EQ(RunJob(Job(paths, dir.Path("out.pdf")), recorder), ConvertState::Failed);
    EXPECT_EQ(recorder.States(), (std::vector<ConvertState>{ConvertState::Started, ConvertState::Failed}));
    EXPECT_EQ(static_cast<int>(recorder.Last().problem), static_cast<int>(ConvertProblem::PicturesTooLarge));
    const std::string said = StateText(recorder.Last());
    EXPECT_NE(said.find("10.0 GB"), std::string::npos) << said;
    EXPECT_NE(said.find("9.3 GB"), std::string::npos) << said;
    EXPECT_EQ(FolderNames(dir.Path()), Strings{"pictures"});
}

TEST(ConvertEngine, AnOutputInAFolderThatDoesNotExistFailsWithoutAPage)
{
    TempDir dir;
    Recorder recorder;
    EXPECT_EQ(RunJob(Job({kRed}, dir.Path("nowhere\\out.pdf")), recorder), ConvertState::Failed);
    EXPECT_EQ(recorder.States(), (std::vector<ConvertState>{ConvertState::Started, ConvertState::Failed}));
    EXPECT_EQ(static_cast<int>(recorder.Last().problem), static_cast<int>(ConvertProblem::OutputNotWritten));
}

TEST(ConvertEngine, OneThreadAndFourMakeTheSameBytes)
{
    TempDir dir;
    Strings pictures;
    for (int i = 0; i < 6; ++i)
        for (const std::string& picture : {kWide, kRed, FixturePath("noise-400x300.jpg"), kOdd})
            pictures.push_back(picture);
    std::string made[2];
    const int threads[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
        const std::string output = dir.Path("pool-" + std::to_string(threads[i]) + ".pdf");
        Recorder recorder;
        ASSERT_EQ(RunJob(Job(pictures, output), recorder, threads[i]), ConvertState::Done);
        made[i] = WithoutRunStamps(ReadFileBytes(output));
    }
    EXPECT_FALSE(made[0].empty());
    EXPECT_TRUE(made[0] == made[1]) << "the PDFs differ";
}

TEST(ConvertEngine, AStopEndsTheRunWithThePagesWrittenInPlace)
{
    TempDir dir;
    const std::string output = dir.Path("stopped.pdf");
    const Strings pictures{kRed, kBlue, kOdd, kDot, kWide};
    std::atomic<bool> stop{false};
    Recorder recorder;
    recorder.onEvent = [&](const ConvertEvent& event) {
        if (event.state == ConvertState::Page && event.item == 1)
            stop = true;
    };
    CConvertEngine engine;
    EXPECT_EQ(engine.Run(Job(pictures, output), stop, recorder), ConvertState::Stopped);
    EXPECT_EQ(recorder.Last().pagesWritten, 2);
    EXPECT_EQ(PageSizes(output), (Strings{"40x30", "20x10"}));
    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(FolderNames(dir.Path()), Strings{"stopped.pdf"});
}

TEST(ConvertEngine, AStopBeforeTheFirstPageLeavesNoFile)
{
    TempDir dir;
    const std::string output = dir.Path("never.pdf");
    std::atomic<bool> stop{false};
    Recorder recorder;
    recorder.onEvent = [&](const ConvertEvent& event) {
        if (event.state == ConvertState::Started)
            stop = true;
    };
    CConvertEngine engine;
    EXPECT_EQ(engine.Run(Job({kRed, kBlue}, output), stop, recorder), ConvertState::Stopped);
    EXPECT_EQ(recorder.Last().pagesWritten, 0);
    EXPECT_TRUE(FolderNames(dir.Path()).empty());
}

// Its inspection takes seconds and the stop comes a fraction of a second into it: a run that waited
// for the inspection to end would write its page before it stopped.
TEST(ConvertEngine, AStopActsInsideASlowInspection)
{
    TempDir dir;
    const std::string output = dir.Path("stopped.pdf");
    std::atomic<bool> stop{false};
    HANDLE stopper = nullptr;
    Recorder recorder;
    recorder.onEvent = [&](const ConvertEvent& event) {
        if (event.state == ConvertState::Page && event.item == 0)
            stopper = CreateThread(nullptr, 0, [](LPVOID flag) -> DWORD {
                Sleep(300);
                *static_cast<std::atomic<bool>*>(flag) = true;
                return 0;
            }, &stop, 0, nullptr);
    };
    CConvertEngine engine;
    EXPECT_EQ(engine.Run(Job({kRed, FixturePath("huge-progressive.jpg"), kBlue}, output), stop, recorder),
              ConvertState::Stopped);
    ASSERT_NE(stopper, nullptr);
    WaitForSingleObject(stopper, INFINITE);
    CloseHandle(stopper);
    EXPECT_EQ(recorder.Last().pagesWritten, 1);
    EXPECT_EQ(PageSizes(output), Strings{"40x30"});
    EXPECT_EQ(FolderNames(dir.Path()), Strings{"stopped.pdf"});
}

// The bytes copied are the bytes inspected: a file replaced after its read by other bytes of the
// same size and time goes in as it was read, or, read after the change, is refused.
TEST(ConvertEngine, AFileReplacedDuringTheRunIsNeverCopiedUnchecked)
{
    TempDir dir;
    const std::string original = ReadFileBytes(kWide);
    const std::string changing = CopyInto(dir, kWide, "changing.jpg");
    std::string noise(original.size(), '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        ASSERT_TRUE(WriteFileBytes(changing, original));
        const std::string output = dir.Path("out-" + std::to_string(threads) + ".pdf");
        Recorder recorder;
        recorder.onEvent = [&](const ConvertEvent& event) {
            if (event.state != ConvertState::Page || event.item != 0)
                return;
            // Shared as the pool shares it: the change is made even while the pool holds the file.
            HANDLE file = CreateFileA(changing.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
            FILETIME written;
            GetFileTime(file, nullptr, nullptr, &written);
            DWORD count = 0;
            EXPECT_TRUE(WriteFile(file, noise.data(), static_cast<DWORD>(noise.size()), &count, nullptr));
            EXPECT_EQ(count, noise.size());
            SetFileTime(file, nullptr, nullptr, &written);
            CloseHandle(file);
        };
        const ConvertState end = RunJob(Job({kRed, changing, kBlue}, output), recorder, threads);
        if (end == ConvertState::Done) {
            const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(output));
            ASSERT_EQ(images.size(), 3u);
            EXPECT_TRUE(images[1].bytes == original) << "the page holds bytes that were never inspected";
        } else {
            EXPECT_EQ(end, ConvertState::Refused);
            EXPECT_EQ(recorder.Last().item, 1);
        }
    }
}

}  // namespace
