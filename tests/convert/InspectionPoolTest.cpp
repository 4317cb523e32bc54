// The pool's memory: what it holds at once stays under its budget, a picture larger than the
// budget is read and inspected alone, and files are read into the blocks of pictures already written.
#include "FileBytes.h"
#include "HostTools.h"
#include "InspectionPool.h"
#include "MemoryBudget.h"
#include "PictureBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

// What the pool reserves for a picture read alone, worked out from what is known of the fixture:
// the block its file is read into (its size and an eighth more, in steps of 64 KiB) and the decoder's
// memory (256 KiB of its own, 16 bytes a column, and for a progressive picture every coefficient
// block of 8x8, at 128 bytes).
struct KnownPicture {
    const char* name;
    unsigned long long width;
    unsigned long long coefficientBlocks;  // progressive pictures only
};

unsigned long long NeedOf(const KnownPicture& picture)
{
    const unsigned long long kKiB = 1024;
    const unsigned long long fileSize = ReadFileBytes(FixturePath(picture.name)).size();
    const unsigned long long block = (fileSize + fileSize / 8 + 1 + 64 * kKiB - 1) / (64 * kKiB) * (64 * kKiB);
    return block + 256 * kKiB + 16 * picture.width + 128 * picture.coefficientBlocks;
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
    // 96x64 in 2x2 sampling: 12x8 blocks of luminance and 6x4 of each chrominance.
    const KnownPicture progressive = {"rgb-progressive.jpg", 96, 12 * 8 + 2 * 6 * 4};
    const KnownPicture noise = {"noise-400x300.jpg", 400, 0};  // 240 KB: noise compresses badly
    const KnownPicture red = {"red.jpg", 40, 0};
    const struct {
        const char* name;
        std::vector<KnownPicture> pictures;
    } cases[] = {
        {"one progressive picture", {progressive}},
        {"pictures of several sizes", {progressive, noise, progressive, red}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> paths;
        unsigned long long largest = 0;
        for (const KnownPicture& picture : c.pictures) {
            paths.push_back(FixturePath(picture.name));
            largest = std::max(largest, NeedOf(picture));
        }
        // A budget smaller than any picture: each one is read and inspected with nothing else held.
        CInspectionPool alone(paths, 4, 1);
        EXPECT_EQ(TakeAll(alone, paths.size()), std::vector<ConvertProblem>(paths.size(), ConvertProblem::None));
        EXPECT_EQ(alone.PeakInFlight(), largest);
    }
}

// Which idle block a file of some size is read into: never one too small for it, and not one it
// would mostly leave unused.
TEST(IdlePictureBlocks, AFileGetsTheSmallestBlockThatHoldsIt)
{
    const size_t kKiB = 1024;
    const struct {
        const char* name;
        size_t size;
        size_t expected;  // the capacity taken; 0 for none
    } cases[] = {
        {"the same size as a block", 300 * kKiB, 300 * kKiB},
        {"between two blocks", 301 * kKiB, 400 * kKiB},
        {"larger than every block", 401 * kKiB, 0},
        {"so small that every block would be mostly unused", 100 * kKiB, 0},
        {"an empty file", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIdlePictureBlocks idle(4);
        for (size_t capacity : {400 * kKiB, 300 * kKiB}) {
            PictureBlock block;
            block.bytes.reset(new unsigned char[capacity]);
            block.capacity = capacity;
            EXPECT_EQ(idle.Keep(std::move(block)), 0u);
        }
        EXPECT_EQ(idle.TakeFitting(c.size).capacity, c.expected);
    }
}

TEST(IdlePictureBlocks, KeepsTheNewestBlocksUpToItsCount)
{
    CIdlePictureBlocks idle(2);
    unsigned long long letGo = 0;
    for (size_t capacity : {1000u, 2000u, 3000u}) {
        PictureBlock block;
        block.bytes.reset(new unsigned char[capacity]);
        block.capacity = capacity;
        letGo += idle.Keep(std::move(block));
    }
    EXPECT_EQ(letGo, 1000u) << "the oldest goes";
    EXPECT_EQ(idle.TakeFitting(1000).capacity, 2000u);
    EXPECT_EQ(idle.FreeAll(), 3000u);
    EXPECT_TRUE(idle.Empty());
}

}  // namespace
