// The bounds every proof of a decoded picture keeps, whatever its kind.
#pragma once

// A picture whose decoded samples (width x height x components x bytes per sample, its alpha
// included) would pass this is refused before it is decoded: a PDF reader must hold that much to
// show the page, more than a 32-bit program can count on, and a file that small and claiming more
// is a decoding bomb.
constexpr unsigned long long kMaxDecodedPictureBytes = 1ull << 30;

// How many rows a decoder goes between two looks at the stop flag: often enough for a tenth of a
// second on the widest rows allowed.
constexpr int kRowsBetweenStopChecks = 16;
