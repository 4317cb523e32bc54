// The window's thumbnails within their bound: the ones seen longest ago go first, a picture's new
// thumbnail takes its old one's place, and one larger than the bound is not kept.
#include "ThumbnailCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A thumbnail of `bytes` bytes (a multiple of 4).
Thumbnail OfSize(size_t bytes)
{
    Thumbnail thumbnail;
    thumbnail.width = static_cast<unsigned>(bytes / 4);
    thumbnail.height = 1;
    thumbnail.pixels.assign(bytes, 0);
    return thumbnail;
}

struct Step {
    char what;      // 'p' put, 'f' find (seen)
    PictureId id;
    size_t bytes;   // put only
    const char* kept;  // the ids kept afterwards, in id order
    size_t total;
};

std::string Kept(const ThumbnailCache& cache)
{
    std::string ids;
    for (PictureId id = 1; id <= 9; ++id)
        ids += cache.Has(id) ? std::to_string(id) : "";
    return ids;
}

TEST(ThumbnailCache, DropsTheOnesSeenLongestAgoFirst)
{
    ThumbnailCache cache(100);
    const Step kSteps[] = {
        {'p', 1, 40, "1", 40},
        {'p', 2, 40, "12", 80},
        {'f', 1, 0, "12", 80},      // 1 seen after 2
        {'p', 3, 40, "13", 80},     // 2 goes
        {'p', 4, 20, "134", 100},   // exactly at the bound
        {'p', 3, 8, "134", 68},     // a new thumbnail for 3 takes the old one's place
        {'p', 5, 60, "345", 88},    // 1 goes (seen before 3 and 4), then there is room
        {'p', 6, 120, "345", 88},   // larger than the bound: not kept, nothing dropped for it
        {'f', 9, 0, "345", 88},     // never made
        {'p', 7, 100, "7", 100},    // all the others go
    };
    for (const Step& step : kSteps) {
        if (step.what == 'p')
            cache.Put(step.id, OfSize(step.bytes));
        else
            cache.Find(step.id);
        EXPECT_EQ(Kept(cache), step.kept) << step.what << step.id;
        EXPECT_EQ(cache.Bytes(), step.total) << step.what << step.id;
    }
    ASSERT_NE(cache.Find(7), nullptr);
    EXPECT_EQ(cache.Find(7)->Bytes(), 100u);
    EXPECT_EQ(cache.Find(3), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_EQ(cache.Count(), 0u);
}

TEST(ThumbnailCache, HoldsAtMostItsBoundOverManyPictures)
{
    // 2,000 photos' thumbnails at 144 dots per inch (192 x 144) pass 64 MiB by far.
    ThumbnailCache cache;
    for (PictureId id = 1; id <= 2000; ++id) {
        cache.Put(id, OfSize(192 * 144 * 4));
        ASSERT_LE(cache.Bytes(), ThumbnailCache::kMostBytes);
    }
    EXPECT_TRUE(cache.Has(2000));
    EXPECT_FALSE(cache.Has(1));
    EXPECT_EQ(cache.Count(), ThumbnailCache::kMostBytes / (192 * 144 * 4));
}

}  // namespace
