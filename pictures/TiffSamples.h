// A TIFF page's decoded rows turned into the PDF's: colour samples and an alpha row, associated
// alpha divided out, a palette kept as Indexed where its 16-bit entries are 8-bit values exactly
// and spread into 16-bit RGB where they are not.
#pragma once
#include "TiffLayout.h"

#include <cstdint>
#include <memory>
#include <vector>

class TiffSamples {
public:
    explicit TiffSamples(const TiffLayout& layout);
    bool Allocate();

    // What the page's image is made of.
    int ColourBits() const { return m_expandPalette ? 16 : m_layout.bits; }
    int ColourComponents() const;  // of the samples: 1 for an index
    bool Indexed() const { return m_layout.colour == TiffColour::Palette && !m_expandPalette; }
    // Indexed: the palette's RGB entries, 1 << bits of them.
    std::vector<unsigned char> Palette() const;
    bool HasAlpha() const { return m_layout.alphaSample >= 0; }
    // False when every pixel is opaque: the page then needs no soft mask.
    bool AlphaMatters() const { return m_sawTranslucent; }

    // One decoded row: all samples (plane -1), or one plane's of separate planes; the row is
    // ready once every plane is in.
    void Take(const unsigned char* row, int plane);
    const unsigned char* Colour(size_t* bytes);
    const unsigned char* Alpha(size_t* bytes);

    // What the converter holds for a page, for memory estimates.
    static unsigned long long HeldBytes(const TiffLayout& layout);

private:
    bool Direct() const;
    void Unpack(const unsigned char* row, int first, int step, int count);
    void Pack(const uint16_t* values, int step, int count, int bits, unsigned char* out) const;

    const TiffLayout& m_layout;
    bool m_expandPalette = false;
    unsigned m_paletteDivisor = 1;  // 257 for 16-bit entries that are 8-bit values, 1 for 8-bit maps
    const unsigned char* m_direct = nullptr;
    std::vector<uint16_t> m_values;  // width x samples, unpacked
    std::vector<uint16_t> m_work;    // one output row's values
    std::unique_ptr<unsigned char[]> m_colour;
    std::unique_ptr<unsigned char[]> m_alpha;
    bool m_sawTranslucent = false;
};
