// The commands that build the file list: the name test, drops, Sort Files, Remove All, and the
// keys, buttons and menu commands that remove and move rows, over selections of none, one and several.
#include "CMainDlg.h"
#include "DialogThread.h"
#include "FileDrag.h"
#include "FileBytes.h"
#include "SystemPath.h"
#include "TempDir.h"
#include "WideFiles.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the real dialog through DialogThread and checks the rows, selection, status line and
// button states that each command leaves. Input goes in as posted drops and clicks, as keys sent
// on the dialog's own thread, or as direct calls inside Run. A Sync usually follows, so that the
// posted work is done before the test reads the result. Many rows name files that do not exist,
// because the list accepts such paths; tests that need sizes make small files in a temporary
// folder. The edit and sort tables share one dialog between their cases, so each case first
// empties the list.
struct NameCase {
    const char* name;
    BOOL isJpeg;
};

// What counts is the text from the last dot on: "photo.jpg.txt" ends in ".txt" and fails, and
// "a.jpg " fails because its extension includes the space. Despite the function's name, PNG, TIFF
// and DIB names pass too.
const NameCase kNameCases[] = {
    {"C:\\pics\\a.jpg", 1},
    {"C:\\pics\\a.JPG", 1},
    {"C:\\pics\\a.Jpeg", 1},
    {"C:\\pics\\a.jPeG", 1},
    {"C:\\pics\\a.jpe", 1},
    {"C:\\pics\\a.jfif", 1},
    {"C:\\pics\\a.PNG", 1},
    {"C:\\pics\\a.tiff", 1},
    {"C:\\pics\\a.dib", 1},
    {"C:\\pics\\a.webp", 0},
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

// Files of a few bytes each, so that the list's sizes and the status line's total can be checked.
std::vector<std::string> MakeFiles(const TempDir& dir, const std::vector<std::string>& names)
{
    // The paths come back in the order of the names, so tests can refer to files by index. A
    // folder within a name must exist already.
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back(dir.Path(name));
        WriteFileBytes(paths.back(), std::string(1000, 'x'));
    }
    return paths;
}

TEST(FileList, DropAppendsJpegFilesAndFoldersInOrderAndSaysWhatItPassedOver)
{
    TempDir dir;
    std::vector<std::string> files = MakeFiles(dir, {"one.JPG", "three.Jpeg", "two.txt", "photo.jpg.txt"});
    // Made first, because the next line writes files into it.
    CreateDirectoryA(dir.Path("album").c_str(), nullptr);
    std::vector<std::string> album = MakeFiles(dir, {"album\\page10.jpg", "album\\Page2.jpg", "album\\notes.txt"});

    DialogThread ui;
    ui.AddRows({"C:\\already\\there.jpg"});
    // Mixes pictures, other files, a folder, a missing file and a repeat of the first file, to
    // show that each is handled at its place in the drop.
    std::vector<std::string> dropped = {files[0], files[2], files[1], dir.Path("album"), files[3],
                                        dir.Path("gone.jpg"), files[0]};
    PostMessageA(ui.Dialog(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)), 0);
    ui.Sync();

    // The folder is replaced by its pictures where it stood, with Page2 before page10, and the
    // repeated file gets a second row.
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{"C:\\already\\there.jpg", files[0], files[1], album[1], album[0],
                                                   files[0]}));
    EXPECT_TRUE(ui.Popups().empty()) << "a drop asks nothing";
    // The files hold no picture, and the first row names none: each is marked once looked at.
    ASSERT_TRUE(ui.WaitUntilLooked());
    // Five of the six rows stand for files of 1000 bytes, the repeated one counted twice: 5000 /
    // 1024 = 4.88, shown as 4.9 KB. The two dropped text files make "two.txt and 1 more";
    // notes.txt inside the folder is not mentioned.
    EXPECT_EQ(ui.Text(IDC_STATUS),
              "6 pictures, 4.9 KB. 6 cannot be converted. Not added: two.txt and 1 more (not pictures); gone.jpg "
              "(not found).");
}

// Where a drop on the list lands, in either view: before the row whose upper (or left) half it is
// dropped on, after the one whose lower (or right) half.
TEST(FileList, FilesDroppedOnTheListLandWhereTheyWereDropped)
{
    TempDir dir;
    std::vector<std::string> files = MakeFiles(dir, {"new.jpg"});
    for (int view : {IDM_VIEW_DETAILS, IDM_VIEW_PICTURES}) {
        DialogThread ui;
        ui.Run([&](CMainDlg& dialog) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(view, 0), 0); });
        ui.AddRows({"C:\\a.jpg", "C:\\b.jpg", "C:\\c.jpg"});
        struct Drop {
            int row;
            bool firstHalf;
            std::vector<std::string> rows;
        };
        // The second drop builds on the first: by then the rows are a, new, b, c, so row 3 is
        // c.jpg and its second half means the end of the list.
        const Drop kDrops[] = {
            {1, true, {"C:\\a.jpg", files[0], "C:\\b.jpg", "C:\\c.jpg"}},
            {3, false, {"C:\\a.jpg", files[0], "C:\\b.jpg", "C:\\c.jpg", files[0]}},
        };
        for (const Drop& drop : kDrops) {
            POINT at = {};
            // Measured on the dialog's thread and mapped from the list's coordinates to the
            // dialog's, because the drop message goes to the dialog.
            ui.Run([&](CMainDlg& dialog) {
                RECT row = {};
                // On the way in, left says which rectangle is wanted; the call then overwrites it
                // with the answer.
                row.left = LVIR_BOUNDS;
                dialog.m_list.SendMessage(LVM_GETITEMRECT, drop.row, reinterpret_cast<LPARAM>(&row));
                if (view == IDM_VIEW_DETAILS)
                    at = {row.left + 20, drop.firstHalf ? row.top + 1 : row.bottom - 2};
                else
                    at = {drop.firstHalf ? row.left + 4 : row.right - 4, (row.top + row.bottom) / 2};
                ::MapWindowPoints(dialog.m_list.m_hWnd, dialog.m_hWnd, &at, 1);
            });
            PostMessageA(ui.Dialog(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files, at)), 0);
            ui.Sync();
            EXPECT_EQ(ui.Rows(), drop.rows) << (view == IDM_VIEW_DETAILS ? "Details" : "Pictures") << ", row " << drop.row;
        }
    }
}

TEST(FileList, DroppedNamesInAnyScriptAndPastMaxPathAreAddedWhole)
{
    TempDir dir;
    // Each part stays below the 255 characters NTFS allows for a name, but together they pass
    // MAX_PATH (260): 150 + 1 + 200 + 4 = 355, even without the temporary folder.
    const std::string deep = dir.Path(std::string(150, 'd'));
    const std::string longName = deep + "\\" + std::string(200, 'n') + ".jpg";
    const std::string unicodeName = dir.Path("\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE \xE5\x86\x99\xE7\x9C\x9F \xF0\x9F\x93\xB7.jpg");
    ASSERT_GT(longName.size(), static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(MakeFolder(deep));
    ASSERT_TRUE(MakeEmptyFile(longName));
    ASSERT_TRUE(MakeEmptyFile(unicodeName));

    DialogThread ui;
    PostMessageA(ui.Dialog(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({longName, unicodeName})), 0);
    ui.Sync();
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{longName, unicodeName}));
    EXPECT_TRUE(ui.Popups().empty());
}

TEST(FileList, ADroppedNameTheProgramCannotHoldIsNamedToTheUserAndTheOthersAreAdded)
{
    TempDir dir;
    std::vector<std::string> files = MakeFiles(dir, {"a.jpg"});
    // A lone surrogate: NTFS allows it, UTF-8 has no form for it.
    const std::wstring folder = WideFromNarrow(dir.Path().c_str());
    DialogThread ui;
    PostMessageA(ui.Dialog(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop(std::vector<std::wstring>{
                     WideFromNarrow(files[0].c_str()), folder + L"\\bad\xD800.jpg", folder + L"\\skipped\xD800.txt"})),
                 0);
    HWND box = ui.WaitForPopup();
    ASSERT_NE(box, nullptr);
    std::string text = BoxText(box);
    // Position 0: the box has to begin with this sentence, not merely contain it.
    EXPECT_EQ(text.find("These dropped files were not added"), 0u) << text;
    EXPECT_NE(text.find("\\bad"), std::string::npos) << text;
    EXPECT_EQ(text.find("skipped"), std::string::npos) << "a name that is no picture is no loss to tell of";
    EXPECT_NE(text.find("Rename the files"), std::string::npos) << text;
    PressButton(box, IDOK);
    ASSERT_TRUE(ui.WaitUntilNoPopup());
    // The box came from the drop's handler, so the rows are read once it is closed and the
    // dialog's thread has caught up.
    ui.Sync();
    EXPECT_EQ(ui.Rows(), files);
}

TEST(FileList, RowsShowNameFolderAndSizeAndTheEmptyListSaysHowToStart)
{
    TempDir dir;
    std::vector<std::string> files = MakeFiles(dir, {"a.jpg"});
    DialogThread ui;
    EXPECT_EQ(ui.Text(IDC_STATUS), "No pictures in the list.");
    ui.AddRows({files[0], "C:\\top.jpg"});
    std::vector<std::string> texts;
    ui.Run([&](CMainDlg& dialog) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column)
                texts.push_back(static_cast<LPCTSTR>(dialog.m_list.GetItemText(row, column)));
        }
    });
    // A file in the root shows its folder as "C:\" with the backslash, and one that does not exist
    // has an empty size.
    EXPECT_EQ(texts, (std::vector<std::string>{"a.jpg", dir.Path(), "1000 bytes", "top.jpg", "C:\\", ""}));
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{files[0], "C:\\top.jpg"})) << "the whole path stays what a row is";
}

TEST(FileList, ColumnsFillTheListWithoutAHorizontalBar)
{
    DialogThread ui;
    ui.AddRows(std::vector<std::string>(60, "C:\\some folder\\a picture with a long name.jpg"));
    HWND list = ui.Item(IDC_FILE_LIST);
    RECT client = {};
    GetClientRect(list, &client);
    int total = 0;
    for (int column = 0; column < CFileListCtrl::kColumnCount; ++column)
        total += static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0));
    // The client width leaves out a vertical scroll bar, so the columns have to make room for one
    // if 60 rows bring it up.
    EXPECT_EQ(total, client.right - client.left);
    EXPECT_FALSE(GetWindowLongPtrA(list, GWL_STYLE) & WS_HSCROLL);
}

// The second member is the order after one press; the test reverses it for the second press, so no
// case may hold rows that compare equal.
struct SortCase {
    const char* what;
    std::vector<std::string> rows;
    std::vector<std::string> sorted;
};

TEST(FileList, SortFilesPutsTheRowsInExplorersOrderAndASecondPressTurnsThemRound)
{
    // Written as UTF-16 escapes and converted, so the name does not depend on how the source file
    // is encoded.
    const std::string ete = NarrowFromWide(L"C:\\p\\\u00e9t\u00e9.jpg");
    // Digits compare by value, so 1, 009, 10 is ascending although plain text order would put 009
    // first. Folders compare before names: C:\a\10.jpg comes before C:\z\2.jpg, even though 2 is
    // less than 10.
    const SortCase cases[] = {
        {"case ignored", {"C:\\p\\UPPER.JPG", "C:\\p\\broken.jpg"}, {"C:\\p\\broken.jpg", "C:\\p\\UPPER.JPG"}},
        {"numbers by value", {"C:\\p\\page10.jpg", "C:\\p\\page2.jpg", "C:\\p\\page1.jpg"},
         {"C:\\p\\page1.jpg", "C:\\p\\page2.jpg", "C:\\p\\page10.jpg"}},
        {"leading zeros", {"C:\\p\\10.jpg", "C:\\p\\009.jpg", "C:\\p\\1.jpg"},
         {"C:\\p\\1.jpg", "C:\\p\\009.jpg", "C:\\p\\10.jpg"}},
        {"beyond ASCII", {"C:\\p\\zebra.jpg", ete, "C:\\p\\abc.jpg"}, {"C:\\p\\abc.jpg", ete, "C:\\p\\zebra.jpg"}},
        {"folders", {"D:\\b.jpg", "C:\\z\\2.jpg", "C:\\a\\10.jpg", "C:\\a\\9.jpg"},
         {"C:\\a\\9.jpg", "C:\\a\\10.jpg", "C:\\z\\2.jpg", "D:\\b.jpg"}},
    };
    DialogThread ui;
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the rows of the case before, which its second press left in reverse order.
        ui.Run([](CMainDlg& dialog) { dialog.m_pictures = PictureList(); });
        ui.AddRows(c.rows);
        ui.Sync();
        ui.Click(IDC_SORT_FILES);
        ui.Sync();
        EXPECT_EQ(ui.Rows(), c.sorted);
        ui.Click(IDC_SORT_FILES);
        ui.Sync();
        EXPECT_EQ(ui.Rows(), std::vector<std::string>(c.sorted.rbegin(), c.sorted.rend()));
    }
}

TEST(FileList, SortCarriesSelectionFocusAndSizeWithTheRow)
{
    TempDir dir;
    std::vector<std::string> files = MakeFiles(dir, {"b.jpg"});
    DialogThread ui;
    ui.AddRows({files[0], "C:\\missing\\a.jpg"});
    std::vector<std::string> sizes;
    UINT stateOfB = 0;
    // Selects b.jpg while it is row 0. Sorting puts the missing a.jpg above it, so the selection
    // and focus are looked for on row 1.
    ui.Run([&](CMainDlg& dialog) { dialog.m_list.ShowRows(-1, {0}); });
    ui.Click(IDC_SORT_FILES);
    ui.Sync();
    ui.Run([&](CMainDlg& dialog) {
        for (int row = 0; row < 2; ++row)
            sizes.push_back(static_cast<LPCTSTR>(dialog.m_list.GetItemText(row, 2)));
        stateOfB = dialog.m_list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED);
    });
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{"C:\\missing\\a.jpg", files[0]}));
    // The sizes have to swap along with the names: the missing file's empty size is now first.
    EXPECT_EQ(sizes, (std::vector<std::string>{"", "1000 bytes"}));
    EXPECT_EQ(stateOfB, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
}

// What the user does to the list: a key on the list (with Ctrl and Shift or not), or a button.
struct EditAction {
    const char* name;
    UINT key;       // 0: press the button instead
    bool control;
    int button;
    // Has a default, so the entries that do not use Shift can leave it out.
    bool shift = false;
};

const EditAction kDelete = {"Delete", VK_DELETE, false, 0};
const EditAction kRemoveButton = {"Remove button", 0, false, IDC_REMOVE};
const EditAction kCtrlUp = {"Ctrl+Up", VK_UP, true, 0};
const EditAction kCtrlDown = {"Ctrl+Down", VK_DOWN, true, 0};
const EditAction kCtrlShiftUp = {"Ctrl+Shift+Up", VK_UP, true, 0, true};
const EditAction kCtrlShiftDown = {"Ctrl+Shift+Down", VK_DOWN, true, 0, true};
const EditAction kCtrlHome = {"Ctrl+Home", VK_HOME, true, 0};
const EditAction kCtrlEnd = {"Ctrl+End", VK_END, true, 0};
const EditAction kMoveUpButton = {"Move Up button", 0, false, IDC_MOVE_UP};
const EditAction kMoveDownButton = {"Move Down button", 0, false, IDC_MOVE_DOWN};
const EditAction kRotateRightButton = {"Rotate Right button", 0, false, IDC_ROTATE_RIGHT};
const EditAction kCtrlA = {"Ctrl+A", 'A', true, 0};

// One row of the table: the action is applied to a fresh list of six rows with the given ones
// selected. The strings are compared position by position, so selectedAfter has as many characters
// as rowsAfter.
struct EditCase {
    EditAction action;
    std::vector<int> selected;  // rows of "0".."5"
    const char* rowsAfter;      // the rows' names after, one character each
    const char* selectedAfter;  // '*' under each selected row
};

// Rows already at the edge stay while the others move one step: Ctrl+Up on {0, 1, 3} leaves 0 and
// 1 alone and swaps 3 with 2, giving "013245" with the first three selected. After a removal the
// selection goes to the row that took the first removed row's place: deleting {1, 3, 4} leaves
// "025" with "2" selected. When the last row was removed, the new last one is selected.
const EditCase kEditCases[] = {
    {kDelete, {}, "012345", "      "},
    {kDelete, {2}, "01345", "  *  "},
    {kDelete, {1, 3, 4}, "025", " * "},
    {kDelete, {5}, "01234", "    *"},
    {kRemoveButton, {0, 1, 2, 3, 4, 5}, "", ""},
    {kRemoveButton, {0, 2}, "1345", "*   "},
    {kCtrlUp, {2}, "021345", " *    "},
    {kCtrlUp, {0}, "012345", "*     "},
    {kCtrlUp, {0, 1, 3}, "013245", "***   "},
    {kCtrlUp, {}, "012345", "      "},
    {kMoveUpButton, {2, 4}, "021435", " * *  "},
    {kCtrlDown, {2}, "013245", "   *  "},
    {kCtrlDown, {5}, "012345", "     *"},
    {kCtrlDown, {1, 4, 5}, "021345", "  * **"},
    {kMoveDownButton, {0, 3}, "102435", " *  * "},
    {kCtrlShiftUp, {2, 4}, "240135", "**    "},
    {kCtrlShiftUp, {0, 1}, "012345", "**    "},
    {kCtrlShiftDown, {0, 3}, "124503", "    **"},
    {kCtrlShiftDown, {5}, "012345", "     *"},
    // Home and End move the focus, as in every list; the rows stay.
    {kCtrlHome, {2, 4}, "012345", "  * * "},
    {kCtrlEnd, {0, 3}, "012345", "*  *  "},
    {kRotateRightButton, {1}, "012345", " *    "},
    {kCtrlA, {}, "012345", "******"},
};

void PressOnList(DialogThread& ui, const EditAction& action)
{
    if (action.button) {
        ui.Click(action.button);
        ui.Sync();
        return;
    }
    // Keyboard state belongs to a thread, so it has to be set on the dialog's thread, which Run
    // provides.
    ui.Run([&](CMainDlg& dialog) {
        // The key as the list's thread sees it, Ctrl held in that thread's keyboard state.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // The high bit, 0x80, means the key is down.
        keys[VK_CONTROL] = action.control ? 0x80 : 0;
        keys[VK_SHIFT] = action.shift ? 0x80 : 0;
        SetKeyboardState(keys);
        // Sent rather than posted, so the key is handled before the modifiers are released below.
        dialog.m_list.SendMessage(WM_KEYDOWN, action.key, 1);
        // Released again, or later cases on this thread would still see Ctrl and Shift held.
        keys[VK_CONTROL] = 0;
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    });
    ui.Sync();
}

TEST(FileList, KeysAndButtonsRemoveAndMoveTheSelectedRows)
{
    DialogThread ui;
    for (const EditCase& c : kEditCases) {
        std::string selection;
        for (int row : c.selected)
            selection += std::to_string(row);
        SCOPED_TRACE(std::string(c.action.name) + " with rows {" + selection + "} selected");
        ui.Run([&](CMainDlg& dialog) {
            dialog.m_pictures = PictureList();
            // Names of one digit, without folder or extension, show in the first column as they
            // are. Joining that column over all rows therefore spells the order, such as "012345".
            dialog.AddPictures({"0", "1", "2", "3", "4", "5"});
            dialog.m_list.ShowRows(-1, c.selected);
        });
        ui.Sync();
        PressOnList(ui, c.action);

        std::string rows, selected;
        ui.Run([&](CMainDlg& dialog) {
            // Reads the list control itself rather than m_pictures, so the check covers what the
            // user sees.
            for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
                rows += static_cast<LPCTSTR>(dialog.m_list.GetItemText(row, 0));
                selected += dialog.m_list.GetItemState(row, LVIS_SELECTED) ? '*' : ' ';
            }
        });
        EXPECT_EQ(rows, c.rowsAfter);
        EXPECT_EQ(selected, c.selectedAfter);
    }
}

TEST(FileList, MovedRowsStayInView)
{
    DialogThread ui;
    std::vector<std::string> rows;
    // The test relies on 200 rows being too many to show at once; with a list that fits, no
    // scrolling would be tested.
    for (int row = 0; row < 200; ++row)
        rows.push_back("C:\\p\\" + std::to_string(row) + ".jpg");
    ui.AddRows(rows);
    int top = -1, perPage = 0;
    ui.Run([&](CMainDlg& dialog) {
        dialog.m_list.ShowRows(-1, {150});
    });
    PressOnList(ui, kCtrlShiftUp);
    ui.Run([&](CMainDlg& dialog) {
        top = static_cast<int>(dialog.m_list.SendMessage(LVM_GETTOPINDEX));
        perPage = static_cast<int>(dialog.m_list.SendMessage(LVM_GETCOUNTPERPAGE));
    });
    // Row 150 went to the very top, so the list must have scrolled up to row 0.
    EXPECT_EQ(top, 0);
    PressOnList(ui, kCtrlShiftDown);
    ui.Run([&](CMainDlg& dialog) { top = static_cast<int>(dialog.m_list.SendMessage(LVM_GETTOPINDEX)); });
    // The row is now the last, 199. It is in view when top <= 199 < top + perPage, which these two
    // checks spell out.
    EXPECT_GE(199, top);
    EXPECT_LT(199, top + perPage);
    EXPECT_EQ(ui.Rows().back(), "C:\\p\\150.jpg");
}

TEST(FileList, ButtonsAreOnlyOfferedWhenTheyHaveSomethingToDo)
{
    DialogThread ui;
    // Asks the real control each time it is called, so the same lambda serves after each change to
    // the list.
    auto enabled = [&](int id) { return IsWindowEnabled(ui.Item(id)) != FALSE; };
    ui.Sync();
    for (int id : {IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_SORT_FILES, IDC_REMOVE_ALL})
        EXPECT_FALSE(enabled(id)) << "empty list, button " << id;
    EXPECT_TRUE(enabled(IDC_ADD_FILES));

    ui.AddRows({"C:\\a.jpg", "C:\\b.jpg"});
    ui.Run([](CMainDlg& dialog) { dialog.m_list.ShowRows(-1, {1}); });
    ui.Sync();
    // Move Down is expected to be on as well, although the selected row is the last of the two.
    for (int id : {IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_SORT_FILES, IDC_REMOVE_ALL})
        EXPECT_TRUE(enabled(id)) << "one of two selected, button " << id;

    ui.Run([](CMainDlg& dialog) { dialog.m_list.SelectAllRows(); });
    ui.Sync();
    EXPECT_TRUE(enabled(IDC_REMOVE));
    EXPECT_FALSE(enabled(IDC_MOVE_UP)) << "every row selected: nowhere to move";
}

TEST(FileList, EnterOnTheListDoesNothing)
{
    DialogThread ui;
    ui.AddRows({"C:\\a.jpg"});
    ui.Run([](CMainDlg& dialog) {
        dialog.m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ::SetFocus(dialog.m_list.m_hWnd);
        // Built by hand and passed to IsDialogMessage, because that function is what turns Enter
        // into a press of the default button; a key sent straight to the list would miss that
        // step.
        MSG msg = {dialog.m_list.m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
        ::IsDialogMessageA(dialog.m_hWnd, &msg);
    });
    ui.Sync();
    // Had Enter reached a button, the dialog might have closed, a box opened or the row gone; the
    // three checks cover these.
    EXPECT_FALSE(ui.Ended());
    EXPECT_TRUE(ui.Popups().empty());
    EXPECT_EQ(ui.RowCount(), 1);
}

TEST(FileList, RemoveAllAsksNothingAndUndoBringsTheRowsBack)
{
    DialogThread ui;
    // The first press meets an empty list and must not open a box either.
    ui.Click(IDC_REMOVE_ALL);
    ui.Sync();
    EXPECT_TRUE(ui.Popups().empty());

    ui.AddRows({"C:\\a.jpg", "C:\\b.jpg"});
    ui.Click(IDC_REMOVE_ALL);
    ui.Sync();
    EXPECT_TRUE(ui.Popups().empty());
    EXPECT_EQ(ui.RowCount(), 0);
    EXPECT_FALSE(IsWindowEnabled(ui.Item(IDC_CONVERT))) << "Convert is off with an empty list";
    // Sent inside Run, so the command has been handled when Run returns. The high word of wParam
    // is zero, as it is for a menu command.
    ui.Run([](CMainDlg& dialog) { dialog.SendMessage(WM_COMMAND, IDM_UNDO); });
    ui.Sync();
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{"C:\\a.jpg", "C:\\b.jpg"}));
    EXPECT_TRUE(IsWindowEnabled(ui.Item(IDC_CONVERT)));
    // Redo has to repeat the removal, not just be accepted, so the list must be empty again.
    ui.Run([](CMainDlg& dialog) { dialog.SendMessage(WM_COMMAND, IDM_REDO); });
    ui.Sync();
    EXPECT_EQ(ui.RowCount(), 0);
}

}  // namespace
