// A list whose rows the user puts in order: the selected rows are dragged with the left button to
// the insertion mark, moved with Ctrl+Up and Ctrl+Down (Ctrl+Shift to the top and bottom), and
// removed with Delete; Ctrl+A selects every row. The list only asks: each edit goes to the parent
// as an RLN_EDIT notification, and the owner of the rows makes it and shows the result
// (ShowRows). Works in the report and the icon views alike.
#pragma once
#include "CListCtrl.h"
#include "RowMoves.h"

#include <vector>

// WM_NOTIFY code sent to the parent with an NMROWEDIT when the user asks for an edit of the rows.
const UINT RLN_EDIT = 0x5100;

enum class RowEdit {
    Move,      // by a step or to an end: NMROWEDIT::move
    MoveTo,    // a drag dropped: before the row at NMROWEDIT::insertBefore (the row count: the end)
    Remove,
};

struct NMROWEDIT {
    NMHDR hdr;
    RowEdit edit;
    RowMove move;
    int insertBefore;
};

class CReorderListCtrl : public CListCtrl {
public:
    CReorderListCtrl();
    ~CReorderListCtrl() override;

    // Off: no drag, move or removal is asked for, by mouse or key; the rows can still be selected.
    void SetEditable(BOOL bEditable) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    BOOL IsDragging() const { return m_bDragging; }

    // Asks the parent for the edit, as the keys do; FALSE when nothing is selected or the list is
    // not editable.
    BOOL RequestMove(RowMove move);
    BOOL RequestRemove();
    void SelectAllRows();
    int GetSelectedCount() const { return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    std::vector<int> GetSelectedRows() const;
    // After the owner's edit: the row count (an owner-data list) or nothing, the rows to select, the
    // first of them focused and each in view (the near end of a move last, so that it shows).
    void ShowRows(int nCount, const std::vector<int>& selected);

    // Where a drop at this client point lands: the index of the row it goes before (the row count:
    // the end). Rows are split at their middle, across in the report view and along in the icon view.
    int InsertionIndexAt(POINT point) const;
    // The mark between rows, drawn over the list; -1 hides it.
    void SetInsertionMark(int nIndex);
    int GetInsertionMark() const { return m_nInsertionMark; }
    // Files from elsewhere hover at this client point: the mark shows where they would land, and
    // near the top or bottom edge the list scrolls a line at a time.
    void ShowDropMarkAt(POINT point);

protected:
    void OnBeginDrag(NMHDR* pNotify, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, POINT point);
    void OnLButtonUp(UINT nFlags, POINT point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, LPARAM lParam);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    void OnCancelMode();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    void SendEdit(RowEdit edit, RowMove move, int insertBefore);

private:
    // Ends a drag without moving anything: the capture was lost, or Escape.
    void CancelDrag();
    // The timer, the mark and the capture go; the rows are left to the caller.
    void EndDrag();
    void StartAutoScroll(int nDirection);
    void StopAutoScroll();
    void DrawInsertionMark();
    RECT InsertionMarkRect(int nIndex) const;
    bool IsIconView() const;
    // Selects these rows and clears every other.
    void SelectOnly(const std::vector<int>& selected);
    // The mark where a drop at this client point would land.
    void PlaceMark(POINT point);
    // The client area below the header, where the rows show.
    RECT RowsRect() const;

    int m_nInsertionMark;     // -1: none shown
    POINT m_markCursor = {};  // where the cursor was when the mark was placed
    BOOL m_bDragging;
    int m_nScrollDirection;   // 0 none, 1 up, 2 down
    UINT_PTR m_nScrollTimer;  // SetTimer's result while autoscroll runs, else 0
    DWORD m_lastHoverScroll = 0;  // when hovering files last scrolled the list
    BOOL m_bEditable;
};
