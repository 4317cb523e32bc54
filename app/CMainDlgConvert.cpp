// The output choice, the page options, Convert and Stop, and the dialog's side of a finished conversion.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CFileDialogEx.h"
#include "CPageOptionsDlg.h"
#include "FileExists.h"
#include "resource.h"

void CMainDlg::OnSaveToPdf()
{
    // The last output's folder and name; "output.pdf" in the dialog's own choice of folder at first.
    const std::string& last = m_settings.outputPath;
    const size_t separator = last.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? std::string() : last.substr(0, separator);
    const std::string name = separator == std::string::npos ? std::string("output.pdf") : last.substr(separator + 1);

    CFileDialogEx dialog(FALSE, "pdf", name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                         "PDF file (*.PDF)|*.pdf||", this);
    dialog.m_ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    if (dialog.DoModal() != IDOK)
        return;
    m_settings.outputPath = static_cast<LPCTSTR>(dialog.GetPathName());
    SetDlgItemText(IDC_OUTPUT_PATH, m_settings.outputPath.c_str());
}

void CMainDlg::OnPageOptions()
{
    CPageOptionsDlg dialog(m_settings.pageOptions, this);
    if (dialog.DoModal() == IDOK)
        m_settings.pageOptions = dialog.GetOptions();
}

void CMainDlg::OnConvert()
{
    if (m_worker.m_bBusy) {
        // Stopping: the other buttons stay off until the worker reports the job's end.
        m_worker.RequestStop();
        SetDlgItemText(IDC_CONVERT, "&Convert");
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
        ::DeleteFileA(path);
    }
    SetDlgItemText(IDC_CONVERT, "S&top");
    EnableCommandButtons(FALSE);
    m_worker.StartConvert(&m_list, path);
}

LRESULT CMainDlg::OnConvertDone(WPARAM, LPARAM)
{
    EnableCommandButtons(TRUE);
    SetDlgItemText(IDC_CONVERT, "&Convert");
    // A stop asked for counts even when the run had already added its last page.
    if (m_worker.m_nResult > 0 && !m_worker.m_bStop && !m_bSessionEnding) {
        AfxMessageBox("OK", MB_ICONEXCLAMATION);
        m_list.DeleteAllItems();
    } else {
        ::MessageBeep(0xFFFFFFFF);
    }
    return 0;
}
