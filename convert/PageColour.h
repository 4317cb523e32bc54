// The colour kind the PDF writer needs for an inspected picture.
#pragma once

#include "PdfColour.h"

struct JpegFacts;
class CJpegImage;

PdfColour PageColourOf(const JpegFacts& facts);
PdfColour PageColourOf(const CJpegImage& image);
