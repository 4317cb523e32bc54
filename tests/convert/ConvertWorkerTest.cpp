// Whole conversion runs against real windows on this thread: the outcome of each way a run ends, the
// bar's positions, stops, failures, rows moved under the run, and the dialog closed mid-run. Every
// PDF made is checked by qpdf and its pages by poppler.
#include "ConversionWindows.h"
#include "ConvertWorker.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "TempDir.h"
#include "TestEvent.h"
#include "WindowPump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Steps into the run where a picture has been inspected and is added: it can pause the run after
// that page, so that the test acts while the run stands between two items; empty the picture's file
// first, as if it were replaced between inspection and copy; or throw instead.
class SteppedWorker : public CConvertWorker {
public:
    ~SteppedWorker() override { StopThread(); }

    // Each set before StartConvert, for the page from 0 of the next run.
    void PauseAfter(int nPage)
    {
        paused.Reset();
        resume.Reset();
        m_nPauseAfter = nPage;
    }
    void EmptyBefore(int nPage) { m_nEmptyBefore = nPage; }
    void ThrowAt(int nPage) { m_nThrowAt = nPage; }
    void BeforeRun() { m_nPage = 0; }

    TestEvent paused, resume;

protected:
    ItemOutcome AddPage(const CString& strPath, const CJpegImage& image) override
    {
        const int nPage = m_nPage++;
        if (nPage == m_nThrowAt)
            throw std::runtime_error("escapes the run");
        if (nPage == m_nEmptyBefore)
            WriteFileBytes(static_cast<LPCTSTR>(strPath), "");
        const ItemOutcome outcome = CConvertWorker::AddPage(strPath, image);
        if (nPage == m_nPauseAfter) {
            paused.Set();
            resume.Wait();
        }
        return outcome;
    }

private:
    std::atomic<int> m_nPage{0};
    std::atomic<int> m_nPauseAfter{-1};
    std::atomic<int> m_nEmptyBefore{-1};
    std::atomic<int> m_nThrowAt{-1};
};

using Strings = std::vector<std::string>;

std::string Fixture(const char* name)
{
    return FixturePath(name);
}

// Pictures of five different sizes, so that the pages show which picture went where.
const std::string kRed = Fixture("red.jpg");             // 40x30
const std::string kBlue = Fixture("blue.jpg");           // 20x10
const std::string kOdd = Fixture("rgb-13x7.jpg");        // 13x7
const std::string kDot = Fixture("rgb-1x1.jpg");         // 1x1
const std::string kWide = Fixture("rgb-baseline.jpg");   // 96x64
const std::string kText = Fixture("text-named.jpg");     // no picture

class ConversionRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        worker.SetWindows(windows.dialog, windows.progress.get(), windows.status);
        ASSERT_TRUE(worker.StartThread(0));
    }

    // Starts a run of rows into output; the worker's test settings are made before.
    bool Start(const Strings& rows, const std::string& output)
    {
        windows.SetRows(rows);
        windows.progress->positions.clear();
        windows.list->textReads.clear();
        windows.reports.clear();
        worker.BeforeRun();
        return worker.StartConvert(windows.list.get(), output.c_str());
    }
    bool RunToEnd(const Strings& rows, const std::string& output)
    {
        return Start(rows, output) && windows.PumpUntilReports(1);
    }
    bool PumpUntilPaused()
    {
        return PumpMessagesUntil([&] { return worker.paused.IsSet(); }, worker.paused.Handle());
    }

    // The one report of the run: what it sent, and the dialog's view of the worker then.
    void ExpectReport(int result, BOOL stop, const std::string& status)
    {
        ASSERT_EQ(windows.reports.size(), 1u);
        const DoneReport& report = windows.reports[0];
        EXPECT_EQ(report.wParam, static_cast<WPARAM>(result));
        EXPECT_EQ(report.lParam, 0);
        EXPECT_FALSE(report.busy);
        EXPECT_EQ(report.result, result);
        EXPECT_EQ(report.stop, stop);
        EXPECT_EQ(report.status, status);
    }
    void ExpectPdf(const std::string& output, const Strings& pageSizes)
    {
        EXPECT_EQ(QpdfFaults(output), "");
        EXPECT_EQ(PageSizes(output), pageSizes);
    }

    TempDir dir;
    SteppedWorker worker;  // before the windows, so that the windows go first, as in the dialog
    ConversionWindows windows{worker};
};

TEST_F(ConversionRun, CompletedRunMovesTheBarPerPageAndReportsTheCount)
{
    const struct {
        const char* name;
        Strings rows;
        std::vector<int> positions;  // the start's 0, one a page, the end's 0
        const char* status;
        Strings pages;
    } cases[] = {
        {"empty list", {}, {0, 0}, "Convert OK! (0 files)", {}},
        {"one file", {kRed}, {0, 0, 0}, "Convert OK! (1 files)", {"40x30"}},
        {"three files", {kRed, kBlue, kOdd}, {0, 0, 33, 66, 0}, "Convert OK! (3 files)", {"40x30", "20x10", "13x7"}},
        {"four files",
         {kDot, kWide, kRed, kBlue},
         {0, 0, 25, 50, 75, 0},
         "Convert OK! (4 files)",
         {"1x1", "96x64", "40x30", "20x10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = dir.Path(std::string(c.name) + ".pdf");
        ASSERT_TRUE(RunToEnd(c.rows, output));
        ExpectReport(1, FALSE, c.status);
        EXPECT_EQ(windows.progress->positions, c.positions);
        EXPECT_EQ(windows.Position(), 0);
        EXPECT_EQ(windows.StatusText(), c.status);
        ExpectPdf(output, c.pages);
    }
}

TEST_F(ConversionRun, StopIsSeenAfterThePageInProgress)
{
    const Strings rows = {kRed, kBlue, kOdd, kDot, kWide};
    const struct {
        const char* name;
        int stopDuringPage;  // from 1
        std::vector<int> positions;
        Strings pages;
    } cases[] = {
        {"page 2 of 5", 2, {0, 0, 20}, {"40x30", "20x10"}},
        {"the last page", 5, {0, 0, 20, 40, 60, 80}, {"40x30", "20x10", "13x7", "1x1", "96x64"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = dir.Path(std::string(c.name) + ".pdf");
        worker.PauseAfter(c.stopDuringPage - 1);
        ASSERT_TRUE(Start(rows, output));
        ASSERT_TRUE(PumpUntilPaused());
        worker.RequestStop();
        worker.resume.Set();
        ASSERT_TRUE(windows.PumpUntilReports(1));

        ExpectReport(1, TRUE, "Stop");
        EXPECT_EQ(windows.progress->positions, c.positions);
        ExpectPdf(output, c.pages);
    }
}

TEST_F(ConversionRun, PictureThatDoesNotLoadEndsTheRunWithThePagesBeforeIt)
{
    const struct {
        const char* name;
        Strings rows;
        std::string failing;
        std::vector<int> positions;
        Strings pages;
    } cases[] = {
        {"third of five", {kRed, kBlue, kText, kDot, kWide}, kText, {0, 0, 20}, {"40x30", "20x10"}},
        {"missing first", {dir.Path("missing.jpg"), kRed}, dir.Path("missing.jpg"), {0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = dir.Path(std::string(c.name) + ".pdf");
        ASSERT_TRUE(RunToEnd(c.rows, output));
        ExpectReport(0, FALSE, "Image load error! : " + c.failing);
        EXPECT_EQ(windows.progress->positions, c.positions);
        ExpectPdf(output, c.pages);
    }
}

TEST_F(ConversionRun, OutputThatCannotBeCreatedIsReportedWithItsPathAndNoRowIsRead)
{
    const std::string output = dir.Path("no such folder\\out.pdf");
    ASSERT_TRUE(RunToEnd({kRed, kBlue}, output));

    ExpectReport(0, FALSE, "PDF file creation error! : " + output);
    EXPECT_EQ(windows.progress->positions, (std::vector<int>{0}));
    EXPECT_TRUE(windows.list->textReads.empty());
    EXPECT_FALSE(FileExists(output));
}

// The device takes no byte: whether the pages are written, flushed or closed, the run fails.
TEST_F(ConversionRun, WriteFailureIsReportedWithTheOutputPathNeverAsSuccess)
{
    const std::string full = "Z:\\dev\\full";
    const std::string noise = Fixture("noise-400x300.jpg");  // larger than the stream's buffer
    const struct {
        const char* name;
        Strings rows;
        int stopDuringPage;  // 0: no stop
        std::vector<int> positions;
    } cases[] = {
        {"page larger than the buffer", {noise, kRed}, 0, {0}},
        {"pages held in the buffer until the close", {kRed, kBlue}, 0, {0, 0, 50}},
        {"stopped run whose close fails", {kRed, kBlue, kOdd}, 1, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        worker.PauseAfter(c.stopDuringPage - 1);
        ASSERT_TRUE(Start(c.rows, full));
        if (c.stopDuringPage > 0) {
            ASSERT_TRUE(PumpUntilPaused());
            worker.RequestStop();
            worker.resume.Set();
        }
        ASSERT_TRUE(windows.PumpUntilReports(1));
        ExpectReport(0, c.stopDuringPage > 0, "PDF writing error! : " + full);
        EXPECT_EQ(windows.progress->positions, c.positions);
    }
}

TEST_F(ConversionRun, PageTheWriterRefusesIsReportedWithItsPath)
{
    const std::string output = dir.Path("refused.pdf"), copy = dir.Path("replaced.jpg");
    ASSERT_TRUE(WriteFileBytes(copy, ReadFileBytes(kOdd)));
    worker.EmptyBefore(2);
    ASSERT_TRUE(RunToEnd({kRed, kBlue, copy, kDot, kWide}, output));

    ExpectReport(0, FALSE, "PDF adding error! : " + copy);
    EXPECT_EQ(windows.progress->positions, (std::vector<int>{0, 0, 20}));
    ExpectPdf(output, {"40x30", "20x10"});
}

TEST_F(ConversionRun, EachPageTakesThePicturesColourKind)
{
    const std::string output = dir.Path("colours.pdf");
    ASSERT_TRUE(RunToEnd({Fixture("grey.jpg"), kRed, Fixture("cmyk red.jpg")}, output));
    ExpectReport(1, FALSE, "Convert OK! (3 files)");
    ExpectPdf(output, {"40x30", "40x30", "40x30"});

    const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(output));
    ASSERT_EQ(images.size(), 3u);
    EXPECT_NE(images[0].dictionary.find("/ColorSpace /DeviceGray"), std::string::npos);
    EXPECT_NE(images[1].dictionary.find("/ColorSpace /DeviceRGB"), std::string::npos);
    EXPECT_NE(images[2].dictionary.find("/ColorSpace /DeviceCMYK"), std::string::npos);
    EXPECT_NE(images[2].dictionary.find("/Decode [1 0 1 0 1 0 1 0]"), std::string::npos);
}

TEST_F(ConversionRun, RowTextIsReadWholeHoweverLong)
{
    const std::string longPath = dir.Path(std::string(1500, 'x') + ".jpg");
    ASSERT_TRUE(RunToEnd({kRed, longPath}, dir.Path("long.pdf")));
    ExpectReport(0, FALSE, "Image load error! : " + longPath);
    ExpectPdf(dir.Path("long.pdf"), {"40x30"});
}

TEST_F(ConversionRun, RowsAreReadWhenTheirTurnComesAndRowsAddedMeanwhileAreLeftOut)
{
    const std::string output = dir.Path("moved.pdf");
    worker.PauseAfter(0);
    ASSERT_TRUE(Start({kRed, kBlue, kOdd, kDot}, output));
    ASSERT_TRUE(PumpUntilPaused());
    // The last row dragged to the second place, and a file dropped at the end.
    windows.list->DeleteItem(3);
    windows.list->InsertItem(1, kDot.c_str());
    windows.list->InsertItem(4, kWide.c_str());
    worker.resume.Set();
    ASSERT_TRUE(windows.PumpUntilReports(1));

    ExpectReport(1, FALSE, "Convert OK! (4 files)");
    EXPECT_EQ(windows.list->textReads, (std::vector<int>{0, 1, 2, 3}));
    ExpectPdf(output, {"40x30", "1x1", "20x10", "13x7"});
}

TEST_F(ConversionRun, StartWhileBusyIsRefusedAndLeavesTheRunAlone)
{
    const std::string output = dir.Path("first.pdf"), other = dir.Path("second.pdf");
    worker.PauseAfter(0);
    ASSERT_TRUE(Start({kRed, kBlue, kOdd}, output));
    ASSERT_TRUE(PumpUntilPaused());
    worker.RequestStop();

    EXPECT_FALSE(worker.StartConvert(windows.list.get(), other.c_str()));
    EXPECT_TRUE(worker.m_bStop);
    EXPECT_EQ(worker.m_nResult, 0);
    worker.resume.Set();
    ASSERT_TRUE(windows.PumpUntilReports(1));

    ExpectReport(1, TRUE, "Stop");
    ExpectPdf(output, {"40x30"});
    EXPECT_FALSE(FileExists(other));
}

TEST_F(ConversionRun, ExceptionEscapingTheRunStillFinishesThePdf)
{
    const std::string output = dir.Path("thrown.pdf");
    worker.ThrowAt(2);
    ASSERT_TRUE(RunToEnd({kRed, kBlue, kOdd, kDot}, output));
    ASSERT_EQ(windows.reports.size(), 1u);
    EXPECT_EQ(windows.reports[0].wParam, 0u);
    EXPECT_EQ(worker.m_nResult, 0);
    ExpectPdf(output, {"40x30", "20x10"});

    // The writer was left free: the next run makes its own document.
    worker.ThrowAt(-1);
    const std::string next = dir.Path("next.pdf");
    ASSERT_TRUE(RunToEnd({kOdd}, next));
    ExpectReport(1, FALSE, "Convert OK! (1 files)");
    ExpectPdf(next, {"13x7"});
}

// Closing the dialog destroys its windows and then its control objects while the worker runs on.
TEST_F(ConversionRun, ListAndBarDestroyedMidRunEndTheRunOnItsNextItem)
{
    const std::string output = dir.Path("closed.pdf");
    worker.PauseAfter(1);
    ASSERT_TRUE(Start({kRed, kBlue, kOdd, kDot}, output));
    ASSERT_TRUE(PumpUntilPaused());
    windows.DestroyControls();
    worker.resume.Set();
    ASSERT_TRUE(windows.PumpUntilReports(1));

    ExpectReport(0, FALSE, "Image load error! : ");
    ExpectPdf(output, {"40x30", "20x10"});
}

TEST_F(ConversionRun, DialogClosedMidRunLetsTheWorkerFinishThePdfAndStop)
{
    const std::string output = dir.Path("closed.pdf");
    worker.PauseAfter(1);
    ASSERT_TRUE(Start({kRed, kBlue, kOdd, kDot}, output));
    ASSERT_TRUE(PumpUntilPaused());
    windows.DestroyDialog();
    worker.resume.Set();
    // As the dialog's destructor does, without handling messages meanwhile.
    EXPECT_TRUE(worker.StopThread());

    EXPECT_FALSE(worker.m_bRunning);
    EXPECT_EQ(worker.m_nResult, 0);
    EXPECT_TRUE(windows.reports.empty());
    ExpectPdf(output, {"40x30", "20x10"});
}

}  // namespace
