// Output choice, Convert and Stop, and the end of a job as the user sees it: the refusals, the
// replace question, the three faces of the Convert button, success emptying the list, failure and
// stop keeping it, and closing the window during a job.
#include "CMainDlg.h"
#include "ConvertMessages.h"
#include "DialogThread.h"
#include "FileBytes.h"
#include "FileDialogDriver.h"
#include "HeldPipe.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "TempDir.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The buttons a run switches off that do not depend on the list's rows or selection.
const int kCommandButtons[] = {IDC_ADD_FILES, IDC_SAVE_PDF, IDC_PAGE_OPTIONS, IDC_PROPERTIES};

bool CommandButtonsEnabled(const DialogThread& ui, bool enabled)
{
    for (int id : kCommandButtons) {
        if (!IsWindowEnabled(ui.Item(id)) != !enabled)
            return false;
    }
    return true;
}

int PageCount(const std::string& pdf)
{
    return static_cast<int>(PageSizes(pdf).size());
}

void SetOutputPath(DialogThread& ui, const std::string& path)
{
    ui.Run([&](CMainDlg& dialog) { dialog.SetDlgItemText(IDC_OUTPUT_PATH, path.c_str()); });
}

// Presses Convert inside one turn of the dialog's thread and reads the face it shows right after,
// before the worker can report back.
struct Face {
    std::string label;
    bool buttonsEnabled;
    bool busy;
};

// 300 pictures, the one at slowRow taking seconds to inspect: a run is still busy after the pages
// before it however fast the machine, and a Convert pressed then is surely a Stop.
std::vector<std::string> LongJobRows(int slowRow)
{
    std::vector<std::string> rows(300, FixturePath("red-800x600.jpg"));
    rows[static_cast<size_t>(slowRow)] = FixturePath("huge-progressive.jpg");
    return rows;
}

Face PressAndLook(CMainDlg& dialog)
{
    Face face{};
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONVERT, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_CONVERT)->m_hWnd));
    CString label;
    dialog.GetDlgItemText(IDC_CONVERT, label);
    face.label = static_cast<LPCTSTR>(label);
    face.buttonsEnabled = true;
    for (int id : kCommandButtons)
        face.buttonsEnabled = face.buttonsEnabled && dialog.GetDlgItem(id)->IsWindowEnabled();
    face.busy = dialog.m_runState != RunState::Idle;
    return face;
}

Face PressConvertAndLook(DialogThread& ui)
{
    Face face{};
    ui.Run([&](CMainDlg& dialog) { face = PressAndLook(dialog); });
    return face;
}

// The names of the run's temporary files left in a folder, one a line; empty when there is none.
std::string TemporaryFilesIn(const TempDir& dir)
{
    std::string names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(dir.Path("~quillbay-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names += std::string(found.cFileName) + "\n";
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

bool WaitUntilIdle(DialogThread& ui)
{
    bool idle = WaitUntil([&] {
        bool busy = true;
        ui.Run([&](CMainDlg& dialog) { busy = dialog.m_runState != RunState::Idle; });
        return !busy && CommandButtonsEnabled(ui, true);
    });
    ui.Sync();
    return idle;
}

TEST(Convert, WithAnEmptyListOnlyBeeps)
{
    DialogThread ui;
    SetOutputPath(ui, "C:\\never.pdf");
    ui.Click(IDC_CONVERT);
    ui.Sync();
    EXPECT_TRUE(ui.Popups().empty());
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_EQ(ui.Text(IDC_STATUS), "No pictures in the list.");
    EXPECT_TRUE(CommandButtonsEnabled(ui, true));
}

TEST(Convert, WithoutAnOutputPathOpensTheSaveDialogBesideThePicturesAndCancelStartsNothing)
{
    DialogThread ui;
    ui.AddRows({FixturePath("red.jpg")});
    const std::string statusBefore = ui.Text(IDC_STATUS);
    ui.Click(IDC_CONVERT);
    HWND save = ui.WaitForPopup();
    ASSERT_NE(save, nullptr);
    // A name taken from the pictures' folder.
    std::string folder = FixturePath("red.jpg");
    folder = folder.substr(0, folder.find_last_of('\\'));
    EXPECT_EQ(FileNameText(save), folder.substr(folder.find_last_of('\\') + 1) + ".pdf");
    PressButton(save, IDCANCEL);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_EQ(ui.Text(IDC_STATUS), statusBefore);
    EXPECT_EQ(ui.RowCount(), 1);
}

TEST(Convert, NoToTheReplaceQuestionLeavesTheFileAndStartsNothing)
{
    TempDir dir;
    std::string output = dir.Path("existing.pdf");
    WriteFileBytes(output, "the user's old file");
    DialogThread ui;
    ui.AddRows({FixturePath("red.jpg")});
    SetOutputPath(ui, output);
    const std::string statusBefore = ui.Text(IDC_STATUS);

    ui.Click(IDC_CONVERT);
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "The PDF file already exists.\nDo you want to replace it?");
    EXPECT_EQ(BoxIcon(box), LoadIconA(nullptr, IDI_QUESTION));
    EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(box, IDNO), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    PressButton(box, IDNO);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ReadFileBytes(output), "the user's old file");
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_EQ(ui.Text(IDC_STATUS), statusBefore);
    EXPECT_TRUE(CommandButtonsEnabled(ui, true));
}

TEST(Convert, YesReplacesTheFileAndACompletedJobEndsWithOkAndKeepsTheList)
{
    TempDir dir;
    std::string output = dir.Path("album.pdf");
    WriteFileBytes(output, "the user's old file");
    DialogThread ui;
    ui.AddRows({FixturePath("red.jpg"), FixturePath("blue.jpg"), FixturePath("rgb-baseline.jpg")});
    SetOutputPath(ui, output);

    ui.Click(IDC_CONVERT);
    HWND question = ui.WaitForPopup();
    ASSERT_NE(question, nullptr);
    PressButton(question, IDYES);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));

    HWND ok = ui.WaitForPopup();
    ASSERT_NE(ok, nullptr);
    const std::string done = "Done: \"" + output + "\", 3 pages, ";
    EXPECT_EQ(BoxText(ok).rfind(done, 0), 0u) << BoxText(ok);
    EXPECT_NE(BoxText(ok).find("Do you want to open the PDF now?"), std::string::npos) << BoxText(ok);
    EXPECT_EQ(BoxIcon(ok), LoadIconA(nullptr, IDI_ASTERISK));
    // The buttons are back before the box shows; the list stays for the next run.
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_EQ(ui.RowCount(), 3);
    EXPECT_EQ(ui.Text(IDC_STATUS).rfind(done, 0), 0u) << ui.Text(IDC_STATUS);
    PressButton(ok, IDNO);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ASSERT_TRUE(WaitUntilIdle(ui));
    EXPECT_EQ(ui.RowCount(), 3);
    EXPECT_EQ(SendMessageA(ui.Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), 0) << "the bar is empty once the run is over";
    EXPECT_EQ(ui.Text(IDC_OUTPUT_PATH), output);

    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(PageSizes(output), (std::vector<std::string>{"40x30", "20x10", "96x64"}));
    std::vector<ImageStream> images = ImageStreams(ReadFileBytes(output));
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].bytes, ReadFileBytes(FixturePath("red.jpg")));
    EXPECT_EQ(images[1].bytes, ReadFileBytes(FixturePath("blue.jpg")));
    EXPECT_EQ(images[2].bytes, ReadFileBytes(FixturePath("rgb-baseline.jpg")));
    EXPECT_EQ(TemporaryFilesIn(dir), "");
}

TEST(Convert, ConvertingThenStoppingFacesAndAStoppedJobKeepsTheList)
{
    TempDir dir;
    std::string output = dir.Path("stopped.pdf");
    // The second picture's read waits on a pipe nobody writes to, so the run holds after the first
    // page until the stop, however fast or loaded the machine.
    HeldPipe silent(dir.Path("silent.jpg"));
    ASSERT_TRUE(silent.Held());
    std::vector<std::string> rows = LongJobRows(1);
    rows[1] = silent.Path();
    DialogThread ui;
    ui.AddRows(rows);
    SetOutputPath(ui, output);

    Face converting = PressConvertAndLook(ui);
    EXPECT_EQ(converting.label, "S&top");
    EXPECT_FALSE(converting.buttonsEnabled);
    EXPECT_TRUE(converting.busy);
    EXPECT_TRUE(IsWindowEnabled(ui.Item(IDC_CONVERT)));

    // A drop is still taken while the job runs; the job keeps the count it started with.
    std::string dropped = FixturePath("blue.jpg");
    ui.Run([&](CMainDlg& dialog) { dialog.AddPictures({dropped}); });
    // A stop before the first page would rightly leave no PDF: wait for it.
    ASSERT_TRUE(WaitUntil([&] { return ui.Text(IDC_STATUS).rfind("Picture 1 of 300", 0) == 0; }))
        << ui.Text(IDC_STATUS);

    // Until the run has ended, the button says it is stopping and takes no press. Both presses in
    // one turn of the dialog's thread: the run's end, which may come within a tenth of a second,
    // cannot come between them.
    Face stopping{}, stillStopping{};
    bool convertEnabled = true;
    ui.Run([&](CMainDlg& dialog) {
        stopping = PressAndLook(dialog);
        convertEnabled = dialog.GetDlgItem(IDC_CONVERT)->IsWindowEnabled();
        stillStopping = PressAndLook(dialog);  // a press sent anyway: still stopping, no new job
    });
    EXPECT_EQ(stopping.label, "Stopping...");
    EXPECT_FALSE(stopping.buttonsEnabled);
    EXPECT_FALSE(convertEnabled);
    EXPECT_EQ(stillStopping.label, "Stopping...");
    EXPECT_FALSE(stillStopping.buttonsEnabled);

    ASSERT_TRUE(WaitUntilIdle(ui));
    EXPECT_TRUE(ui.Popups().empty());
    EXPECT_EQ(ui.Text(IDC_STATUS).rfind("Stopped. \"" + output + "\" holds the first ", 0), 0u) << ui.Text(IDC_STATUS);
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_TRUE(IsWindowEnabled(ui.Item(IDC_CONVERT)));
    EXPECT_EQ(ui.RowCount(), 301);
    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(TemporaryFilesIn(dir), "");
    EXPECT_EQ(PageCount(output), 1);
}

TEST(Convert, AFailedJobKeepsTheListAndNamesThePicture)
{
    TempDir dir;
    std::string output = dir.Path("failed.pdf");
    DialogThread ui;
    // Whole when the window looked at it, damaged before Convert: the run's own check refuses it.
    std::string bad = dir.Path("turns-bad.jpg");
    WriteFileBytes(bad, ReadFileBytes(FixturePath("red.jpg")));
    ui.AddRows({FixturePath("red.jpg"), bad, FixturePath("blue.jpg")});
    ASSERT_TRUE(ui.WaitUntilLooked());
    WriteFileBytes(bad, "This is not a picture.\n");
    SetOutputPath(ui, output);

    ui.Click(IDC_CONVERT);
    const std::string named = "\"" + bad + "\"";
    ASSERT_TRUE(WaitUntil([&] { return ui.Text(IDC_STATUS).rfind(named, 0) == 0; })) << ui.Text(IDC_STATUS);
    // A box says the same, with the refused picture's row selected and in view behind it.
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), ui.Text(IDC_STATUS));
    std::vector<UINT> selected;
    ui.Run([&](CMainDlg& dialog) {
        for (int row = 0; row < 3; ++row)
            selected.push_back(dialog.m_list.GetItemState(row, LVIS_SELECTED));
    });
    EXPECT_EQ(selected, (std::vector<UINT>{0, LVIS_SELECTED, 0}));
    PressButton(box, IDOK);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ASSERT_TRUE(WaitUntilIdle(ui));
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_EQ(ui.RowCount(), 3);
    // A refusal replaces nothing, even after a page.
    EXPECT_FALSE(FileExists(output));
    EXPECT_EQ(TemporaryFilesIn(dir), "");
}

TEST(Convert, YesDeletesNothingAndAJobThatFailsOnItsFirstPictureKeepsTheOldFile)
{
    TempDir dir;
    std::string output = dir.Path("album.pdf");
    WriteFileBytes(output, "the user's old file");
    DialogThread ui;
    std::string bad = dir.Path("turns-bad.jpg");
    WriteFileBytes(bad, ReadFileBytes(FixturePath("red.jpg")));
    ui.AddRows({bad, FixturePath("red.jpg")});
    ASSERT_TRUE(ui.WaitUntilLooked());
    WriteFileBytes(bad, "This is not a picture.\n");
    SetOutputPath(ui, output);

    ui.Click(IDC_CONVERT);
    HWND question = ui.WaitForPopup();
    ASSERT_NE(question, nullptr);
    PressButton(question, IDYES);
    ASSERT_TRUE(WaitUntil([&] { return ui.Text(IDC_STATUS).find("the output file is as it was") != std::string::npos; }))
        << ui.Text(IDC_STATUS);
    ASSERT_TRUE(WaitUntil([&] { return ui.Popups().size() == 1 && BoxText(ui.Popups()[0]) == ui.Text(IDC_STATUS); }));
    PressButton(ui.Popups()[0], IDOK);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ASSERT_TRUE(WaitUntilIdle(ui));
    EXPECT_EQ(ReadFileBytes(output), "the user's old file");
    EXPECT_EQ(TemporaryFilesIn(dir), "");
    EXPECT_EQ(ui.RowCount(), 2);
}

TEST(Convert, AnOutputThatIsOneOfThePicturesIsRefusedWithABoxThatSaysSo)
{
    TempDir dir;
    std::string picture = dir.Path("photo.jpg");
    WriteFileBytes(picture, ReadFileBytes(FixturePath("red.jpg")));
    DialogThread ui;
    ui.AddRows({FixturePath("blue.jpg"), picture});
    SetOutputPath(ui, dir.Path("PHOTO.jpg"));

    // The output exists, so the replace question comes first; the worker's check then refuses.
    ui.Click(IDC_CONVERT);
    HWND question = ui.WaitForPopup();
    ASSERT_NE(question, nullptr);
    PressButton(question, IDYES);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(BoxText(box).find("is one of the pictures"), std::string::npos) << BoxText(box);
    PressButton(box, IDOK);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_TRUE(CommandButtonsEnabled(ui, true));
    EXPECT_EQ(ReadFileBytes(picture), ReadFileBytes(FixturePath("red.jpg")));
}

// A viewer holds the old PDF: the box names it before any work, and Retry converts once it is let go.
TEST(Convert, AnOutputHeldOpenIsToldFirstAndRetryConvertsOnceItIsFree)
{
    TempDir dir;
    std::string output = dir.Path("shown.pdf");
    WriteFileBytes(output, "the PDF in the viewer");
    HANDLE viewer = CreateFileA(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    DialogThread ui;
    ui.AddRows({FixturePath("red.jpg"), FixturePath("blue.jpg")});
    SetOutputPath(ui, output);

    ui.Click(IDC_CONVERT);
    HWND question = ui.WaitForPopup();
    ASSERT_NE(question, nullptr);
    PressButton(question, IDYES);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    const std::string said = BoxText(box);
    EXPECT_NE(said.find("\"" + output + "\" is open in another program"), std::string::npos) << said;
    EXPECT_NE(said.find("Close it there"), std::string::npos) << said;
    EXPECT_NE(GetDlgItem(box, IDRETRY), nullptr);
    EXPECT_NE(GetDlgItem(box, IDCANCEL), nullptr);
    EXPECT_EQ(ReadFileBytes(output), "the PDF in the viewer");
    EXPECT_EQ(TemporaryFilesIn(dir), "");

    CloseHandle(viewer);
    PressButton(box, IDRETRY);
    HWND done = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        done = ui.Popups().empty() ? nullptr : ui.Popups()[0];
        return done && done != box && BoxText(done).rfind("Done: ", 0) == 0;
    }));
    PressButton(done, IDNO);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ASSERT_TRUE(WaitUntilIdle(ui));
    EXPECT_EQ(PageCount(output), 2);
    EXPECT_EQ(ui.RowCount(), 2) << "the list stays for the next run";
}

// The last state of a run is handled while the worker waits; a Convert taken then is not lost.
TEST(Convert, AConvertPressedWhileTheEndIsReportedRunsItsJob)
{
    TempDir dir;
    std::string first = dir.Path("first.pdf");
    std::string second = dir.Path("second.pdf");
    DialogThread ui;
    ui.AddRows({FixturePath("red.jpg")});
    SetOutputPath(ui, first);

    ui.Click(IDC_CONVERT);
    HWND ok = ui.WaitForPopup();
    ASSERT_NE(ok, nullptr);
    ASSERT_EQ(BoxText(ok).rfind("Done: ", 0), 0u) << BoxText(ok);
    Face started{};
    ui.Run([&](CMainDlg& dialog) {
        dialog.SetDlgItemText(IDC_OUTPUT_PATH, second.c_str());
        dialog.AddPictures({FixturePath("blue.jpg")});
    });
    started = PressConvertAndLook(ui);
    EXPECT_EQ(started.label, "S&top");
    PressButton(ok, IDNO);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(ok); }));

    HWND secondOk = ui.WaitForPopup();
    ASSERT_NE(secondOk, nullptr);
    EXPECT_EQ(BoxText(secondOk).rfind("Done: ", 0), 0u) << BoxText(secondOk);
    PressButton(secondOk, IDNO);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ASSERT_TRUE(WaitUntilIdle(ui));
    EXPECT_EQ(PageSizes(first), (std::vector<std::string>{"40x30"}));
    EXPECT_EQ(PageSizes(second), (std::vector<std::string>{"40x30", "20x10"}));
}

TEST(Convert, ClosingTheWindowDuringAJobFinishesThePdfWithThePagesWritten)
{
    TempDir dir;
    std::string output = dir.Path("closed.pdf");
    INT_PTR result = 0;
    {
        DialogThread ui;
        ui.AddRows(LongJobRows(10));
        SetOutputPath(ui, output);
        Face converting = PressConvertAndLook(ui);
        ASSERT_TRUE(converting.busy);
        // Some pages written: the bar moves past 0 at the fourth of 300.
        ASSERT_TRUE(WaitUntil([&] { return SendMessageA(ui.Item(IDC_PROGRESS), PBM_GETPOS, 0, 0) > 0; }));
        // Returns once the dialog object, its controls and its worker are all gone.
        result = ui.CloseAndWait();
        EXPECT_TRUE(ui.Ended());
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(TemporaryFilesIn(dir), "");
    int pages = PageCount(output);
    EXPECT_GE(pages, 4);
    EXPECT_LT(pages, 300);
}

// The second picture holds the run: its inspection takes seconds, or its read waits on a pipe nobody
// writes to, as on a drive that stopped answering. The close comes there, and a run that waited for
// that picture would write its page before it ended, or never end.
TEST(Convert, ClosingWhileAPictureHoldsTheRunEndsItThereWithThePagesWritten)
{
    TempDir pipes;
    HeldPipe silent(pipes.Path("silent.jpg"));
    ASSERT_TRUE(silent.Held());
    for (const std::string& holding : {FixturePath("huge-progressive.jpg"), silent.Path()}) {
        SCOPED_TRACE(holding);
        TempDir dir;
        std::string output = dir.Path("closed.pdf");
        {
            DialogThread ui;
            ui.AddRows({FixturePath("red.jpg"), holding, FixturePath("blue.jpg")});
            SetOutputPath(ui, output);
            ui.Click(IDC_CONVERT);
            ASSERT_TRUE(WaitUntil([&] { return ui.Text(IDC_STATUS) == "Picture 1 of 3: red.jpg"; }))
                << ui.Text(IDC_STATUS);
            ui.CloseAndWait();
            EXPECT_TRUE(ui.Ended());
        }
        EXPECT_EQ(PageSizes(output), (std::vector<std::string>{"40x30"}));
        EXPECT_EQ(TemporaryFilesIn(dir), "");
    }
}

TEST(Convert, TheEndOfTheSessionDuringAJobFinishesItsPdfBeforeTheHandlerReturns)
{
    TempDir dir;
    std::string output = dir.Path("session.pdf");
    DialogThread ui;
    ui.AddRows(LongJobRows(10));
    SetOutputPath(ui, output);
    ASSERT_TRUE(PressConvertAndLook(ui).busy);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(ui.Item(IDC_PROGRESS), PBM_GETPOS, 0, 0) > 0; }));

    EXPECT_TRUE(SendMessageA(ui.Dialog(), WM_QUERYENDSESSION, 0, 0)) << "the session may end";
    // The system may end the process as soon as this returns: the PDF must be whole by then.
    SendMessageA(ui.Dialog(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(QpdfFaults(output), "");
    EXPECT_EQ(TemporaryFilesIn(dir), "");
    int pages = PageCount(output);
    EXPECT_GE(pages, 1);
    EXPECT_LT(pages, 300);
    EXPECT_TRUE(ui.Popups().empty()) << "no box waits for a user who is gone";
}

TEST(SaveToPdf, ProposesANameThenTheLastNameAndShowsTheChosenPath)
{
    TempDir dir;
    DialogThread ui;
    ui.Click(IDC_SAVE_PDF);
    HWND save = ui.WaitForPopup();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(GetWindow(save, GW_OWNER), ui.Dialog());
    EXPECT_EQ(FileNameText(save), "Pictures.pdf");
    std::string chosen = dir.Path("holiday.pdf");
    EnterFileName(save, chosen);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.Text(IDC_OUTPUT_PATH), chosen);

    ui.Click(IDC_SAVE_PDF);
    save = ui.WaitForPopup();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(FileNameText(save), "holiday.pdf");
    PressButton(save, IDCANCEL);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.Text(IDC_OUTPUT_PATH), chosen);
}

// Every text a box shows (a task dialog's instruction and content are statics of their own).
std::string AllTexts(HWND box)
{
    std::string texts;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[2048] = {};
        GetWindowTextA(child, text, sizeof text);
        texts += std::string(text) + "\n";
    }
    return texts;
}

TEST(Convert, MarkedRowsAreNamedBeforeAnyWorkAndConvertTheOthersLeavesThemOut)
{
    TempDir dir;
    std::string output = dir.Path("others.pdf");
    DialogThread ui;
    ui.AddRows({FixturePath("red.jpg"), FixturePath("text-named.jpg"), FixturePath("blue.jpg"), FixturePath("empty.jpg")});
    ASSERT_TRUE(ui.WaitUntilLooked());
    SetOutputPath(ui, output);

    // Cancel: nothing runs and nothing is written.
    ui.Click(IDC_CONVERT);
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    const std::string texts = AllTexts(box);
    EXPECT_NE(texts.find("2 pictures cannot be converted"), std::string::npos) << texts;
    EXPECT_NE(texts.find("text-named.jpg: Not a picture"), std::string::npos) << texts;
    EXPECT_NE(texts.find("empty.jpg: Not a picture"), std::string::npos) << texts;
    // The default button is the one that converts the others.
    HWND others = FindWindowExA(box, nullptr, nullptr, "Convert the Others");
    ASSERT_NE(others, nullptr) << texts;
    EXPECT_EQ(GetWindowLongPtrA(others, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    PressButton(box, IDCANCEL);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_FALSE(FileExists(output));

    // Convert the Others: the two pages, in order; the marked rows stay in the list.
    ui.Click(IDC_CONVERT);
    box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    PressButton(box, GetDlgCtrlID(FindWindowExA(box, nullptr, nullptr, "Convert the Others")));
    ASSERT_TRUE(WaitUntil([&] { return ui.Popups().size() == 1 && ui.Popups()[0] != box; }));
    PressButton(ui.Popups()[0], IDNO);  // the success box's offer to open the PDF
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ASSERT_TRUE(WaitUntilIdle(ui));
    EXPECT_EQ(PageSizes(output), (std::vector<std::string>{"40x30", "20x10"}));
    EXPECT_EQ(ui.RowCount(), 4);
    EXPECT_EQ(QpdfFaults(output), "");
}

TEST(Convert, WhenEveryRowIsMarkedABoxSaysSoAndNothingRuns)
{
    TempDir dir;
    std::string output = dir.Path("none.pdf");
    DialogThread ui;
    ui.AddRows({FixturePath("text-named.jpg")});
    ASSERT_TRUE(ui.WaitUntilLooked());
    SetOutputPath(ui, output);
    ui.Click(IDC_CONVERT);
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box).rfind("None of the pictures can be converted:\ntext-named.jpg: Not a picture", 0), 0u)
        << BoxText(box);
    PressButton(box, IDOK);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_FALSE(FileExists(output));
}

}  // namespace
