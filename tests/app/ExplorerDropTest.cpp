// Files dragged from Explorer: OLE's own drag loop carries a file-name data object over the real
// window, the insertion mark follows the cursor in either view, and the files land at it. A source
// is never told to move the user's files.
#include "CMainDlg.h"
#include "DialogThread.h"
#include "FileDrag.h"
#include "FileBytes.h"
#include "FileDropTarget.h"
#include "ScreenCapture.h"
#include "TempDir.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace {

// A screen point on a row: in the first or second half across it (Details) or along it (Pictures).
POINT OnRow(DialogThread& ui, int row, bool firstHalf)
{
    POINT at = {};
    ui.Run([&](CMainDlg& dialog) {
        RECT bounds = {};
        bounds.left = LVIR_BOUNDS;
        dialog.m_list.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
        const bool details = (dialog.m_list.GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
        if (details)
            at = {bounds.left + 20, firstHalf ? bounds.top + 2 : bounds.bottom - 3};
        else
            at = {firstHalf ? bounds.left + 6 : bounds.right - 6, (bounds.top + bounds.bottom) / 2};
        ::MapWindowPoints(dialog.m_list.m_hWnd, nullptr, &at, 1);
    });
    return at;
}

int MarkShown(DialogThread& ui)
{
    int mark = -2;
    ui.Run([&](CMainDlg& dialog) { mark = dialog.m_list.GetInsertionMark(); });
    return mark;
}

struct OleThread {
    OleThread() { OleInitialize(nullptr); }
    ~OleThread() { OleUninitialize(); }
};

}  // namespace

TEST(ExplorerDrop, TheMarkFollowsHoveringFilesAndTheyLandAtItInBothViews)
{
    OleThread ole;
    TempDir dir;
    const std::string dropped = dir.Path("new.jpg");
    WriteFileBytes(dropped, std::string(1000, 'x'));
    const std::vector<std::string> before = {"C:\\a.jpg", "C:\\b.jpg", "C:\\c.jpg", "C:\\d.jpg"};
    for (int view : {IDM_VIEW_DETAILS, IDM_VIEW_PICTURES}) {
        const char* viewName = view == IDM_VIEW_DETAILS ? "Details" : "Pictures";
        SCOPED_TRACE(viewName);
        DialogThread ui;
        ui.Run([&](CMainDlg& dialog) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(view, 0), 0); });
        ui.AddRows(before);
        ui.Sync();

        int markAtEnd = -2, markAtSecond = -2;
        ScriptedHand hand({
            {OnRow(ui, 3, false), 400, [&] { markAtEnd = MarkShown(ui); }},
            {OnRow(ui, 1, true), 400,
             [&] {
                 markAtSecond = MarkShown(ui);
                 SaveScreenshot(std::string("explorer-drop-") + viewName);
             }},
        });
        FileNamesData data({dropped});
        DWORD effect = DROPEFFECT_NONE;
        ASSERT_EQ(DoDragDrop(&data, &hand, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect),
                  DRAGDROP_S_DROP);
        ui.Sync();
        EXPECT_EQ(markAtEnd, 4) << "past the last row's middle: the end";
        EXPECT_EQ(markAtSecond, 1) << "on the second row's first half: before it";
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY)) << "a copy, never a move";
        EXPECT_EQ(ui.Rows(), (std::vector<std::string>{before[0], dropped, before[1], before[2], before[3]}));
        EXPECT_EQ(MarkShown(ui), -1) << "the mark goes with the drop";
    }
}

// What a source hears, by the effects it allows: a move would have it delete the user's files.
TEST(ExplorerDrop, ASourceIsToldOfACopyOrALinkNeverAMove)
{
    struct Case {
        DWORD allowed;
        DWORD told;
    };
    const Case kCases[] = {
        {DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY},
        {DROPEFFECT_COPY, DROPEFFECT_COPY},
        {DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_LINK},
        {DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    int dropsTaken = 0;
    CFileDropTarget target({[](POINT) { return true; }, [] {}, [&](HDROP, POINT) { ++dropsTaken; }});
    FileNamesData data({"C:\\a.jpg"});
    for (const Case& c : kCases) {
        DWORD effect = c.allowed;
        target.DragEnter(&data, MK_LBUTTON, {10, 10}, &effect);
        EXPECT_EQ(effect, c.told) << "allowed " << c.allowed;
        effect = c.allowed;
        target.DragOver(MK_LBUTTON, {12, 12}, &effect);
        EXPECT_EQ(effect, c.told) << "allowed " << c.allowed;
        effect = c.allowed;
        target.Drop(&data, 0, {12, 12}, &effect);
        EXPECT_EQ(effect, c.told) << "allowed " << c.allowed;
    }
    EXPECT_EQ(dropsTaken, 3) << "only the drops it was told of";
}
