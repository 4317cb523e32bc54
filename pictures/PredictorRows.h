// An image's rows compressed as a PNG encoder would: each row filtered by the one of the five PNG
// filters that leaves the smallest differences, then compressed with zlib, for the PDF's Flate
// filter with predictor 15. Photos and smooth pictures compress far better so than as they are.
#pragma once
#include "FlateRows.h"

#include <memory>

class PredictorRows {
public:
    // colors samples a pixel of bitsPerComponent bits (8 or 16), columns pixels a row.
    PredictorRows(int colors, int bitsPerComponent, int columns);
    bool Allocate();

    // One whole row; false when out of memory.
    bool Add(const unsigned char* row);
    // Ends the stream and hands it to the image, with the predictor's parameters.
    bool FinishInto(ProvenPicture* picture, PdfImage* image);

    // What it holds besides the compressed copy, for memory estimates.
    static unsigned long long HeldBytes(int colors, int bitsPerComponent, int columns);

private:
    void Filter(const unsigned char* row);

    PdfFlateParms m_parms;
    size_t m_rowBytes;
    size_t m_pixelBytes;
    FlateRows m_flate;
    std::unique_ptr<unsigned char[]> m_previous;    // the row above, zeros above the first
    std::unique_ptr<unsigned char[]> m_candidates;  // the row under each filter, its type first
};
