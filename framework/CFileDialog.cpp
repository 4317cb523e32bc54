// The system's Open and Save dialogs, attached to their object through the hook procedure.
#include "CFileDialog.h"

#include "CWinApp.h"

#include <mbstring.h>

#include <cstring>

namespace {

thread_local CFileDialog* t_pDialogToAttach = nullptr;

const unsigned char* Bytes(LPCTSTR text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// Multibyte search: a trail byte of a double-byte character may have the value of '\'.
BOOL EndsWithBackslash(const CString& path)
{
    const unsigned char* last = Bytes(path);
    for (const unsigned char* p = last; *p; p = _mbsinc(p))
        last = p;
    return !path.IsEmpty() && *last == '\\';
}

BOOL IsAbsolutePath(LPCTSTR name)
{
    return name[0] == '\\' || (name[0] && !_ismbblead(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd), m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_szFileName{},
      m_szFileTitle{}, m_strDefExt(lpszDefExt)
{
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_EXPLORER;
    m_ofn.lpfnHook = &CFileDialog::HookProc;
    m_ofn.lpstrDefExt = lpszDefExt ? static_cast<LPCTSTR>(m_strDefExt) : nullptr;
    if (lpszFileName)
        lstrcpynA(m_szFileName, lpszFileName, sizeof m_szFileName);
    if (lpszFilter) {
        m_filter = lpszFilter;
        for (char& c : m_filter) {
            if (c == '|')
                c = '\0';
        }
        m_ofn.lpstrFilter = m_filter.c_str();  // the string's own zero ends the list
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = PreModal();
    BOOL enableOwner = m_ofn.hwndOwner && ::IsWindowEnabled(m_ofn.hwndOwner);
    if (enableOwner)
        ::EnableWindow(m_ofn.hwndOwner, FALSE);

    RegisterForAttach(this);
    auto* system = reinterpret_cast<OPENFILENAMEA*>(&m_ofn);
    BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(system) : ::GetSaveFileNameA(system);
    WithdrawAttach();

    if (enableOwner)
        ::EnableWindow(m_ofn.hwndOwner, TRUE);
    PostModal();
    return chosen ? IDOK : IDCANCEL;
}

void CFileDialog::RegisterForAttach(CFileDialog* pDialog)
{
    t_pDialogToAttach = pDialog;
}

void CFileDialog::WithdrawAttach()
{
    t_pDialogToAttach = nullptr;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // The hook's child dialog is attached once; from then on the object's map sees its messages
    // first, and what it passes on comes back here to get the system's default handling.
    if (message == WM_INITDIALOG && t_pDialogToAttach && !FromHandlePermanent(hWnd)) {
        CFileDialog* dialog = t_pDialogToAttach;
        t_pDialogToAttach = nullptr;
        dialog->SubclassWindow(hWnd);
    }
    return 0;
}

BOOL CFileDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* notify = reinterpret_cast<const NMHDR*>(lParam);
    if (!notify)
        return FALSE;
    switch (notify->code) {
    case CDN_INITDONE:
        OnInitDone();
        return TRUE;
    case CDN_SELCHANGE:
        OnFileNameChange();
        return TRUE;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        return TRUE;
    case CDN_TYPECHANGE:
        OnTypeChange();
        return TRUE;
    case CDN_FILEOK:
        // The system reads a dialog's answer from its message result as well as from the return.
        *pResult = OnFileNameOK();
        ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, *pResult);
        return TRUE;
    default:
        return FALSE;
    }
}

CString CFileDialog::GetPathName() const
{
    if (m_ofn.Flags & OFN_ALLOWMULTISELECT) {
        POSITION pos = GetStartPosition();
        return pos ? GetNextPathName(pos) : CString();
    }
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    const unsigned char* slash = _mbsrchr(Bytes(path), '\\');
    return slash ? CString(reinterpret_cast<LPCTSTR>(slash + 1)) : path;
}

POSITION CFileDialog::GetStartPosition() const
{
    return m_ofn.lpstrFile && m_ofn.lpstrFile[0] ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    // A multiple selection comes back as the folder, a zero, then each name with its zero, and one
    // more zero at the end; a single file comes back as one full path.
    LPCTSTR name = reinterpret_cast<LPCTSTR>(pos);
    if (!name) {
        return CString();
    }
    if (name == m_ofn.lpstrFile) {
        LPCTSTR afterFolder = name + std::strlen(name) + 1;
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || *afterFolder == '\0') {
            pos = nullptr;
            return CString(name);
        }
        name = afterFolder;
    }
    LPCTSTR next = name + std::strlen(name) + 1;
    pos = *next ? reinterpret_cast<POSITION>(const_cast<LPTSTR>(next)) : nullptr;

    if (IsAbsolutePath(name))
        return CString(name);
    CString path(m_ofn.lpstrFile);
    if (!EndsWithBackslash(path))
        path += '\\';
    path += name;
    return path;
}
