// The application's message box: owned by the main window, captioned with the application's title.
#include "AppMessageBox.h"

#include "CWinApp.h"
#include "CWnd.h"
#include "SystemPath.h"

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
    int answer = ::MessageBoxW(owner, lpszText, WideFromNarrow(title).c_str(), nType);
    if (ownerWasDisabled)
        ::EnableWindow(owner, FALSE);
    return answer;
}
