// Add Files through the system's Open dialog, typed into and selected in as a user does.
#include "CMainDlg.h"
#include "DialogThread.h"
#include "FileBytes.h"
#include "FileDialogDriver.h"
#include "TempDir.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> MakeFiles(const TempDir& dir, const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back(dir.Path(name));
        WriteFileBytes(paths.back(), "not looked at here");
    }
    return paths;
}

TEST(AddFiles, AddsTheChosenFilesAfterTheRowsInTheSystemsOrderAndRemembersTheFirst)
{
    TempDir dir;
    std::vector<std::string> paths = MakeFiles(dir, {"a.jpg", "b.jpg", "c.jpeg"});
    DialogThread ui;
    ui.AddRows({"C:\\first.jpg"});

    ui.Click(IDC_ADD_FILES);
    HWND open = ui.WaitForPopup();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(GetWindow(open, GW_OWNER), ui.Dialog());
    EXPECT_FALSE(IsWindowEnabled(ui.Dialog()));
    ASSERT_TRUE(GoToFolder(open, dir.Path(), "a.jpg"));
    EnterFileName(open, "\"b.jpg\" \"c.jpeg\"");
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{"C:\\first.jpg", paths[1], paths[2]}));
    EXPECT_TRUE(IsWindowEnabled(ui.Dialog()));

    // The next dialog starts where the last selection came from (a bare name is taken from there);
    // the same file may be added again.
    ui.Click(IDC_ADD_FILES);
    open = ui.WaitForPopup();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownFiles(open).size() == 3; }));
    EnterFileName(open, "b.jpg");
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{"C:\\first.jpg", paths[1], paths[2], paths[1]}));
}

TEST(AddFiles, CancelAddsNothing)
{
    DialogThread ui;
    ui.Click(IDC_ADD_FILES);
    HWND open = ui.WaitForPopup();
    ASSERT_NE(open, nullptr);
    PressButton(open, IDCANCEL);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.RowCount(), 0);
    EXPECT_TRUE(ui.Popups().empty());
}

std::vector<std::string> ManyNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[80];
        std::snprintf(name, sizeof name, "holiday-photo-%04d-from-the-long-summer-trip.jpg", i);
        names.push_back(name);
    }
    return names;
}

// The names typed into the file name box, each in quotes.
std::string Quoted(const std::vector<std::string>& names)
{
    std::string typed;
    for (const std::string& name : names)
        typed += "\"" + name + "\" ";
    return typed;
}

TEST(AddFiles, HundredsOfTypedFilesAreAddedInFull)
{
    // With the 4096 bytes the dialog once had, Wine returned only the names that fitted and said
    // nothing. Typed rather than selected in the view: Wine's dialog takes over a minute to select
    // 1000 files, one notification at a time; it looks up each typed name, so 300 keep the test short.
    TempDir dir;
    std::vector<std::string> names = ManyNames(300);
    std::vector<std::string> paths = MakeFiles(dir, names);
    std::string typed = Quoted(names);
    ASSERT_GT(typed.size(), 4096u * 3);

    DialogThread ui;
    ui.Click(IDC_ADD_FILES);
    HWND open = ui.WaitForPopup();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(GoToFolder(open, dir.Path(), names.front()));
    EnterFileName(open, typed);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    std::vector<std::string> rows = ui.Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, paths);
}

TEST(AddFiles, AFailedFileDialogIsReportedAndCancelIsNot)
{
    DialogThread ui;
    struct Case {
        HRESULT error;
        const char* text;  // null: no box
    } const cases[] = {
        {S_OK, nullptr},
        {HRESULT_FROM_WIN32(ERROR_CANCELLED), nullptr},
        {E_OUTOFMEMORY, "The Open dialog could not be shown (error 0x8007000E). No files were added.\n"
                        "Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        HRESULT error = c.error;
        ui.Post([error](CMainDlg&) { CMainDlg::ReportFileDialogFailure(error, "Open", "No files were added."); });
        ui.Sync();
        if (!c.text) {
            EXPECT_TRUE(ui.Popups().empty());
            continue;
        }
        HWND box = ui.WaitForPopup();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(BoxText(box), c.text);
        EXPECT_EQ(GetWindow(box, GW_OWNER), ui.Dialog());
        EXPECT_EQ(BoxIcon(box), LoadIconA(nullptr, IDI_EXCLAMATION));
        PressButton(box, IDOK);
        ASSERT_TRUE(ui.WaitUntilNoPopup());
    }
}

}  // namespace
