// The application's message box: owned by the main window, captioned with the application's title.
#include "AppMessageBox.h"

#include <algorithm>

#include "CWinApp.h"
#include "CWnd.h"
#include "SystemPath.h"

namespace {

// The system places a box on the middle of the screen, which may be far from the window it is
// about: the box is moved over the middle of its owner, kept inside the owner's monitor.
thread_local HHOOK t_centringHook = nullptr;
thread_local HWND t_centringOwner = nullptr;

void CentreOverOwner(HWND box, HWND owner)
{
    RECT boxRect = {}, ownerRect = {};
    if (!::GetWindowRect(box, &boxRect) || !::GetWindowRect(owner, &ownerRect))
        return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoA(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const int width = boxRect.right - boxRect.left;
    const int height = boxRect.bottom - boxRect.top;
    int x = (ownerRect.left + ownerRect.right - width) / 2;
    int y = (ownerRect.top + ownerRect.bottom - height) / 2;
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
    ::SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CentringHook(int code, WPARAM wParam, LPARAM lParam)
{
    HHOOK hook = t_centringHook;
    // The box is the first window this thread activates while the hook is in place.
    if (code == HCBT_ACTIVATE && t_centringOwner) {
        CentreOverOwner(reinterpret_cast<HWND>(wParam), t_centringOwner);
        t_centringOwner = nullptr;
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

int MessageBoxCentred(HWND owner, const wchar_t* text, const wchar_t* title, UINT type)
{
    if (!owner || t_centringHook)
        return ::MessageBoxW(owner, text, title, type);
    t_centringOwner = owner;
    t_centringHook = ::SetWindowsHookExA(WH_CBT, &CentringHook, nullptr, ::GetCurrentThreadId());
    int answer = ::MessageBoxW(owner, text, title, type);
    if (t_centringHook)
        ::UnhookWindowsHookEx(t_centringHook);
    t_centringHook = nullptr;
    t_centringOwner = nullptr;
    return answer;
}

}  // namespace

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    return AfxMessageBox(WideFromNarrow(lpszText).c_str(), nType, nIDHelp);
}

int AfxMessageBox(const wchar_t* lpszText, UINT nType, UINT)
{
    CWinApp* app = AfxGetApp();
    CString title = app ? CString(app->m_pszAppName) : ExecutableBaseName();
    HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    if (owner && !::IsWindow(owner))
        owner = nullptr;

    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        default:
            break;
        }
    }
    // Wine enables the owner when the box closes even if another modal loop had disabled it (the
    // About box, a file dialog): keep that loop modal.
    BOOL ownerWasDisabled = owner && !::IsWindowEnabled(owner);
    int answer = MessageBoxCentred(owner, lpszText, WideFromNarrow(title).c_str(), nType);
    if (ownerWasDisabled)
        ::EnableWindow(owner, FALSE);
    return answer;
}
