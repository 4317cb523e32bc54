// JPEG pictures: inspected whole, then carried unchanged as DCT data, with the colour profile,
// orientation and resolution their headers record.
#pragma once
#include "Picture.h"

#include <atomic>
#include <cstddef>

PictureVerdict ProveJpeg(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out);
// The same, handing the inspection's reduced rows to preview's sink (for a thumbnail), when given.
struct JpegPreview;
PictureVerdict ProveJpegKeepingRows(const unsigned char* data, size_t size, const std::atomic<bool>* stop,
                                    ProvenPicture* out, JpegPreview* preview);

// The resolution the file records: a JFIF marker's density in inches or centimetres, else Exif's;
// xDpi and yDpi are left as they are when it records none.
struct JpegFacts;
void ReadJpegResolution(const JpegFacts& facts, const unsigned char* data, size_t size, double* xDpi, double* yDpi);

// The most ProveJpeg holds for these bytes: the decoder's memory and a joined profile; 0 when the
// header cannot be read.
unsigned long long JpegProvingMemory(const unsigned char* data, size_t size);
