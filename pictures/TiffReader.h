// TIFF pictures through libtiff, from the bytes in memory: every page in order, each its own
// PDF page. Bilevel CCITT data copied unchanged where the PDF reads it so, after a full decode
// proves it; everything else decoded and written losslessly (Flate): grey either way round, RGB,
// palettes, CMYK, 16 bits, strips and tiles, alpha as a soft mask.
#pragma once
#include "Picture.h"

#include <atomic>
#include <cstddef>

class RowSink;

// rows, when given, sees the first page's rows. With helpers, the pages of a multi-page file are
// proved side by side by the threads that join.
PictureVerdict ProveTiff(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                         RowSink* rows = nullptr, IProofHelpers* helpers = nullptr,
                         PageStreams streams = PageStreams::Made);

// The most ProveTiff holds for these bytes: every page's compressed copy and the largest page's
// decoding; 0 when the file cannot be opened.
unsigned long long TiffProvingMemory(const unsigned char* data, size_t size);
