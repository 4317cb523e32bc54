// The progress bar's painting: frame, bar or marquee segment, and the text in two colours split at
// the bar's edge, composed off screen and copied to the screen in one block.
#include "PercentProgressCtrl.h"

#include "CPaintDC.h"
#include "OffscreenDC.h"
#include "ProgressLayout.h"

namespace {

const int kAlignStart = 0;
const int kAlignEnd = 2;
const LONG kTurnedQuarter = 900;  // tenths of a degree

// Fills the part of the rectangle that lies inside the frame: a position left outside the range by
// a range change would otherwise paint over the frame.
void FillInside(CDC& dc, const RECT& part, const RECT& inner, COLORREF colour)
{
    RECT inside = {};
    if (::IntersectRect(&inside, &part, &inner))
        dc.FillSolidRect(&inside, colour);
}

// The text drawn with only the part's pixels changing.
void DrawTextOver(CDC& dc, const RECT& part, const RECT& inner, POINT at, const CString& text, COLORREF colour)
{
    RECT device = part;
    ::LPtoDP(dc, reinterpret_cast<POINT*>(&device), 2);
    HRGN region = ::CreateRectRgnIndirect(&device);
    dc.SelectClipRgn(region);
    ::DeleteObject(region);  // the context keeps its own copy
    dc.SetTextColor(colour);
    dc.ExtTextOut(at.x, at.y, ETO_CLIPPED, &inner, text, static_cast<UINT>(text.GetLength()));
    dc.SelectClipRgn(nullptr);
}

}  // namespace

HGDIOBJ CPercentProgressCtrl::TextFont() const
{
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    if (!font)
        font = reinterpret_cast<HGDIOBJ>(::SendMessageA(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    return font;
}

void CPercentProgressCtrl::MakeVerticalFont()
{
    // The text's font turned; with no font anywhere, the system's dialog font (the default one
    // cannot turn).
    HGDIOBJ font = TextFont();
    if (!font)
        font = ::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA logFont = {};
    if (!::GetObjectA(font, sizeof logFont, &logFont))
        return;
    logFont.lfEscapement = kTurnedQuarter;
    logFont.lfOrientation = kTurnedQuarter;
    m_fontVertical.DeleteObject();
    m_fontVertical.CreateFontIndirect(&logFont);
}

void CPercentProgressCtrl::OnPaint()
{
    CPaintDC paintDC(this);
    if (m_nLower >= m_nUpper)
        return;  // nothing to show: the previous picture stays
    COffscreenDC dc(&paintDC);
    if (!dc.IsReady())
        return;

    COLORREF barColour = static_cast<COLORREF>(OnGetBarColor(0, 0));
    COLORREF backColour = static_cast<COLORREF>(OnGetBkColor(0, 0));
    COLORREF textColour = static_cast<COLORREF>(OnGetTextColor(0, 0));
    COLORREF barTextColour = static_cast<COLORREF>(OnGetBarTextColor(0, 0));

    if (HGDIOBJ font = TextFont())
        dc.SelectObject(font);

    RECT inner = {};
    GetClientRect(&inner);
    dc.DrawEdge(&inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_FLAT);
    double fraction = (static_cast<double>(m_nPos) - m_nLower) / (static_cast<double>(m_nUpper) - m_nLower);

    bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
    if (vertical && !m_fontVertical.GetSafeHandle())
        MakeVerticalFont();

    ProgressParts parts = LayOutProgress(inner, fraction, vertical, IsMarquee(), m_nMarqueeSize);
    if (parts.hasBefore)
        FillInside(dc, parts.before, inner, backColour);
    FillInside(dc, parts.bar, inner, barColour);
    if (parts.hasAfter)
        FillInside(dc, parts.after, inner, backColour);

    CString text;
    GetWindowText(text);
    if (m_bShowPercent) {
        int percent = TruncToInt(fraction * 100 + 0.5);
        if (percent > 0) {
            CString figure;
            figure.Format("%d%%", percent);
            text += figure;
        }
    }
    if (text.IsEmpty())
        return;

    POINT at = {};
    HGDIOBJ horizontalFont = nullptr;
    if (!vertical) {
        SIZE size = dc.GetTextExtent(text, text.GetLength());
        if (m_nTextAlign == kAlignStart)
            at.x = inner.left + 2;
        else if (m_nTextAlign == kAlignEnd)
            at.x = inner.right - size.cx - 3;
        else
            at.x = inner.left + (inner.right - size.cx - inner.left) / 2;
        at.y = inner.top + (inner.bottom - size.cy - inner.top) / 2;
    } else {
        // Turned text runs upward from its start; cx lies along it, cy across.
        horizontalFont = dc.SelectObject(&m_fontVertical);
        SIZE size = dc.GetTextExtent(text, text.GetLength());
        if (m_nTextAlign == kAlignStart)
            at.y = inner.bottom - 3;
        else if (m_nTextAlign == kAlignEnd)
            at.y = inner.top + size.cx + 2;
        else
            at.y = inner.top + (inner.bottom - size.cx - inner.top) / 2 + size.cx;
        at.x = inner.left + (inner.right - size.cy - inner.left) / 2;
    }

    dc.SetBkMode(TRANSPARENT);
    if (parts.hasBefore)
        DrawTextOver(dc, parts.before, inner, at, text, textColour);
    DrawTextOver(dc, parts.bar, inner, at, text, barTextColour);
    if (parts.hasAfter)
        DrawTextOver(dc, parts.after, inner, at, text, textColour);
    if (horizontalFont)
        dc.SelectObject(horizontalFont);
}
