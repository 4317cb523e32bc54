// The pool that looks at added pictures, without a window: each picture is looked at once, however
// often the window asks for it before it takes the result.
#include "HostTools.h"
#include "LookPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Results until the pool is idle, or what came within 10 s.
std::vector<LookResult> ResultsWhenIdle(CLookPool& pool)
{
    for (int i = 0; i < 1000 && pool.Busy(); ++i)
        Sleep(10);
    return pool.TakeResults();
}

}  // namespace

TEST(LookPool, APictureWhoseResultWaitsIsNotLookedAtAgain)
{
    // The window marks a picture looked at only when it takes the result; meanwhile it paints the row
    // and asks again, and a new addition queues every picture still marked waiting.
    CLookPool pool;
    pool.Start(nullptr, WM_APP, 32, 1);
    const LookRequest red{1, FixturePath("red.jpg")};
    const LookRequest facing{2, FixturePath("facing.jpg")};
    pool.SetWaiting({red});
    for (int i = 0; i < 1000 && pool.Busy(); ++i)
        Sleep(10);
    ASSERT_FALSE(pool.Busy());

    pool.Prefer(red);
    pool.SetWaiting({red, facing});
    pool.Prefer(red);
    const std::vector<LookResult> results = ResultsWhenIdle(pool);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].id, 1u);
    EXPECT_EQ(results[1].id, 2u);
    EXPECT_TRUE(results[0].look.checked);
    EXPECT_FALSE(results[0].look.thumbnail.Empty());

    // Once taken, a picture asked for again is looked at again: its thumbnail may have been dropped.
    pool.Prefer(red);
    const std::vector<LookResult> again = ResultsWhenIdle(pool);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].id, 1u);
}
