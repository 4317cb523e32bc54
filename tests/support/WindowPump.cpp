// For suites whose tests make their own windows: a window class registered once, and a message pump.
#include "WindowPump.h"

#include <commctrl.h>

#include <set>
#include <string>

namespace {

// Long enough for any run a test makes; it only keeps a broken test from hanging.
const DWORD kPumpSafetyLimit = 30000;

}  // namespace

bool RegisterTestWindowClass(const char* className, WNDPROC proc)
{
    static std::set<std::string> registered;
    // The first procedure given for a name stays: a later call with that name returns here without
    // looking at proc.
    if (registered.count(className))
        return true;
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows takes a system colour index plus one as a class brush; the one keeps index 0 apart
    // from null.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass))
        return false;
    registered.insert(className);
    return true;
}

bool PumpMessagesUntil(const std::function<bool()>& done, HANDLE wake)
{
    const ULONGLONG limit = GetTickCount64() + kPumpSafetyLimit;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        // Must come before the unsigned subtraction below, which would wrap to a huge wait once
        // now passed limit.
        if (now >= limit)
            return false;
        // Waits only for what is left: 12000 ms in, at most 18000. MWMO_INPUTAVAILABLE also wakes
        // it for input already seen but still queued.
        MsgWaitForMultipleObjectsEx(wake ? 1 : 0, wake ? &wake : nullptr, static_cast<DWORD>(limit - now),
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return true;
}

std::vector<HWND> ThreadDialogWindows(DWORD threadId)
{
    std::vector<HWND> found;
    EnumThreadWindows(
        threadId,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char className[16] = {};
            GetClassNameA(hWnd, className, sizeof className);
            // The system's dialog class is #32770. Longer names are cut to 15 characters, so none
            // can shrink to these six.
            if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(hWnd))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}
