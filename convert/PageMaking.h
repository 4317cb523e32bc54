// What a picture's page is made of under the job's options: the plan, and the image, which is the
// file's own or, when a smaller PDF was asked for, a smaller encoding of it.
#pragma once
#include "JpegShrink.h"
#include "PagePlan.h"
#include "PdfImage.h"

#include <atomic>
#include <cstddef>

struct PageToWrite {
    PdfImage image;
    PdfPagePlan plan;
    bool madeSmaller = false;
    ShrunkJpeg smaller;  // what image points into when madeSmaller
};

// The picture as it would be carried unchanged.
struct PictureForPage {
    PdfImage image;           // its stream points into bytes (or the reader's buffers)
    int orientation = 1;      // the file's Exif value
    Resolution recorded;      // what the file records
    bool jpeg = false;        // bytes is a JPEG file carried whole, which a smaller PDF may encode again
    const unsigned char* bytes = nullptr;
    size_t size = 0;
};

// False only when the stop flag ended the work. A picture made smaller is upright, and its page
// the size the picture's own would have been, so that only its pixels change.
bool MakePage(const PictureForPage& picture, const PageOptions& options, int quarterTurns,
              const std::atomic<bool>* stop, PageToWrite* out);
