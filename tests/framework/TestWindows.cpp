// What the framework's tests share: plain windows that record what reaches their own procedure,
// a message pump with a safety limit, and finding a thread's dialog windows.
#include "TestWindows.h"

#include <algorithm>

#include <commctrl.h>

namespace {

const char kHostClass[] = "QuillbayFrameworkTestHost";
const DWORD kPumpLimitMilliseconds = 10000;

LRESULT CALLBACK HostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the pointer given to CreateWindowExA, here the HostWindow's record. It is
    // stored with the window for the later messages.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for a message that comes before WM_NCCREATE, such as the size query for a window with a
    // sizing frame; such a message is not recorded and gets only default handling.
    if (auto* record = reinterpret_cast<HostRecord*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA))) {
        record->messages.push_back(message);
        if (message == WM_NOTIFY)
            record->notifyCodes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        // The low word is the control's id and the high word the notification code, so the id is
        // taken out before it is stored.
        if (message == WM_COMMAND)
            record->commandIds.push_back(LOWORD(wParam));
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

template <class T>
bool Contains(const std::vector<T>& items, T item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

bool HostRecord::SawMessage(UINT message) const { return Contains(messages, message); }
bool HostRecord::SawNotify(UINT code) const { return Contains(notifyCodes, code); }
bool HostRecord::SawCommand(UINT id) const { return Contains(commandIds, id); }

HostWindow::HostWindow(const char* title) : m_hWnd(nullptr)
{
    // A window class is registered once for the process. If registration fails, this stays false
    // and the next HostWindow tries again.
    static bool registered = false;
    if (!registered) {
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&classes);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = HostProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // A system colour used as a class brush is given as its index plus one, so that index 0 is
        // not taken for no brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kHostClass;
        registered = RegisterClassA(&windowClass) != 0;
    }
    // The record is a member and so already built here, which lets it take the messages sent
    // during creation, before m_hWnd has its value.
    m_hWnd = CreateWindowExA(0, kHostClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 320, nullptr,
                             nullptr, GetModuleHandleA(nullptr), &record);
}

HostWindow::~HostWindow()
{
    // A test may have destroyed it already.
    if (IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
}

HWND CreateChildWindow(HWND parent, const char* className, int id, DWORD style, RECT place, const char* text)
{
    // place holds edges, not a size: {10, 10, 110, 40} gives a child 100 wide and 30 high. For a
    // child window the menu argument carries its id.
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

bool PumpUntil(const std::function<bool()>& done)
{
    DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it is 32 ms.
        if (GetTickCount() - start > kPumpLimitMilliseconds)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Waits at most 10 ms, because done() may depend on another thread's flag, whose change
        // wakes nobody here.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

std::string WindowTextOf(HWND hWnd)
{
    char text[512] = {};
    // Holds up to 511 characters and the zero; longer text is cut.
    GetWindowTextA(hWnd, text, sizeof text);
    return text;
}
