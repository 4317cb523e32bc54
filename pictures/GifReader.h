// GIF pictures: the first frame as a viewer shows it on the logical screen, its palette kept as
// Indexed, transparency as a colour key on the transparent index (a soft mask where the file gives
// no index for what lies around the frame). An animated GIF
// passes with a note that only its first frame is a page; every frame's data is proved all the same.
#pragma once
#include "Picture.h"

#include <atomic>
#include <cstddef>

class RowSink;

PictureVerdict ProveGif(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                        RowSink* rows = nullptr, PageStreams streams = PageStreams::Made);

// The most ProveGif holds for these bytes; 0 when the header cannot be read.
unsigned long long GifProvingMemory(const unsigned char* data, size_t size);
