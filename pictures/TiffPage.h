// One page of a TIFF proved and made into a PDF page: CCITT data copied as it is where the PDF's
// filter reads it unchanged (after a full decode proves it), everything else decoded and written
// losslessly.
#pragma once
#include "Picture.h"

#include <atomic>

class TiffFile;

// The profile of the page before, so that pages sharing one keep one copy.
struct TiffProfiles {
    PdfBytes last;
};

class RowSink;

// rows, when given, sees every decoded row of the page (for a thumbnail).
PictureVerdict ProveTiffPage(TiffFile& file, const std::atomic<bool>* stop, TiffProfiles* profiles,
                             ProvenPicture* out, PicturePage* page, RowSink* rows = nullptr,
                             PageStreams streams = PageStreams::Made);

// The most proving the current page holds, its compressed copy included.
unsigned long long TiffPageMemory(TiffFile& file);
