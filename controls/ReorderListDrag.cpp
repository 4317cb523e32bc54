// The reorder list's drag: the selected rows are carried to the insertion mark, which follows the
// cursor between rows (or between icons), and the list scrolls while the cursor is past its edge.
#include "ReorderListCtrl.h"

#include "CClientDC.h"

#include <algorithm>

namespace {

const UINT_PTR kScrollTimer = 1;
const UINT kScrollPeriod = 100;  // ms per line
const int kProbeX = 8;           // in the report view the mark follows only the cursor's height
const int kScrollUp = 1;
const int kScrollDown = 2;
const int kMarkThickness = 2;

}  // namespace

bool CReorderListCtrl::IsIconView() const
{
    const DWORD view = GetStyle() & LVS_TYPEMASK;
    return view == LVS_ICON || view == LVS_SMALLICON;
}

void CReorderListCtrl::OnBeginDrag(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_bEditable || GetSelectedCount() == 0)
        return;
    m_bDragging = TRUE;
    SetCapture();
}

int CReorderListCtrl::InsertionIndexAt(POINT point) const
{
    const int count = GetItemCount();
    if (count == 0)
        return 0;
    if (!IsIconView()) {
        const int row = HitTest({kProbeX, point.y});
        RECT bounds = {};
        if (row >= 0 && GetItemRect(row, &bounds, LVIR_BOUNDS))
            return point.y < (bounds.top + bounds.bottom) / 2 ? row : row + 1;
        RECT first = {}, client = {};
        const int top = static_cast<int>(SendMessage(LVM_GETTOPINDEX));
        GetItemRect(top, &first, LVIR_BOUNDS);
        GetClientRect(&client);
        if (point.y < first.top)
            return top;
        // Below the window while rows are still hidden there: after the last row in view.
        if (point.y >= client.bottom)
            return std::min(count, top + static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)));
        return count;
    }
    // Icons stand in lines: the mark goes before the first icon of the cursor's line whose middle
    // is right of the cursor, else after the line's last.
    int afterLine = -1;
    for (int item = 0; item < count; ++item) {
        RECT bounds = {};
        GetItemRect(item, &bounds, LVIR_BOUNDS);
        if (point.y < bounds.top || point.y >= bounds.bottom)
            continue;
        if (point.x < (bounds.left + bounds.right) / 2)
            return item;
        afterLine = item + 1;
    }
    if (afterLine >= 0)
        return afterLine;
    RECT first = {};
    GetItemRect(0, &first, LVIR_BOUNDS);
    return point.y < first.top ? 0 : count;
}

RECT CReorderListCtrl::InsertionMarkRect(int nIndex) const
{
    RECT mark = {};
    const int count = GetItemCount();
    if (nIndex < 0 || count == 0)
        return mark;
    bool atEnd = nIndex >= count;
    RECT bounds = {};
    GetItemRect(atEnd ? count - 1 : nIndex, &bounds, LVIR_BOUNDS);
    if (IsIconView()) {
        // Past the last icon of a line the mark stands after it, on the cursor's line, not before
        // the first icon of the next.
        if (!atEnd && nIndex > 0 && (m_markCursor.y < bounds.top || m_markCursor.y >= bounds.bottom)) {
            GetItemRect(nIndex - 1, &bounds, LVIR_BOUNDS);
            atEnd = true;
        }
        const int x = atEnd ? bounds.right : bounds.left;
        return {x - kMarkThickness, bounds.top, x + kMarkThickness, bounds.bottom};
    }
    RECT client = {};
    GetClientRect(&client);
    const int y = atEnd ? bounds.bottom : bounds.top;
    return {client.left, y - kMarkThickness, client.right, y + kMarkThickness};
}

void CReorderListCtrl::SetInsertionMark(int nIndex)
{
    if (nIndex == m_nInsertionMark)
        return;
    RECT old = InsertionMarkRect(m_nInsertionMark);
    ::InvalidateRect(m_hWnd, &old, TRUE);
    m_nInsertionMark = nIndex;
    RECT now = InsertionMarkRect(m_nInsertionMark);
    ::InvalidateRect(m_hWnd, &now, FALSE);
    UpdateWindow();
}

void CReorderListCtrl::OnPaint()
{
    Default();
    if (m_nInsertionMark >= 0)
        DrawInsertionMark();
}

void CReorderListCtrl::DrawInsertionMark()
{
    RECT mark = InsertionMarkRect(m_nInsertionMark);
    CClientDC dc(this);
    ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &mark, nullptr, 0, nullptr);
}

void CReorderListCtrl::PlaceMark(POINT point)
{
    const int index = InsertionIndexAt(point);
    if (index != m_nInsertionMark)
        SetInsertionMark(-1);
    m_markCursor = point;
    SetInsertionMark(index);
}

RECT CReorderListCtrl::RowsRect() const
{
    RECT rows = {};
    GetClientRect(&rows);
    if (HWND header = GetHeaderCtrl(); header && !IsIconView()) {
        RECT headerRect = {};
        ::GetClientRect(header, &headerRect);
        rows.top += headerRect.bottom - headerRect.top;
    }
    return rows;
}

void CReorderListCtrl::OnMouseMove(UINT nFlags, POINT point)
{
    if (!m_bDragging) {
        StopAutoScroll();
        CListCtrl::OnMouseMove(nFlags, point);
        return;
    }
    const RECT rows = RowsRect();
    if (point.y < rows.top)
        StartAutoScroll(kScrollUp);
    else if (point.y > rows.bottom)
        StartAutoScroll(kScrollDown);
    else
        StopAutoScroll();
    PlaceMark(point);
}

void CReorderListCtrl::ShowDropMarkAt(POINT point)
{
    // The source asks again every few tens of milliseconds while the cursor rests, so the edges
    // scroll without a timer of our own.
    const RECT rows = RowsRect();
    const int edge = ::GetSystemMetrics(SM_CYHSCROLL);
    const int direction = point.y < rows.top + edge ? kScrollUp : point.y >= rows.bottom - edge ? kScrollDown : 0;
    if (direction != 0 && ::GetTickCount() - m_lastHoverScroll >= kScrollPeriod) {
        m_lastHoverScroll = ::GetTickCount();
        SetInsertionMark(-1);
        SendMessage(WM_VSCROLL, direction == kScrollUp ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    PlaceMark(point);
}

void CReorderListCtrl::StartAutoScroll(int nDirection)
{
    if (m_nScrollTimer == 0)
        m_nScrollTimer = SetTimer(kScrollTimer, kScrollPeriod);
    m_nScrollDirection = nDirection;
}

void CReorderListCtrl::StopAutoScroll()
{
    if (m_nScrollTimer == 0)
        return;
    if (m_hWnd)
        KillTimer(kScrollTimer);
    m_nScrollTimer = 0;
    m_nScrollDirection = 0;
}

void CReorderListCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kScrollTimer || !m_bDragging || m_nScrollDirection == 0) {
        CListCtrl::OnTimer(nIDEvent);
        return;
    }
    SetInsertionMark(-1);
    SendMessage(WM_VSCROLL, m_nScrollDirection == kScrollUp ? SB_LINEUP : SB_LINEDOWN, 0);
    ::GetCursorPos(&m_markCursor);
    ScreenToClient(&m_markCursor);
    // The first or last row in view takes the mark, so that a drop past either end is possible.
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    RECT client = {};
    GetClientRect(&client);
    cursor.y = std::max(client.top, std::min(cursor.y, client.bottom - 1));
    if (m_nScrollDirection == kScrollDown && cursor.y >= client.bottom - 1)
        cursor.y = client.bottom + 1;
    SetInsertionMark(InsertionIndexAt(cursor));
}

void CReorderListCtrl::OnLButtonUp(UINT nFlags, POINT point)
{
    // The capture brings the release here wherever the cursor is.
    if (m_bDragging) {
        const int target = m_nInsertionMark;
        EndDrag();
        if (target >= 0)
            SendEdit(RowEdit::MoveTo, RowMove::Up, target);
    }
    CListCtrl::OnLButtonUp(nFlags, point);
}

void CReorderListCtrl::EndDrag()
{
    StopAutoScroll();
    // Cleared first, so that the capture's release below is not taken for a lost capture.
    m_bDragging = FALSE;
    SetInsertionMark(-1);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CReorderListCtrl::CancelDrag()
{
    EndDrag();
    Invalidate();
}

LRESULT CReorderListCtrl::OnCaptureChanged(WPARAM, LPARAM lParam)
{
    // Alt+Tab, a box that opens, another window taking the mouse: the drag cannot see its release.
    if (m_bDragging && reinterpret_cast<HWND>(lParam) != m_hWnd)
        CancelDrag();
    return Default();
}

void CReorderListCtrl::OnCancelMode()
{
    if (m_bDragging)
        CancelDrag();
    Default();
}
