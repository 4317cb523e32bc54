// Owns one font; deleted with the object. A context the font was selected into through CDC gets its
// own font back first: a selected font cannot be deleted (Windows refuses and the font leaks).
#pragma once
#include <windows.h>

#include <vector>

class CDC;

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
    HFONT Detach();  // the contexts that hold the font keep it: the caller owns it now
    BOOL DeleteObject();
    int GetLogFont(LOGFONT* pLogFont) const;

private:
    friend class CDC;
    void LetGoOfContexts(bool bGiveBack);

    std::vector<CDC*> m_selectedInto;  // contexts that may hold the font, told when either goes
};
