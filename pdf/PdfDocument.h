// The document layer: a PDF's objects written front to back from one fixed-capacity record.
#pragma once
#include <cstddef>

struct PdfPagePlan;

enum {
    PDF_MAX_PAGES = 2048,
    PDF_OBJECTS_PER_PAGE = 5,
    // Object 0, the page tree, five per page and the catalog.
    PDF_XREF_SLOTS = 2 + PDF_OBJECTS_PER_PAGE * PDF_MAX_PAGES + 1,
    PDF_XREF_ENTRY_LENGTH = 20,
    PDF_HEADER_CAPACITY = 64,  // the 28-byte header and its NUL
    // The closing text and the page tree's Kids list at the page limit, with room to spare: 223,313
    // and 18,258 bytes are needed. PdfDocument.cpp works both out from the limit and the formats and
    // stops the build when a capacity falls short.
    PDF_TAIL_CAPACITY = 225596,
    PDF_KIDS_CAPACITY = 20480
};

// The ten-digit offset field of a cross-reference entry holds no more.
const unsigned long long PDF_MAX_OFFSET = 9999999999ULL;

struct PdfPageNode {
    PdfPageNode* next;
    unsigned page_object;
};

struct PdfDoc {
    PdfPageNode* first_page;
    PdfPageNode* last_page;
    unsigned page_count;
    char header_text[PDF_HEADER_CAPACITY];
    char tail_text[PDF_TAIL_CAPACITY];
    char xref_slots[PDF_XREF_SLOTS][PDF_XREF_ENTRY_LENGTH + 1];
    unsigned next_object;
    // 64-bit so that outputs of 4 GiB and more keep true offsets.
    unsigned long long byte_count;
    unsigned image_count;
};

// Writes the header; null when the record cannot be allocated.
PdfDoc* pdf_doc_create();

// Index -1 stands for the document's next_object.
void pdf_xref_set(PdfDoc* doc, int index, unsigned long long offset, char kind);

// 0 when the page was written, 1 when it was refused (nothing written) or its bytes could not all
// be written. colour is a PdfColour.
int pdf_doc_add_image(PdfDoc* doc, int width, int height, size_t length, const unsigned char* data, int colour);
// The same for a page of any size, the picture drawn as plan says; width and height stay the stored
// picture's pixels. A plan whose page or drawing no reader could take is refused.
int pdf_doc_add_page(PdfDoc* doc, int width, int height, size_t length, const unsigned char* data, int colour,
                     const PdfPagePlan& plan);

// Writes the closing sections and frees the document. The final byte count, or 0 when there are no
// pages or a write of the document failed.
unsigned long long pdf_doc_finish(PdfDoc* doc);
