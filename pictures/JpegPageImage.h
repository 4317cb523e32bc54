// The image a JPEG page carries: the file's bytes unchanged, as one piece of a DCT stream.
#pragma once
#include "PdfImage.h"

#include <cstddef>

struct JpegFacts;

// bytes stay the caller's and must last until the page is written.
PdfImage JpegPageImage(const JpegFacts& facts, const unsigned char* bytes, size_t size);
