// Where the progress bar's parts lie inside its frame: the bar (or marquee segment) and the empty
// parts before and after it along the bar's direction.
#pragma once
#include <windows.h>

struct ProgressParts {
    RECT bar;
    RECT before;     // toward the start of the bar (left, or bottom when vertical)
    RECT after;      // toward its end
    bool hasBefore;
    bool hasAfter;
};

// fraction: (position - lower) / (upper - lower); a marquee segment is marqueeSize percent long.
ProgressParts LayOutProgress(const RECT& inner, double fraction, bool vertical, bool marquee, int marqueeSize);

// Truncation toward zero, held inside int's range.
int TruncToInt(double value);
