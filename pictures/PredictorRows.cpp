// An image's rows filtered as a PNG encoder would and compressed with zlib.
#include "PredictorRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

enum { kNone, kSub, kUp, kAverage, kPaeth, kFilters };

// The usual measure of which filter suits a row: the sum of its bytes taken as signed differences.
unsigned long long Cost(const unsigned char* bytes, size_t size)
{
    unsigned long long sum = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = bytes[i];
        sum += byte < 128 ? byte : static_cast<unsigned char>(-byte);
    }
    return sum;
}

// Each filter in a loop of its own, with no test inside: the compiler makes each loop work on many
// bytes at once. The first pixel, which has nothing to its left, is done apart.
void Filters(const unsigned char* row, const unsigned char* above, size_t size, size_t step, unsigned char* const* out)
{
    const size_t first = step < size ? step : size;
    for (size_t i = 0; i < first; ++i) {
        out[kSub][i] = row[i];
        out[kAverage][i] = static_cast<unsigned char>(row[i] - (above[i] >> 1));
        out[kPaeth][i] = static_cast<unsigned char>(row[i] - above[i]);
    }
    for (size_t i = 0; i < size; ++i)
        out[kUp][i] = static_cast<unsigned char>(row[i] - above[i]);
    for (size_t i = first; i < size; ++i)
        out[kSub][i] = static_cast<unsigned char>(row[i] - row[i - step]);
    for (size_t i = first; i < size; ++i)
        out[kAverage][i] = static_cast<unsigned char>(row[i] - ((row[i - step] + above[i]) >> 1));
    for (size_t i = first; i < size; ++i) {
        const int left = row[i - step], up = above[i], upLeft = above[i - step];
        const int toLeft = std::abs(up - upLeft), toAbove = std::abs(left - upLeft),
                  toAboveLeft = std::abs(left + up - 2 * upLeft);
        const int predicted = toLeft <= toAbove && toLeft <= toAboveLeft ? left : toAbove <= toAboveLeft ? up : upLeft;
        out[kPaeth][i] = static_cast<unsigned char>(row[i] - predicted);
    }
}

}  // namespace

PredictorRows::PredictorRows(int colors, int bitsPerComponent, int columns, unsigned rows,
                             unsigned long long largestWhole, PageStreams streams)
    : m_made(streams == PageStreams::Made), m_rowBytes(static_cast<size_t>(columns) * colors * bitsPerComponent / 8),
      m_pixelBytes(static_cast<size_t>(colors) * bitsPerComponent / 8),
      m_streamBytes((static_cast<unsigned long long>(m_rowBytes) + 1) * rows), m_largestWhole(largestWhole),
      m_flate(streams)
{
    m_parms.predictor = 15;
    m_parms.colors = colors;
    m_parms.bitsPerComponent = bitsPerComponent;
    m_parms.columns = columns;
}

bool PredictorRows::Allocate()
{
    if (!m_made)
        return true;
    m_previous.reset(new (std::nothrow) unsigned char[m_rowBytes]());
    m_candidates.reset(new (std::nothrow) unsigned char[kFilters * (m_rowBytes + 1)]);
    // Gathered whole when there is room; otherwise compressed as it comes, slower but in little memory.
    m_whole = m_streamBytes <= m_largestWhole && m_gathered.Allocate(static_cast<size_t>(m_streamBytes));
    return m_previous && m_candidates;
}

void PredictorRows::Filter(const unsigned char* row)
{
    unsigned char* out[kFilters];
    for (int type = 0; type < kFilters; ++type) {
        out[type] = m_candidates.get() + type * (m_rowBytes + 1);
        *out[type]++ = static_cast<unsigned char>(type);
    }
    std::memcpy(out[kNone], row, m_rowBytes);
    Filters(row, m_previous.get(), m_rowBytes, m_pixelBytes, out);
}

bool PredictorRows::Add(const unsigned char* row)
{
    if (!m_made)
        return true;
    Filter(row);
    int best = kNone;
    unsigned long long bestCost = ~0ull;
    for (int type = 0; type < kFilters; ++type) {
        const unsigned long long cost = Cost(m_candidates.get() + type * (m_rowBytes + 1) + 1, m_rowBytes);
        if (cost < bestCost)
            best = type, bestCost = cost;
    }
    std::memcpy(m_previous.get(), row, m_rowBytes);
    const unsigned char* filtered = m_candidates.get() + best * (m_rowBytes + 1);
    if (!m_whole)
        return m_flate.Add(filtered, m_rowBytes + 1);
    m_gathered.Add(filtered, m_rowBytes + 1);
    return true;
}

bool PredictorRows::FinishInto(ProvenPicture* picture, PdfImage* image)
{
    // Not made, m_whole is false and m_flate keeps nothing.
    if (!(m_whole ? m_gathered.FinishInto(picture, image) : m_flate.FinishInto(picture, image)))
        return false;
    image->flate = m_parms;
    return true;
}

unsigned long long PredictorRows::HeldBytes(int colors, int bitsPerComponent, int columns, unsigned rows)
{
    const unsigned long long rowBytes = static_cast<unsigned long long>(columns) * colors * bitsPerComponent / 8;
    const unsigned long long stream = (rowBytes + 1) * rows;
    // Compressed as it comes, the copy is at most the stream and a little, its last block partly empty.
    const unsigned long long compressing = stream <= WholeFlate::kLargestWhole
                                               ? WholeFlate::HeldBytes(stream)
                                               : FlateRows::kCompressorBytes + stream + stream / 1000 +
                                                     2 * std::min(stream, 4ull << 20);
    return compressing + rowBytes + kFilters * (rowBytes + 1);
}
