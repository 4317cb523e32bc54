// The output choice, the page options, and Convert and Stop: the job taken from the window.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CFileDialogEx.h"
#include "CPageOptionsDlg.h"
#include "ConvertTexts.h"
#include "FileExists.h"
#include "NameTexts.h"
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
    dialog.SetInitialFolder(folder.c_str());
    if (dialog.DoModal() != IDOK) {
        ReportFileDialogFailure(dialog.GetError(), "Save", "The output file is unchanged.");
        return;
    }
    if (!dialog.GetUnusableNames().empty()) {
        AfxMessageBox(UnusableNamesMessage(L"The output file was not set", dialog.GetUnusableNames()).c_str());
        return;
    }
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
    if (m_runState != RunState::Idle) {
        // The other buttons stay off until the run's last state arrives.
        m_worker.RequestStop();
        m_runState = RunState::Stopping;
        ShowRunState();
        return;
    }
    if (m_list.GetItemCount() == 0) {
        ::MessageBeep(0xFFFFFFFF);
        return;
    }
    const ConvertJob job = JobFromWindow();
    if (job.outputPath.empty()) {
        AfxMessageBox("Please set the output PDF file!", MB_OK);
        return;
    }
    // The job's own checks (the output held open, the output among the pictures) open files, which
    // on a network share that no longer answers can take minutes: the worker makes them, and a
    // problem comes back as the run's end.
    // Nothing is deleted here: the finished PDF replaces the file only once it has a page.
    if (FileExists(job.outputPath.c_str()) &&
        AfxMessageBox("The PDF file already exists.\nDo you want to replace it?",
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
        return;
    StartRun(job);
}

void CMainDlg::StartRun(const ConvertJob& job)
{
    m_runningJob = job;
    m_runState = RunState::Running;
    ShowRunState();
    m_worker.StartConvert(job);
}

ConvertJob CMainDlg::JobFromWindow() const
{
    ConvertJob job;
    const int nRows = m_list.GetItemCount();
    job.paths.reserve(static_cast<size_t>(nRows));
    for (int nRow = 0; nRow < nRows; ++nRow)
        job.paths.push_back(m_list.GetPath(nRow));
    CString output;
    GetDlgItemText(IDC_OUTPUT_PATH, output);
    job.outputPath = static_cast<LPCTSTR>(output);
    job.options = m_settings.pageOptions;
    return job;
}
