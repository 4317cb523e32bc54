// Dialog data exchange: DDX_Control attaches a template control to a member object.
#pragma once
#include <windows.h>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;   // some exchange failed; UpdateData returns FALSE
};

// Subclasses the dialog's control nIDC into rControl, so that the control's messages reach
// rControl's map first. Once attached, later exchanges leave it as it is. A missing control, or one
// already attached elsewhere, marks the exchange failed and leaves rControl without a window.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
