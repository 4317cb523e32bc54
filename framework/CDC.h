// A device context: the drawing calls the program uses, and every object selected through it given
// back when the object lets the context go.
#pragma once
#include <windows.h>

#include <vector>

class CFont;

class CDC {
public:
    CDC();
    virtual ~CDC();  // gives back the selections, then deletes a context this object created or took
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // Takes the context; it is deleted with this object unless Detach gives it back first.
    BOOL Attach(HDC hDC);
    // Gives back the selections made through this object and lets the context go undeleted.
    HDC Detach();
    // A memory context compatible with pDC's (the screen's when pDC is null), owned by this object.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Returns the object it replaces. The first object replaced of each kind is selected back when
    // this object lets the context go.
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    // The font object may go before this one: it then has the context select its original font first.
    HGDIOBJ SelectObject(CFont* pFont);
    int SelectClipRgn(HRGN hRgn);  // the region is copied; the caller keeps it

    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    SIZE GetWindowExt() const;
    SIZE SetWindowExt(SIZE size);
    SIZE GetViewportExt() const;
    SIZE SetViewportExt(SIZE size);
    POINT SetWindowOrg(int x, int y);
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    HWND GetWindow() const { return ::WindowFromDC(m_hDC); }

    void FillSolidRect(LPCRECT lpRect, COLORREF crColor);
    int FillRect(LPCRECT lpRect, HBRUSH hBrush) { return ::FillRect(m_hDC, lpRect, hBrush); }
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    // Text in the process's code page, nCount bytes of it, drawn and measured through the wide
    // calls: the 8-bit ones read every byte as code page 1252, whatever the process's code page.
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount);
    SIZE GetTextExtent(LPCTSTR lpszString, int nCount) const;

protected:
    // Selects the original objects back; for derived classes that release the context their own way.
    void RestoreSelections();

private:
    enum { kFont, kBitmap, kBrush, kPen, kKinds };
    static int KindOf(HGDIOBJ hObject);  // one of the above, or -1 for what is not remembered

    friend class CFont;
    // A font object going or given away: when it goes and its font is current, the original comes back.
    void ForgetFont(CFont* pFont, bool bGiveBack);

    HGDIOBJ m_original[kKinds];
    std::vector<CFont*> m_fonts;  // font objects selected through this object, told when it lets go
};
