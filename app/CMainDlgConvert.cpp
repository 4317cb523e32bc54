// The output choice, and Convert and Stop: the job taken from the window and handed to the worker.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CFileDialogEx.h"
#include "ConvertTexts.h"
#include "FileExists.h"
#include "resource.h"

void CMainDlg::OnSaveToPdf()
{
    static CString s_strOutputName("output.pdf");

    CFileDialogEx dialog(FALSE, "pdf", s_strOutputName, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                         "PDF file (*.PDF)|*.pdf||", this);
    if (dialog.DoModal() != IDOK)
        return;
    s_strOutputName = dialog.GetFileName();
    SetDlgItemText(IDC_OUTPUT_PATH, dialog.GetPathName());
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
    const ConvertProblem problem = CheckJob(job);
    if (problem != ConvertProblem::None) {
        AfxMessageBox(ProblemText(problem, job.outputPath).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Nothing is deleted here: the finished PDF replaces the file only once it has a page.
    if (FileExists(job.outputPath.c_str()) &&
        AfxMessageBox("The PDF file already exists.\nDo you want to replace it?",
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
        return;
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
        job.paths.emplace_back(static_cast<LPCTSTR>(m_list.GetItemText(nRow, 0)));
    CString output;
    GetDlgItemText(IDC_OUTPUT_PATH, output);
    job.outputPath = static_cast<LPCTSTR>(output);
    return job;
}

void CMainDlg::EnableCommandButtons(BOOL bEnable)
{
    for (int id : {IDC_ADD_FILES, IDC_SAVE_PDF, IDC_SORT_FILES, IDC_DELETE_ALL})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), bEnable);
}
