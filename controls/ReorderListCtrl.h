// The file list: the selected rows are dragged with the left button and dropped after the row under
// the cursor, which sets the order of the pages.
#pragma once
#include "CDWordArray.h"
#include "CListCtrl.h"

#include <memory>

class CImageList;

class CReorderListCtrl : public CListCtrl {
public:
    CReorderListCtrl();
    ~CReorderListCtrl() override;

protected:
    void OnBeginDrag(NMHDR* pNotify, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, POINT point);
    void OnLButtonUp(UINT nFlags, POINT point);
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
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
};
