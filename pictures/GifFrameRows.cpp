// A GIF frame's rows top first, interlaced or not.
#include "GifFrameRows.h"

#include "PictureBounds.h"

#include <new>

namespace {

constexpr int kPasses = 4;
constexpr int kPassStart[kPasses] = {0, 4, 2, 1};
constexpr int kPassStep[kPasses] = {8, 8, 4, 2};

int PassOf(int row)
{
    // Rows 0 and 8 give pass 0, rows 4 and 12 pass 1, rows 2 and 6 pass 2, odd rows pass 3.
    if (row % 8 == 0)
        return 0;
    if (row % 8 == 4)
        return 1;
    return row % 4 == 2 ? 2 : 3;
}

int RowsInPass(int pass, int height)
{
    // Rounded up to count a last, partial step: height 10 gives 2, 1, 2 and 5 rows. A pass that
    // would start below the frame has none.
    return height > kPassStart[pass] ? (height - kPassStart[pass] + kPassStep[pass] - 1) / kPassStep[pass] : 0;
}

}  // namespace

PictureVerdict GifFrameRows::Start(const GifFile& file, const GifFrame& frame, const std::atomic<bool>* stop)
{
    m_frame = frame;
    m_row = 0;
    const int decoders = frame.interlaced ? kPasses : 1;
    m_passes.reset(new (std::nothrow) GifLzw[decoders]);
    m_skipped.reset(new (std::nothrow) unsigned char[frame.width > 0 ? frame.width : 1]);
    if (!m_passes || !m_skipped)
        return PictureVerdict::OutOfMemory;
    PictureVerdict verdict = m_passes[0].Start(file.Data(), file.Size(), frame.dataAt, frame.codeSize);
    for (int pass = 0; pass + 1 < decoders && verdict == PictureVerdict::Proven; ++pass) {
        // The copy begins at this pass's start and reads through its rows, stopping where the next
        // pass begins. The last pass is not walked here, so damage in it shows only in Next.
        m_passes[pass + 1] = m_passes[pass];
        const int rows = RowsInPass(pass, frame.height);
        for (int row = 0; row < rows && verdict == PictureVerdict::Proven; ++row) {
            if (row % kRowsBetweenStopChecks == 0 && stop && stop->load(std::memory_order_relaxed))
                return PictureVerdict::Stopped;
            verdict = m_passes[pass + 1].Read(m_skipped.get(), frame.width);
        }
    }
    return verdict;
}

PictureVerdict GifFrameRows::Next(unsigned char* row)
{
    // A pass stores its rows from the top down, so each decoder simply reads on when its turn
    // comes.
    const int pass = m_frame.interlaced ? PassOf(m_row) : 0;
    ++m_row;
    return m_passes[pass].Read(row, m_frame.width);
}

size_t GifFrameRows::End()
{
    // The last pass's decoder is the one that gets to the end of the data.
    return m_passes[m_frame.interlaced ? kPasses - 1 : 0].End();
}

unsigned long long GifFrameRows::HeldBytes(const GifFrame& frame)
{
    return (frame.interlaced ? kPasses : 1) * sizeof(GifLzw) + frame.width;
}
