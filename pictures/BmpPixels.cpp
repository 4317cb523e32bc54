// A BMP row of 16, 24 or 32-bit pixels turned into the PDF's RGB samples and an alpha row.
#include "BmpPixels.h"

namespace {

// Converts one stored row at a time into 8 or 16-bit samples, high byte first. The constructor
// settles the output width from the masks and builds a Channel for each; Convert then assembles
// each pixel with PixelAt and passes it to Put, which cuts a channel out and scales it. Convert
// also records across rows which alpha values it met, so AlphaMatters gives a final answer only
// after the last row. 24-bit rows skip the channels and are only reordered.
uint32_t PixelAt(const unsigned char* p, int bitCount)
{
    if (bitCount == 16)
        return static_cast<uint32_t>(p[0] | (p[1] << 8));
    if (bitCount == 24)
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

BmpPixels::Channel BmpPixels::ChannelFor(const BmpChannel& channel, int outputBits)
{
    Channel made;
    if (channel.bits == 0)
        return made;
    made.shift = channel.shift;
    // A full 32-bit mask is handled apart because 1u << 32 is undefined.
    made.max = channel.bits >= 32 ? 0xFFFFFFFFu : (1u << channel.bits) - 1;
    // Tables are built only where the mask has at most 8 bits, so they hold at most 256 entries.
    // For 5 bits, 16 becomes (16 * 255 + 15) / 31 = 132.
    if (outputBits == 8) {
        // A stored value v of b bits stands for v / (2^b - 1): the nearest 8-bit value to it.
        made.to8.resize(made.max + 1u);
        for (uint32_t v = 0; v <= made.max; ++v)
            made.to8[v] = static_cast<unsigned char>((v * 255u + made.max / 2) / made.max);
    }
    return made;
}

BmpPixels::BmpPixels(const BmpLayout& layout) : m_width(layout.width), m_bitCount(layout.bitCount)
{
    // One wide mask makes all three colours 16-bit, since they share one sample size. This has to
    // be settled before the channels are made.
    if (layout.red.bits > 8 || layout.green.bits > 8 || layout.blue.bits > 8)
        m_colourBits = 16;
    if (layout.alpha.bits > 0)
        m_alphaBits = layout.alpha.bits > 8 ? 16 : 8;
    m_red = ChannelFor(layout.red, m_colourBits);
    m_green = ChannelFor(layout.green, m_colourBits);
    m_blue = ChannelFor(layout.blue, m_colourBits);
    m_alpha = ChannelFor(layout.alpha, m_alphaBits);
}

size_t BmpPixels::ColourRowBytes() const
{
    return static_cast<size_t>(m_width) * 3 * (m_colourBits / 8);
}

size_t BmpPixels::AlphaRowBytes() const
{
    return static_cast<size_t>(m_width) * (m_alphaBits / 8);
}

unsigned BmpPixels::ScaleTo16(const Channel& channel, uint32_t value)
{
    // Put deals with absent channels first, so max is not zero here. A 10-bit 512 becomes 32800,
    // which Put stores as 80 20.
    return static_cast<unsigned>((value * 65535ull + channel.max / 2) / channel.max);
}

void BmpPixels::Put(const Channel& channel, int bits, uint32_t pixel, unsigned char*& out) const
{
    if (channel.max == 0) {
        *out++ = 0;
        if (bits == 16)
            *out++ = 0;
        return;
    }
    const uint32_t value = (pixel >> channel.shift) & channel.max;
    if (bits == 8) {
        *out++ = channel.to8[value];
    } else {
        const unsigned wide = ScaleTo16(channel, value);
        *out++ = static_cast<unsigned char>(wide >> 8);
        *out++ = static_cast<unsigned char>(wide);
    }
}

void BmpPixels::Convert(const unsigned char* fileRow, unsigned char* rgb, unsigned char* alpha)
{
    const int step = m_bitCount / 8;
    if (m_bitCount == 24) {  // the common case, without masks
        for (int x = 0; x < m_width; ++x, fileRow += 3, rgb += 3) {
            rgb[0] = fileRow[2];
            rgb[1] = fileRow[1];
            rgb[2] = fileRow[0];
        }
        return;
    }
    const uint32_t opaque = m_alpha.max;
    for (int x = 0; x < m_width; ++x, fileRow += step) {
        const uint32_t pixel = PixelAt(fileRow, m_bitCount);
        Put(m_red, m_colourBits, pixel, rgb);
        Put(m_green, m_colourBits, pixel, rgb);
        Put(m_blue, m_colourBits, pixel, rgb);
        if (m_alphaBits > 0) {
            const uint32_t value = (pixel >> m_alpha.shift) & m_alpha.max;
            m_sawTranslucent |= value != opaque;
            m_sawNonZero |= value != 0;
            Put(m_alpha, m_alphaBits, pixel, alpha);
        }
    }
}
