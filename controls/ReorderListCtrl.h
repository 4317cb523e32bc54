// The file list: the selected rows are dragged with the left button and dropped after the row under
// the cursor, which sets the order of the pages; or moved with Ctrl+Up, Ctrl+Down, Ctrl+Home and
// Ctrl+End, and removed with Delete. Ctrl+A selects every row.
#pragma once
#include "CDWordArray.h"
#include "CListCtrl.h"
#include "RowMoves.h"

#include <memory>

class CImageList;

// WM_NOTIFY code sent to the parent after the user has moved or removed rows (a drop, a key, or
// MoveSelectedRows and RemoveSelectedRows called by the owner).
const UINT RLN_ROWSCHANGED = 0x5100;

class CReorderListCtrl : public CListCtrl {
public:
    CReorderListCtrl();
    ~CReorderListCtrl() override;

    // Off: no drag, move or removal is started, by mouse or key; the rows can still be selected.
    void SetEditable(BOOL bEditable) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    BOOL IsDragging() const { return m_pRowsImage != nullptr; }

    // FALSE when nothing moved (nothing selected, or already against that edge). The moved rows stay
    // selected and are scrolled into view.
    BOOL MoveSelectedRows(RowMove move);
    // FALSE when nothing was selected. The row that takes the first removed row's place (else the
    // last row) is selected, so that Delete can be pressed again.
    BOOL RemoveSelectedRows();
    void SelectAllRows();
    int GetSelectedCount() const { return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT)); }

protected:
    void OnBeginDrag(NMHDR* pNotify, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, POINT point);
    void OnLButtonUp(UINT nFlags, POINT point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, LPARAM lParam);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    void OnCancelMode();
    DECLARE_MESSAGE_MAP()

private:
    // Ends a drag without moving anything: the capture was lost, or Escape.
    void CancelDrag();
    // The drag's image, timer and capture go; the rows are left to the caller.
    void EndDrag();
    void NotifyRowsChanged();
    // One picture of all selected rows, each at its place; null when it cannot be made.
    std::unique_ptr<CImageList> BuildDragImage(POINT* pHotSpot);
    void HighlightTarget(int nRow);
    void RestoreLitRow();
    void StartAutoScroll(int nDirection);
    void StopAutoScroll();
    void MoveRowsToTarget();
    void MoveRow(int nRow, int nColumns, INT_PTR nEntry);
    void RestoreStyle();
    void EndDragImage();

    CDWordArray m_rowsInDrag;                  // ascending when the drag began; corrected after each move
    int m_nTargetRow;                          // the marked row; while rows move, the insertion index
    std::unique_ptr<CImageList> m_pRowsImage;  // held exactly while a drag is under way
    int m_nLitRow;                             // the row selected to show the target, or -1
    UINT m_nLitRowState;                       // its LVIS_SELECTED bit before that
    DWORD m_dwStyleBeforeDrag;                 // the style before LVS_SINGLESEL was lifted, or 0
    int m_nScrollDirection;                    // 0 none, 1 up, 2 down
    UINT_PTR m_nScrollTimer;                   // SetTimer's result while autoscroll runs, else 0
    BOOL m_bEditable;
};
