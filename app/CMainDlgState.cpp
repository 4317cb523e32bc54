// The window's state in one place: every control's enabled state and text from the model, the
// selection and the run, and the status line's one writer.
#include "CMainDlg.h"

#include "MainDlgMessages.h"
#include "resource.h"

void CMainDlg::ModelChanged(const std::vector<int>& selected)
{
    m_strRunText.clear();
    // The pool starts on the new rows while the list shows them.
    QueueLooks();
    m_list.ShowModel(selected);
    ShowStatus();
    UpdateWindowState();
}

void CMainDlg::SetRunText(const std::string& text)
{
    m_strRunText = text;
    ShowStatus();
}

void CMainDlg::ShowStatus()
{
    if (!m_strRunText.empty()) {
        SetDlgItemText(IDC_STATUS, m_strRunText.c_str());
        return;
    }
    ListFacts facts;
    facts.count = m_pictures.Count();
    facts.bytes = m_pictures.TotalBytes();
    facts.refused = m_pictures.CountRefused();
    facts.addNote = m_strAddNote;
    SetDlgItemText(IDC_STATUS, ListStatusText(facts).c_str());
}

void CMainDlg::OnListItemChanged(NMHDR*, LRESULT*)
{
    RefreshCommandsSoon();
}

void CMainDlg::RefreshCommandsSoon()
{
    if (m_bRefreshPosted)
        return;
    m_bRefreshPosted = PostMessage(WM_REFRESH_COMMANDS);
}

LRESULT CMainDlg::OnRefreshCommands(WPARAM, LPARAM)
{
    m_bRefreshPosted = FALSE;
    UpdateWindowState();
    return 0;
}

void CMainDlg::UpdateWindowState()
{
    WindowFacts facts;
    facts.rows = m_pictures.Count();
    facts.selected = m_list.GetSelectedCount();
    facts.run = m_runState;
    facts.canUndo = m_pictures.CanUndo();
    facts.canRedo = m_pictures.CanRedo();
    const WindowState state = DeriveWindowState(facts);

    HWND focus = ::GetFocus();
    bool focusLost = false;
    for (const CommandState& command : state.commands) {
        HWND button = ::GetDlgItem(m_hWnd, command.id);
        if (!button)
            continue;  // a menu's command: the menu asks when it opens
        focusLost = focusLost || (button == focus && !command.enabled);
        ::EnableWindow(button, command.enabled);
    }
    SetDlgItemText(IDC_CONVERT, state.convertLabel);
    SetDlgItemText(IDC_PAGE_CHOICE, PageChoiceText(m_settings.pageOptions).c_str());
    m_list.SetApplyOrientation(m_settings.pageOptions.applyOrientation);
    m_list.SetEditable(state.listEditable);
    DragAcceptFiles(state.listEditable);
    // A disabled button cannot keep the keyboard: the list takes it.
    if (focusLost)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
}
