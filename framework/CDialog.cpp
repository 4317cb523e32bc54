// A modal dialog from a resource template whose window messages go through the object's map.
#include "CDialog.h"

#include "CWinApp.h"

#include <commctrl.h>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_BN_CLICKED(IDOK, OnOK)
    ON_BN_CLICKED(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    if (!IS_INTRESOURCE(lpszTemplateName)) {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
}

INT_PTR CDialog::DoModal()
{
    // Templates name list views and progress bars, whose window classes the common controls register.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&classes);

    HWND owner = PreModal();
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, owner, &CDialog::DialogProc,
                                       reinterpret_cast<LPARAM>(this));
    PostModal();
    return result;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only WM_INITDIALOG is taken here: it subclasses the dialog, and from then on every message
    // reaches the object first. What the object passes on comes back here and gets FALSE, so the
    // dialog manager's own processing runs.
    if (message != WM_INITDIALOG || FromHandlePermanent(hWnd))
        return FALSE;
    CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
    if (!dialog->SubclassWindow(hWnd)) {
        ::EndDialog(hWnd, -1);
        return FALSE;
    }
    return dialog->Dispatch(WM_INITDIALOG, wParam, lParam);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.m_bFailed;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    // The program's dialogs exchange no data, so there is nothing to save and validate first.
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

HWND CDialog::PreModal()
{
    CWnd* chosen = m_pParentWnd;
    if (!chosen) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd != this)
            chosen = app->m_pMainWnd;
    }
    HWND owner = chosen ? chosen->GetSafeHwnd() : nullptr;
    if (!owner || !::IsWindow(owner))
        return nullptr;
    // A child window cannot own a dialog; its top-level window can.
    return ::GetAncestor(owner, GA_ROOT);
}

void CDialog::PostModal()
{
    // The loop's end normally destroyed the window and so detached it already.
    if (m_hWnd)
        UnsubclassWindow();
}
