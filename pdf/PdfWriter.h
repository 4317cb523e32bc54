// The PDF writer as the conversion run uses it: one output file per process, one page per JPEG file.
#pragma once
#include "PdfColour.h"
#include "PdfPagePlan.h"

#include <atomic>
#include <cstddef>

// Call in this order: pdf_open once, a page per picture, pdf_flush, pdf_close.
// Every function returns 1 on success and 0 on failure.
// The writer keeps one document per process in unguarded module state: one thread at a time may
// use it, from pdf_open to pdf_close.

// Creates (or empties) the output file and writes the PDF header. A document still open is first
// finished and closed, as pdf_close would.
int pdf_open(const char* path);

// Copies the file's bytes unchanged as one page of width x height points; colour is a PdfColour.
// A refused page writes nothing and leaves the document whole.
int pdf_add_jpeg_file(const char* path, int width, int height, int colour);
int pdf_add_jpeg_data(const unsigned char* data, size_t length, int width, int height, int colour);
// The same on a page of plan's size and drawing (see PdfPagePlan.h); width and height are the
// picture's stored pixels.
int pdf_add_jpeg_page(const unsigned char* data, size_t length, int width, int height, int colour,
                      const PdfPagePlan& plan);
// As pdf_add_jpeg_page, but the copy ends early once stop is set: the page is then taken back whole,
// the file and the document are as they were before it, and the result is PDF_PAGE_STOPPED.
enum { PDF_PAGE_STOPPED = 2 };
int pdf_add_jpeg_page_until(const unsigned char* data, size_t length, int width, int height, int colour,
                            const PdfPagePlan& plan, const std::atomic<bool>& stop);

// 0 when any byte of the document so far could not be written.
int pdf_flush();

// Writes the closing sections and closes the file. 0 when the file is not a complete PDF: any write
// of it failed, it was never opened, or it has no document.
int pdf_close();
