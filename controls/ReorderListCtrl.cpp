// The reorder list's keys and requests: what the user asks for goes to the parent, and the parent's
// answer comes back as the rows to show and select.
#include "ReorderListCtrl.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CReorderListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
    ON_MESSAGE(WM_PAINT, OnPaint)
END_MESSAGE_MAP()

CReorderListCtrl::CReorderListCtrl()
    : m_nInsertionMark(-1), m_bDragging(FALSE), m_nScrollDirection(0), m_nScrollTimer(0), m_bEditable(TRUE)
{
}

CReorderListCtrl::~CReorderListCtrl()
{
    StopAutoScroll();
}

void CReorderListCtrl::OnKeyDown(UINT nChar, LPARAM)
{
    if (m_bDragging) {
        if (nChar == VK_ESCAPE)
            CancelDrag();
        return;
    }
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    if (control && !alt && (nChar == VK_UP || nChar == VK_DOWN)) {
        if (shift)
            RequestMove(nChar == VK_UP ? RowMove::ToTop : RowMove::ToBottom);
        else
            RequestMove(nChar == VK_UP ? RowMove::Up : RowMove::Down);
        return;
    }
    if (control && !shift && !alt && nChar == 'A') {
        SelectAllRows();
        return;
    }
    if (nChar == VK_DELETE && !control && !shift && !alt) {
        RequestRemove();
        return;
    }
    Default();
}

LRESULT CReorderListCtrl::OnGetDlgCode(WPARAM, LPARAM)
{
    // During a drag Escape must reach the list, not the dialog's Cancel.
    LRESULT code = Default();
    return m_bDragging ? code | DLGC_WANTALLKEYS : code;
}

BOOL CReorderListCtrl::RequestMove(RowMove move)
{
    if (!m_bEditable || m_bDragging || GetSelectedCount() == 0)
        return FALSE;
    SendEdit(RowEdit::Move, move, -1);
    return TRUE;
}

BOOL CReorderListCtrl::RequestRemove()
{
    if (!m_bEditable || m_bDragging || GetSelectedCount() == 0)
        return FALSE;
    SendEdit(RowEdit::Remove, RowMove::Up, -1);
    return TRUE;
}

void CReorderListCtrl::SendEdit(RowEdit edit, RowMove move, int insertBefore)
{
    NMROWEDIT notify = {};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = RLN_EDIT;
    notify.edit = edit;
    notify.move = move;
    notify.insertBefore = insertBefore;
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

void CReorderListCtrl::SelectAllRows()
{
    SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

std::vector<int> CReorderListCtrl::GetSelectedRows() const
{
    std::vector<int> rows;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CReorderListCtrl::SelectOnly(const std::vector<int>& selected)
{
    // Row by row, each change is told to the parent: the whole list is selected at once when most
    // rows are, and the few others cleared.
    const int count = GetItemCount();
    std::vector<bool> chosen(static_cast<size_t>(std::max(count, 0)), false);
    for (int row : selected)
        if (row >= 0 && row < count)
            chosen[static_cast<size_t>(row)] = true;
    const bool most = static_cast<int>(selected.size()) * 2 > count;
    SetItemState(-1, most ? LVIS_SELECTED : 0, LVIS_SELECTED);
    for (int row = 0; row < count; ++row)
        if (chosen[static_cast<size_t>(row)] != most)
            SetItemState(row, most ? 0 : LVIS_SELECTED, LVIS_SELECTED);
}

void CReorderListCtrl::ShowRows(int nCount, const std::vector<int>& selected)
{
    // With drawing held, the list neither measures nor draws each row as it is placed and selected
    // (2,000 added photos took a second that way). Its scroll range is set again once it draws, so
    // the rows are brought into view after.
    SendMessage(WM_SETREDRAW, FALSE, 0);
    if (nCount >= 0 && (GetStyle() & LVS_OWNERDATA)) {
        SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nCount), LVSICF_NOSCROLL);
        // Owner-data icons have no places of their own: they are set by their index again, before
        // the rows are brought into view.
        if (IsIconView())
            SendMessage(LVM_ARRANGE, LVA_DEFAULT);
    }
    SelectOnly(selected);
    SendMessage(WM_SETREDRAW, TRUE, 0);
    if (!selected.empty()) {
        SetItemState(selected.front(), LVIS_FOCUSED, LVIS_FOCUSED);
        SendMessage(LVM_SETSELECTIONMARK, 0, selected.front());
        // The far end first, so that the first row, where the focus is, is what stays in view.
        EnsureVisible(selected.back(), FALSE);
        EnsureVisible(selected.front(), FALSE);
    } else if (GetItemCount() > 0) {
        // Some row must hold the focus mark, or tabbing into the list shows nothing.
        SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    Invalidate();
}
