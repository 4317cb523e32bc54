// The small JPEG files the build made for the writer's tests, and the pages they make.
#pragma once
#include "PdfImage.h"

#include <string>

struct JpegFixture {
    std::string path;
    int width;
    int height;
    PdfComponents components;
    bool inverted;  // an Adobe CMYK file: its samples are stored inverted
    std::string Bytes() const;
};

const JpegFixture& RedJpeg();        // 40 x 30, three components
const JpegFixture& GreyJpeg();       // 40 x 30, one component, mid grey
const JpegFixture& CmykRedJpeg();    // 40 x 30, four components with the Adobe marker (stored inverted)
const JpegFixture& SmallBlueJpeg();  // 20 x 10, three components

// A red 800 x 600 picture padded after its end marker to 12,345 bytes; empty when it could not be made.
std::string ExampleJpegBytes();

// The page image of JPEG bytes as the engine gives it: one DCT piece. bytes must outlive the image.
PdfImage DctImage(const std::string& bytes, int width, int height, PdfComponents components = PdfComponents::RGB,
                  bool inverted = false);
PdfImage DctImage(const JpegFixture& fixture, const std::string& bytes);
