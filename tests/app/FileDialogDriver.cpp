// Working the system's Open and Save dialogs from a test.
#include "FileDialogDriver.h"

#include "DialogThread.h"

#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>

namespace {

// The older dialog's name box is a combo box (beside a hidden edit); the item dialog's an edit.
HWND FileNameBox(HWND fileDialog)
{
    // The combo box is asked for first; the other way round, the older dialog would answer with
    // its hidden edit.
    HWND box = GetDlgItem(fileDialog, cmb13);
    return box ? box : GetDlgItem(fileDialog, edt1);
}

HWND FindDescendant(HWND parent, const char* className)
{
    // Searches depth first: a child is tested, then its own descendants, then the next sibling.
    // The first match in that order wins.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, className) == 0)
            return child;
        if (HWND found = FindDescendant(child, className))
            return found;
    }
    return nullptr;
}

}  // namespace

std::string FileNameText(HWND fileDialog)
{
    HWND box = FileNameBox(fileDialog);
    // One character more for the terminator: "a.jpg" gets a buffer of 6, and the 5 that
    // GetWindowTextA returns trims it again.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(box)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(box, &text[0], static_cast<int>(text.size()))));
    return text;
}

void EnterFileName(HWND fileDialog, const std::string& text)
{
    SendMessageA(FileNameBox(fileDialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PressButton(fileDialog, IDOK);
}

std::vector<std::string> ShownFiles(HWND fileDialog)
{
    std::vector<std::string> names;
    HWND view = FindDescendant(fileDialog, "SysListView32");
    // A view that does not exist yet counts as empty, so callers can poll while the dialog is
    // still being built.
    int count = view ? static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int row = 0; row < count; ++row) {
        char text[1024] = {};
        LVITEMA item = {};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        // The zeroed item asks for subitem 0, the first column. The list view fills the buffer
        // through a plain pointer, which works because the dialog runs in this process.
        SendMessageA(view, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        names.push_back(text);
    }
    return names;
}

bool GoToFolder(HWND fileDialog, const std::string& folder, const std::string& shownName)
{
    EnterFileName(fileDialog, folder);
    // The button press is only posted, so the folder changes some time after EnterFileName
    // returns.
    bool shown = WaitUntil([&] {
        std::vector<std::string> names = ShownFiles(fileDialog);
        return std::find(names.begin(), names.end(), shownName) != names.end();
    });
    SendMessageA(FileNameBox(fileDialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    return shown;
}

bool SelectAllShownFiles(HWND fileDialog)
{
    HWND view = FindDescendant(fileDialog, "SysListView32");
    if (!view)
        return false;
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    // Index -1 applies the state to all items, and the mask keeps their other state bits as they
    // are.
    return SendMessageA(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item)) != 0;
}
