// The colour kind the PDF writer needs for a loaded picture.
#pragma once

#include "PdfColour.h"

class CJpegImage;

PdfColour PageColourOf(const CJpegImage& image);
