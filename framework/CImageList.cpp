// Owns one image list (destroyed with the object), and the drag-image calls.
#include "CImageList.h"

#include "CDC.h"

// Wraps one common-controls image list handle, which Create and Attach accept only while the
// object is empty and which Detach and DeleteImageList take out again, leaving null. Adding,
// measuring and drawing pass that handle on. A drag begins with BeginDrag, the one drag call that
// needs the handle, for its picture; the others follow it until EndDrag.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (m_hImageList)
        return FALSE;
    m_hImageList = ::ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList != nullptr;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (m_hImageList || !hImageList)
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    // With the member null the destructor destroys nothing, so whoever receives the handle must
    // destroy the list.
    HIMAGELIST hImageList = m_hImageList;
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    BOOL destroyed = ::ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return destroyed;
}

int CImageList::Add(HBITMAP hbmImage, COLORREF crMask)
{
    return ::ImageList_AddMasked(m_hImageList, hbmImage, crMask);
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

BOOL CImageList::DrawIndirect(CDC* pDC, int nImage, POINT pt, SIZE sz, POINT ptOrigin, UINT fStyle, DWORD dwRop,
                              COLORREF rgbBack, COLORREF rgbFore)
{
    // Zeroed first, so that the fields not set below are 0 rather than stack garbage.
    IMAGELISTDRAWPARAMS params = {};
    params.cbSize = sizeof params;
    params.himl = m_hImageList;
    params.i = nImage;
    params.hdcDst = pDC ? pDC->m_hDC : nullptr;
    params.x = pt.x;
    params.y = pt.y;
    params.cx = sz.cx;
    params.cy = sz.cy;
    // The origin is an offset inside the image: with ptOrigin (4, 0) and sz (12, 16), columns 4 to
    // 15 are drawn, starting at pt.
    params.xBitmap = ptOrigin.x;
    params.yBitmap = ptOrigin.y;
    params.rgbBk = rgbBack;
    params.rgbFg = rgbFore;
    params.fStyle = fStyle;
    params.dwRop = dwRop;
    return ::ImageList_DrawIndirect(&params);
}

BOOL CImageList::BeginDrag(int nImage, POINT ptHotSpot)
{
    return ::ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}

BOOL CImageList::DragEnter(HWND hWndLock, POINT point)
{
    return ::ImageList_DragEnter(hWndLock, point.x, point.y);
}

BOOL CImageList::DragMove(POINT pt)
{
    return ::ImageList_DragMove(pt.x, pt.y);
}

BOOL CImageList::DragLeave(HWND hWndLock)
{
    return ::ImageList_DragLeave(hWndLock);
}

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    return ::ImageList_DragShowNolock(bShow);
}

void CImageList::EndDrag()
{
    ::ImageList_EndDrag();
}
