// A device context: the drawing calls the program uses, and every object selected through it given
// back when the object lets the context go.
#include "CDC.h"

#include "CFont.h"
#include "SystemPath.h"

#include <algorithm>

// Wraps a device context and undoes the selections made through it. SelectObject records the first
// object displaced of each kind in m_original, and RestoreSelections puts those back before Detach
// or DeleteDC lets the handle go. Fonts are also linked both ways, through m_fonts here and
// m_selectedInto in the font, so that either side can drop the other's pointer. Text is converted
// to wide characters before GDI draws or measures it.
int CDC::KindOf(HGDIOBJ hObject)
{
    switch (::GetObjectType(hObject)) {
    case OBJ_FONT: return kFont;
    case OBJ_BITMAP: return kBitmap;
    case OBJ_BRUSH: return kBrush;
    case OBJ_PEN:
    case OBJ_EXTPEN: return kPen;
    default: return -1;
    }
}

CDC::CDC() : m_hDC(nullptr), m_original{} {}

CDC::~CDC()
{
    // A derived class that has already called Detach, as CClientDC does, leaves a null handle, and
    // nothing is deleted.
    DeleteDC();
}

BOOL CDC::Attach(HDC hDC)
{
    // A second context is refused, so the one already held is not lost undeleted.
    if (m_hDC || !hDC)
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    // Must run while m_hDC is still set: with a null handle nothing would be selected back.
    RestoreSelections();
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    RestoreSelections();
    BOOL deleted = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    return deleted;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    int kind = KindOf(hObject);
    HGDIOBJ previous = ::SelectObject(m_hDC, hObject);
    // Later selections leave the slot alone: with two fonts selected in turn, it still holds the
    // font from before both. Kind -1 also keeps out a region, whose selection returns a code and
    // not a handle.
    if (kind >= 0 && previous && previous != HGDI_ERROR && !m_original[kind])
        m_original[kind] = previous;
    return previous;
}

HGDIOBJ CDC::SelectObject(CFont* pFont)
{
    HGDIOBJ previous = SelectObject(static_cast<HGDIOBJ>(pFont ? pFont->m_hObject : nullptr));
    // Selecting a null font fails, so pFont is not null past this test. A font selected twice is
    // listed once.
    if (previous && previous != HGDI_ERROR && std::find(m_fonts.begin(), m_fonts.end(), pFont) == m_fonts.end()) {
        m_fonts.push_back(pFont);
        pFont->m_selectedInto.push_back(this);
    }
    return previous;
}

void CDC::ForgetFont(CFont* pFont, bool bGiveBack)
{
    // If another font has been selected since, that one stays current.
    if (bGiveBack && m_hDC && m_original[kFont] && ::GetCurrentObject(m_hDC, OBJ_FONT) == pFont->m_hObject)
        ::SelectObject(m_hDC, m_original[kFont]);
    m_fonts.erase(std::remove(m_fonts.begin(), m_fonts.end(), pFont), m_fonts.end());
}

int CDC::SelectClipRgn(HRGN hRgn)
{
    return ::SelectClipRgn(m_hDC, hRgn);
}

void CDC::RestoreSelections()
{
    for (HGDIOBJ& original : m_original) {
        if (original && m_hDC)
            ::SelectObject(m_hDC, original);
        // An empty slot lets a context attached later record its own original.
        original = nullptr;
    }
    // A font that outlives this object would otherwise keep a pointer to it.
    for (CFont* pFont : m_fonts)
        pFont->m_selectedInto.erase(std::remove(pFont->m_selectedInto.begin(), pFont->m_selectedInto.end(), this),
                                    pFont->m_selectedInto.end());
    m_fonts.clear();
}

SIZE CDC::GetWindowExt() const
{
    SIZE size = {};
    ::GetWindowExtEx(m_hDC, &size);
    return size;
}

SIZE CDC::SetWindowExt(SIZE size)
{
    SIZE previous = {};
    ::SetWindowExtEx(m_hDC, size.cx, size.cy, &previous);
    return previous;
}

SIZE CDC::GetViewportExt() const
{
    SIZE size = {};
    ::GetViewportExtEx(m_hDC, &size);
    return size;
}

SIZE CDC::SetViewportExt(SIZE size)
{
    SIZE previous = {};
    ::SetViewportExtEx(m_hDC, size.cx, size.cy, &previous);
    return previous;
}

POINT CDC::SetWindowOrg(int x, int y)
{
    POINT previous = {};
    ::SetWindowOrgEx(m_hDC, x, y, &previous);
    return previous;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor)
{
    // An opaque text background of no text fills without making a brush.
    COLORREF previous = ::SetBkColor(m_hDC, crColor);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount)
{
    std::wstring text = WideFromNarrow(lpszString, static_cast<int>(nCount));
    // The count is the converted text's, which can differ from nCount where a character takes
    // several bytes.
    return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

SIZE CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    std::wstring text = WideFromNarrow(lpszString, nCount);
    SIZE size = {};
    ::GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}
