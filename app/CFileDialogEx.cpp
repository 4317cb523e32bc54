// The program's Open and Save dialog over the newer OPENFILENAME layout.
#include "CFileDialogEx.h"

#include <cstring>

#ifndef _WIN64
// The two layouts the 32-bit system knows: the base's and the one with the places bar.
static_assert(sizeof(OPENFILENAME_NT4) == 76 && sizeof(OPENFILENAME) == 88, "OPENFILENAME layouts of 32-bit Windows");
#endif

BEGIN_MESSAGE_MAP(CFileDialogEx, CFileDialog)
END_MESSAGE_MAP()

CFileDialogEx::CFileDialogEx(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                             LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd), m_ofnFull{}
{
}

CFileDialogEx::~CFileDialogEx() = default;

INT_PTR CFileDialogEx::DoModal()
{
    // The system's answer must never run on into text left over in the caller's buffer.
    if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0) {
        size_t length = strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile - 1);
        std::memset(m_ofn.lpstrFile + length, 0, m_ofn.nMaxFile - length);
    }
    HWND focus = ::GetFocus();
    m_ofn.hwndOwner = PreModal();
    BOOL enableOwner = m_ofn.hwndOwner && ::IsWindowEnabled(m_ofn.hwndOwner);
    if (enableOwner)
        ::EnableWindow(m_ofn.hwndOwner, FALSE);
    RegisterForAttach(this);

    std::memset(&m_ofnFull, 0, sizeof m_ofnFull);
    std::memcpy(&m_ofnFull, &m_ofn, sizeof m_ofn);
    if (IsNt5OrLater())
        m_ofnFull.lStructSize = sizeof m_ofnFull;

    BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofnFull) : ::GetSaveFileNameA(&m_ofnFull);

    CopyFullToBase();
    WithdrawAttach();
    if (enableOwner)
        ::EnableWindow(m_ofnFull.hwndOwner, TRUE);
    if (::IsWindow(focus))
        ::SetFocus(focus);
    PostModal();
    return chosen ? chosen : IDCANCEL;
}

BOOL CFileDialogEx::IsNt5OrLater()
{
    OSVERSIONINFOEXA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))) {
        version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version)))
            return FALSE;
    }
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 5;
}

BOOL CFileDialogEx::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* notify = reinterpret_cast<const NMHDR*>(lParam);
    if (notify && notify->code == CDN_SELCHANGE && (m_ofnFull.Flags & OFN_ALLOWMULTISELECT))
        MakeRoomForSelection();
    CopyFullToBase();
    return CFileDialog::OnNotify(wParam, lParam, pResult);
}

void CFileDialogEx::CopyFullToBase()
{
    std::memcpy(&m_ofn, &m_ofnFull, sizeof m_ofn);
    m_ofn.lStructSize = sizeof m_ofn;
}

void CFileDialogEx::MakeRoomForSelection()
{
    // The answer is the folder and the names, each with a zero, and one more zero: never longer
    // than the folder and the edit box's quoted names together.
    HWND dialog = GetFileDialogWindow();
    int folder = CommDlg_OpenSave_GetFolderPathA(dialog, nullptr, 0);
    int names = CommDlg_OpenSave_GetSpecA(dialog, nullptr, 0);
    if (folder < 0 || names < 0)
        return;
    size_t needed = static_cast<size_t>(folder) + static_cast<size_t>(names) + 2;
    if (needed <= m_ofnFull.nMaxFile || needed > MAXDWORD / 2)
        return;
    std::vector<char> larger(needed * 2, '\0');
    if (m_ofnFull.lpstrFile && m_ofnFull.nMaxFile > 0)
        std::memcpy(larger.data(), m_ofnFull.lpstrFile, strnlen(m_ofnFull.lpstrFile, m_ofnFull.nMaxFile - 1));
    m_selectionBuffer.swap(larger);
    m_ofnFull.lpstrFile = m_selectionBuffer.data();
    m_ofnFull.nMaxFile = static_cast<DWORD>(m_selectionBuffer.size());
}
