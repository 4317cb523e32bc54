// A PNG's page: its image data copied unchanged where the PDF's Flate filter with the PNG
// predictor reads it as it is (not interlaced, no alpha, no tRNS), after a full decode proves it;
// otherwise decoded and written losslessly, alpha and a palette's partial transparency as a soft
// mask, a tRNS colour as a colour key.
#pragma once
#include "PngChunks.h"

#include <atomic>

// Whether the page's stream is the file's image data as it is.
bool PngDataIsCopied(const PngLayout& layout);

class RowSink;

// rows, when given, sees every decoded row (for a thumbnail).
PictureVerdict ProvePngPage(const unsigned char* data, size_t size, const PngLayout& layout,
                            const std::atomic<bool>* stop, ProvenPicture* out, PicturePage* page,
                            RowSink* rows = nullptr, PageStreams streams = PageStreams::Made);

// The most proving the page holds, its compressed copy included.
unsigned long long PngPageMemory(const PngLayout& layout);
