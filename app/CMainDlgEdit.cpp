// The edits of the list: Remove, the moves, Rotate Left and Right, Sort Files and the headers'
// sort, Remove All, Undo and Redo; the list's own requests (keys, drags), its context menu, the
// View menu, and Open. Each edit is made on the model, which the list then shows.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CWinApp.h"
#include "SystemPath.h"
#include "resource.h"

#include <shellapi.h>

namespace {

const SortKey kColumnKeys[] = {SortKey::Name, SortKey::Folder, SortKey::Size, SortKey::Turn, SortKey::Check};

}  // namespace

void CMainDlg::OnRemove()
{
    if (m_runState == RunState::Idle)
        ModelChanged(m_pictures.Remove(m_list.GetSelectedRows()));
}

void CMainDlg::OnMoveUp()
{
    if (m_runState == RunState::Idle)
        ModelChanged(m_pictures.Move(m_list.GetSelectedRows(), RowMove::Up));
}

void CMainDlg::OnMoveDown()
{
    if (m_runState == RunState::Idle)
        ModelChanged(m_pictures.Move(m_list.GetSelectedRows(), RowMove::Down));
}

void CMainDlg::OnMoveToTop()
{
    if (m_runState == RunState::Idle)
        ModelChanged(m_pictures.Move(m_list.GetSelectedRows(), RowMove::ToTop));
}

void CMainDlg::OnMoveToBottom()
{
    if (m_runState == RunState::Idle)
        ModelChanged(m_pictures.Move(m_list.GetSelectedRows(), RowMove::ToBottom));
}

void CMainDlg::OnRotateLeft()
{
    Turn(-1);
}

void CMainDlg::OnRotateRight()
{
    Turn(1);
}

void CMainDlg::Turn(int quarterTurns)
{
    if (m_runState == RunState::Idle && m_list.GetSelectedCount() > 0)
        ModelChanged(m_pictures.Turn(m_list.GetSelectedRows(), quarterTurns));
}

void CMainDlg::OnSortFiles()
{
    if (m_runState != RunState::Idle)
        return;
    // A second press on a sorted list turns it round.
    SortBy(SortKey::Path, m_pictures.IsSorted(SortKey::Path));
    m_sortColumn = -1;
}

void CMainDlg::OnListColumnClick(NMHDR* pNotify, LRESULT*)
{
    const int column = reinterpret_cast<NMLISTVIEW*>(pNotify)->iSubItem;
    if (m_runState != RunState::Idle || column < 0 || column >= CFileListCtrl::kColumnCount)
        return;
    // A second click on the same header reverses the order.
    m_sortDescending = column == m_sortColumn ? !m_sortDescending : false;
    m_sortColumn = column;
    SortBy(kColumnKeys[column], m_sortDescending);
}

void CMainDlg::SortBy(SortKey key, bool descending)
{
    ModelChanged(m_pictures.Sort(key, descending, m_list.GetSelectedRows()));
}

void CMainDlg::OnRemoveAll()
{
    // No question: Undo brings the pictures back.
    if (m_runState != RunState::Idle || m_pictures.Count() == 0)
        return;
    m_pictures.RemoveAll(m_list.GetSelectedRows());
    m_strAddNote.clear();
    ModelChanged({});
}

void CMainDlg::OnUndo()
{
    if (m_runState == RunState::Idle && m_pictures.CanUndo())
        ModelChanged(m_pictures.Undo());
}

void CMainDlg::OnRedo()
{
    if (m_runState == RunState::Idle && m_pictures.CanRedo())
        ModelChanged(m_pictures.Redo());
}

void CMainDlg::OnSelectAll()
{
    m_list.SelectAllRows();
}

void CMainDlg::OnListEdit(NMHDR* pNotify, LRESULT*)
{
    if (m_runState != RunState::Idle)
        return;
    const NMROWEDIT& request = *reinterpret_cast<NMROWEDIT*>(pNotify);
    const std::vector<int> selected = m_list.GetSelectedRows();
    switch (request.edit) {
    case RowEdit::Move:
        ModelChanged(m_pictures.Move(selected, request.move));
        break;
    case RowEdit::MoveTo:
        ModelChanged(m_pictures.MoveTo(selected, request.insertBefore));
        break;
    case RowEdit::Remove:
        ModelChanged(m_pictures.Remove(selected));
        break;
    }
}

void CMainDlg::OnListActivate(NMHDR*, LRESULT*)
{
    OnOpen();
}

void CMainDlg::OnOpen()
{
    const int row = m_list.GetNextItem(-1, LVNI_FOCUSED | LVNI_SELECTED);
    if (row < 0 || row >= m_pictures.Count())
        return;
    // The user's own viewer, as Explorer opens a picture; the list's copy of the path, never its text.
    const std::string& path = m_pictures.Info(row).path;
    HINSTANCE result = ::ShellExecuteW(m_hWnd, nullptr, SystemPath(path.c_str()).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        AfxMessageBox(("\"" + path + "\" could not be shown: no program to show pictures of its kind was found.").c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
}

void CMainDlg::OnView()
{
    HMENU menus = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_VIEW_MENU));
    if (!menus)
        return;
    HMENU menu = ::GetSubMenu(menus, 0);
    ::CheckMenuRadioItem(menu, IDM_VIEW_DETAILS, IDM_VIEW_PICTURES,
                         m_list.GetView() == ListView::Pictures ? IDM_VIEW_PICTURES : IDM_VIEW_DETAILS, MF_BYCOMMAND);
    RECT button = {};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_VIEW), &button);
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, 0, m_hWnd, nullptr);
    ::DestroyMenu(menus);
}

void CMainDlg::OnViewDetails()
{
    SetView(ListView::Details);
}

void CMainDlg::OnViewPictures()
{
    SetView(ListView::Pictures);
}

void CMainDlg::SetView(ListView view)
{
    const std::vector<int> selected = m_list.GetSelectedRows();
    m_settings.listView = view;
    m_list.SetView(view);
    m_list.ShowModel(selected);
}

LRESULT CMainDlg::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(wParam) != m_list.m_hWnd)
        return 0;
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) {
        // From the keyboard (Shift+F10, the menu key): under the focused row, or the list's corner.
        RECT row = {};
        int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
        if (focused < 0 || !m_list.GetItemRect(focused, &row, LVIR_LABEL))
            m_list.GetClientRect(&row);
        at = {row.left + 8, row.bottom};
        m_list.ClientToScreen(&at);
    }
    HMENU menus = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_FILE_LIST_MENU));
    if (!menus)
        return 0;
    HMENU menu = ::GetSubMenu(menus, 0);
    // The same states as the buttons: one place decides them.
    WindowFacts facts;
    facts.rows = m_pictures.Count();
    facts.selected = m_list.GetSelectedCount();
    facts.run = m_runState;
    facts.canUndo = m_pictures.CanUndo();
    facts.canRedo = m_pictures.CanRedo();
    const WindowState state = DeriveWindowState(facts);
    for (UINT id : {IDM_OPEN, IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN, IDM_MOVE_TO_TOP, IDM_MOVE_TO_BOTTOM, IDC_ROTATE_LEFT,
                    IDC_ROTATE_RIGHT, IDM_UNDO, IDM_REDO, IDM_SELECT_ALL})
        ::EnableMenuItem(menu, id, MF_BYCOMMAND | (IsEnabled(state, static_cast<int>(id)) ? MF_ENABLED : MF_GRAYED));
    // The chosen command arrives as WM_COMMAND, like the buttons'.
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menus);
    return 0;
}
