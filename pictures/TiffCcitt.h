// Whether a bilevel TIFF page's CCITT data can go into the PDF unchanged, and with what parameters.
#pragma once
#include "PdfImage.h"
#include "TiffLayout.h"

class TiffFile;

// True when the PDF's CCITTFaxDecode reads the page's one strip as it is: Group 4, or Group 3
// without fill bits, never uncompressed mode, bits in the PDF's order, one sample of one bit.
// image gets the filter, its parameters and the strip's bytes in the file.
bool CcittCopyOf(TiffFile& file, const TiffLayout& layout, PdfImage* image);
