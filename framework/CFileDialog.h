// The system's Open and Save dialogs: set up through m_ofn, shown by DoModal, answered through the
// result operations, which read the names the system put into m_ofn's file name buffer.
#pragma once
#include "CDialog.h"

#include <commdlg.h>

#include <string>

// Where GetNextPathName goes on in a selection; null after the last name.
struct __POSITION {};
typedef __POSITION* POSITION;

class CFileDialog : public CDialog {
public:
    // The filter's entries are "description|pattern|", ending with one more '|'. OFN_ENABLEHOOK,
    // OFN_ENABLESIZING and OFN_EXPLORER join the caller's flags.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    // The structure in the system's oldest explorer-style layout; lStructSize is its size. The caller
    // may replace the file name buffer, its size and the initial folder before DoModal.
    OPENFILENAME_NT4 m_ofn;

    // IDOK when the user chose, IDCANCEL when the user cancelled or the system call failed (then
    // CommDlgExtendedError tells which).
    INT_PTR DoModal() override;

    // The full path of the chosen file (of the first one of a multiple selection).
    CString GetPathName() const;
    // The chosen file's name without its folder.
    CString GetFileName() const;
    // Walks a selection, one full path per call.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

protected:
    // The system's CDN_ notifications while the dialog is open go to the handlers below.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void OnInitDone() {}
    virtual void OnFileNameChange() {}  // the selection changed
    virtual void OnFolderChange() {}
    virtual void OnTypeChange() {}
    // TRUE refuses the file the user chose and keeps the dialog open.
    virtual BOOL OnFileNameOK() { return FALSE; }

    // The system's dialog window (this object is attached to the hook's child dialog inside it).
    HWND GetFileDialogWindow() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }

    // The object that the hook attaches to the next file dialog that starts on this thread.
    static void RegisterForAttach(CFileDialog* pDialog);
    static void WithdrawAttach();

    BOOL m_bOpenFileDialog;

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    char m_szFileName[MAX_PATH];
    char m_szFileTitle[64];
    std::string m_filter;  // '|' turned into zeros
    CString m_strDefExt;
};
