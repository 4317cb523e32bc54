// Owns one font; deleted with the object, after the contexts holding it got their own font back.
#include "CFont.h"

#include "CDC.h"

// One font handle is held at a time: it comes in by creation or Attach only while the object is
// empty, and leaves by Detach or DeleteObject, which first settle with the contexts listed in
// m_selectedInto and then null the handle.
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (m_hObject)
        return FALSE;
    m_hObject = ::CreateFontIndirectA(lpLogFont);
    return m_hObject != nullptr;
}

BOOL CFont::Attach(HFONT hFont)
{
    if (m_hObject || !hFont)
        return FALSE;
    m_hObject = hFont;
    return TRUE;
}

HFONT CFont::Detach()
{
    LetGoOfContexts(false);
    HFONT hFont = m_hObject;
    m_hObject = nullptr;
    return hFont;
}

BOOL CFont::DeleteObject()
{
    LetGoOfContexts(true);
    if (!m_hObject)
        return FALSE;
    BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return deleted;
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return ::GetObjectA(m_hObject, sizeof(LOGFONT), pLogFont);
}

void CFont::LetGoOfContexts(bool bGiveBack)
{
    // ForgetFont must not change m_selectedInto: that would invalidate this loop's iterators.
    for (CDC* pDC : m_selectedInto)
        pDC->ForgetFont(this, bGiveBack);
    m_selectedInto.clear();
}
