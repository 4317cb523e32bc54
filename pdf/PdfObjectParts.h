// Objects composed before anything of them is written: their text around bytes the caller holds,
// so that a page's whole size is known before its first byte goes out.
#pragma once
#include "PdfImage.h"

#include <string>
#include <vector>

struct PdfObjectPart {
    unsigned number = 0;  // 0: text between objects, no object of its own
    std::string head;     // "N 0 obj" and the dictionary, up to the stream's data
    std::vector<PdfBytes> data;
    std::string tail;     // after the data: "endstream", "endobj"
};

// What the parts come to in the file.
unsigned long long SizeOfParts(const std::vector<PdfObjectPart>& parts);
// The bytes of a stream given in pieces.
unsigned long long SizeOfPieces(const std::vector<PdfBytes>& pieces);
