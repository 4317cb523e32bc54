// A JPEG picture made smaller for a smaller PDF: decoded at a reduced scale, resampled to the long
// side asked for, turned upright and encoded again. Only when the user asks for a smaller PDF.
#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

struct ShrunkJpeg {
    std::vector<unsigned char> bytes;  // a JPEG file, upright: a page shows it as stored
    int width = 0;
    int height = 0;
};

enum class ShrinkResult {
    Shrunk,     // out holds the smaller picture
    NotNeeded,  // within the long side already, CMYK, or no smaller once encoded: keep the file's bytes
    Failed,     // the data would not decode again, or no memory: keep the file's bytes
    Stopped,    // the stop flag was set
};

// data is a picture the inspection has proved. orientation is the Exif value (1 to 8) the page
// would show it with, the user's turn included: the pixels are turned and mirrored as it asks.
// longSide is in pixels; quality is libjpeg's, 1 to 100. stop, when given, ends the work within
// a fraction of a second.
ShrinkResult ShrinkJpeg(const unsigned char* data, size_t size, int orientation, int longSide, int quality,
                        const std::atomic<bool>* stop, ShrunkJpeg* out);
