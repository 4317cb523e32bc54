// The progress bar's messages: it keeps its own range, position, step and colours and answers the
// progress messages itself, so none of them reaches the system's bar.
#include "PercentProgressCtrl.h"

#include "ProgressLayout.h"

namespace {

// Every change of position ends in SetPosition, which clamps and repaints, and every colour setter
// ends in StoreColour. A stored CLR_DEFAULT is resolved only when a colour is asked for, so it
// follows the system's colours. The marquee takes the same road: its timer reads the position,
// moves it by one and sends it back, with MarqueeUpper as the limit in place of m_nUpper. A new
// range alone neither clamps the position nor repaints.
const UINT_PTR kMarqueeTimer = 1;

COLORREF Resolved(COLORREF colour, int systemColour)
{
    return colour == CLR_DEFAULT ? ::GetSysColor(systemColour) : colour;
}

}  // namespace

int CPercentProgressCtrl::s_nMarqueeDir = 1;

BEGIN_MESSAGE_MAP(CPercentProgressCtrl, CProgressCtrl)
    ON_MESSAGE(PBM_SETRANGE, OnSetRange)
    ON_MESSAGE(PBM_SETPOS, OnSetPos)
    ON_MESSAGE(PBM_DELTAPOS, OnDeltaPos)
    ON_MESSAGE(PBM_SETSTEP, OnSetStep)
    ON_MESSAGE(PBM_STEPIT, OnStepIt)
    ON_MESSAGE(PBM_SETRANGE32, OnSetRange32)
    ON_MESSAGE(PBM_GETRANGE, OnGetRange)
    ON_MESSAGE(PBM_GETPOS, OnGetPos)
    ON_MESSAGE(PBM_SETBARCOLOR, OnSetBarColor)
    ON_MESSAGE(PBM_SETMARQUEE, OnSetMarquee)
    ON_MESSAGE(PBM_SETBKCOLOR, OnSetBkColor)
    ON_MESSAGE(PPCM_GETBARCOLOR, OnGetBarColor)
    ON_MESSAGE(PPCM_GETBKCOLOR, OnGetBkColor)
    ON_MESSAGE(PPCM_SETTEXTCOLOR, OnSetTextColor)
    ON_MESSAGE(PPCM_GETTEXTCOLOR, OnGetTextColor)
    ON_MESSAGE(PPCM_SETBARTEXTCOLOR, OnSetBarTextColor)
    ON_MESSAGE(PPCM_GETBARTEXTCOLOR, OnGetBarTextColor)
    ON_MESSAGE(PPCM_SHOWPERCENT, OnShowPercent)
    ON_MESSAGE(PPCM_SETTEXTALIGN, OnSetTextAlign)
    ON_MESSAGE(PPCM_SETMARQUEESIZE, OnSetMarqueeSize)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

CPercentProgressCtrl::CPercentProgressCtrl()
    : m_bShowPercent(TRUE),
      m_clrBar(CLR_DEFAULT),
      m_clrBk(CLR_DEFAULT),
      m_clrText(CLR_DEFAULT),
      m_clrBarText(CLR_DEFAULT),
      m_nTextAlign(1),
      m_nPos(0),
      m_nStep(10),
      m_nLower(0),
      m_nUpper(100),
      m_nMarqueeSize(20)
{
}

CPercentProgressCtrl::~CPercentProgressCtrl() = default;  // the vertical font goes with its owner

// An upper bound of 100 and a segment of 20 give (120 * 100 + 0.5) * 0.01 = 120.005 before
// TruncToInt. The lower bound plays no part.
int CPercentProgressCtrl::MarqueeUpper() const
{
    return TruncToInt(((100.0 + m_nMarqueeSize) * m_nUpper + 0.5) * 0.01);
}

void CPercentProgressCtrl::Redraw()
{
    // RDW_UPDATENOW paints before the call returns, so progress shows even while the thread is too
    // busy to fetch its messages.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CPercentProgressCtrl::SetPosition(int nPos)
{
    int previous = m_nPos;
    m_nPos = nPos;
    if (m_nPos < m_nLower)
        m_nPos = m_nLower;
    // In marquee mode the position may go past m_nUpper, so the limit depends on the style at the
    // moment of the call.
    int upper = IsMarquee() ? MarqueeUpper() : m_nUpper;
    if (m_nPos > upper)
        m_nPos = upper;
    Redraw();
    return previous;
}

LRESULT CPercentProgressCtrl::OnSetRange(WPARAM, LPARAM lParam)
{
    // Both bounds are unsigned 16-bit words here, 0 to 65535; a negative or larger bound needs
    // PBM_SETRANGE32.
    return OnSetRange32(LOWORD(lParam), HIWORD(lParam));
}

LRESULT CPercentProgressCtrl::OnSetPos(WPARAM wParam, LPARAM)
{
    return SetPosition(static_cast<int>(wParam));
}

LRESULT CPercentProgressCtrl::OnDeltaPos(WPARAM wParam, LPARAM)
{
    // The cast back to int lets a negative step arrive through the unsigned wParam.
    return SetPosition(m_nPos + static_cast<int>(wParam));
}

LRESULT CPercentProgressCtrl::OnSetStep(WPARAM wParam, LPARAM)
{
    int previous = m_nStep;
    m_nStep = static_cast<int>(wParam);
    return previous;
}

LRESULT CPercentProgressCtrl::OnStepIt(WPARAM, LPARAM)
{
    // Past one end the step wraps round to the other.
    int next = m_nPos + m_nStep;
    // In the range 0 to 100, 95 with step 10 gives 105 and wraps to 5; 5 with step -10 gives -5
    // and wraps to 95. Landing exactly on an end does not wrap. A step longer than the range can
    // still fall outside after one wrap, and SetPosition then clamps it.
    if (next < m_nLower)
        next = m_nUpper - (m_nLower - next);
    else if (next > m_nUpper)
        next = m_nLower + (next - m_nUpper);
    return SetPosition(next);
}

LRESULT CPercentProgressCtrl::OnSetRange32(WPARAM wParam, LPARAM lParam)
{
    // The old bounds are packed into 16 bits each, so larger ones come back cut; PBM_GETRANGE
    // gives them whole.
    LRESULT previous = MAKELONG(static_cast<WORD>(m_nLower), static_cast<WORD>(m_nUpper));
    m_nLower = static_cast<int>(wParam);
    m_nUpper = static_cast<int>(lParam);
    return previous;
}

LRESULT CPercentProgressCtrl::OnGetRange(WPARAM wParam, LPARAM lParam)
{
    // A null lParam is allowed: the caller then gets just the one bound that wParam picks, the
    // lower when it is not zero.
    if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
        range->iLow = m_nLower;
        range->iHigh = m_nUpper;
    }
    return wParam ? m_nLower : m_nUpper;
}

LRESULT CPercentProgressCtrl::OnGetPos(WPARAM, LPARAM)
{
    return m_nPos;
}

// rColour is the member itself. The value returned is unresolved, so a caller that hands it back
// later restores CLR_DEFAULT and not a fixed colour.
LRESULT CPercentProgressCtrl::StoreColour(COLORREF& rColour, LPARAM lParam)
{
    COLORREF previous = rColour;
    rColour = static_cast<COLORREF>(lParam);
    Redraw();
    return previous;
}

LRESULT CPercentProgressCtrl::OnSetBarColor(WPARAM, LPARAM lParam)
{
    return StoreColour(m_clrBar, lParam);
}

LRESULT CPercentProgressCtrl::OnSetBkColor(WPARAM, LPARAM lParam)
{
    return StoreColour(m_clrBk, lParam);
}

LRESULT CPercentProgressCtrl::OnSetTextColor(WPARAM, LPARAM lParam)
{
    return StoreColour(m_clrText, lParam);
}

LRESULT CPercentProgressCtrl::OnSetBarTextColor(WPARAM, LPARAM lParam)
{
    return StoreColour(m_clrBarText, lParam);
}

LRESULT CPercentProgressCtrl::OnGetBarColor(WPARAM, LPARAM)
{
    return Resolved(m_clrBar, COLOR_HIGHLIGHT);
}

LRESULT CPercentProgressCtrl::OnGetBkColor(WPARAM, LPARAM)
{
    return Resolved(m_clrBk, COLOR_BTNFACE);
}

LRESULT CPercentProgressCtrl::OnGetTextColor(WPARAM, LPARAM)
{
    return Resolved(m_clrText, COLOR_WINDOWTEXT);
}

LRESULT CPercentProgressCtrl::OnGetBarTextColor(WPARAM, LPARAM)
{
    return Resolved(m_clrBarText, COLOR_WINDOW);
}

LRESULT CPercentProgressCtrl::OnSetMarquee(WPARAM wParam, LPARAM lParam)
{
    // Stopping the marquee does not bring the percentage back: that takes PPCM_SHOWPERCENT.
    m_bShowPercent = FALSE;
    if (wParam) {
        ModifyStyle(0, PBS_MARQUEE);
        // lParam is the time between moves in milliseconds. Starting again with the same timer id
        // replaces the timer, so no second one runs beside it.
        SetTimer(kMarqueeTimer, static_cast<UINT>(lParam));
    } else {
        KillTimer(kMarqueeTimer);
        ModifyStyle(PBS_MARQUEE, 0);
    }
    Redraw();
    return static_cast<LRESULT>(wParam);
}

LRESULT CPercentProgressCtrl::OnShowPercent(WPARAM wParam, LPARAM)
{
    BOOL previous = m_bShowPercent;
    m_bShowPercent = static_cast<BOOL>(wParam);
    Redraw();
    return previous;
}

LRESULT CPercentProgressCtrl::OnSetTextAlign(WPARAM wParam, LPARAM)
{
    int previous = m_nTextAlign;
    m_nTextAlign = static_cast<int>(wParam);
    Redraw();
    return previous;
}

LRESULT CPercentProgressCtrl::OnSetMarqueeSize(WPARAM wParam, LPARAM)
{
    m_nMarqueeSize = static_cast<int>(wParam);
    Redraw();
    return static_cast<LRESULT>(wParam);
}

BOOL CPercentProgressCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;  // painting covers every pixel: no separate erase, no flicker
}

void CPercentProgressCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kMarqueeTimer)
        return;
    int position = static_cast<int>(SendMessage(PBM_GETPOS));
    // The turn and the first move back fall in the same tick: with a limit of 120, position 120
    // sends 119. The test is >= and not ==, because a smaller segment or range can leave the
    // position beyond the new limit.
    if (s_nMarqueeDir == 1 && position >= MarqueeUpper())
        s_nMarqueeDir = -1;
    else if (s_nMarqueeDir == -1 && position <= m_nLower)
        s_nMarqueeDir = 1;
    // A position below zero passes through the unsigned wParam and is cast back to int in
    // OnSetPos.
    SendMessage(PBM_SETPOS, static_cast<WPARAM>(position + s_nMarqueeDir));
}
