// Owns one font; deleted with the object.
#pragma once
#include <windows.h>

class CFont {
public:
    CFont() = default;
    ~CFont() { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    HFONT m_hObject = nullptr;
    operator HFONT() const { return m_hObject; }
    HFONT GetSafeHandle() const { return m_hObject; }

    // FALSE when this object already holds a font.
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL Attach(HFONT hFont);
    HFONT Detach();
    BOOL DeleteObject();
    int GetLogFont(LOGFONT* pLogFont) const;
};
