// A modal dialog from a resource template whose window messages go through the object's map.
#pragma once
#include "CWnd.h"
#include "DataExchange.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // Runs the dialog until EndDialog; returns its value, or -1 when the dialog cannot be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Runs UpdateData(FALSE), which attaches the DDX_Control members; TRUE lets the dialog manager
    // put the focus on the first tab stop.
    virtual BOOL OnInitDialog();
    // Runs DoDataExchange; FALSE when an exchange failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // IDOK (Enter) and IDCANCEL (Escape, the close box) come here; they end the dialog with their id.
    virtual void OnOK();
    virtual void OnCancel();

    // The owner of a modal loop run for this object: the parent given at construction, else the
    // application's main window (unless that is this dialog), as its top-level window; null for none.
    HWND PreModal();
    // After a modal loop: lets go of a window still attached to this object.
    void PostModal();

    LPCTSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    CString m_strTemplateName;
};
