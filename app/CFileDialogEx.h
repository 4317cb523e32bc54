// The program's Open and Save dialog: hands the system the newer, larger OPENFILENAME where the
// system knows it (the full dialog with the places bar), while callers keep using m_ofn.
#pragma once
#include "CFileDialog.h"

#include <vector>

class CFileDialogEx : public CFileDialog {
public:
    CFileDialogEx(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                  DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                  CWnd* pParentWnd = nullptr);
    ~CFileDialogEx() override;

    INT_PTR DoModal() override;

    // An NT-family system of major version 5 or later.
    static BOOL IsNt5OrLater();

    // What the system works on while DoModal runs: m_ofn with the newer trailing fields, all zero.
    OPENFILENAME m_ofnFull;

protected:
    // Brings m_ofn up to date with what the system has put into m_ofnFull, then the base handles it.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()

private:
    void CopyFullToBase();
    // A multiple selection larger than the caller's buffer would make the system fail the dialog:
    // move the answer to a buffer of this object's that holds the whole selection.
    void MakeRoomForSelection();

    std::vector<char> m_selectionBuffer;
};
