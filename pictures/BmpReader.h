// BMP pictures: headers of every Windows and OS/2 version, 1 to 32 bits, RLE4 and RLE8, bit
// fields, either row order. Decoded row by row and written losslessly (Flate); palettes kept as
// Indexed, a real alpha channel as a soft mask.
#pragma once
#include "Picture.h"

#include <atomic>
#include <cstddef>

class RowSink;

PictureVerdict ProveBmp(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                        RowSink* rows = nullptr, PageStreams streams = PageStreams::Made);

// The most ProveBmp holds for these bytes; 0 when the headers cannot be read.
unsigned long long BmpProvingMemory(const unsigned char* data, size_t size);
