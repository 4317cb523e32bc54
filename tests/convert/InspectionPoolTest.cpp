// The pool's memory: what it holds at once stays under its budget, and a picture larger than the
// budget is read and inspected alone.
#include "FileBytes.h"
#include "HostTools.h"
#include "InspectionPool.h"
#include "MemoryBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

// What the pool reserves for a picture: its bytes and the decoder's memory for them.
unsigned long long NeedOf(const std::string& path)
{
    const std::string bytes = ReadFileBytes(path);
    return bytes.size() + InspectionMemoryOf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Takes and gives back every picture in order, as the writer does; the problems met, in order.
std::vector<ConvertProblem> TakeAll(CInspectionPool& pool, size_t count)
{
    std::atomic<bool> stop{false};
    std::vector<ConvertProblem> problems;
    for (int index = 0; index < static_cast<int>(count); ++index) {
        const InspectedPicture* picture = pool.Take(index, stop);
        problems.push_back(picture ? picture->problem : ConvertProblem::CannotRead);
        pool.Release(index);
    }
    return problems;
}

TEST(InspectionPool, TwoHugeProgressivePicturesSideBySideStayUnderTheBudget)
{
    // Each holds 183 MiB of coefficients while it is inspected: two at once would pass the budget.
    const std::vector<std::string> paths(2, FixturePath("huge-progressive.jpg"));
    CInspectionPool pool(paths, 2, kMemoryBudget);
    EXPECT_EQ(TakeAll(pool, paths.size()), std::vector<ConvertProblem>(2, ConvertProblem::None));
    EXPECT_GT(2 * pool.PeakInFlight(), kMemoryBudget);
    EXPECT_LE(pool.PeakInFlight(), kMemoryBudget);
}

TEST(InspectionPool, APictureLargerThanTheBudgetRunsAlone)
{
    const std::vector<std::string> paths = {FixturePath("rgb-progressive.jpg"), FixturePath("noise-400x300.jpg"),
                                            FixturePath("rgb-progressive.jpg"), FixturePath("red.jpg")};
    // A budget smaller than any picture: each one is read and inspected with nothing else held.
    CInspectionPool alone(paths, 4, 1);
    EXPECT_EQ(TakeAll(alone, paths.size()), std::vector<ConvertProblem>(paths.size(), ConvertProblem::None));
    unsigned long long largest = 0;
    for (const std::string& path : paths)
        largest = std::max(largest, NeedOf(path));
    EXPECT_EQ(alone.PeakInFlight(), largest);
}

}  // namespace
