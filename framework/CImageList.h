// Owns one image list (destroyed with the object), and the drag-image calls, which act on the one
// drag in progress of the thread rather than on an image list.
#pragma once
#include <windows.h>

#include <commctrl.h>

class CDC;

class CImageList {
public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    // Adds the bitmap as images, the pixels of crMask becoming transparent; the index of the first, or -1.
    int Add(HBITMAP hbmImage, COLORREF crMask);
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    BOOL DrawIndirect(CDC* pDC, int nImage, POINT pt, SIZE sz, POINT ptOrigin, UINT fStyle = ILD_NORMAL,
                      DWORD dwRop = SRCCOPY, COLORREF rgbBack = CLR_DEFAULT, COLORREF rgbFore = CLR_DEFAULT);

    BOOL BeginDrag(int nImage, POINT ptHotSpot);
    static BOOL DragEnter(HWND hWndLock, POINT point);
    static BOOL DragMove(POINT pt);
    static BOOL DragLeave(HWND hWndLock);
    static BOOL DragShowNolock(BOOL bShow);
    static void EndDrag();
};
