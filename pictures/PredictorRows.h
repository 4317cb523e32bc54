// An image's rows compressed as a PNG encoder would: each row filtered by the one of the five PNG
// filters that leaves the smallest differences, then compressed, for the PDF's Flate filter with
// predictor 15. Photos and smooth pictures compress far better so than as they are. A stream small
// enough is gathered whole and compressed at once (WholeFlate), a larger one as it comes (FlateRows).
// For a proof that makes no page streams it takes the rows and keeps nothing.
#pragma once
#include "FlateRows.h"
#include "WholeFlate.h"

#include <memory>

class PredictorRows {
public:
    // colors samples a pixel of bitsPerComponent bits (8 or 16), columns pixels a row, rows of them;
    // gathered whole up to largestWhole bytes of stream.
    PredictorRows(int colors, int bitsPerComponent, int columns, unsigned rows,
                  unsigned long long largestWhole = WholeFlate::kLargestWhole,
                  PageStreams streams = PageStreams::Made);
    bool Allocate();

    // One whole row; false when out of memory.
    bool Add(const unsigned char* row);
    // Ends the stream and hands it to the image, with the predictor's parameters.
    bool FinishInto(ProvenPicture* picture, PdfImage* image);

    // The most it holds, its compressed copy included, for memory estimates.
    static unsigned long long HeldBytes(int colors, int bitsPerComponent, int columns, unsigned rows);

private:
    void Filter(const unsigned char* row);

    const bool m_made;
    PdfFlateParms m_parms;
    size_t m_rowBytes;
    size_t m_pixelBytes;
    unsigned long long m_streamBytes;
    unsigned long long m_largestWhole;
    bool m_whole = false;
    WholeFlate m_gathered;
    FlateRows m_flate;
    std::unique_ptr<unsigned char[]> m_previous;    // the row above, zeros above the first
    std::unique_ptr<unsigned char[]> m_candidates;  // the row under each filter, its type first
};
