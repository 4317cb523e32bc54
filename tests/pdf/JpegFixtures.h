// The small JPEG files the build made for the writer's tests.
#pragma once
#include <string>

struct JpegFixture {
    std::string path;
    int width;
    int height;
    int colour;  // the PdfColour the inspection would report
    std::string Bytes() const;
};

const JpegFixture& RedJpeg();        // 40 x 30, three components
const JpegFixture& GreyJpeg();       // 40 x 30, one component, mid grey
const JpegFixture& CmykRedJpeg();    // 40 x 30, four components with the Adobe marker (stored inverted)
const JpegFixture& SmallBlueJpeg();  // 20 x 10, three components

// A red 800 x 600 picture padded after its end marker to 12,345 bytes; empty when it could not be made.
std::string ExampleJpegBytes();
