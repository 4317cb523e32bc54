// The dialog's side of a run: the worker's stream of states turned into the bar, the status line,
// the buttons, and the end's box or beep.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "ConvertTexts.h"
#include "resource.h"

#include <map>

LRESULT CMainDlg::OnConvertEvent(WPARAM, LPARAM lParam)
{
    const ConvertEvent& event = *reinterpret_cast<const ConvertEvent*>(lParam);
    SetDlgItemText(IDC_STATUS, StateText(event).c_str());
    switch (event.state) {
    case ConvertState::Started:
        m_progress.SetPos(0);
        break;
    case ConvertState::Page:
        // Where the bar stands once picture i (from 0) of n is a page: it never reaches 100 in a run.
        m_progress.SetPos(static_cast<int>(100LL * event.item / event.total));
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
    // Idle before the box: a Convert pressed meanwhile starts a job, which the worker takes as soon as
    // this returns.
    m_runState = RunState::Idle;
    ShowRunState();
    if (event.state == ConvertState::Done && !stopAsked) {
        m_progress.SetPos(0);
        AfxMessageBox("OK", MB_ICONEXCLAMATION);
        RemoveConvertedRows(finished);
    } else {
        ::MessageBeep(0xFFFFFFFF);
    }
}

void CMainDlg::ShowRunState()
{
    SetDlgItemText(IDC_CONVERT, m_runState == RunState::Running ? "Stop" : "Convert");
    EnableCommandButtons(m_runState == RunState::Idle);
}

void CMainDlg::RemoveConvertedRows(const ConvertJob& job)
{
    std::map<std::string, int> converted;
    for (const std::string& path : job.paths)
        ++converted[path];
    for (int nRow = m_list.GetItemCount() - 1; nRow >= 0; --nRow) {
        auto found = converted.find(static_cast<LPCTSTR>(m_list.GetItemText(nRow, 0)));
        if (found == converted.end() || found->second == 0)
            continue;
        --found->second;
        m_list.DeleteItem(nRow);
    }
}
