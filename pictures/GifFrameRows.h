// A GIF frame's rows top first, whether the file stores them in order or interlaced (every 8th row
// from the first, every 8th from the fifth, every 4th from the third, then every other one). An
// interlaced frame is not held whole to put it in order: a first walk through the data notes the
// decoder's state where each pass starts, and the rows are then read from the four states in turn.
#pragma once
#include "GifFile.h"
#include "GifLzw.h"

#include <atomic>
#include <memory>

class GifFrameRows {
public:
    // Ready to give the frame's first row; for an interlaced frame, the first three passes have
    // been decoded once by now.
    PictureVerdict Start(const GifFile& file, const GifFrame& frame, const std::atomic<bool>* stop);
    // The next row, frame.width indices.
    PictureVerdict Next(unsigned char* row);
    // After the last row: where the frame's data ends.
    size_t End();

    // What Start allocates, for memory estimates.
    static unsigned long long HeldBytes(const GifFrame& frame);

private:
    std::unique_ptr<GifLzw[]> m_passes;  // one decoder a pass; one in all when not interlaced
    std::unique_ptr<unsigned char[]> m_skipped;
    GifFrame m_frame;
    int m_row = 0;
};
