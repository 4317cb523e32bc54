// An image's rows filtered as a PNG encoder would and compressed with zlib.
#include "PredictorRows.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

enum { kNone, kSub, kUp, kAverage, kPaeth, kFilters };

unsigned char Paeth(int left, int above, int aboveLeft)
{
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left), toAbove = std::abs(estimate - above),
              toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toAbove <= toAboveLeft ? above : aboveLeft);
}

// The usual measure of which filter suits a row: the sum of its bytes taken as signed differences.
unsigned long long Cost(const unsigned char* bytes, size_t size)
{
    unsigned long long sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
    return sum;
}

}  // namespace

PredictorRows::PredictorRows(int colors, int bitsPerComponent, int columns)
    : m_rowBytes(static_cast<size_t>(columns) * colors * bitsPerComponent / 8),
      m_pixelBytes(static_cast<size_t>(colors) * bitsPerComponent / 8)
{
    m_parms.predictor = 15;
    m_parms.colors = colors;
    m_parms.bitsPerComponent = bitsPerComponent;
    m_parms.columns = columns;
}

bool PredictorRows::Allocate()
{
    m_previous.reset(new (std::nothrow) unsigned char[m_rowBytes]());
    m_candidates.reset(new (std::nothrow) unsigned char[kFilters * (m_rowBytes + 1)]);
    return m_previous && m_candidates;
}

void PredictorRows::Filter(const unsigned char* row)
{
    const unsigned char* above = m_previous.get();
    unsigned char* out[kFilters];
    for (int type = 0; type < kFilters; ++type) {
        out[type] = m_candidates.get() + type * (m_rowBytes + 1);
        *out[type]++ = static_cast<unsigned char>(type);
    }
    std::memcpy(out[kNone], row, m_rowBytes);
    for (size_t i = 0; i < m_rowBytes; ++i) {
        const int left = i >= m_pixelBytes ? row[i - m_pixelBytes] : 0;
        const int aboveLeft = i >= m_pixelBytes ? above[i - m_pixelBytes] : 0;
        out[kSub][i] = static_cast<unsigned char>(row[i] - left);
        out[kUp][i] = static_cast<unsigned char>(row[i] - above[i]);
        out[kAverage][i] = static_cast<unsigned char>(row[i] - ((left + above[i]) >> 1));
        out[kPaeth][i] = static_cast<unsigned char>(row[i] - Paeth(left, above[i], aboveLeft));
    }
}

bool PredictorRows::Add(const unsigned char* row)
{
    Filter(row);
    int best = kNone;
    unsigned long long bestCost = ~0ull;
    for (int type = 0; type < kFilters; ++type) {
        const unsigned long long cost = Cost(m_candidates.get() + type * (m_rowBytes + 1) + 1, m_rowBytes);
        if (cost < bestCost)
            best = type, bestCost = cost;
    }
    std::memcpy(m_previous.get(), row, m_rowBytes);
    return m_flate.Add(m_candidates.get() + best * (m_rowBytes + 1), m_rowBytes + 1);
}

bool PredictorRows::FinishInto(ProvenPicture* picture, PdfImage* image)
{
    if (!m_flate.FinishInto(picture, image))
        return false;
    image->flate = m_parms;
    return true;
}

unsigned long long PredictorRows::HeldBytes(int colors, int bitsPerComponent, int columns)
{
    const unsigned long long rowBytes = static_cast<unsigned long long>(columns) * colors * bitsPerComponent / 8;
    return FlateRows::kCompressorBytes + rowBytes + kFilters * (rowBytes + 1);
}
