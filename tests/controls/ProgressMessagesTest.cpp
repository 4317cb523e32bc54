// The progress bar's message interface: what each message returns and what it leaves stored, read
// back through the bar's own messages. The bar answers them itself: the system's bar never sees them.
#include "ControlHost.h"
#include "PercentProgressCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Sends messages to a subclassed progress bar and checks both the result of each send and the
// state that later messages read back. The fixture makes a smooth bar before each test, and Attach
// replaces it when a case needs another style. Some settings are seen only through the previous
// value that the next set returns, so the order of the sends is part of what these tests check.
class ProgressMessages : public ::testing::Test {
protected:
    void SetUp() override { Attach(PBS_SMOOTH); }
    void TearDown() override
    {
        if (m_bar.GetSafeHwnd())
            DestroyWindow(m_bar.GetSafeHwnd());
    }
    void Attach(DWORD style)
    {
        // The object is attached to one window at a time, so the old bar has to go before the new
        // one is subclassed.
        if (m_bar.GetSafeHwnd())
            DestroyWindow(m_bar.GetSafeHwnd());
        HWND bar = m_host.AddChild(PROGRESS_CLASSA, 1002, style, {10, 10, 210, 30});
        ASSERT_TRUE(m_bar.SubclassWindow(bar));
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return m_bar.SendMessage(message, wParam, lParam);
    }
    int Pos() { return static_cast<int>(Send(PBM_GETPOS)); }
    // For PBM_GETRANGE, TRUE in wParam asks for the lower bound and FALSE for the upper one.
    int Lower() { return static_cast<int>(Send(PBM_GETRANGE, TRUE)); }
    int Upper() { return static_cast<int>(Send(PBM_GETRANGE, FALSE)); }
    bool PercentShown()
    {
        // The switch answers with its previous value: read it and put it back.
        BOOL shown = static_cast<BOOL>(Send(PPCM_SHOWPERCENT, TRUE));
        Send(PPCM_SHOWPERCENT, static_cast<WPARAM>(shown));
        return shown != 0;
    }

    ControlHost m_host;
    CPercentProgressCtrl m_bar;
};

TEST_F(ProgressMessages, NewBarHasItsDefaults)
{
    EXPECT_EQ(Pos(), 0);
    EXPECT_EQ(Lower(), 0);
    EXPECT_EQ(Upper(), 100);
    // Both fields start at -1, a value the bar would not give here, so a field left unwritten
    // fails the checks below.
    PBRANGE range = {-1, -1};
    EXPECT_EQ(Send(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_TRUE(PercentShown());
    // The step and the alignment are read by setting them: each send returns the value it
    // replaces, here the defaults 10 and 1.
    EXPECT_EQ(Send(PBM_SETSTEP, 3), 10);
    EXPECT_EQ(Send(PPCM_SETTEXTALIGN, 0), 1);
    EXPECT_EQ(Send(PPCM_SETMARQUEESIZE, 20), 20);
    // Every colour starts as the default and reads back as its system colour.
    EXPECT_EQ(static_cast<COLORREF>(Send(PPCM_GETBARCOLOR)), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(static_cast<COLORREF>(Send(PPCM_GETBKCOLOR)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(static_cast<COLORREF>(Send(PPCM_GETTEXTCOLOR)), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(static_cast<COLORREF>(Send(PPCM_GETBARTEXTCOLOR)), GetSysColor(COLOR_WINDOW));
}

// One message sent to a bar after prepare has given it a position and a step. expectedResult is
// what the send returns, and expectedPos is what PBM_GETPOS gives afterwards.
struct PositionCase {
    const char* name;
    DWORD style;
    std::function<void(CPercentProgressCtrl&)> prepare;
    UINT message;
    WPARAM wParam;
    LRESULT expectedResult;
    int expectedPos;
};

void SetPos(CPercentProgressCtrl& bar, int pos) { bar.SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos)); }

TEST_F(ProgressMessages, PositionMessagesClampWrapAndReturnThePreviousPosition)
{
    // Builds a prepare function. The inner lambda captures by value because it is called long
    // after at() has returned and its parameters are gone.
    auto at = [](int pos, int step = 10) {
        return [pos, step](CPercentProgressCtrl& bar) {
            SetPos(bar, pos);
            bar.SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step));
        };
    };
    auto nothing = [](CPercentProgressCtrl&) {};
    // In the step cases 95 + 10 is 105, 5 past the upper bound, so the bar ends at 5; 5 - 10 is
    // -5, which counts back from 100 to 95. 90 + 10 lands on 100 exactly, which is still inside
    // the range and does not wrap. A marquee can be set as far as 120, but its step wraps at 100
    // like any other.
    const std::vector<PositionCase> cases = {
        {"set within the range", 0, nothing, PBM_SETPOS, 42, 0, 42},
        {"set above the range stops at the upper bound", 0, at(30), PBM_SETPOS, 150, 30, 100},
        {"set below the range stops at the lower bound", 0, at(30), PBM_SETPOS, static_cast<WPARAM>(-5), 30, 0},
        {"a marquee runs past the upper bound to 120", PBS_MARQUEE, at(30), PBM_SETPOS, 150, 30, 120},
        {"a marquee stops at the lower bound too", PBS_MARQUEE, at(30), PBM_SETPOS, static_cast<WPARAM>(-5), 30, 0},
        {"delta adds to the position", 0, at(50), PBM_DELTAPOS, 30, 50, 80},
        {"delta is clamped", 0, at(50), PBM_DELTAPOS, 70, 50, 100},
        {"negative delta", 0, at(50), PBM_DELTAPOS, static_cast<WPARAM>(-80), 50, 0},
        {"step within the range", 0, at(40), PBM_STEPIT, 0, 40, 50},
        {"step past the upper bound wraps to the start", 0, at(95), PBM_STEPIT, 0, 95, 5},
        {"step below the lower bound wraps to the end", 0, at(5, -10), PBM_STEPIT, 0, 5, 95},
        {"a step onto the upper bound stays there", 0, at(90), PBM_STEPIT, 0, 90, 100},
        {"a step larger than the range ends at a bound", 0, at(50, 1000), PBM_STEPIT, 0, 50, 100},
        {"a negative step larger than the range", 0, at(50, -1000), PBM_STEPIT, 0, 50, 0},
        {"a marquee's step wraps at the plain upper bound", PBS_MARQUEE, at(95), PBM_STEPIT, 0, 95, 5},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Attach(PBS_SMOOTH | c.style);
        c.prepare(m_bar);

        // Both sides are cut to int, so the comparison does not depend on how wide LRESULT is.
        EXPECT_EQ(static_cast<int>(Send(c.message, c.wParam)), static_cast<int>(c.expectedResult));
        EXPECT_EQ(Pos(), c.expectedPos);
    }
}

TEST_F(ProgressMessages, RangeIsStoredUnchangedAndTheOldOneComesBackPacked)
{
    SetPos(m_bar, 40);
    // The result holds the replaced range, with the lower bound 0 in the low word and the upper
    // bound 100 in the high word.
    EXPECT_EQ(Send(PBM_SETRANGE, 0, MAKELPARAM(100, 200)), MAKELPARAM(0, 100));
    EXPECT_EQ(Lower(), 100);
    EXPECT_EQ(Upper(), 200);
    EXPECT_EQ(Pos(), 40) << "the position waits for the next change to be clamped";
    // 40 + 1 is 41, below the new lower bound of 100, so the position becomes 100 while the send
    // still returns the old 40.
    EXPECT_EQ(Send(PBM_DELTAPOS, 1), 40);
    EXPECT_EQ(Pos(), 100);

    // The 16-bit form takes both bounds as unsigned numbers.
    Send(PBM_SETRANGE, 0, MAKELPARAM(0, 40000));
    // 40000 is above 32767, so reading the word as a signed number would give -25536 instead.
    EXPECT_EQ(Upper(), 40000);

    // Neither bound survives the packing below whole: -50 becomes 0xFFCE, and 70000 keeps only
    // 70000 - 65536 = 4464.
    Send(PBM_SETRANGE32, static_cast<WPARAM>(-50), 70000);
    EXPECT_EQ(Lower(), -50);
    EXPECT_EQ(Upper(), 70000);
    // Only the low 16 bits of each old bound come back.
    EXPECT_EQ(static_cast<DWORD>(Send(PBM_SETRANGE32, 0, 100)), static_cast<DWORD>(MAKELONG(0xFFCE, 70000 & 0xFFFF)));
}

TEST_F(ProgressMessages, MarqueeBoundGrowsWithTheSegmentSize)
{
    // bound is the furthest position a marquee reaches with this range and segment. For 7 and 33,
    // 133 * 7 + 0.5 is 931.5, and a hundredth of that is cut to 9. For 1 and 50 the result is
    // 1.505, cut to 1, so a very short range gains nothing from its segment.
    struct BoundCase {
        int upper;
        int segment;
        int bound;
    };
    // trunc(((100 + segment) * upper + 0.5) / 100)
    for (const BoundCase& c : {BoundCase{100, 20, 120}, BoundCase{100, 50, 150}, BoundCase{200, 20, 240},
                               BoundCase{7, 33, 9}, BoundCase{100, 0, 100}, BoundCase{1, 50, 1}}) {
        SCOPED_TRACE(std::to_string(c.upper) + " with segment " + std::to_string(c.segment));
        Attach(PBS_SMOOTH | PBS_MARQUEE);
        Send(PBM_SETRANGE32, 0, c.upper);
        Send(PPCM_SETMARQUEESIZE, static_cast<WPARAM>(c.segment));

        // The position asked for is far past every bound in the table, so what is stored after
        // clamping is the bound itself.
        Send(PBM_SETPOS, 1000000);

        EXPECT_EQ(Pos(), c.bound);
    }
}

TEST_F(ProgressMessages, ColourSettersReturnTheStoredValueAndGettersResolveTheDefault)
{
    // Pairs a setter with its getter and with the system colour that the getter gives while the
    // stored value is CLR_DEFAULT.
    struct ColourCase {
        const char* name;
        UINT set;
        UINT get;
        int systemColour;
    };
    const ColourCase cases[] = {
        {"bar", PBM_SETBARCOLOR, PPCM_GETBARCOLOR, COLOR_HIGHLIGHT},
        {"background", PBM_SETBKCOLOR, PPCM_GETBKCOLOR, COLOR_BTNFACE},
        {"text", PPCM_SETTEXTCOLOR, PPCM_GETTEXTCOLOR, COLOR_WINDOWTEXT},
        {"bar text", PPCM_SETBARTEXTCOLOR, PPCM_GETBARTEXTCOLOR, COLOR_WINDOW},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The setter returns the raw stored value, so CLR_DEFAULT itself shows here, while the
        // getter would have answered with the system colour.
        EXPECT_EQ(static_cast<COLORREF>(Send(c.set, 0, RGB(1, 2, 3))), CLR_DEFAULT);
        EXPECT_EQ(static_cast<COLORREF>(Send(c.get)), RGB(1, 2, 3));
        EXPECT_EQ(static_cast<COLORREF>(Send(c.set, 0, CLR_DEFAULT)), RGB(1, 2, 3));
        EXPECT_EQ(static_cast<COLORREF>(Send(c.get)), GetSysColor(c.systemColour));
        // Stored as given, whatever it is.
        Send(c.set, 0, 0x12345678);
        // The stored value has a top byte that is not zero, which RGB() cannot produce, and it
        // comes back without being masked.
        EXPECT_EQ(static_cast<COLORREF>(Send(c.set, 0, CLR_DEFAULT)), 0x12345678u);
    }
}

TEST_F(ProgressMessages, FlagsAndAlignmentComeBackAsStored)
{
    EXPECT_EQ(Send(PPCM_SHOWPERCENT, FALSE), TRUE);
    EXPECT_EQ(Send(PPCM_SHOWPERCENT, TRUE), FALSE);
    EXPECT_EQ(Send(PPCM_SETTEXTALIGN, 2), 1);
    // 7 is none of the alignments 0, 1 and 2, yet it is stored and comes back from the next set.
    EXPECT_EQ(Send(PPCM_SETTEXTALIGN, 7), 2);
    EXPECT_EQ(Send(PPCM_SETTEXTALIGN, 0), 7);
    // This message returns the size it was given, not the one it replaces: 35 comes back from the
    // first send, although a new bar's segment is 20.
    EXPECT_EQ(Send(PPCM_SETMARQUEESIZE, 35), 35);
    EXPECT_EQ(Send(PPCM_SETMARQUEESIZE, static_cast<WPARAM>(-4)), -4);
}

TEST_F(ProgressMessages, MarqueeSwitchSetsTheStyleAndTurnsThePercentageOffBothWays)
{
    EXPECT_EQ(Send(PBM_SETMARQUEE, TRUE, 1000), TRUE);
    EXPECT_TRUE(m_bar.GetStyle() & PBS_MARQUEE);
    EXPECT_FALSE(PercentShown());

    // The percentage is switched on again first; otherwise it would still be off from the first
    // half, and the check after switching the marquee off would prove nothing.
    Send(PPCM_SHOWPERCENT, TRUE);
    EXPECT_EQ(Send(PBM_SETMARQUEE, FALSE), FALSE);
    EXPECT_FALSE(m_bar.GetStyle() & PBS_MARQUEE);
    EXPECT_FALSE(PercentShown());

    EXPECT_EQ(Send(PPCM_SHOWPERCENT, TRUE), FALSE);
    EXPECT_TRUE(PercentShown());
}

TEST_F(ProgressMessages, SystemBarNeverSeesTheMessages)
{
    Send(PBM_SETRANGE32, 0, 500);
    Send(PBM_SETPOS, 70);
    Send(PBM_SETSTEP, 20);
    Send(PBM_STEPIT);

    // Unsubclassing gives the window its original procedure back, so the messages below reach the
    // system's bar. It still has its own defaults, position 0 and upper bound 100, and not the 70
    // and 500 sent above.
    HWND bar = m_bar.UnsubclassWindow();

    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100);
    // The object no longer holds this handle, so TearDown would not destroy the window.
    DestroyWindow(bar);
}

}  // namespace
