// The program's Open and Save dialog: the system's item dialog (the older common dialog where the
// system has none), set up as the framework's file dialogs are and answering in the program's
// 8-bit names.
#pragma once
#include "CDialog.h"
#include "FileDialogRequest.h"

#include <commdlg.h>

#include <string>
#include <vector>

// Where GetNextPathName goes on in a selection; null after the last name.
struct __POSITION {};
typedef __POSITION* POSITION;

class CFileDialogEx : public CDialog {
public:
    // The filter's entries are "description|patterns|", ending with one more '|'. Of the flags,
    // OFN_ALLOWMULTISELECT, OFN_FILEMUSTEXIST, OFN_PATHMUSTEXIST and OFN_OVERWRITEPROMPT count.
    CFileDialogEx(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                  DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                  CWnd* pParentWnd = nullptr);

    // The folder the dialog opens in; empty leaves it to the system.
    void SetInitialFolder(LPCTSTR pszFolder);

    // IDOK when the user chose, IDCANCEL when the user cancelled or the dialog failed (GetError).
    INT_PTR DoModal() override;
    // S_OK after a choice, HRESULT_FROM_WIN32(ERROR_CANCELLED) after Cancel, else why it failed.
    HRESULT GetError() const { return m_hrResult; }

    // The full path of the chosen file (of the first one of a selection).
    CString GetPathName() const;
    // The chosen file's name without its folder.
    CString GetFileName() const;
    // Walks a selection, one full path per call, in the order of the system's answer.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    // Chosen names that the process's code page cannot hold: a Windows that ignored the manifest's
    // UTF-8 (before Windows 10 version 1903), or a name that is not valid UTF-16. They are not among
    // the names above.
    const std::vector<std::wstring>& GetUnusableNames() const { return m_unusableNames; }

private:
    void TakeAnswer(const std::vector<std::wstring>& chosen);

    FileDialogRequest m_request;
    std::vector<CString> m_names;
    std::vector<std::wstring> m_unusableNames;
    HRESULT m_hrResult;
};
