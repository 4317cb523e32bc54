// The dialog's side of a run: the worker's stream of states turned into the bar, the status line,
// the buttons, and the end's box: the refused picture shown, or the finished PDF offered to open.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "ConvertTexts.h"
#include "SystemPath.h"
#include "resource.h"

#include <shellapi.h>

#include <map>

LRESULT CMainDlg::OnConvertEvent(WPARAM, LPARAM lParam)
{
    const ConvertEvent& event = *reinterpret_cast<const ConvertEvent*>(lParam);
    switch (event.state) {
    case ConvertState::Started:
        m_progress.SetPos(0);
        SetDlgItemText(IDC_STATUS, StateText(event).c_str());
        break;
    case ConvertState::Page:
        // Where the bar stands once picture i (from 0) of n is a page: it never reaches 100 in a run.
        m_progress.SetPos(static_cast<int>(100LL * event.item / event.total));
        SetDlgItemText(IDC_STATUS, PageText(event).c_str());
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
    const ConvertJob finished = std::move(m_runningJob);
    const bool done = event.state == ConvertState::Done && !stopAsked;
    const std::string text = done ? DoneText(event) : StateText(event);
    SetDlgItemText(IDC_STATUS, text.c_str());
    // Idle before the box: a Convert pressed meanwhile starts a job, which the worker takes as soon as
    // this returns.
    m_runState = RunState::Idle;
    ShowRunState();
    if (m_bSessionEnding)
        return;  // nobody is there to answer a box
    if (done) {
        m_progress.SetPos(100);
        // The rows go once the user has seen the box.
        OfferToOpen(text, event.path);
        RemoveConvertedRows(finished);
    } else if (event.state == ConvertState::Refused) {
        ShowRefusedRow(event.item);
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
    if (nRow < 0 || nRow >= m_list.GetItemCount())
        return;
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(nRow, FALSE);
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

void CMainDlg::ShowRunState()
{
    // While the run ends after a stop, the button can do nothing more: it says so and is off.
    static const char* const kLabels[] = {"&Convert", "S&top", "Stopping..."};
    SetDlgItemText(IDC_CONVERT, kLabels[static_cast<int>(m_runState)]);
    HWND button = ::GetDlgItem(m_hWnd, IDC_CONVERT);
    const bool stopping = m_runState == RunState::Stopping;
    if (stopping && ::GetFocus() == button)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
    ::EnableWindow(button, !stopping);
    EnableCommandButtons(m_runState == RunState::Idle);
}

void CMainDlg::RemoveConvertedRows(const ConvertJob& job)
{
    std::map<std::string, int> converted;
    for (const std::string& path : job.paths)
        ++converted[path];
    for (int nRow = m_list.GetItemCount() - 1; nRow >= 0; --nRow) {
        auto found = converted.find(m_list.GetPath(nRow));
        if (found == converted.end() || found->second == 0)
            continue;
        --found->second;
        m_list.DeleteItem(nRow);
    }
    m_list.FitColumns();
}
