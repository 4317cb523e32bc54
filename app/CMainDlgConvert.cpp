// The output choice, Convert and Stop, and the dialog's side of a finished conversion.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CFileDialogEx.h"
#include "FileExists.h"
#include "NameTexts.h"
#include "SystemPath.h"
#include "resource.h"

void CMainDlg::OnSaveToPdf()
{
    static CString s_strOutputName("output.pdf");

    CFileDialogEx dialog(FALSE, "pdf", s_strOutputName, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                         "PDF file (*.PDF)|*.pdf||", this);
    if (dialog.DoModal() != IDOK) {
        ReportFileDialogFailure(dialog.GetError(), "Save", "The output file is unchanged.");
        return;
    }
    if (!dialog.GetUnusableNames().empty()) {
        AfxMessageBox(UnusableNamesMessage(L"The output file was not set", dialog.GetUnusableNames()).c_str());
        return;
    }
    s_strOutputName = dialog.GetFileName();
    SetDlgItemText(IDC_OUTPUT_PATH, dialog.GetPathName());
}

void CMainDlg::OnConvert()
{
    if (m_worker.m_bBusy) {
        // Stopping: the other buttons stay off until the worker reports the job's end.
        m_worker.RequestStop();
        SetDlgItemText(IDC_CONVERT, "Convert");
        return;
    }
    if (m_list.GetItemCount() == 0) {
        ::MessageBeep(0xFFFFFFFF);
        return;
    }
    CString path;
    GetDlgItemText(IDC_OUTPUT_PATH, path);
    if (path.IsEmpty()) {
        AfxMessageBox("Please set the output PDF file!", MB_OK);
        return;
    }
    if (FileExists(path)) {
        if (AfxMessageBox("The PDF file already exists.\nDo you want to replace it?",
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
            return;
        ::DeleteFileW(SystemPath(path).c_str());
    }
    SetDlgItemText(IDC_CONVERT, "Stop");
    EnableCommandButtons(FALSE);
    m_worker.StartConvert(&m_list, path);
}

void CMainDlg::EnableCommandButtons(BOOL bEnable)
{
    for (int id : {IDC_ADD_FILES, IDC_SAVE_PDF, IDC_SORT_FILES, IDC_DELETE_ALL})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), bEnable);
}

LRESULT CMainDlg::OnConvertDone(WPARAM, LPARAM)
{
    EnableCommandButtons(TRUE);
    SetDlgItemText(IDC_CONVERT, "Convert");
    // A stop asked for counts even when the run had already added its last page.
    if (m_worker.m_nResult > 0 && !m_worker.m_bStop) {
        AfxMessageBox("OK", MB_ICONEXCLAMATION);
        m_list.DeleteAllItems();
    } else {
        ::MessageBeep(0xFFFFFFFF);
    }
    return 0;
}
