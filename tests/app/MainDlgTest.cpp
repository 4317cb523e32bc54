// The main dialog as the user first sees it: empty output, bar and status, the one "Path" column,
// the About item of the system menu, Enter and Escape doing nothing, and the application object
// running the dialog and ending with it.
#include "CAboutDlg.h"
#include "CConverterApp.h"
#include "CMainDlg.h"
#include "DialogThread.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

const int kCommandButtons[] = {IDC_ADD_FILES, IDC_SAVE_PDF, IDC_SORT_FILES, IDC_DELETE_ALL};

TEST(MainDialog, StartsEmptyWithOnePathColumnAsWideAsTheListLessFive)
{
    DialogThread ui;
    ASSERT_NE(ui.Dialog(), nullptr);
    EXPECT_EQ(ui.Text(IDC_OUTPUT_PATH), "");
    EXPECT_EQ(ui.Text(IDC_PROGRESS), "");
    EXPECT_EQ(ui.Text(IDC_STATUS), "");
    EXPECT_EQ(ui.Text(IDC_CONVERT), "Convert");
    EXPECT_EQ(ui.RowCount(), 0);
    for (int id : kCommandButtons)
        EXPECT_TRUE(IsWindowEnabled(ui.Item(id))) << id;

    HWND list = ui.Item(IDC_FILE_LIST);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 1);
    char heading[32] = {};
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = sizeof heading;
    ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(heading, "Path");
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(column.cx, client.right - client.left - 5);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
}

TEST(MainDialog, AttachesItsControlsAndIconAndPutsTheFocusOnAddFiles)
{
    DialogThread ui;
    HWND focus = nullptr;
    bool listAttached = false, progressAttached = false;
    HICON icon = nullptr;
    ui.Run([&](CMainDlg& dialog) {
        focus = GetFocus();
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
    HMENU menu = GetSystemMenu(ui.Dialog(), FALSE);
    ASSERT_NE(menu, nullptr);
    int count = GetMenuItemCount(menu);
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
        PostMessageA(list, WM_KEYUP, key, 0xC0000001);
    }
    PostMessageA(ui.Dialog(), WM_COMMAND, IDOK, 0);
    PostMessageA(ui.Dialog(), WM_COMMAND, IDCANCEL, 0);
    ui.Sync();
    EXPECT_FALSE(ui.Ended());
    EXPECT_TRUE(IsWindowVisible(ui.Dialog()));
    EXPECT_TRUE(ui.Popups().empty());
}

TEST(MainDialog, CloseBoxEndsItWithOk)
{
    DialogThread ui;
    EXPECT_EQ(ui.CloseAndWait(), IDOK);
    EXPECT_TRUE(ui.Ended());
}

TEST(MainDialog, AboutBoxOpensForEverySystemCommandMaskedToItsId)
{
    DialogThread ui;
    for (WPARAM command : {WPARAM(IDM_ABOUTBOX), WPARAM(IDM_ABOUTBOX | 0x0003)}) {
        SCOPED_TRACE(command);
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

TEST(ConverterApp, InitInstanceRunsTheMainDialogAndReturnsFalseWhenItCloses)
{
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    struct Run {
        CWinApp* app;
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
        return dialog && GetWindowThreadProcessId(dialog, nullptr) == threadId && IsWindowVisible(dialog);
    }));
    EXPECT_EQ(app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr, dialog);
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

}  // namespace
