// What the controls' tests share: a host window that reflects notifications, and a message pump.
#include "ControlHost.h"

#include "WindowPump.h"

#include <commctrl.h>

namespace {

// Creates a popup window, attaches it to a CWnd object so that notifications from child controls
// pass through WindowProc, and gives the window and its children one shared font. WindowProc notes
// drag starts and row edits before the base class handles the message, so a test can read them
// once the messages have been pumped. The two pump functions drain the queue in the same way and
// differ in when they stop: one on a condition or a time limit, the other on elapsed time.
const char kHostClass[] = "QuillbayControlsTestHost";
const DWORD kPumpLimitMilliseconds = 10000;

void PumpWaiting()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

LRESULT HostWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_BEGINDRAG)
        ++beginDrags;
    // The structure behind lParam is only sure to last for this call, so a copy of it is kept.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == RLN_EDIT)
        edits.push_back(*reinterpret_cast<NMROWEDIT*>(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

ControlHost::ControlHost(RECT place) : m_font(nullptr)
{
    RegisterTestWindowClass(kHostClass, DefWindowProcA);
    HWND window = CreateWindowExA(0, kHostClass, "Controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    m_window.SubclassWindow(window);
    LOGFONTA logFont = {};
    logFont.lfHeight = -11;
    logFont.lfQuality = NONANTIALIASED_QUALITY;
    lstrcpyA(logFont.lfFaceName, "Tahoma");
    m_font = CreateFontIndirectA(&logFont);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    SetForegroundWindow(window);
}

ControlHost::~ControlHost()
{
    HWND window = m_window.GetSafeHwnd();
    if (window)
        DestroyWindow(window);
    // WM_SETFONT does not pass ownership, so the font is deleted here, after the windows that were
    // given it.
    DeleteObject(m_font);
}

HWND ControlHost::AddChild(const char* className, int id, DWORD style, RECT place, const char* text)
{
    HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                 place.right - place.left, place.bottom - place.top, m_window.GetSafeHwnd(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (child)
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    return child;
}

bool PumpUntil(const std::function<bool()>& done)
{
    DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right even when the tick counter wraps to zero between the
        // two readings.
        if (GetTickCount() - start > kPumpLimitMilliseconds)
            return false;
        PumpWaiting();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    // The loop tests the time last, so waiting messages are handled once even for 0 milliseconds.
    do {
        PumpWaiting();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}
