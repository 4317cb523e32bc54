// The main dialog as the user first sees it: empty output and bar, the list's columns,
// the About item of the system menu, Enter and Escape doing nothing, and the application object
// running the dialog and ending with it.
#include "CAboutDlg.h"
#include "CConverterApp.h"
#include "CMainDlg.h"
#include "CommandLine.h"
#include "DialogThread.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

// Checks the opened dialog from outside through window messages. The column count asserted first
// must match the five entries of the expected table, since the loop below indexes that table with
// the same bound.
TEST(MainDialog, StartsEmptyWithNameFolderSizeTurnAndCheckColumns)
{
    DialogThread ui;
    ASSERT_NE(ui.Dialog(), nullptr);
    EXPECT_EQ(ui.Text(IDC_OUTPUT_PATH), "");
    EXPECT_EQ(ui.Text(IDC_PROGRESS), "");
    EXPECT_EQ(ui.Text(IDC_STATUS), "No pictures in the list.");
    EXPECT_EQ(ui.Text(IDC_CONVERT), "&Convert");
    EXPECT_EQ(ui.RowCount(), 0);
    for (int id : {IDC_ADD_FILES, IDC_SAVE_PDF, IDC_PAGE_OPTIONS, IDC_PROPERTIES})
        EXPECT_TRUE(IsWindowEnabled(ui.Item(id))) << id;

    HWND list = ui.Item(IDC_FILE_LIST);
    // A list view has no message that counts its columns, so its header control is asked instead.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 5);
    const struct {
        const char* heading;
        int format;
    } expected[] = {{"Name", LVCFMT_LEFT}, {"Folder", LVCFMT_LEFT}, {"Size", LVCFMT_RIGHT}, {"Turn", LVCFMT_LEFT},
                    {"Check", LVCFMT_LEFT}};
    for (int index = 0; index < 5; ++index) {
        char heading[32] = {};
        LVCOLUMNA column = {};
        // The mask tells the list which members to fill in. The text goes into the caller's own
        // buffer, which works because the dialog runs in this same process.
        column.mask = LVCF_FMT | LVCF_TEXT;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, index, reinterpret_cast<LPARAM>(&column)));
        EXPECT_STREQ(heading, expected[index].heading);
        // The format can carry other bits, for images for example, so just the alignment bits are
        // compared.
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, expected[index].format);
    }
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
}

TEST(MainDialog, AttachesItsControlsAndIconAndPutsTheFocusOnAddFiles)
{
    DialogThread ui;
    HWND focus = nullptr;
    bool listAttached = false, progressAttached = false;
    HICON icon = nullptr;
    // Focus and MFC's map of window objects belong to a thread, so both are read inside Run and
    // copied out for the checks below.
    ui.Run([&](CMainDlg& dialog) {
        focus = GetFocus();
        // FromHandlePermanent gives null for a control that has just a temporary wrapper. Equality
        // with the member's address therefore proves that the control was attached to that member.
        listAttached = CWnd::FromHandlePermanent(dialog.GetDlgItem(IDC_FILE_LIST)->m_hWnd) == &dialog.m_list;
        progressAttached = CWnd::FromHandlePermanent(dialog.GetDlgItem(IDC_PROGRESS)->m_hWnd) == &dialog.m_progress;
        icon = dialog.m_hIcon;
    });
    EXPECT_EQ(focus, ui.Item(IDC_ADD_FILES));
    EXPECT_TRUE(listAttached);
    EXPECT_TRUE(progressAttached);
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(ui.Dialog(), WM_GETICON, ICON_BIG, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(ui.Dialog(), WM_GETICON, ICON_SMALL, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(ui.Dialog(), WM_QUERYDRAGICON, 0, 0)), icon);
}

TEST(MainDialog, SystemMenuEndsWithSeparatorAndAboutItem)
{
    DialogThread ui;
    // FALSE asks for the window's present menu. TRUE would reset it to the standard one and lose
    // the added items.
    HMENU menu = GetSystemMenu(ui.Dialog(), FALSE);
    ASSERT_NE(menu, nullptr);
    int count = GetMenuItemCount(menu);
    // Stops here on a failed count of -1 too, so that count - 2 below is a valid position.
    ASSERT_GE(count, 2);
    EXPECT_TRUE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    char text[64] = {};
    GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&About Quillbay...");
}

TEST(MainDialog, EnterAndEscapeLeaveItOpen)
{
    DialogThread ui;
    HWND list = ui.Item(IDC_FILE_LIST);
    ui.Run([&](CMainDlg&) { SetFocus(list); });  // Enter on a focused button would press that button
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        PostMessageA(list, WM_KEYDOWN, key, 0);
        // A key release carries a repeat count of 1 with the two top bits set: the key was down
        // before and is now going up.
        PostMessageA(list, WM_KEYUP, key, 0xC0000001);
    }
    // Dialog handling turns Enter into IDOK and Escape into IDCANCEL. Posting the commands
    // directly tests their handlers even if the keys above never became commands.
    PostMessageA(ui.Dialog(), WM_COMMAND, IDOK, 0);
    PostMessageA(ui.Dialog(), WM_COMMAND, IDCANCEL, 0);
    // The messages were posted, not sent, so the dialog may not have handled them yet. Without
    // this the checks could pass too early.
    ui.Sync();
    EXPECT_FALSE(ui.Ended());
    EXPECT_TRUE(IsWindowVisible(ui.Dialog()));
    EXPECT_TRUE(ui.Popups().empty());
}

TEST(MainDialog, EveryWayOfClosingEndsItWithOk)
{
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
    } ways[] = {
        {"the close box", WM_SYSCOMMAND, SC_CLOSE},
        {"WM_CLOSE, as Alt+F4 and taskkill send it", WM_CLOSE, 0},
    };
    // A closed dialog cannot be closed again, so each way gets a new one.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        DialogThread ui;
        PostMessageA(ui.Dialog(), way.message, way.wParam, 0);
        // Waits for the dialog to end by the posted message alone. CloseAndWait closes a dialog
        // that is still open, so calling it first would hide a way that does nothing.
        EXPECT_TRUE(WaitUntil([&] { return ui.Ended(); }));
        EXPECT_EQ(ui.CloseAndWait(), IDOK);
    }
}

// The window grows by 200 by 100 with its top left corner fixed, so screen positions before and
// after can be compared directly. The list takes up the growth, Convert moves with the bottom
// right corner, the remove-all button with the right edge, and Add Files stays put.
TEST(MainDialog, CanGrowButNotShrinkBelowItsTemplateAndKeepsButtonsAtTheirEdges)
{
    DialogThread ui;
    RECT start = {}, list = {}, convert = {}, deleteAll = {}, addFiles = {};
    auto read = [&] {
        GetWindowRect(ui.Item(IDC_FILE_LIST), &list);
        GetWindowRect(ui.Item(IDC_CONVERT), &convert);
        GetWindowRect(ui.Item(IDC_REMOVE_ALL), &deleteAll);
        GetWindowRect(ui.Item(IDC_ADD_FILES), &addFiles);
    };
    GetWindowRect(ui.Dialog(), &start);
    read();
    const RECT listBefore = list, convertBefore = convert, deleteAllBefore = deleteAll, addFilesBefore = addFiles;
    const int width = start.right - start.left, height = start.bottom - start.top;

    SetWindowPos(ui.Dialog(), nullptr, start.left, start.top, width + 200, height + 100, SWP_NOZORDER);
    ui.Sync();
    read();
    EXPECT_EQ(list.right - list.left, listBefore.right - listBefore.left + 200);
    EXPECT_EQ(list.bottom - list.top, listBefore.bottom - listBefore.top + 100);
    EXPECT_EQ(convert.left, convertBefore.left + 200);
    EXPECT_EQ(convert.top, convertBefore.top + 100);
    EXPECT_EQ(deleteAll.left, deleteAllBefore.left + 200);
    EXPECT_EQ(deleteAll.top, deleteAllBefore.top);
    EXPECT_TRUE(EqualRect(&addFiles, &addFilesBefore));

    // Asked while the window is still enlarged: the limit must be the size it opened with, not its
    // present size.
    MINMAXINFO limits = {};
    SendMessageA(ui.Dialog(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, width);
    EXPECT_EQ(limits.ptMinTrackSize.y, height);
    EXPECT_TRUE(GetWindowLongPtrA(ui.Dialog(), GWL_STYLE) & WS_MAXIMIZEBOX);
}

TEST(MainDialog, RemembersItsPlaceTheOutputAndTheAddFolderInTheSettingsFile)
{
    TempDir dir;
    const std::string settings = dir.Path("settings.txt");
    const std::string output = dir.Path("book.pdf");
    RECT placed = {};
    {
        // The inner scope ends the first dialog before the second opens, so the settings file is
        // all that passes between them.
        DialogThread ui(DialogStart{settings, {}});
        SetWindowPos(ui.Dialog(), nullptr, 40, 50, 900, 700, SWP_NOZORDER);
        ui.Run([&](CMainDlg& dialog) {
            dialog.m_settings.outputPath = output;
            dialog.m_settings.addFolder = dir.Path();
        });
        // The place is measured rather than taken from the numbers above, in case Windows adjusted
        // the request.
        GetWindowRect(ui.Dialog(), &placed);
        ui.CloseAndWait();
    }
    DialogThread ui(DialogStart{settings, {}});
    RECT reopened = {};
    GetWindowRect(ui.Dialog(), &reopened);
    EXPECT_TRUE(EqualRect(&reopened, &placed));
    EXPECT_EQ(ui.Text(IDC_OUTPUT_PATH), output);
    std::string addFolder;
    ui.Run([&](CMainDlg& dialog) { addFolder = dialog.m_settings.addFolder; });
    EXPECT_EQ(addFolder, dir.Path());
}

TEST(MainDialog, OpensWithTheDefaultsWhenTheSettingsFileIsMissingDamagedOrUnwritable)
{
    TempDir dir;
    // Stray bytes before the first key, a rectangle with two numbers instead of four, and a last
    // line with neither value nor line end.
    WriteFileBytes(dir.Path("damaged.txt"), "\x01\xFFwindow.rect=1,2\r\noutput.path");
    WriteFileBytes(dir.Path("readonly.txt"), "add.folder=C:\\kept\r\n");
    // Makes saving fail when the dialog closes. That must neither show a message nor change the
    // result, and the file's bytes are compared afterwards.
    SetFileAttributesA(dir.Path("readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    for (const char* name : {"missing.txt", "damaged.txt", "readonly.txt"}) {
        SCOPED_TRACE(name);
        DialogThread ui(DialogStart{dir.Path(name), {}});
        ASSERT_NE(ui.Dialog(), nullptr);
        EXPECT_EQ(ui.Text(IDC_OUTPUT_PATH), "");
        EXPECT_EQ(ui.CloseAndWait(), IDOK);
        EXPECT_TRUE(ui.Popups().empty());
    }
    EXPECT_EQ(ReadFileBytes(dir.Path("readonly.txt")), "add.folder=C:\\kept\r\n");
    // Windows refuses to delete a read-only file, so the attribute is taken off again.
    SetFileAttributesA(dir.Path("readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Arguments keep their given order, and a folder is replaced on the spot by its pictures. These
// sort by number, p9 before p10, where plain text order would put p10 first. The extension matches
// in either case.
TEST(MainDialog, StartsWithTheFilesAndFoldersOfItsCommandLine)
{
    TempDir dir;
    CreateDirectoryA(dir.Path("scans").c_str(), nullptr);
    for (const char* name : {"b.jpg", "a.jpg", "notes.txt", "scans\\p10.jpg", "scans\\p9.JPG"})
        WriteFileBytes(dir.Path(name), "x");
    DialogThread ui(DialogStart{"", {dir.Path("b.jpg"), dir.Path("scans"), dir.Path("notes.txt"), dir.Path("a.jpg")}});
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{dir.Path("b.jpg"), dir.Path("scans\\p9.JPG"),
                                                   dir.Path("scans\\p10.jpg"), dir.Path("a.jpg")}));
    // Files of one byte each: none of them is a picture, as the looks at them find.
    ASSERT_TRUE(ui.WaitUntilLooked());
    // Four accepted files of one byte make 4 bytes; notes.txt counts in neither number.
    EXPECT_EQ(ui.Text(IDC_STATUS), "4 pictures, 4 bytes. 4 cannot be converted. Not added: notes.txt (not a picture).");
}

TEST(MainDialog, NamesTheCommandLineCouldNotHoldAreToldInTheStatusLine)
{
    TempDir dir;
    WriteFileBytes(dir.Path("a.jpg"), "x");
    // The third value is the number of names already lost when the command line was read, the
    // count PathsFromCommandLine reports.
    DialogThread ui(DialogStart{"", {dir.Path("a.jpg")}, 2});
    EXPECT_EQ(ui.Rows(), std::vector<std::string>{dir.Path("a.jpg")});
    ASSERT_TRUE(ui.WaitUntilLooked());
    EXPECT_EQ(ui.Text(IDC_STATUS),
              "1 picture, 1 byte. 1 cannot be converted. Not added: 2 pictures whose names this system cannot hold.");
}

TEST(CommandLine, GivesEveryArgumentAfterTheProgramAsAFullPath)
{
    // Relative arguments resolve against the current folder, so the expected paths are built from
    // it. The empty argument yields nothing, and sub\..\d.jpeg loses its detour through sub.
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    const std::string here = current;
    const std::vector<std::string> paths =
        PathsFromCommandLine(L"\"C:\\Program Files\\quillbay.exe\" a.jpg \"C:\\my pictures\\b c.jpg\" \"\" sub\\..\\d.jpeg");
    EXPECT_EQ(paths, (std::vector<std::string>{here + "\\a.jpg", "C:\\my pictures\\b c.jpg", here + "\\d.jpeg"}));
    EXPECT_TRUE(PathsFromCommandLine(L"quillbay.exe").empty());

    // A lone surrogate has no UTF-8 form: left out and counted, so that the window can say so.
    int unnamed = -1;
    // The count starts at -1, so the 1 checked below must have been written by the call.
    EXPECT_EQ(PathsFromCommandLine(L"quillbay.exe C:\\bad\xD800.jpg C:\\good.jpg", &unnamed),
              std::vector<std::string>{"C:\\good.jpg"});
    EXPECT_EQ(unnamed, 1);
}

// Windows uses the low four bits of a system command itself, so the handler must mask them off.
// The second round sets two of them and must still open the box.
TEST(MainDialog, AboutBoxOpensForEverySystemCommandMaskedToItsId)
{
    DialogThread ui;
    for (WPARAM command : {WPARAM(IDM_ABOUTBOX), WPARAM(IDM_ABOUTBOX | 0x0003)}) {
        SCOPED_TRACE(command);
        // Posted because the box is modal: a sent message would not return until the box closed,
        // and nothing here could close it.
        PostMessageA(ui.Dialog(), WM_SYSCOMMAND, command, 0);
        HWND about = ui.WaitForPopup();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(BoxCaption(about), "About Quillbay");
        EXPECT_EQ(GetWindow(about, GW_OWNER), ui.Dialog());
        EXPECT_FALSE(IsWindowEnabled(ui.Dialog()));  // modal over the main window
        char version[64] = {};
        HWND versionText = FindWindowExA(about, nullptr, "Static", "Quillbay Version 1.0");
        EXPECT_NE(versionText, nullptr);
        GetWindowTextA(versionText, version, sizeof version);
        HWND iconStatic = nullptr;
        for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // The static control's type is a number in the low style bits, not a set of flags, so
            // it is masked out and compared whole.
            if ((GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                iconStatic = child;
        }
        ASSERT_NE(iconStatic, nullptr);
        EXPECT_NE(SendMessageA(iconStatic, STM_GETICON, 0, 0), 0);

        PressButton(about, command == IDM_ABOUTBOX ? IDOK : IDCANCEL);  // OK, then Escape
        EXPECT_TRUE(ui.WaitUntilNoPopup());
        EXPECT_TRUE(IsWindowEnabled(ui.Dialog()));
    }
    EXPECT_FALSE(ui.Ended());
}

// InitInstance does not return until the dialog closes, so it runs on a thread of its own while
// this one finds the window and closes it.
TEST(ConverterApp, InitInstanceRunsTheMainDialogAndReturnsFalseWhenItCloses)
{
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    struct Run {
        CWinApp* app;
        // Starts as TRUE, so the FALSE checked at the end can come only from InitInstance.
        BOOL result = TRUE;
    } run{app};
    DWORD threadId = 0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* run = static_cast<Run*>(parameter);
            run->result = run->app->InitInstance();
            return 0;
        },
        &run, 0, &threadId);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        dialog = FindWindowA(nullptr, "Quillbay 1.0");
        // The title alone could match another Quillbay window on the desktop; the thread id ties
        // it to this run.
        return dialog && GetWindowThreadProcessId(dialog, nullptr) == threadId && IsWindowVisible(dialog);
    }));
    EXPECT_EQ(app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr, dialog);
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The result and the main window pointer are read after this wait, once the thread has
    // finished writing them.
    EXPECT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_FALSE(run.result);
    // The dialog is gone by now, so the application must not keep pointing to it.
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

}  // namespace
