// The progress bar that answers the progress messages itself and paints a solid bar (or a moving
// marquee segment) with the window text and the percentage, in one colour over the bar and another
// over the empty part.
#pragma once
#include "CFont.h"
#include "CProgressCtrl.h"

// Its own messages, beside the system's PBM_ ones. A colour getter resolves CLR_DEFAULT to the
// system colour named here; a setter takes the colour in lParam and returns the previous stored one.
constexpr UINT PPCM_GETBARCOLOR = WM_USER + 100;      // COLOR_HIGHLIGHT by default
constexpr UINT PPCM_GETBKCOLOR = WM_USER + 101;       // COLOR_BTNFACE
constexpr UINT PPCM_SETTEXTCOLOR = WM_USER + 102;     // text over the empty part
constexpr UINT PPCM_GETTEXTCOLOR = WM_USER + 103;     // COLOR_WINDOWTEXT
constexpr UINT PPCM_SETBARTEXTCOLOR = WM_USER + 104;  // text over the bar
constexpr UINT PPCM_GETBARTEXTCOLOR = WM_USER + 105;  // COLOR_WINDOW
constexpr UINT PPCM_SHOWPERCENT = WM_USER + 106;      // wParam: append the percentage; returns the old flag
constexpr UINT PPCM_SETTEXTALIGN = WM_USER + 107;     // wParam: 0 start, 2 end, else centre; returns the old one
constexpr UINT PPCM_SETMARQUEESIZE = WM_USER + 108;   // wParam: segment length in percent; returns it

class CPercentProgressCtrl : public CProgressCtrl {
public:
    CPercentProgressCtrl();
    ~CPercentProgressCtrl() override;

protected:
    LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeltaPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnStepIt(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetRange32(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBarColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMarquee(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetBarColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetBkColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTextColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBarTextColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetBarTextColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowPercent(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTextAlign(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMarqueeSize(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    int SetPosition(int nPos);  // clamps, repaints; the previous position
    int MarqueeUpper() const;   // the upper bound the marquee runs to, past m_nUpper
    BOOL IsMarquee() const { return (GetStyle() & PBS_MARQUEE) != 0; }
    void Redraw();
    HGDIOBJ TextFont() const;  // the control's font, else its parent's; null when neither has one
    void MakeVerticalFont();
    // Replaces a stored colour and repaints; the previous stored value.
    LRESULT StoreColour(COLORREF& rColour, LPARAM lParam);

    BOOL m_bShowPercent;
    CFont m_fontVertical;
    COLORREF m_clrBar;
    COLORREF m_clrBk;
    COLORREF m_clrText;
    COLORREF m_clrBarText;
    int m_nTextAlign;
    int m_nPos;
    int m_nStep;
    int m_nLower;
    int m_nUpper;
    int m_nMarqueeSize;

    static int s_nMarqueeDir;  // one direction for every bar: a bounce of one turns them all
};
