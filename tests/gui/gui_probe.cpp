// Reads what a person sees of another program's windows, for the end-to-end checks that drive
// quillbay.exe with the real mouse and keyboard: where a control is, its text, whether it is enabled,
// the rows of a list. It only looks; it never clicks, types or sends a command.
//
//   gui_probe rect TITLE ID            screen rectangle "x y width height" of control ID (0: the window)
//   gui_probe text TITLE ID            the control's window text
//   gui_probe enabled TITLE ID         1 or 0
//   gui_probe rows TITLE ID            the file list's rows as paths (folder and name), one a line
//   gui_probe rowrect TITLE ID ROW     screen rectangle of one row of the list
//   gui_probe cells TITLE ID COLUMN    each row's text in one column of the list, one a line
//   gui_probe alltext TITLE            the texts of the window's controls, one a line (a task dialog)
//   gui_probe viewrows TITLE           the rows of the first list inside the window, at any depth
//                                      (the file view of the system's Open and Save dialogs)
//   gui_probe viewrowrect TITLE ROW    screen rectangle of one of them
//   gui_probe closebox TITLE           screen point "x y" in the middle of the window's close box
//   gui_probe boxtext TITLE            the message text of the message box captioned TITLE
//   gui_probe waittext TITLE ID TEXT MS   waits up to MS milliseconds for the text; prints the last one
//   gui_probe waitpos TITLE ID MIN MS     waits up to MS milliseconds for the progress bar to reach MIN;
//                                         prints the last position
//   gui_probe waitmenu MS                 waits up to MS milliseconds for a popup menu to show
//
// TITLE is a top-level window's exact caption. The exit code is 0 on success, 1 when the window or
// control is not there (or the wait ran out), 2 for a wrong command line.
#include "RemoteListText.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kNotFound = 1;
const int kUsage = 2;

// The message box's text control, as the system's message box numbers it.
const int kMessageBoxTextId = 0xFFFF;

HWND FindControl(const char* title, int id)
{
    HWND window = ::FindWindowA(nullptr, title);
    if (!window || id == 0)
        return window;
    return ::GetDlgItem(window, id);
}

std::string WindowText(HWND window)
{
    int length = static_cast<int>(::SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    std::vector<char> text(length + 1, '\0');
    ::SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// The first list view among the window's descendants.
HWND FindInnerList(HWND window)
{
    HWND found = nullptr;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM result) -> BOOL {
            char name[32] = {};
            ::GetClassNameA(child, name, sizeof name);
            if (std::strcmp(name, WC_LISTVIEWA) != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(result) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void PrintRect(const RECT& r)
{
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The rows one a line; kNotFound when the list's process cannot be read.
int PrintRows(HWND list, bool withFolder)
{
    std::vector<std::string> rows;
    if (!ReadRemoteListRows(list, withFolder, &rows))
        return kNotFound;
    for (const std::string& row : rows)
        std::printf("%s\n", row.c_str());
    return 0;
}

int PrintCells(HWND list, int column)
{
    std::vector<std::string> cells;
    if (!ReadRemoteListColumn(list, column, &cells))
        return kNotFound;
    for (const std::string& cell : cells)
        std::printf("%s\n", cell.c_str());
    return 0;
}

int PrintAllTexts(HWND window)
{
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const std::string text = WindowText(child);
        if (!text.empty())
            std::printf("%s\n", text.c_str());
    }
    return 0;
}

int PrintRowRect(HWND list, int row)
{
    RemoteBuffer remote(list, sizeof(RECT));
    RECT rect = {};
    rect.left = LVIR_BOUNDS;
    if (!remote.IsValid() || !remote.Write(0, &rect, sizeof rect))
        return kNotFound;
    if (!::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(remote.Address())))
        return kNotFound;
    remote.Read(0, &rect, sizeof rect);
    ::MapWindowPoints(list, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    PrintRect(rect);
    return 0;
}

int PrintCloseBox(HWND window)
{
    TITLEBARINFO info = {};
    info.cbSize = sizeof info;
    if (!::GetTitleBarInfo(window, &info))
        return kNotFound;
    // The close button is the caption's last, square button at its right end.
    const RECT& bar = info.rcTitleBar;
    int buttonWidth = ::GetSystemMetrics(SM_CXSIZE);
    if (bar.right - bar.left <= buttonWidth || (info.rgstate[5] & STATE_SYSTEM_INVISIBLE))
        return kNotFound;
    std::printf("%ld %ld\n", bar.right - buttonWidth / 2 - 1, (bar.top + bar.bottom) / 2);
    return 0;
}

int WaitForText(const char* title, int id, const char* expected, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    std::string last;
    for (;;) {
        if (HWND control = FindControl(title, id)) {
            last = WindowText(control);
            if (last == expected) {
                std::printf("%s\n", last.c_str());
                return 0;
            }
        }
        if (::GetTickCount() - start >= timeoutMs)
            break;
        ::Sleep(50);
    }
    std::printf("%s\n", last.c_str());
    return kNotFound;
}

int WaitForMenu(DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        HWND menu = ::FindWindowA("#32768", nullptr);  // the system's popup menu class
        if (menu && ::IsWindowVisible(menu))
            return 0;
        if (::GetTickCount() - start >= timeoutMs)
            return kNotFound;
        ::Sleep(20);
    }
}

int WaitForProgress(const char* title, int id, int minimum, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    int position = -1;
    for (;;) {
        if (HWND bar = FindControl(title, id)) {
            position = static_cast<int>(::SendMessageA(bar, PBM_GETPOS, 0, 0));
            if (position >= minimum) {
                std::printf("%d\n", position);
                return 0;
            }
        }
        if (::GetTickCount() - start >= timeoutMs)
            break;
        ::Sleep(20);
    }
    std::printf("%d\n", position);
    return kNotFound;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "waitmenu") == 0)
        return WaitForMenu(static_cast<DWORD>(std::atol(argv[2])));
    if (argc < 3)
        return kUsage;
    std::string command = argv[1];
    const char* title = argv[2];
    int id = argc > 3 ? std::atoi(argv[3]) : 0;

    if (command == "waittext" && argc == 6)
        return WaitForText(title, id, argv[4], static_cast<DWORD>(std::atol(argv[5])));
    if (command == "waitpos" && argc == 6)
        return WaitForProgress(title, id, std::atoi(argv[4]), static_cast<DWORD>(std::atol(argv[5])));

    if (command == "viewrows" || command == "viewrowrect") {
        HWND window = FindControl(title, 0);
        HWND list = window ? FindInnerList(window) : nullptr;
        if (!list)
            return kNotFound;
        if (command == "viewrows" && argc == 3)
            return PrintRows(list, false);
        if (command == "viewrowrect" && argc == 4)
            return PrintRowRect(list, std::atoi(argv[3]));
        return kUsage;
    }

    HWND control = command == "boxtext" ? FindControl(title, kMessageBoxTextId) : FindControl(title, id);
    if (!control)
        return kNotFound;

    if (command == "rect" && argc == 4) {
        RECT rect;
        ::GetWindowRect(control, &rect);
        PrintRect(rect);
    } else if ((command == "text" && argc == 4) || (command == "boxtext" && argc == 3)) {
        std::printf("%s\n", WindowText(control).c_str());
    } else if (command == "enabled" && argc == 4) {
        std::printf("%d\n", ::IsWindowEnabled(control) ? 1 : 0);
    } else if (command == "rows" && argc == 4) {
        return PrintRows(control, true);
    } else if (command == "cells" && argc == 5) {
        return PrintCells(control, std::atoi(argv[4]));
    } else if (command == "alltext" && argc == 3) {
        return PrintAllTexts(control);
    } else if (command == "rowrect" && argc == 5) {
        return PrintRowRect(control, std::atoi(argv[4]));
    } else if (command == "closebox" && argc == 3) {
        return PrintCloseBox(control);
    } else {
        return kUsage;
    }
    return 0;
}
