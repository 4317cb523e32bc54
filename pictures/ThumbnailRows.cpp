// Thumbnails from rows as a reader decodes them.
#include "ThumbnailRows.h"

#include <algorithm>

namespace {

// Samples enough for an average that looks like the picture: about four a thumbnail pixel a side.
constexpr unsigned kSamplesAPixel = 4;
// A thumbnail pixel's sums: blue, green and red weighted by alpha, alpha, the count of samples, then
// blue, green and red as they are (for alpha that turns out to be unused).
constexpr size_t kSums = 8;

// The sample at index of a packed row, as stored (16 bits whole).
unsigned RawSample(const unsigned char* row, unsigned index, int bits)
{
    switch (bits) {
    case 8:
        return row[index];
    case 16:
        return static_cast<unsigned>(row[2 * index]) << 8 | row[2 * index + 1];
    default: {
        const size_t bit = static_cast<size_t>(index) * bits;
        return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    }
    }
}

// A stored sample as 0 to 255.
unsigned Light(unsigned raw, int bits)
{
    if (bits == 16)
        return raw >> 8;
    if (bits == 8)
        return raw;
    return raw * 255 / ((1u << bits) - 1);
}

}  // namespace

void ThumbnailRows::Begin(const RowForm& form)
{
    if (m_begun)  // a later page: the thumbnail shows the first
        return;
    m_begun = true;
    m_form = form;
    const bool knownBits = form.bits == 1 || form.bits == 2 || form.bits == 4 || form.bits == 8 || form.bits == 16;
    const bool knownComponents = form.components == 1 || form.components == 3 || form.components == 4;
    if (form.width == 0 || form.height == 0 || m_box == 0 || !knownBits || !knownComponents)
        return;
    FitInSquare(form.width, form.height, m_box, &m_width, &m_height);
    m_rowStep = std::max(1u, form.height / (m_height * kSamplesAPixel));
    const unsigned columnStep = std::max(1u, form.width / (m_width * kSamplesAPixel));
    for (unsigned x = 0; x < form.width; x += columnStep) {
        m_columns.push_back(x);
        m_columnOf.push_back(static_cast<unsigned>(static_cast<unsigned long long>(x) * m_width / form.width));
    }
    m_sums.assign(static_cast<size_t>(m_width) * m_height * kSums, 0);
}

void ThumbnailRows::Row(const unsigned char* colour, const unsigned char* alpha)
{
    if (m_sums.empty() || m_rowsSeen >= m_form.height)
        return;
    const unsigned y = m_rowsSeen++;
    if (y % m_rowStep != 0)
        return;
    const unsigned ty = static_cast<unsigned>(static_cast<unsigned long long>(y) * m_height / m_form.height);
    uint32_t* sumRow = m_sums.data() + static_cast<size_t>(ty) * m_width * kSums;
    for (size_t i = 0; i < m_columns.size(); ++i)
        AddPixel(sumRow + static_cast<size_t>(m_columnOf[i]) * kSums, colour, alpha, m_columns[i]);
}

void ThumbnailRows::AddPixel(uint32_t* sum, const unsigned char* colour, const unsigned char* alpha, unsigned x)
{
    const int components = m_form.components;
    const int bits = m_form.bits;
    unsigned raw[4] = {};
    for (int c = 0; c < components; ++c)
        raw[c] = RawSample(colour, x * components + c, bits);
    unsigned rgb[3];
    if (!m_form.palette.empty()) {
        const size_t at = static_cast<size_t>(raw[0]) * 3;
        for (int c = 0; c < 3; ++c)  // an index past the palette shows black
            rgb[c] = at + 2 < m_form.palette.size() ? m_form.palette[at + c] : 0;
    } else if (components == 1) {
        const unsigned grey = Light(raw[0], bits);
        rgb[0] = rgb[1] = rgb[2] = m_form.minIsWhite ? 255 - grey : grey;
    } else if (components == 4) {
        // Ink to light, roughly: the thumbnail only has to look like the page.
        // Adobe's inverted CMYK stores the light itself.
        const bool inverted = m_form.invertedCmyk;
        auto lightOf = [bits, inverted](unsigned sample) { return inverted ? Light(sample, bits) : 255 - Light(sample, bits); };
        const unsigned white = lightOf(raw[3]);
        for (int c = 0; c < 3; ++c)
            rgb[c] = lightOf(raw[c]) * white / 255;
    } else {
        for (int c = 0; c < 3; ++c)
            rgb[c] = Light(raw[c], bits);
    }
    unsigned opacity = alpha ? Light(RawSample(alpha, x, m_form.alphaBits), m_form.alphaBits) : 255;
    m_sawAlpha = m_sawAlpha || opacity != 0;
    if (m_form.colourKey.size() == static_cast<size_t>(2 * components)) {
        bool inside = true;
        for (int c = 0; c < components && inside; ++c)
            inside = static_cast<int>(raw[c]) >= m_form.colourKey[2 * c] && static_cast<int>(raw[c]) <= m_form.colourKey[2 * c + 1];
        if (inside)
            opacity = 0;
    }
    sum[0] += rgb[2] * opacity;
    sum[1] += rgb[1] * opacity;
    sum[2] += rgb[0] * opacity;
    sum[3] += opacity;
    sum[4] += 1;
    sum[5] += rgb[2];
    sum[6] += rgb[1];
    sum[7] += rgb[0];
}

Thumbnail ThumbnailRows::Take()
{
    Thumbnail thumbnail;
    if (m_sums.empty() || m_rowsSeen < m_form.height)
        return thumbnail;
    thumbnail.width = m_width;
    thumbnail.height = m_height;
    thumbnail.pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    const bool opaque = m_form.zeroAlphaUnused && !m_sawAlpha;
    for (unsigned y = 0; y < m_height; ++y) {
        for (unsigned x = 0; x < m_width; ++x) {
            const uint32_t* sum = m_sums.data() + (static_cast<size_t>(y) * m_width + x) * kSums;
            unsigned char* out = thumbnail.pixels.data() + (static_cast<size_t>(y) * m_width + x) * 4;
            const uint32_t count = std::max<uint32_t>(1, sum[4]);
            // What shows through the clear part: squares of 8 pixels, white and light grey.
            const unsigned under = ((x / 8 + y / 8) % 2) ? 204 : 255;
            if (opaque) {
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<unsigned char>((sum[5 + c] + count / 2) / count);
            } else {
                const uint32_t clear = 255 * count - sum[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<unsigned char>((sum[c] + under * clear + 255 * count / 2) / (255 * count));
            }
            out[3] = 0;
        }
    }
    m_sums.clear();
    return thumbnail;
}
