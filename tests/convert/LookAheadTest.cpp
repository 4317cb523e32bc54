// The look-ahead on its own (when a verdict found ahead is used, when the picture is inspected again
// at its turn, that nothing is looked at after a stop or outlives its run) and in whole runs against
// real windows, with a row moved or a file replaced after its look-ahead.
#include "ConversionWindows.h"
#include "ConvertWorker.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "LookAhead.h"
#include "PdfChecks.h"
#include "TempDir.h"
#include "TestEvent.h"
#include "WindowPump.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

namespace {

std::string SizeOf(const CJpegImage* pImage)
{
    if (!pImage)
        return "not loaded";
    return std::to_string(pImage->GetWidth()) + "x" + std::to_string(pImage->GetHeight());
}

bool GetWriteTime(const std::string& path, FILETIME* pTime)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    *pTime = data.ftLastWriteTime;
    return true;
}

bool SetWriteTime(const std::string& path, const FILETIME& time)
{
    HANDLE hFile = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const BOOL bSet = SetFileTime(hFile, nullptr, nullptr, &time);
    CloseHandle(hFile);
    return bSet != FALSE;
}

// Makes a file no picture while keeping its size; with bKeepTime, its last-write time too, so that
// only its bytes tell: a picture inspected again no longer loads, a verdict from ahead still does.
bool Spoil(const std::string& path, bool bKeepTime)
{
    FILETIME before;
    if (!GetWriteTime(path, &before))
        return false;
    const std::string bytes = ReadFileBytes(path);
    if (!WriteFileBytes(path, std::string(bytes.size(), 'x')))
        return false;
    FILETIME after = before;
    if (!bKeepTime) {
        // A second later, whatever the file system's clock grain.
        ULARGE_INTEGER time = {{before.dwLowDateTime, before.dwHighDateTime}};
        time.QuadPart += 10000000;
        after = {time.LowPart, time.HighPart};
    }
    return SetWriteTime(path, after);
}

class LookAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(red, ReadFileBytes(FixturePath("red.jpg"))));    // 40x30
        ASSERT_TRUE(WriteFileBytes(blue, ReadFileBytes(FixturePath("blue.jpg"))));  // 20x10
    }

    TempDir dir;
    const std::string red = dir.Path("red.jpg");
    const std::string blue = dir.Path("blue.jpg");
    std::atomic<BOOL> stop{FALSE};
    CLookAhead lookAhead;
};

TEST_F(LookAheadTest, WithoutBeginEachPictureIsLoadedAtItsTurn)
{
    EXPECT_EQ(SizeOf(lookAhead.Load(0, red.c_str())), "40x30");
    lookAhead.Offer(1, blue.c_str());
    ASSERT_TRUE(Spoil(blue, true));
    EXPECT_EQ(SizeOf(lookAhead.Load(1, blue.c_str())), "not loaded");
}

TEST_F(LookAheadTest, VerdictFromAheadIsUsedWhileTheTextAndTheFileStand)
{
    lookAhead.Begin(&stop);
    lookAhead.Offer(1, blue.c_str());
    lookAhead.WaitUntilIdle();
    ASSERT_TRUE(Spoil(blue, true));

    EXPECT_EQ(SizeOf(lookAhead.Load(0, red.c_str())), "40x30");
    EXPECT_EQ(SizeOf(lookAhead.Load(1, blue.c_str())), "20x10");
}

TEST_F(LookAheadTest, PictureIsInspectedAgainWhenAnythingChangedAfterItsLookAhead)
{
    const std::string grey = FixturePath("grey.jpg");  // 40x30
    const struct {
        const char* name;
        std::string offered;
        std::function<bool(const std::string& offered)> change;
        std::string atTurn;  // the text read at the item's turn
        const char* loaded;
    } cases[] = {
        {"another row at its index", blue, [](const std::string&) { return true; }, grey, "40x30"},
        {"the same file by a text that differs in case", blue,
         [](const std::string& path) { return Spoil(path, true); }, dir.Path("BLUE.jpg"), "not loaded"},
        {"replaced by a picture of another size", blue,
         [&](const std::string& path) { return WriteFileBytes(path, ReadFileBytes(red)); }, blue, "40x30"},
        {"rewritten at its size", blue, [](const std::string& path) { return Spoil(path, false); }, blue,
         "not loaded"},
        {"deleted", blue, [](const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }, blue,
         "not loaded"},
        {"missing ahead, there at its turn", dir.Path("late.jpg"),
         [&](const std::string& path) { return WriteFileBytes(path, ReadFileBytes(red)); }, dir.Path("late.jpg"),
         "40x30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(blue, ReadFileBytes(FixturePath("blue.jpg"))));
        DeleteFileA(dir.Path("late.jpg").c_str());
        lookAhead.Begin(&stop);
        lookAhead.Offer(1, c.offered.c_str());
        lookAhead.WaitUntilIdle();
        ASSERT_TRUE(c.change(c.offered));

        EXPECT_EQ(SizeOf(lookAhead.Load(0, red.c_str())), "40x30");
        EXPECT_EQ(SizeOf(lookAhead.Load(1, c.atTurn.c_str())), c.loaded);
        lookAhead.End();
    }
}

// A file another program held open without sharing fails ahead, with its size and time unchanged.
TEST_F(LookAheadTest, PictureThatFailedAheadIsInspectedAgain)
{
    HANDLE hHeld = CreateFileA(blue.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    lookAhead.Begin(&stop);
    lookAhead.Offer(1, blue.c_str());
    lookAhead.WaitUntilIdle();
    CloseHandle(hHeld);

    EXPECT_EQ(SizeOf(lookAhead.Load(0, red.c_str())), "40x30");
    EXPECT_EQ(SizeOf(lookAhead.Load(1, blue.c_str())), "20x10");
}

TEST_F(LookAheadTest, NothingIsLookedAtAfterAStop)
{
    lookAhead.Begin(&stop);
    stop = TRUE;
    lookAhead.Offer(1, blue.c_str());
    lookAhead.WaitUntilIdle();
    ASSERT_TRUE(Spoil(blue, true));

    EXPECT_EQ(SizeOf(lookAhead.Load(1, blue.c_str())), "not loaded");
}

TEST_F(LookAheadTest, NoVerdictOutlivesItsRun)
{
    lookAhead.Begin(&stop);
    lookAhead.Offer(1, blue.c_str());
    lookAhead.WaitUntilIdle();
    lookAhead.End();
    ASSERT_TRUE(Spoil(blue, true));

    lookAhead.Begin(&stop);
    EXPECT_EQ(SizeOf(lookAhead.Load(1, blue.c_str())), "not loaded");
}

// The run's own pattern over many items, the thread and the run each inspecting some of them in
// whatever order the timing gives: every item gets its own picture.
TEST_F(LookAheadTest, EveryItemGetsItsOwnPictureWhoeverInspectedIt)
{
    const std::string large = FixturePath("red-800x600.jpg");
    const std::string rows[] = {large, blue, red, large, large, blue, red, red, large, blue, blue, large};
    const char* sizes[] = {"800x600", "20x10", "40x30", "800x600", "800x600", "20x10",
                           "40x30",   "40x30", "800x600", "20x10", "20x10", "800x600"};
    const int nRows = static_cast<int>(sizeof rows / sizeof rows[0]);
    for (int round = 0; round < 5; ++round) {
        lookAhead.Begin(&stop);
        for (int i = 0; i < nRows; ++i) {
            if (i + 1 < nRows)
                lookAhead.Offer(i + 1, rows[i + 1].c_str());
            EXPECT_EQ(SizeOf(lookAhead.Load(i, rows[i].c_str())), sizes[i]) << "row " << i;
        }
        lookAhead.End();
    }
}

// Pauses the run after a page once the look-ahead has inspected the next item, so that the test
// changes things after the look-ahead and before that item's turn.
class PausingWorker : public CConvertWorker {
public:
    ~PausingWorker() override { StopThread(); }

    void PauseAfter(int nPage)
    {
        m_nPage = 0;
        m_nPauseAfter = nPage;
    }
    TestEvent paused, resume;

protected:
    ItemOutcome AddPage(const CString& strPath, const CJpegImage& image) override
    {
        const ItemOutcome outcome = CConvertWorker::AddPage(strPath, image);
        if (m_nPage++ == m_nPauseAfter) {
            WaitForLookAhead();
            paused.Set();
            resume.Wait();
        }
        return outcome;
    }

private:
    std::atomic<int> m_nPage{0};
    std::atomic<int> m_nPauseAfter{-1};
};

class LookAheadInARun : public ::testing::Test {
protected:
    void SetUp() override
    {
        worker.SetWindows(windows.dialog, windows.progress.get(), windows.status);
        ASSERT_TRUE(worker.StartThread(0));
        for (const char* name : {"red.jpg", "blue.jpg", "rgb-13x7.jpg"})
            ASSERT_TRUE(WriteFileBytes(dir.Path(name), ReadFileBytes(FixturePath(name))));
    }

    // Runs rows into output, doing change while the run stands after page 0.
    void RunChangingAfterFirstPage(const std::vector<std::string>& rows, const std::string& output,
                                   const std::function<void()>& change)
    {
        windows.SetRows(rows);
        windows.reports.clear();
        windows.progress->positions.clear();
        worker.PauseAfter(0);
        ASSERT_TRUE(worker.StartConvert(windows.list.get(), output.c_str()));
        ASSERT_TRUE(PumpMessagesUntil([&] { return worker.paused.IsSet(); }, worker.paused.Handle()));
        change();
        worker.resume.Set();
        ASSERT_TRUE(windows.PumpUntilReports(1));
        EXPECT_EQ(QpdfFaults(output), "");
    }

    TempDir dir;
    PausingWorker worker;  // before the windows, so that the windows go first, as in the dialog
    ConversionWindows windows{worker};
    const std::string red = dir.Path("red.jpg");      // 40x30
    const std::string blue = dir.Path("blue.jpg");    // 20x10
    const std::string odd = dir.Path("rgb-13x7.jpg");  // 13x7
};

TEST_F(LookAheadInARun, RowMovedAfterItsLookAheadIsTakenWhereItStandsAtItsTurn)
{
    // Blue turned on its side: a file of blue's size and write time, so only its text tells it apart.
    const std::string tall = dir.Path("tall.jpg");
    std::string bytes = ReadFileBytes(blue);
    const size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    std::swap_ranges(bytes.begin() + frame + 5, bytes.begin() + frame + 7, bytes.begin() + frame + 7);
    FILETIME time;
    ASSERT_TRUE(WriteFileBytes(tall, bytes) && GetWriteTime(blue, &time) && SetWriteTime(tall, time));

    const std::string output = dir.Path("moved.pdf");
    RunChangingAfterFirstPage({red, blue, odd, tall}, output, [&] {
        // The last row dragged to the second place, where the look-ahead has seen blue.
        windows.list->DeleteItem(3);
        windows.list->InsertItem(1, tall.c_str());
    });

    EXPECT_EQ(windows.StatusText(), "Convert OK! (4 files)");
    EXPECT_EQ(windows.progress->positions, (std::vector<int>{0, 0, 25, 50, 75, 0}));
    EXPECT_EQ(PageSizes(output), (std::vector<std::string>{"40x30", "10x20", "20x10", "13x7"}));
}

TEST_F(LookAheadInARun, FileReplacedAfterItsLookAheadIsInspectedAgain)
{
    const std::string wide = ReadFileBytes(FixturePath("rgb-baseline.jpg"));  // 96x64
    const struct {
        const char* name;
        std::function<bool()> replace;  // the second row's file
        const char* status;
        std::vector<std::string> pages;
    } cases[] = {
        {"by another picture", [&] { return WriteFileBytes(blue, wide); }, "Convert OK! (3 files)",
         {"40x30", "96x64", "13x7"}},
        {"by bytes of its size that are no picture", [&] { return Spoil(blue, false); },
         "Image load error! : ", {"40x30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(blue, ReadFileBytes(FixturePath("blue.jpg"))));
        const std::string output = dir.Path(std::string(c.name) + ".pdf");
        RunChangingAfterFirstPage({red, blue, odd}, output, [&] { ASSERT_TRUE(c.replace()); });

        const std::string status = c.status;
        EXPECT_EQ(windows.StatusText(), status == "Image load error! : " ? status + blue : status);
        EXPECT_EQ(PageSizes(output), c.pages);
        const std::vector<ImageStream> streams = ImageStreams(ReadFileBytes(output));
        ASSERT_EQ(streams.size(), c.pages.size());
        if (streams.size() > 1) {
            EXPECT_EQ(streams[1].bytes, wide);
        }
    }
}

}  // namespace
