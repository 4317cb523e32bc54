// Where the progress bar's parts lie inside its frame.
#include "ProgressLayout.h"

#include <climits>

namespace {

// Rounds to the nearest pixel, halves up: 15 percent of 250 is 37.5 and gives 38. The product is
// taken in 64 bits, since length times marqueeSize can exceed an int.
int SegmentLength(int length, int marqueeSize)
{
    long long segment = (static_cast<long long>(length) * marqueeSize + 50) / 100;
    return TruncToInt(static_cast<double>(segment));
}

ProgressParts LayOutHorizontal(const RECT& inner, double fraction, bool marquee, int marqueeSize)
{
    int width = inner.right - inner.left;
    // The sum is made in double, so that a far-off position is clamped by TruncToInt instead of
    // overflowing an int.
    int x = TruncToInt(inner.left + static_cast<double>(TruncToInt(width * fraction)));
    ProgressParts parts = {};
    if (!marquee) {
        parts.bar = {inner.left, inner.top, x, inner.bottom};
        parts.after = {x, inner.top, inner.right, inner.bottom};
        parts.hasAfter = true;
        return parts;
    }
    // The segment trails behind x and is cut at the frame. With inner 0 to 200 and size 40,
    // fraction 0.1 gives x 20 and start -60, so the bar is 0 to 20; fraction 1.25 gives x 250 and
    // start 170, so it is 170 to 200.
    int start = TruncToInt(static_cast<double>(x) - SegmentLength(width, marqueeSize));
    parts.bar = {start <= inner.left ? inner.left : start, inner.top, x >= inner.right ? inner.right : x,
                 inner.bottom};
    parts.hasBefore = start > inner.left;
    // Filled in even when hasBefore is false, and then it can be inverted: read the flag first.
    parts.before = {inner.left, inner.top, start, inner.bottom};
    parts.hasAfter = x < inner.right;
    parts.after = {x, inner.top, inner.right, inner.bottom};
    return parts;
}

ProgressParts LayOutVertical(const RECT& inner, double fraction, bool marquee, int marqueeSize)
{
    int height = inner.bottom - inner.top;
    // Measured up from the bottom, so y falls as the fraction grows.
    int y = TruncToInt(inner.bottom - static_cast<double>(TruncToInt(height * fraction)));
    ProgressParts parts = {};
    if (!marquee) {
        parts.bar = {inner.left, y, inner.right, inner.bottom};
        parts.after = {inner.left, inner.top, inner.right, y};
        parts.hasAfter = true;
        return parts;
    }
    int end = TruncToInt(static_cast<double>(y) + SegmentLength(height, marqueeSize));
    parts.bar = {inner.left, y <= inner.top ? inner.top : y, inner.right, end >= inner.bottom ? inner.bottom : end};
    parts.hasBefore = end < inner.bottom;
    parts.before = {inner.left, end, inner.right, inner.bottom};
    parts.hasAfter = y > inner.top;
    parts.after = {inner.left, inner.top, inner.right, y};
    return parts;
}

}  // namespace

int TruncToInt(double value)
{
    // Compared before the cast, because converting an out-of-range double to int is undefined.
    if (value >= INT_MAX)
        return INT_MAX;
    if (value <= INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

ProgressParts LayOutProgress(const RECT& inner, double fraction, bool vertical, bool marquee, int marqueeSize)
{
    return vertical ? LayOutVertical(inner, fraction, marquee, marqueeSize)
                    : LayOutHorizontal(inner, fraction, marquee, marqueeSize);
}
