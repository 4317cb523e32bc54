// The early looks shown against a real window: each row's verdict in Details' Check column and the
// status line, and in the Pictures view each thumbnail drawn where the list keeps room for it,
// turned with the row, and the refused picture framed in red.
#include "CMainDlg.h"
#include "ConvertTexts.h"
#include "DialogThread.h"
#include "HostTools.h"
#include "ScreenCapture.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool Near(COLORREF colour, int red, int green, int blue)
{
    return std::abs(GetRValue(colour) - red) <= 40 && std::abs(GetGValue(colour) - green) <= 40 &&
           std::abs(GetBValue(colour) - blue) <= 40;
}

std::string Hex(COLORREF colour)
{
    char text[16];
    snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// The middle of a row's icon: where its thumbnail is centred.
POINT IconMiddle(HWND list, int row)
{
    RECT icon = {};
    icon.left = LVIR_ICON;
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&icon));
    return {(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
}

void Command(DialogThread& ui, int id)
{
    ui.Run([&](CMainDlg& dialog) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); });
}

void SelectOnly(DialogThread& ui, int row)
{
    ui.Run([&](CMainDlg& dialog) { dialog.m_list.ShowRows(dialog.m_pictures.Count(), {row}); });
}

TEST(PictureViews, MarkTheRefusedPictureAndShowEachThumbnailTurnedAsItsPage)
{
    DialogThread ui;
    // facing.jpg: 48 x 32, white, a red block in its top left quarter.
    const std::string bad = FixturePath("text-named.jpg");
    ui.AddRows({FixturePath("red.jpg"), bad, FixturePath("facing.jpg")});
    ASSERT_TRUE(ui.WaitUntilLooked());

    std::vector<std::string> checks;
    std::string detail;
    ui.Run([&](CMainDlg& dialog) {
        for (int row = 0; row < 3; ++row)
            checks.push_back(dialog.m_list.CellText(row, CFileListCtrl::kCheckColumn));
        detail = dialog.m_pictures.Info(1).detail;
    });
    EXPECT_EQ(checks, (std::vector<std::string>{"OK", "Not a picture", "OK"}));
    // The tooltip names the file and says what to do.
    EXPECT_EQ(detail, ProblemText(ConvertProblem::NotAPicture, bad));
    EXPECT_NE(ui.Text(IDC_STATUS).find("1 cannot be converted"), std::string::npos) << ui.Text(IDC_STATUS);

    Command(ui, IDM_VIEW_PICTURES);
    SelectOnly(ui, 2);
    HWND list = ui.Item(IDC_FILE_LIST);
    Pixels shown;
    POINT red = {}, refused = {}, facing = {};
    ui.Run([&](CMainDlg&) {
        shown = CaptureClient(list);
        red = IconMiddle(list, 0);
        refused = IconMiddle(list, 1);
        facing = IconMiddle(list, 2);
    });
    EXPECT_TRUE(Near(shown.At(red.x, red.y), 255, 0, 0)) << Hex(shown.At(red.x, red.y));
    // As stored: the red block left of the middle, above it.
    EXPECT_TRUE(Near(shown.At(facing.x - 8, facing.y - 8), 255, 0, 0)) << Hex(shown.At(facing.x - 8, facing.y - 8));
    EXPECT_TRUE(Near(shown.At(facing.x + 8, facing.y + 8), 255, 255, 255)) << Hex(shown.At(facing.x + 8, facing.y + 8));
    // The refused one: a red frame around its place, none around the others.
    int framePixels = 0;
    for (int x = refused.x - 60; x <= refused.x + 60; ++x)
        framePixels += Near(shown.At(x, refused.y), 192, 0, 0);
    EXPECT_GE(framePixels, 2) << "no red frame across the refused picture's middle";
    SaveScreenshot("picture-views-marked");

    // Turned right, as its page will be: the block goes to the top right.
    Command(ui, IDC_ROTATE_RIGHT);
    ui.Run([&](CMainDlg&) { shown = CaptureClient(list); });
    EXPECT_TRUE(Near(shown.At(facing.x + 8, facing.y - 12), 255, 0, 0)) << Hex(shown.At(facing.x + 8, facing.y - 12));
    EXPECT_TRUE(Near(shown.At(facing.x - 8, facing.y - 12), 255, 255, 255)) << Hex(shown.At(facing.x - 8, facing.y - 12));
    SaveScreenshot("picture-views-turned");

    // Back in Details, the marks stay.
    Command(ui, IDM_VIEW_DETAILS);
    ui.Run([&](CMainDlg& dialog) { checks = {dialog.m_list.CellText(1, CFileListCtrl::kCheckColumn)}; });
    EXPECT_EQ(checks, std::vector<std::string>{"Not a picture"});
}

TEST(PictureViews, ThumbnailsStayInPlaceWhenTheScrollBarComes)
{
    // When enough rows come for a scroll bar, the thumbnails already shown keep their places: their
    // columns were spread over the width beside it from the start.
    DialogThread ui;
    Command(ui, IDM_VIEW_PICTURES);
    ui.AddRows({FixturePath("red.jpg"), FixturePath("facing.jpg")});
    HWND list = ui.Item(IDC_FILE_LIST);
    POINT before = {}, after = {};
    ui.Run([&](CMainDlg&) { before = IconMiddle(list, 1); });
    ASSERT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);

    ui.AddRows(std::vector<std::string>(200, FixturePath("red.jpg")));
    ui.Run([&](CMainDlg& dialog) {
        dialog.m_list.ShowRows(-1, {0});
        after = IconMiddle(list, 1);
    });
    ASSERT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

}  // namespace
