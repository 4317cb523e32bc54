// A TIFF page's decoded rows turned into the PDF's.
#include "TiffSamples.h"

#include <algorithm>
#include <new>

namespace {

// Turns decoded rows into PDF image rows: colour and alpha apart, 16-bit values high byte first,
// spare bits zero. Rows that hold nothing but colour samples take a short path, where Take
// remembers the pointer and Colour returns it or a corrected copy. Other rows are unpacked into
// m_values, reworked in m_work and packed again. All planes of a row must be taken before Colour
// or Alpha is called, and the buffers these return are reused for the next row. How a palette is
// treated is settled in the constructor, since the sizes in Allocate depend on it.
size_t RowBytes(uint32_t width, int values, int bits)
{
    return (static_cast<size_t>(width) * values * bits + 7) / 8;
}

// How a colour map's entries become 8-bit palette entries exactly: 257 when every entry is an
// 8-bit value times 257; 1 when every entry is below 256 (old writers stored 8-bit values, and
// readers take them so); 0 when neither holds.
unsigned PaletteDivisor(const TiffLayout& layout)
{
    const size_t entries = size_t(1) << layout.bits;
    bool times257 = true, small = true;
    for (int channel = 0; channel < 3; ++channel) {
        for (size_t i = 0; i < entries; ++i) {
            const uint16_t value = layout.colourMap[channel][i];
            // Widening 8 bits to 16 by repeating the byte multiplies by 257: 128 becomes 32896 and
            // 255 becomes 65535.
            times257 = times257 && value % 257 == 0;
            small = small && value < 256;
        }
    }
    // A map of zeros alone passes both tests, and either divisor then gives the same palette.
    return times257 ? 257 : small ? 1 : 0;
}

}  // namespace

TiffSamples::TiffSamples(const TiffLayout& layout) : m_layout(layout)
{
    if (layout.colour == TiffColour::Palette) {
        // A PDF Indexed colour space holds at most 256 entries, so indexes wider than 8 bits are
        // always spread to RGB.
        m_paletteDivisor = layout.bits <= 8 ? PaletteDivisor(layout) : 0;
        m_expandPalette = m_paletteDivisor == 0;
    }
}

int TiffSamples::ColourComponents() const
{
    return m_expandPalette ? 3 : m_layout.colourSamples;
}

// RGB with alpha has 4 samples against 3 colour samples, so it is not direct: the alpha must be
// taken out first.
bool TiffSamples::Direct() const
{
    return !m_layout.separatePlanes && m_layout.samples == m_layout.colourSamples && !m_expandPalette;
}

unsigned long long TiffSamples::HeldBytes(const TiffLayout& layout)
{
    const unsigned long long width = layout.width;
    return width * layout.samples * 2 + width * 4 * 2 + width * 6 + width * 2 + 64;
}

bool TiffSamples::Allocate()
{
    const size_t width = m_layout.width;
    try {
        if (!Direct()) {
            m_values.resize(width * m_layout.samples);
            m_work.resize(width * 4);  // RGB from a palette, or the colour samples: at most CMYK's four
        }
        // Direct rows need this buffer too, for clearing spare bits and for swapping 16-bit bytes.
        m_colour.reset(new unsigned char[RowBytes(m_layout.width, ColourComponents(), ColourBits()) + 1]);
        m_alpha.reset(new unsigned char[RowBytes(m_layout.width, 1, m_layout.bits) + 1]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Call only when Indexed() holds: for a palette that is spread the divisor is 0. With divisor 257,
// an entry of 32896 gives back 128.
std::vector<unsigned char> TiffSamples::Palette() const
{
    const size_t entries = size_t(1) << m_layout.bits;
    std::vector<unsigned char> palette(entries * 3);
    for (size_t i = 0; i < entries; ++i) {
        for (int channel = 0; channel < 3; ++channel)
            palette[i * 3 + channel] = static_cast<unsigned char>(m_layout.colourMap[channel][i] / m_paletteDivisor);
    }
    return palette;
}

// Writes count values at first, first + step and so on. Plane 1 of 3 lands at 1, 4, 7, so m_values
// is interleaved whichever way the file stores its samples.
void TiffSamples::Unpack(const unsigned char* row, int first, int step, int count)
{
    const int bits = m_layout.bits;
    uint16_t* out = m_values.data() + first;
    if (bits == 8) {
        for (int i = 0; i < count; ++i)
            out[static_cast<size_t>(i) * step] = row[i];
    } else if (bits == 16) {  // libtiff gives the machine's order
        // The low byte is taken first, so this reads a little-endian row.
        for (int i = 0; i < count; ++i)
            out[static_cast<size_t>(i) * step] = static_cast<uint16_t>(row[2 * i] | (row[2 * i + 1] << 8));
    } else {
        const int mask = (1 << bits) - 1;
        for (int i = 0; i < count; ++i) {
            const size_t bit = static_cast<size_t>(i) * bits;
            // The leftmost pixel sits in the high bits: for 4-bit samples, i = 1 gives bit 4 and a
            // shift of 0, the low half of byte 0. A value must lie within one byte, so bits has to
            // divide 8.
            out[static_cast<size_t>(i) * step] = static_cast<uint16_t>((row[bit / 8] >> (8 - bits - bit % 8)) & mask);
        }
    }
}

void TiffSamples::Pack(const uint16_t* values, int step, int count, int bits, unsigned char* out) const
{
    if (bits == 8) {
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<unsigned char>(values[static_cast<size_t>(i) * step]);
    } else if (bits == 16) {
        for (int i = 0; i < count; ++i) {
            const uint16_t value = values[static_cast<size_t>(i) * step];
            // PDF wants 16-bit samples high byte first, whatever the machine's order.
            out[2 * i] = static_cast<unsigned char>(value >> 8);
            out[2 * i + 1] = static_cast<unsigned char>(value);
        }
    } else {
        // The values are ORed in below, so old bits must go first; this also leaves the spare bits
        // at the end zero. The 4-bit values 5 and 10 make the byte 0x5A.
        std::fill(out, out + RowBytes(static_cast<uint32_t>(count), 1, bits), 0);
        for (int i = 0; i < count; ++i) {
            const size_t bit = static_cast<size_t>(i) * bits;
            out[bit / 8] = static_cast<unsigned char>(out[bit / 8] | (values[static_cast<size_t>(i) * step] << (8 - bits - bit % 8)));
        }
    }
}

void TiffSamples::Take(const unsigned char* row, int plane)
{
    const int width = static_cast<int>(m_layout.width);
    if (Direct()) {
        // Nothing is copied, so the caller's row must stay unchanged until Colour has been called.
        m_direct = row;
        return;
    }
    if (plane < 0)
        Unpack(row, 0, 1, width * m_layout.samples);
    else
        Unpack(row, plane, m_layout.samples, width);
}

const unsigned char* TiffSamples::Colour(size_t* bytes)
{
    const int width = static_cast<int>(m_layout.width);
    *bytes = RowBytes(m_layout.width, ColourComponents(), ColourBits());
    if (Direct()) {
        // Ten 1-bit pixels fill 2 bytes, leaving 16 - 10 = 6 spare bits; the mask then keeps the
        // top two bits of the last byte.
        const unsigned spareBits = static_cast<unsigned>(*bytes * 8 - static_cast<size_t>(width) * m_layout.samples * m_layout.bits);
        if (spareBits > 0) {
            // Decoders leave what they like in the last byte's spare bits: zero them, so that the
            // same picture always makes the same stream.
            std::copy(m_direct, m_direct + *bytes, m_colour.get());
            m_colour[*bytes - 1] = static_cast<unsigned char>(m_colour[*bytes - 1] & (0xFF << spareBits));
            return m_colour.get();
        }
        // Samples of 8 bits or fewer have no byte order, so the decoder's row can go out as it is;
        // 16-bit ones are swapped below.
        if (m_layout.bits != 16)
            return m_direct;
        for (size_t i = 0; i + 1 < *bytes; i += 2) {
            m_colour[i] = m_direct[i + 1];
            m_colour[i + 1] = m_direct[i];
        }
        return m_colour.get();
    }
    const int samples = m_layout.samples;
    if (m_expandPalette) {
        for (int x = 0; x < width; ++x) {
            // The index is the first sample of each pixel, and any others are stepped over. It
            // cannot exceed (1 << bits) - 1, the map's last entry.
            const uint16_t index = m_values[static_cast<size_t>(x) * samples];
            for (int channel = 0; channel < 3; ++channel)
                m_work[static_cast<size_t>(x) * 3 + channel] = m_layout.colourMap[channel][index];
        }
        Pack(m_work.data(), 1, width * 3, 16, m_colour.get());
        return m_colour.get();
    }
    const int colours = m_layout.colourSamples;
    const uint32_t max = (1u << m_layout.bits) - 1;
    for (int x = 0; x < width; ++x) {
        const uint16_t* pixel = &m_values[static_cast<size_t>(x) * samples];
        // Without alpha the pixel counts as opaque, which leaves its colour unchanged.
        const uint32_t alpha = m_layout.alphaSample >= 0 ? pixel[m_layout.alphaSample] : max;
        for (int c = 0; c < colours; ++c) {
            // At 8 bits, a stored 64 with alpha 128 gives (64 * 255 + 64) / 128 = 128. Colour
            // above its alpha is capped at max, and alpha 0 avoids the division. The largest
            // 16-bit case, 65535 * 65535 + 32767, still fits in 32 bits.
            uint32_t value = pixel[c];
            // Associated alpha: the colour stored is colour x alpha; the PDF's soft mask wants it alone.
            if (m_layout.alphaAssociated && alpha != max)
                value = alpha == 0 ? 0 : std::min(max, (value * max + alpha / 2) / alpha);
            m_work[static_cast<size_t>(x) * colours + c] = static_cast<uint16_t>(value);
        }
    }
    Pack(m_work.data(), 1, width * colours, m_layout.bits, m_colour.get());
    return m_colour.get();
}

// Needs HasAlpha(), since a negative alphaSample would point before the values, and a row that was
// unpacked by Take.
const unsigned char* TiffSamples::Alpha(size_t* bytes)
{
    const int width = static_cast<int>(m_layout.width);
    const uint16_t* alpha = m_values.data() + m_layout.alphaSample;
    const uint16_t max = static_cast<uint16_t>((1u << m_layout.bits) - 1);
    // The flag covers the whole page: once one pixel is not opaque, later rows are no longer
    // searched.
    for (int x = 0; x < width && !m_sawTranslucent; ++x)
        m_sawTranslucent = alpha[static_cast<size_t>(x) * m_layout.samples] != max;
    *bytes = RowBytes(m_layout.width, 1, m_layout.bits);
    // Stepping by the sample count picks the alpha out of the interleaved values.
    Pack(alpha, m_layout.samples, width, m_layout.bits, m_alpha.get());
    return m_alpha.get();
}
