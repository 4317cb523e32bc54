// The output choice, the page options and properties, and Convert and Stop: the job taken from the model.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CFileDialogEx.h"
#include "CPageOptionsDlg.h"
#include "CPropertiesDlg.h"
#include "ConvertTexts.h"
#include "DocumentTitle.h"
#include "FileExists.h"
#include "NameTexts.h"
#include "PathParts.h"
#include "resource.h"

namespace {

const char kPdfFilter[] = "PDF documents (*.pdf)|*.pdf|All files (*.*)|*.*||";

// "Holiday.pdf" for pictures in C:\Photos\Holiday; a root or no folder gives "Pictures.pdf".
std::string NameFromFolder(const std::string& folder)
{
    std::string trimmed = folder;
    while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/'))
        trimmed.pop_back();
    const std::string last = SplitPath(trimmed).name;
    if (last.empty() || last.back() == ':')
        return "Pictures.pdf";
    return last + ".pdf";
}

}  // namespace

bool CMainDlg::ChooseOutput()
{
    // The last output's folder and name; with none yet, the first picture's folder and a name
    // taken from it.
    const std::string& last = m_settings.outputPath;
    const PathParts lastParts = SplitPath(last);
    std::string folder = lastParts.folder;
    std::string name = lastParts.name;
    if (last.empty() && m_pictures.Count() > 0) {
        folder = m_pictures.Info(0).folder;
        name = NameFromFolder(folder);
    }
    if (name.empty())
        name = "Pictures.pdf";

    CFileDialogEx dialog(FALSE, "pdf", name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                         kPdfFilter, this);
    dialog.SetInitialFolder(folder.c_str());
    if (dialog.DoModal() != IDOK) {
        ReportFileDialogFailure(dialog.GetError(), "Save", "The output file is unchanged.");
        return false;
    }
    if (!dialog.GetUnusableNames().empty()) {
        AfxMessageBox(UnusableNamesMessage(L"The output file was not set", dialog.GetUnusableNames()).c_str());
        return false;
    }
    m_settings.outputPath = static_cast<LPCTSTR>(dialog.GetPathName());
    SetDlgItemText(IDC_OUTPUT_PATH, m_settings.outputPath.c_str());
    return true;
}

void CMainDlg::OnSaveToPdf()
{
    ChooseOutput();
}

void CMainDlg::OnPageOptions()
{
    CPageOptionsDlg dialog(m_settings.pageOptions, this);
    if (dialog.DoModal() == IDOK)
        m_settings.pageOptions = dialog.GetOptions();
    UpdateWindowState();
}

void CMainDlg::OnProperties()
{
    CPropertiesDlg dialog(m_settings.document, JobFromWindow().outputPath, this);
    if (dialog.DoModal() == IDOK)
        m_settings.document = dialog.GetChoices();
    UpdateWindowState();
}

void CMainDlg::OnConvert()
{
    if (m_runState != RunState::Idle) {
        // The other buttons stay off until the run's last state arrives.
        m_worker.RequestStop();
        m_runState = RunState::Stopping;
        UpdateWindowState();
        return;
    }
    if (m_pictures.Count() == 0) {
        ::MessageBeep(0xFFFFFFFF);
        return;
    }
    ConvertJob job = JobFromWindow();
    if (!ConfirmRefusedRows(&job))
        return;
    // The Save dialog asked about replacing a file already.
    bool replaceAsked = false;
    if (job.outputPath.empty()) {
        if (!ChooseOutput())
            return;
        job.outputPath = m_settings.outputPath;
        replaceAsked = true;
    }
    if (job.properties.title.empty())
        job.properties.title = TitleFromOutput(job.outputPath);
    // The job's own checks (the output held open, the output among the pictures) open files, which
    // on a network share that no longer answers can take minutes: the worker makes them, and a
    // problem comes back as the run's end.
    // Nothing is deleted here: the finished PDF replaces the file only once it has a page.
    if (!replaceAsked && FileExists(job.outputPath.c_str()) &&
        AfxMessageBox("The PDF file already exists.\nDo you want to replace it?",
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
        return;
    StartRun(job);
}

void CMainDlg::StartRun(const ConvertJob& job)
{
    m_runningJob = job;
    m_runState = RunState::Running;
    // The run has the cores to itself: the looks wait (Wine runs every thread at one priority).
    m_looks.Pause(true);
    UpdateWindowState();
    m_worker.StartConvert(job);
}

ConvertJob CMainDlg::JobFromWindow() const
{
    ConvertJob job;
    job.paths = m_pictures.Paths();
    job.turns = m_pictures.Turns();
    CString output;
    GetDlgItemText(IDC_OUTPUT_PATH, output);
    job.outputPath = static_cast<LPCTSTR>(output);
    // The box shows a blank before any output is chosen.
    if (job.outputPath == " ")
        job.outputPath.clear();
    job.options = m_settings.pageOptions;
    job.properties = m_settings.document.properties;
    job.bookmarks = m_settings.document.bookmarks;
    return job;
}
