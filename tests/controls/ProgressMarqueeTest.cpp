// The marquee: one step per tick of timer 1, bouncing between the lower bound and the extended upper
// bound, with one direction shared by every bar.
#include "ControlHost.h"
#include "PercentProgressCtrl.h"

#include <gtest/gtest.h>

namespace {

// Drives two bars in one host window, mostly by sending WM_TIMER by hand so that the steps can be
// counted, and uses the real timer with the pump where starting and stopping matter. The direction
// of travel is common to the bars and carries over from earlier ones, so the bouncing test first
// brings a bar to a bound, where the direction is known.
const UINT_PTR kMarqueeTimer = 1;

class ProgressMarquee : public ::testing::Test {
protected:
    void SetUp() override
    {
        Attach(m_first, 10);
        Attach(m_second, 40);
    }
    void TearDown() override
    {
        for (CPercentProgressCtrl* bar : {&m_first, &m_second}) {
            if (bar->GetSafeHwnd())
                DestroyWindow(bar->GetSafeHwnd());
        }
    }
    void Attach(CPercentProgressCtrl& bar, int top, DWORD style = PBS_SMOOTH | PBS_MARQUEE)
    {
        HWND window = m_host.AddChild(PROGRESS_CLASSA, 1002, style, {10, top, 210, top + 20});
        ASSERT_TRUE(bar.SubclassWindow(window));
    }
    static void Tick(CPercentProgressCtrl& bar, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            bar.SendMessage(WM_TIMER, kMarqueeTimer);
    }

    ControlHost m_host;
    CPercentProgressCtrl m_first;
    CPercentProgressCtrl m_second;
};

TEST_F(ProgressMarquee, BouncesAtTheBoundsAndTheDirectionIsSharedByEveryBar)
{
    // Whatever direction earlier bars left, a tick at the lower bound goes up.
    m_first.SetPos(0);
    Tick(m_first);
    ASSERT_EQ(m_first.GetPos(), 1);

    // From 1, 119 steps up reach 120, which is the range of 100 extended by a segment of 20. One
    // more tick turns round and gives 119.
    Tick(m_first, 119);
    EXPECT_EQ(m_first.GetPos(), 120) << "the segment slides out past the upper bound";
    Tick(m_first);
    EXPECT_EQ(m_first.GetPos(), 119);

    // The first bar's bounce turned the second one too.
    m_second.SetPos(50);
    Tick(m_second);
    EXPECT_EQ(m_second.GetPos(), 49);

    m_second.SetPos(0);
    Tick(m_second);
    EXPECT_EQ(m_second.GetPos(), 1);
    // The first bar still stands at 119 from its own bounce, so a step up gives 120 and a step
    // down would give 118.
    Tick(m_first);
    EXPECT_EQ(m_first.GetPos(), 120) << "and the second bar's bounce turned the first";
}

TEST_F(ProgressMarquee, OtherTimersAreIgnored)
{
    m_first.SetPos(30);
    m_first.SendMessage(WM_TIMER, 2);
    EXPECT_EQ(m_first.GetPos(), 30);
}

TEST_F(ProgressMarquee, SwitchedOnItRunsOnItsOwnAndSwitchedOffItStaysWhereItWas)
{
    m_first.SetPos(0);
    EXPECT_EQ(m_first.GetPos(), 0);
    m_first.SetMarquee(TRUE, 10);
    ASSERT_TRUE(PumpUntil([&] { return m_first.GetPos() >= 5; }));

    m_first.SetMarquee(FALSE, 0);
    int stopped = m_first.GetPos();
    PumpFor(150);
    EXPECT_EQ(m_first.GetPos(), stopped);
}

TEST_F(ProgressMarquee, PositionPastTheUpperBoundWaitsForTheNextChangeToBeClamped)
{
    m_first.SetPos(115);
    m_first.SetMarquee(FALSE, 0);
    EXPECT_EQ(m_first.GetPos(), 115);
    // 115 was within the marquee's bound of 120, but without the style the bound is 100. Moving by
    // zero counts as a change, so it is enough to clamp the position.
    m_first.OffsetPos(0);
    EXPECT_EQ(m_first.GetPos(), 100);
}

TEST_F(ProgressMarquee, MarqueeStyleFromTheStartHasNoTimer)
{
    m_second.SetPos(40);
    PumpFor(300);
    EXPECT_EQ(m_second.GetPos(), 40);
}

}  // namespace
