// A page's own objects around its image: the page, its content stream, the stream's length and the
// resources that name the image.
#pragma once
#include "PdfObjectParts.h"
#include "PdfPagePlan.h"

#include <vector>

class CPdfObjectTable;

struct PdfPageNumbers {
    unsigned page;
    unsigned content;
    unsigned contentLength;
    unsigned resources;
};
PdfPageNumbers ReservePageNumbers(CPdfObjectTable& objects);

struct PdfPageDrawing {
    PdfPagePlan plan;
    unsigned parent;       // the page tree's node
    unsigned image;        // the image object
    unsigned imageIndex;   // the image is /I followed by this
    const char* procSet;   // ImageB, ImageC or ImageI
};
// The four objects, in the order of their numbers.
void AddPageParts(const PdfPageNumbers& numbers, const PdfPageDrawing& drawing, std::vector<PdfObjectPart>& parts);
