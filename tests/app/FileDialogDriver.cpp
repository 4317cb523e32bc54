// Working the system's Open and Save dialogs from a test.
#include "FileDialogDriver.h"

#include "DialogThread.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

namespace {

HWND FileNameBox(HWND fileDialog)
{
    // The explorer-style dialog has a combo box in newer templates and an edit in older ones.
    HWND box = GetDlgItem(fileDialog, cmb13);
    return box ? box : GetDlgItem(fileDialog, edt1);
}

HWND FindDescendant(HWND parent, const char* className)
{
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
    std::string text(static_cast<size_t>(GetWindowTextLengthA(box)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(box, &text[0], static_cast<int>(text.size()))));
    return text;
}

void EnterFileName(HWND fileDialog, const std::string& text)
{
    SendMessageA(FileNameBox(fileDialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PressButton(fileDialog, IDOK);
}

std::string ShownFolder(HWND fileDialog)
{
    char folder[MAX_PATH * 2] = {};
    SendMessageA(fileDialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    return folder;
}

bool GoToFolder(HWND fileDialog, const std::string& folder)
{
    EnterFileName(fileDialog, folder);
    return WaitUntil([&] { return lstrcmpiA(ShownFolder(fileDialog).c_str(), folder.c_str()) == 0; });
}

bool SelectAllShownFiles(HWND fileDialog)
{
    HWND view = FindDescendant(fileDialog, "SysListView32");
    if (!view)
        return false;
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    return SendMessageA(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item)) != 0;
}
