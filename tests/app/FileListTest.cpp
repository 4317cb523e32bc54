// The commands that build the file list: the name test, drops, Sort Files and Delete All.
#include "CMainDlg.h"
#include "DialogThread.h"
#include "SystemPath.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct NameCase {
    const char* name;
    BOOL isJpeg;
};

const NameCase kNameCases[] = {
    {"C:\\pics\\a.jpg", 1},
    {"C:\\pics\\a.JPG", 1},
    {"C:\\pics\\a.Jpeg", 1},
    {"C:\\pics\\a.jPeG", 1},
    {"C:\\pics\\a.jpe", 0},
    {"C:\\pics\\a.jfif", 0},
    {"C:\\pics\\photo.jpg.txt", 0},
    {"C:\\pics\\noextension", 0},
    {"C:\\pics.jpg\\readme", 0},   // the last dot lies in a folder name
    {"C:\\folder\\x.jpg", 1},      // a folder named x.jpg passes: only the name is tested
    {".jpg", 1},
    {"a.jpg ", 0},
    {"", 0},
};

TEST(FileList, NameTestLooksAtTheTextFromTheLastDot)
{
    for (const NameCase& c : kNameCases)
        EXPECT_EQ(CMainDlg::IsJpegFileName(c.name), c.isJpeg) << c.name;
}

// A drop as the shell makes it: a DROPFILES header, then the names in UTF-16, each ended by a zero,
// and one more zero.
HDROP MakeDrop(const std::vector<std::wstring>& names)
{
    size_t bytes = sizeof(DROPFILES) + sizeof(wchar_t);
    for (const std::wstring& name : names)
        bytes += (name.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    wchar_t* at = reinterpret_cast<wchar_t*>(header + 1);
    for (const std::wstring& name : names) {
        std::memcpy(at, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        at += name.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

HDROP MakeDrop(const std::vector<std::string>& names)
{
    std::vector<std::wstring> wide;
    for (const std::string& name : names)
        wide.push_back(WideFromNarrow(name.c_str()));
    return MakeDrop(wide);
}

TEST(FileList, DropAppendsTheJpegNamesInDropOrderAndKeepsLongNamesWhole)
{
    DialogThread ui;
    ui.AddRows({"C:\\already\\there.jpg"});
    std::string longName = "C:\\" + std::string(150, 'd') + "\\" + std::string(200, 'n') + ".jpg";
    ASSERT_GT(longName.size(), static_cast<size_t>(MAX_PATH));
    std::vector<std::string> dropped = {
        "C:\\drop\\one.JPG", "C:\\drop\\two.txt",    "C:\\drop\\three.Jpeg", "C:\\drop\\photo.jpg.txt",
        "C:\\drop\\noext",   "C:\\pics.jpg\\readme", "C:\\drop\\x.jpg",      longName,
        "C:\\drop\\four.jfif", "C:\\drop\\one.JPG",  "C:\\Фото\\写真 \xF0\x9F\x93\xB7.jpg",
    };
    PostMessageA(ui.Dialog(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)), 0);
    ui.Sync();

    std::vector<std::string> expected = {"C:\\already\\there.jpg", "C:\\drop\\one.JPG", "C:\\drop\\three.Jpeg",
                                         "C:\\drop\\x.jpg", longName, "C:\\drop\\one.JPG",
                                         "C:\\Фото\\写真 \xF0\x9F\x93\xB7.jpg"};
    EXPECT_EQ(ui.Rows(), expected);
    EXPECT_TRUE(ui.Popups().empty());
}

TEST(FileList, ADroppedNameTheProgramCannotHoldIsNamedToTheUserAndTheOthersAreAdded)
{
    // A lone surrogate: NTFS allows it, UTF-8 has no form for it.
    DialogThread ui;
    PostMessageA(ui.Dialog(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop(std::vector<std::wstring>{L"C:\\a.jpg", L"C:\\bad\xD800.jpg",
                                                                             L"C:\\skipped\xD800.txt"})),
                 0);
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    std::string text = BoxText(box);
    EXPECT_EQ(text.find("These dropped files were not added"), 0u) << text;
    EXPECT_NE(text.find("C:\\bad"), std::string::npos) << text;
    EXPECT_EQ(text.find("skipped"), std::string::npos) << "names that are no pictures are skipped silently";
    EXPECT_NE(text.find("Rename the files"), std::string::npos) << text;
    PressButton(box, IDOK);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.Rows(), std::vector<std::string>{"C:\\a.jpg"});
}

TEST(FileList, DropWithoutAnyJpegNameChangesNothing)
{
    DialogThread ui;
    std::vector<std::string> dropped = {"C:\\a.png", "C:\\b"};
    PostMessageA(ui.Dialog(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)), 0);
    ui.Sync();
    EXPECT_EQ(ui.RowCount(), 0);
    EXPECT_TRUE(ui.Popups().empty());
}

struct SortCase {
    const char* name;
    std::vector<std::string> rows;
};

TEST(FileList, SortFilesOrdersTheRowsByteWiseUpperCaseFirst)
{
    const SortCase cases[] = {
        {"mixed case", {"b", "A", "a", "B"}},
        {"paths", {"C:\\z\\2.jpg", "C:\\a\\10.jpg", "C:\\a\\1.jpg", "D:\\b.jpg", "C:\\A\\x.jpg"}},
        {"duplicates", {"c", "a", "c", "b", "a", "c"}},
        {"reversed", {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}},
        {"one row", {"only"}},
        {"none", {}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogThread ui;
        ui.AddRows(c.rows);
        ui.Click(IDC_SORT_FILES);
        ui.Sync();
        std::vector<std::string> expected = c.rows;
        std::sort(expected.begin(), expected.end());  // std::string compares bytes, as _mbscmp does for ASCII
        EXPECT_EQ(ui.Rows(), expected);
    }
}

// Marks every row with its place now, in its item data: 100 + row.
void NumberRows(CMainDlg& dialog)
{
    for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
        LVITEM item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        item.lParam = 100 + row;
        dialog.m_list.SetItem(&item);
    }
}

// Every row's item data, and its state bits of stateMask.
void ReadRows(CMainDlg& dialog, UINT stateMask, std::vector<LPARAM>& data, std::vector<UINT>& states)
{
    for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
        LVITEM item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        dialog.m_list.GetItem(&item);
        data.push_back(item.lParam);
        states.push_back(dialog.m_list.GetItemState(row, stateMask));
    }
}

TEST(FileList, SortCarriesSelectionAndItemDataWithTheRowAndLeavesEqualRowsInPlace)
{
    DialogThread ui;
    ui.AddRows({"b", "A", "a", "B", "A"});
    std::vector<LPARAM> dataAfter;
    std::vector<UINT> selectedAfter;
    ui.Run([&](CMainDlg& dialog) {
        NumberRows(dialog);
        dialog.m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // "b"
        EXPECT_TRUE(dialog.SortListRows(0, 0, -1));
        ReadRows(dialog, LVIS_SELECTED | LVIS_FOCUSED, dataAfter, selectedAfter);
    });
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{"A", "A", "B", "a", "b"}));
    // Each text keeps its own row's data; the two "A" rows can only be told apart by it.
    EXPECT_TRUE((dataAfter[0] == 101 && dataAfter[1] == 104) || (dataAfter[0] == 104 && dataAfter[1] == 101));
    EXPECT_EQ(dataAfter[2], 103);
    EXPECT_EQ(dataAfter[3], 102);
    EXPECT_EQ(dataAfter[4], 100);
    EXPECT_EQ(selectedAfter, (std::vector<UINT>{0, 0, 0, 0, LVIS_SELECTED | LVIS_FOCUSED}));
}

TEST(FileList, SortingASortedListExchangesNoRows)
{
    DialogThread ui;
    std::vector<std::string> sorted = {"A", "B", "B", "a", "b", "c"};
    ui.AddRows(sorted);
    std::vector<LPARAM> dataAfter;
    std::vector<UINT> selectedAfter;
    ui.Run([&](CMainDlg& dialog) {
        NumberRows(dialog);
        dialog.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        dialog.m_list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
        dialog.SortListRows(0, 0, -1);
        ReadRows(dialog, LVIS_SELECTED, dataAfter, selectedAfter);
    });
    EXPECT_EQ(ui.Rows(), sorted);
    EXPECT_EQ(dataAfter, (std::vector<LPARAM>{100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(selectedAfter, (std::vector<UINT>{0, 0, LVIS_SELECTED, 0, LVIS_SELECTED, 0}));
}

TEST(FileList, SortHasNothingToDoForFewerThanTwoRowsOrAMissingColumn)
{
    DialogThread ui;
    ui.AddRows({"b", "a"});
    BOOL missingColumn = TRUE, singleRow = TRUE, reversedBounds = TRUE, subRange = FALSE;
    ui.Run([&](CMainDlg& dialog) {
        missingColumn = dialog.SortListRows(1, 0, -1);
        singleRow = dialog.SortListRows(0, 1, 1);
        reversedBounds = dialog.SortListRows(0, 1, 0);
    });
    EXPECT_FALSE(missingColumn);
    EXPECT_FALSE(singleRow);
    EXPECT_FALSE(reversedBounds);
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{"b", "a"}));
    ui.AddRows({"d", "c"});
    ui.Run([&](CMainDlg& dialog) { subRange = dialog.SortListRows(0, 2, 3); });
    EXPECT_TRUE(subRange);
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST(FileList, DeleteAllOnAnEmptyListAsksNothing)
{
    DialogThread ui;
    ui.Click(IDC_DELETE_ALL);
    ui.Sync();
    EXPECT_TRUE(ui.Popups().empty());
}

TEST(FileList, DeleteAllAsksWithNoAsDefaultAndEmptiesOnlyOnYes)
{
    DialogThread ui;
    ui.AddRows({"C:\\a.jpg", "C:\\b.jpg"});

    ui.Click(IDC_DELETE_ALL);
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "Delete all items?");
    EXPECT_EQ(BoxCaption(box), "app_tests");
    EXPECT_EQ(GetWindow(box, GW_OWNER), ui.Dialog());
    EXPECT_EQ(BoxIcon(box), LoadIconA(nullptr, IDI_QUESTION));
    EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(box, IDNO), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    PressButton(box, IDNO);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    EXPECT_EQ(ui.RowCount(), 2);

    ui.Click(IDC_DELETE_ALL);
    box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    PressButton(box, IDYES);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    ui.Sync();
    EXPECT_EQ(ui.RowCount(), 0);
}

}  // namespace
