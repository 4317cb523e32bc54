// What each reader's rows are, for a sink that looks at them: the form of the page's own samples.
#pragma once
#include "BmpHeader.h"
#include "PngChunks.h"
#include "RowSink.h"
#include "TiffLayout.h"

class TiffSamples;

// The rows PngSamples parts out (or the file's own where they are copied).
RowForm PngRowForm(const PngLayout& layout);
// The rows TiffSamples makes.
RowForm TiffRowForm(const TiffLayout& layout, const TiffSamples& samples);
// The rows BmpReader writes: the stored indices (RLE4 packed again), else BmpPixels' samples.
RowForm BmpRowForm(const BmpLayout& layout, int colourBits, int alphaBits);
