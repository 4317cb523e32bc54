// A BMP row of 16, 24 or 32-bit pixels turned into the PDF's RGB samples and an alpha row.
#pragma once
#include "BmpHeader.h"

#include <cstdint>
#include <vector>

class BmpPixels {
public:
    explicit BmpPixels(const BmpLayout& layout);

    // 8 or 16 bits a sample: 16 where a mask is wider than 8 bits.
    int ColourBits() const { return m_colourBits; }
    int AlphaBits() const { return m_alphaBits; }
    bool HasAlpha() const { return m_alphaBits > 0; }
    size_t ColourRowBytes() const;
    size_t AlphaRowBytes() const;

    // rgb takes ColourRowBytes(), alpha AlphaRowBytes() (when HasAlpha()).
    void Convert(const unsigned char* fileRow, unsigned char* rgb, unsigned char* alpha);

    // Whether the alpha seen so far says anything: a fourth byte or an alpha mask whose values
    // are all zero is taken as unused (writers leave it so), and all opaque needs no mask.
    bool AlphaMatters() const { return m_sawTranslucent && m_sawNonZero; }

private:
    struct Channel {
        int shift = 0;
        uint32_t max = 0;                 // 0: the channel is absent
        std::vector<unsigned char> to8;  // 8-bit output: the scaled value of each stored one
    };
    static Channel ChannelFor(const BmpChannel& channel, int outputBits);
    static unsigned ScaleTo16(const Channel& channel, uint32_t value);
    void Put(const Channel& channel, int bits, uint32_t pixel, unsigned char*& out) const;

    int m_width;
    int m_bitCount;
    int m_colourBits = 8;
    int m_alphaBits = 0;
    Channel m_red, m_green, m_blue, m_alpha;
    bool m_sawTranslucent = false;
    bool m_sawNonZero = false;
};
