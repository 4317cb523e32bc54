// PNG pictures through libpng, from the bytes in memory: every chunk's CRC checked and every row
// decoded. Not interlaced and without transparency, the image data is copied unchanged as Flate
// data with the PNG predictor; otherwise it is written losslessly again, alpha as a soft mask.
#pragma once
#include "Picture.h"

#include <atomic>
#include <cstddef>

class RowSink;

PictureVerdict ProvePng(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                        RowSink* rows = nullptr, PageStreams streams = PageStreams::Made);

// The most ProvePng holds for these bytes; 0 when the header cannot be read.
unsigned long long PngProvingMemory(const unsigned char* data, size_t size);
