// A memory context over the area a paint context repaints: drawing goes into a bitmap in the window's
// own client coordinates and reaches the screen in one block when the object goes.
#include "OffscreenDC.h"

#include "ScopedBitmap.h"

namespace {

const ATOM kDialogClassAtom = 0x8002;

}  // namespace

COffscreenDC::COffscreenDC(CDC* pDC) : m_pDC(pDC), m_rcArea{}, m_hOldBitmap(nullptr)
{
    pDC->GetClipBox(&m_rcArea);
    if (!CreateCompatibleDC(pDC))
        return;
    RECT device = m_rcArea;
    ::LPtoDP(*pDC, reinterpret_cast<POINT*>(&device), 2);
    m_bitmap = std::make_unique<ScopedBitmap>(
        ::CreateCompatibleBitmap(*pDC, device.right - device.left, device.bottom - device.top));
    if (!*m_bitmap) {
        DeleteDC();
        return;
    }
    m_hOldBitmap = SelectObject(m_bitmap->Get());
    if (!m_hOldBitmap) {
        DeleteDC();
        return;
    }
    // The same mapping as the paint context, shifted so that the area's corner is the bitmap's.
    SetMapMode(pDC->GetMapMode());
    SetWindowExt(pDC->GetWindowExt());
    SetViewportExt(pDC->GetViewportExt());
    SetWindowOrg(m_rcArea.left, m_rcArea.top);
    ClearArea();
}

COffscreenDC::~COffscreenDC()
{
    if (IsReady()) {
        m_pDC->BitBlt(m_rcArea.left, m_rcArea.top, m_rcArea.right - m_rcArea.left, m_rcArea.bottom - m_rcArea.top,
                      this, m_rcArea.left, m_rcArea.top, SRCCOPY);
        SelectObject(m_hOldBitmap);
    }
    DeleteDC();  // before the bitmap goes: it is selected back out first
    m_bitmap.reset();
}

void COffscreenDC::ClearArea()
{
    HWND window = m_pDC->GetWindow();
    if (static_cast<ATOM>(::GetClassLongPtrA(window, GCW_ATOM)) == kDialogClassAtom) {
        FillSolidRect(&m_rcArea, ::GetSysColor(COLOR_BTNFACE));
    } else if (HBRUSH brush = reinterpret_cast<HBRUSH>(::GetClassLongPtrA(window, GCLP_HBRBACKGROUND))) {
        FillRect(&m_rcArea, brush);
    } else {
        FillSolidRect(&m_rcArea, m_pDC->GetBkColor());
    }
}
