// The file list: the selected rows are dragged with the left button and dropped after the row under
// the cursor, which sets the order of the pages.
#include "ReorderListCtrl.h"

#include "CClientDC.h"
#include "CImageList.h"
#include "ListRows.h"
#include "ScopedBitmap.h"

namespace {

const UINT_PTR kScrollTimer = 1;
const UINT kScrollPeriod = 100;   // ms per line
const int kProbeX = 8;            // the target follows only the cursor's height
const COLORREF kMaskColour = RGB(0, 255, 0);
const int kScrollUp = 1;
const int kScrollDown = 2;
const UINT kCopiedStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED | LVIS_STATEIMAGEMASK;

}  // namespace

BEGIN_MESSAGE_MAP(CReorderListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
END_MESSAGE_MAP()

CReorderListCtrl::CReorderListCtrl()
    : m_nTargetRow(-1),
      m_nLitRow(-1),
      m_nLitRowState(0),
      m_dwStyleBeforeDrag(0),
      m_nScrollDirection(0),
      m_nScrollTimer(0),
      m_bEditable(TRUE)
{
}

CReorderListCtrl::~CReorderListCtrl()
{
    if (m_pRowsImage)
        EndDragImage();
    StopAutoScroll();
}

void CReorderListCtrl::OnBeginDrag(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_bEditable)
        return;
    m_nLitRow = -1;
    m_nLitRowState = 0;
    // A drop before any row is marked in this drag leaves the rows where they are.
    m_nTargetRow = -1;

    m_rowsInDrag.RemoveAll();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED))
        m_rowsInDrag.Add(static_cast<DWORD>(row));

    // The target is shown by selecting it beside the dragged rows, which one selection forbids.
    DWORD style = GetStyle();
    if (style & LVS_SINGLESEL) {
        m_dwStyleBeforeDrag = style;
        ModifyStyle(LVS_SINGLESEL, 0);
    }
    if (m_rowsInDrag.GetSize() == 0) {
        RestoreStyle();
        return;
    }

    m_pRowsImage.reset();
    POINT hotSpot = {};
    m_pRowsImage = BuildDragImage(&hotSpot);
    if (!m_pRowsImage) {
        RestoreStyle();
        return;
    }
    m_pRowsImage->BeginDrag(0, hotSpot);
    POINT start = reinterpret_cast<NMLISTVIEW*>(pNotify)->ptAction;
    ClientToScreen(&start);
    CImageList::DragEnter(::GetDesktopWindow(), start);
    SetCapture();
}

std::unique_ptr<CImageList> CReorderListCtrl::BuildDragImage(POINT* pHotSpot)
{
    RECT united = {};
    bool first = true;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED)) {
        RECT bounds = {};
        GetItemRect(row, &bounds, LVIR_BOUNDS);
        if (first)
            united = bounds;
        else
            ::UnionRect(&united, &united, &bounds);
        first = false;
    }
    int width = united.right - united.left;
    int height = united.bottom - united.top;
    if (first || width <= 0 || height <= 0)
        return nullptr;

    CClientDC listDC(this);
    CDC memoryDC;
    if (!memoryDC.CreateCompatibleDC(&listDC))
        return nullptr;
    ScopedBitmap bitmap(::CreateCompatibleBitmap(listDC, width, height));
    if (!bitmap)
        return nullptr;

    HGDIOBJ previous = memoryDC.SelectObject(bitmap.Get());
    RECT whole = {0, 0, width, height};
    memoryDC.FillSolidRect(&whole, kMaskColour);
    for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED)) {
        RECT bounds = {};
        GetItemRect(row, &bounds, LVIR_BOUNDS);
        POINT origin = {};
        std::unique_ptr<CImageList> rowImage(CreateDragImage(row, &origin));
        if (!rowImage)
            continue;  // the row stays transparent
        IMAGEINFO info = {};
        rowImage->GetImageInfo(0, &info);
        rowImage->DrawIndirect(&memoryDC, 0, {bounds.left - united.left, bounds.top - united.top},
                               {info.rcImage.right - info.rcImage.left, bounds.bottom - bounds.top}, {0, 0});
    }
    // The image list copies the bitmap, which must not be selected anywhere then.
    memoryDC.SelectObject(previous);

    auto image = std::make_unique<CImageList>();
    if (!image->Create(width, height, ILC_MASK, 0, 1) || image->Add(bitmap.Get(), kMaskColour) < 0)
        return nullptr;

    ::GetCursorPos(pHotSpot);
    ScreenToClient(pHotSpot);
    pHotSpot->x -= united.left;
    pHotSpot->y -= united.top;
    return image;
}

void CReorderListCtrl::OnMouseMove(UINT nFlags, POINT point)
{
    if (!m_pRowsImage) {
        StopAutoScroll();
        CListCtrl::OnMouseMove(nFlags, point);
        return;
    }
    POINT screen = point;
    ClientToScreen(&screen);
    CImageList::DragMove(screen);
    // Hidden while the list repaints the target under it.
    CImageList::DragLeave(::GetDesktopWindow());

    RECT window = {};
    GetWindowRect(&window);
    if (::WindowFromPoint({window.left + kProbeX, screen.y}) == m_hWnd)
        HighlightTarget(HitTest({kProbeX, point.y}));

    RECT rows = {};
    GetClientRect(&rows);
    if (HWND header = ::GetDlgItem(m_hWnd, 0)) {
        RECT headerRect = {};
        ::GetClientRect(header, &headerRect);
        rows.top += headerRect.bottom - headerRect.top;
    }
    if (point.y < rows.top)
        StartAutoScroll(kScrollUp);
    else if (point.y > rows.bottom)
        StartAutoScroll(kScrollDown);
    else
        StopAutoScroll();

    CImageList::DragEnter(::GetDesktopWindow(), screen);
    CListCtrl::OnMouseMove(nFlags, point);
}

void CReorderListCtrl::HighlightTarget(int nRow)
{
    if (nRow < 0 || nRow >= GetItemCount())
        return;
    RestoreLitRow();
    m_nLitRow = nRow;
    m_nLitRowState = GetItemState(nRow, LVIS_SELECTED);
    SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
    m_nTargetRow = nRow;
    UpdateWindow();
}

void CReorderListCtrl::RestoreLitRow()
{
    if (m_nLitRow >= 0 && m_nLitRow < GetItemCount())
        SetItemState(m_nLitRow, m_nLitRowState, LVIS_SELECTED);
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
    if (nIDEvent != kScrollTimer || !m_pRowsImage) {
        CListCtrl::OnTimer(nIDEvent);
        return;
    }
    int nextRow = 0;
    UINT scrollCode = 0;
    if (m_nScrollDirection == kScrollUp) {
        nextRow = m_nTargetRow - 1;
        scrollCode = SB_LINEUP;
    } else if (m_nScrollDirection == kScrollDown) {
        nextRow = m_nTargetRow + 1;
        scrollCode = SB_LINEDOWN;
    } else {
        return;
    }
    CImageList::DragShowNolock(FALSE);
    SendMessage(WM_VSCROLL, scrollCode, 0);
    HighlightTarget(nextRow);  // ignores a row past either end
    CImageList::DragShowNolock(TRUE);
}

void CReorderListCtrl::OnLButtonUp(UINT nFlags, POINT point)
{
    // The capture brings the release here wherever the cursor is.
    if (m_pRowsImage) {
        EndDrag();
        MoveRowsToTarget();
    }
    CListCtrl::OnLButtonUp(nFlags, point);
}

void CReorderListCtrl::EndDrag()
{
    StopAutoScroll();
    // The image goes first, so that the capture's release below is not taken for a lost capture.
    EndDragImage();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CReorderListCtrl::CancelDrag()
{
    EndDrag();
    RestoreLitRow();
    RestoreStyle();
    Invalidate();
}

LRESULT CReorderListCtrl::OnCaptureChanged(WPARAM, LPARAM lParam)
{
    // Alt+Tab, a box that opens, another window taking the mouse: the drag cannot see its release.
    if (m_pRowsImage && reinterpret_cast<HWND>(lParam) != m_hWnd)
        CancelDrag();
    return Default();
}

void CReorderListCtrl::OnCancelMode()
{
    if (m_pRowsImage)
        CancelDrag();
    Default();
}

LRESULT CReorderListCtrl::OnGetDlgCode(WPARAM, LPARAM)
{
    // During a drag Escape must reach the list, not the dialog's Cancel.
    LRESULT code = Default();
    return m_pRowsImage ? code | DLGC_WANTALLKEYS : code;
}

void CReorderListCtrl::OnKeyDown(UINT nChar, LPARAM)
{
    if (m_pRowsImage) {
        if (nChar == VK_ESCAPE)
            CancelDrag();
        return;
    }
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const bool otherModifier = ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_MENU) < 0;
    if (control && !otherModifier) {
        switch (nChar) {
        case VK_UP:
            MoveSelectedRows(RowMove::Up);
            return;
        case VK_DOWN:
            MoveSelectedRows(RowMove::Down);
            return;
        case VK_HOME:
            MoveSelectedRows(RowMove::ToTop);
            return;
        case VK_END:
            MoveSelectedRows(RowMove::ToBottom);
            return;
        case 'A':
            SelectAllRows();
            return;
        default:
            break;
        }
    }
    if (nChar == VK_DELETE && !control && !otherModifier) {
        RemoveSelectedRows();
        return;
    }
    Default();
}

BOOL CReorderListCtrl::MoveSelectedRows(RowMove move)
{
    const int count = GetItemCount();
    if (!m_bEditable || m_pRowsImage || GetSelectedCount() == 0)
        return FALSE;
    std::vector<bool> selected(static_cast<size_t>(count));
    for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED))
        selected[static_cast<size_t>(row)] = true;
    std::vector<int> order = PlanRowMove(selected, move);
    bool moved = false;
    for (int row = 0; row < count; ++row)
        moved = moved || order[static_cast<size_t>(row)] != row;
    if (!moved)
        return FALSE;

    SendMessage(WM_SETREDRAW, FALSE);
    ReorderRows(*this, order);
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
    // The far end last, so that the near end, the one moved towards, is what stays in view.
    const bool upwards = move == RowMove::Up || move == RowMove::ToTop;
    int firstSelected = GetNextItem(-1, LVNI_SELECTED);
    int lastSelected = firstSelected;
    for (int row = firstSelected; row != -1; row = GetNextItem(row, LVNI_SELECTED))
        lastSelected = row;
    EnsureVisible(upwards ? lastSelected : firstSelected, FALSE);
    EnsureVisible(upwards ? firstSelected : lastSelected, FALSE);
    NotifyRowsChanged();
    return TRUE;
}

BOOL CReorderListCtrl::RemoveSelectedRows()
{
    if (!m_bEditable || m_pRowsImage || GetSelectedCount() == 0)
        return FALSE;
    int next = -1;
    SendMessage(WM_SETREDRAW, FALSE);
    for (int row = GetItemCount() - 1; row >= 0; --row) {
        if (GetItemState(row, LVIS_SELECTED)) {
            DeleteItem(row);
            next = row;
        }
    }
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
    const int count = GetItemCount();
    if (count > 0) {
        next = next < count ? next : count - 1;
        SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(next, FALSE);
    }
    NotifyRowsChanged();
    return TRUE;
}

void CReorderListCtrl::SelectAllRows()
{
    SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void CReorderListCtrl::EndDragImage()
{
    CImageList::DragLeave(::GetDesktopWindow());
    CImageList::EndDrag();
    m_pRowsImage.reset();
}

void CReorderListCtrl::MoveRowsToTarget()
{
    RestoreLitRow();
    if (m_nTargetRow < 0) {
        RestoreStyle();
        return;
    }
    int count = GetItemCount();
    m_nTargetRow += 1;
    if (m_nTargetRow < 0 || m_nTargetRow > count - 1)
        m_nTargetRow = count;

    int columns = 1;
    if (HWND header = ::GetDlgItem(m_hWnd, 0))
        columns = Header_GetItemCount(header);

    for (INT_PTR entry = 0; entry < m_rowsInDrag.GetSize(); ++entry) {
        int row = static_cast<int>(m_rowsInDrag[entry]);
        if (row < 0 || row >= GetItemCount())
            continue;
        MoveRow(row, columns, entry);
    }
    RestoreStyle();
    NotifyRowsChanged();
}

void CReorderListCtrl::NotifyRowsChanged()
{
    NMHDR notify = {};
    notify.hwndFrom = m_hWnd;
    notify.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.code = RLN_ROWSCHANGED;
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, notify.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// Copies the row to m_nTargetRow, deletes the original, and corrects the later dragged indexes.
void CReorderListCtrl::MoveRow(int nRow, int nColumns, INT_PTR nEntry)
{
    // The whole text, however long: a cut path would name another file.
    CString text = GetItemText(nRow, 0);
    LVITEM item = {};
    item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = nRow;
    item.stateMask = kCopiedStates;
    GetItem(&item);
    int check = static_cast<int>(GetItemState(nRow, LVIS_STATEIMAGEMASK) >> 12) - 1;
    SetItemState(nRow, 0, LVIS_SELECTED);

    int target = m_nTargetRow;
    item.mask |= LVIF_TEXT;
    item.iItem = target;
    item.iSubItem = 0;
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    InsertItem(&item);
    if (check != 0)
        SetItemState(target, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);

    int oldRow = nRow >= target ? nRow + 1 : nRow;
    for (int column = 1; column < nColumns; ++column) {
        CString subText = GetItemText(oldRow, column);
        LVITEM subItem = {};
        subItem.mask = LVIF_TEXT;
        subItem.iItem = target;
        subItem.iSubItem = column;
        subItem.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(subText));
        SetItem(&subItem);
    }
    DeleteItem(oldRow);

    for (INT_PTR later = nEntry + 1; later < m_rowsInDrag.GetSize(); ++later) {
        int index = static_cast<int>(m_rowsInDrag[later]);
        if (oldRow < index && index < target)
            m_rowsInDrag[later] = static_cast<DWORD>(index - 1);
        else if (target < index && index < oldRow)
            m_rowsInDrag[later] = static_cast<DWORD>(index + 1);
    }
    if (oldRow > target)
        m_nTargetRow = target + 1;
}

void CReorderListCtrl::RestoreStyle()
{
    if (m_dwStyleBeforeDrag == 0)
        return;
    ModifyStyle(0, m_dwStyleBeforeDrag);
    m_dwStyleBeforeDrag = 0;
}
