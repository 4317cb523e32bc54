// The dialog's side of a run: the worker's stream of states turned into the bar, the status line,
// the buttons, and the end's box: the refused picture shown, or the finished PDF offered to open.
// The list stays as it is after every end, so that the next run needs nothing added again.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "ConvertTexts.h"
#include "SystemPath.h"
#include "resource.h"

#include <shellapi.h>


LRESULT CMainDlg::OnConvertEvent(WPARAM, LPARAM lParam)
{
    const ConvertEvent& event = *reinterpret_cast<const ConvertEvent*>(lParam);
    switch (event.state) {
    case ConvertState::Started:
        m_progress.SetPos(0);
        m_runNotes.clear();
        SetRunText(StateText(event));
        break;
    case ConvertState::Noted:
        // Told with the end, beside the result: the status line moves on with every page.
        m_runNotes.push_back(StateText(event));
        break;
    case ConvertState::Page:
        // Where the bar stands once picture i (from 0) of n is a page: it never reaches 100 in a run.
        m_progress.SetPos(static_cast<int>(100LL * event.item / event.total));
        SetRunText(PageText(event));
        break;
    default:
        EndRun(event);
        break;
    }
    return 0;
}

void CMainDlg::EndRun(const ConvertEvent& event)
{
    // A stop asked for counts even when the run had already written its last page.
    const bool stopAsked = m_runState == RunState::Stopping;
    const std::vector<int> rows = std::move(m_runningRows);
    const ConvertJob finished = std::move(m_runningJob);
    const bool done = event.state == ConvertState::Done && !stopAsked;
    std::string text = done ? DoneText(event) : StateText(event);
    std::string notes;
    for (const std::string& note : m_runNotes)
        notes += "\n\n" + note;
    SetRunText(text);
    // Idle before the box: a Convert pressed meanwhile starts a job, which the worker takes as soon as
    // this returns.
    m_runState = RunState::Idle;
    m_looks.Pause(false);
    UpdateWindowState();
    // Full while the success box shows, and empty once the run is over however it ended.
    m_progress.SetPos(done ? 100 : 0);
    if (m_bSessionEnding)
        return;  // nobody is there to answer a box
    if (done) {
        OfferToOpen(text + notes, event.path);
        m_progress.SetPos(0);
    } else if (event.state == ConvertState::Refused) {
        // The job may have left marked rows out: its index names a row through the job's rows.
        if (event.item >= 0 && event.item < static_cast<int>(rows.size()))
            ShowRefusedRow(rows[static_cast<size_t>(event.item)]);
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    } else if (event.state == ConvertState::Failed && event.problem == ConvertProblem::OutputInUse) {
        ResolveOutputInUse(event, finished);
    } else if (event.state == ConvertState::Failed) {
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    } else {
        ::MessageBeep(0xFFFFFFFF);
    }
}

void CMainDlg::ShowRefusedRow(int nRow)
{
    // The list was read-only during the run, so the job's index is the row on screen.
    if (nRow < 0 || nRow >= m_pictures.Count())
        return;
    m_list.ShowRows(-1, {nRow});
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
}

void CMainDlg::OfferToOpen(const std::string& doneText, const std::string& pdfPath)
{
    const std::string question = doneText + "\n\nDo you want to open the PDF now?";
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // The PDF is ours, just written: the shell opens it in the user's viewer, with no arguments.
    HINSTANCE result = ::ShellExecuteW(m_hWnd, L"open", SystemPath(pdfPath.c_str()).c_str(), nullptr, nullptr,
                                       SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        AfxMessageBox(("The PDF could not be opened: no program to show PDF files was found.\n"
                       "It is kept at \"" + pdfPath + "\".").c_str(), MB_OK | MB_ICONEXCLAMATION);
}
