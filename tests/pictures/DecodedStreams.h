// What the readers' pages hold, read back: an image stream's pieces joined, and inflated.
#pragma once
#include "PdfImage.h"

#include <string>

std::string JoinedStream(const PdfImage& image);
// Empty when the stream is no whole zlib stream.
std::string InflatedStream(const PdfImage& image);
// Inflated, and its PNG predictor's filters undone when it has one; empty when it does not decode.
std::string DecodedSamples(const PdfImage& image);
// The bytes a PdfBytes points to.
std::string BytesOf(const PdfBytes& bytes);
