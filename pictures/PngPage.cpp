// A PNG's page: the image data copied or decoded and written again.
#include "PngPage.h"

#include "ExifOrientation.h"
#include "FlateRows.h"
#include "PngColours.h"
#include "PngDecoder.h"
#include "PredictorRows.h"
#include "RowForms.h"
#include "RowSink.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Fills a PDF page from a PNG whose layout is already read. ProvePngPage sets the size, resolution
// and orientation, then DecodeInto runs the decoder, and the palette and profile are added only
// once the verdict is Proven. Where the file's image data can serve as it is, the rows only prove
// it; otherwise each row goes through PngSamples, which parts colour from alpha, into one PageRows
// for each. PngPageMemory takes the same branches to estimate what this holds, so a change in one
// belongs in the other.
PdfComponents ComponentsOf(const PngLayout& layout)
{
    return layout.colourType == kPngGrey || layout.colourType == kPngGreyAlpha ? PdfComponents::Gray
                                                                               : PdfComponents::RGB;
}

// A decoded row parted into the PDF's colour samples and alpha: an alpha channel taken out, or a
// palette's alpha looked up for each index.
class PngSamples {
public:
    explicit PngSamples(const PngLayout& layout)
        : m_layout(layout), m_paletteAlpha(PaletteMaskOf(layout) == PngPaletteMask::Soft)
    {
        if (m_paletteAlpha)
            m_alphaOf = PaletteAlpha(layout);
    }

    // Must succeed before the first Split. Without alpha there is nothing to allocate, as Split
    // then returns the decoder's own row.
    bool Allocate()
    {
        if (!HasAlpha())
            return true;
        const size_t width = m_layout.width;
        m_colour.reset(new (std::nothrow) unsigned char[ColourRowBytes()]);
        m_alpha.reset(new (std::nothrow) unsigned char[width * AlphaBits() / 8]);
        return m_colour && m_alpha;
    }

    bool HasAlpha() const { return m_layout.HasAlphaChannel() || m_paletteAlpha; }
    int AlphaBits() const { return m_paletteAlpha ? 8 : m_layout.bitDepth; }
    // False when every pixel is opaque: the page then needs no soft mask.
    bool AlphaMatters() const { return m_sawTranslucent; }
    size_t ColourRowBytes() const
    {
        const int colourChannels = m_layout.Channels() - (m_layout.HasAlphaChannel() ? 1 : 0);
        // Rounded up to whole bytes: 10 pixels of 1 bit are (10 + 7) / 8 = 2 bytes. The product is
        // taken in 64 bits so that a wide row cannot overflow an int.
        return static_cast<size_t>(
            (static_cast<unsigned long long>(m_layout.width) * colourChannels * m_layout.bitDepth + 7) / 8);
    }

    // The row's colour samples; the alpha row is ready after it.
    const unsigned char* Split(const unsigned char* row)
    {
        // A palette's indices stay as they are and only gain an alpha row beside them. The buffers
        // are reused, so a row must be consumed before the next Split.
        if (m_paletteAlpha)
            LookUpAlpha(row);
        else if (m_layout.HasAlphaChannel())
            TakeOutAlpha(row);
        else
            return row;
        return m_paletteAlpha ? row : m_colour.get();
    }
    const unsigned char* Alpha() const { return m_alpha.get(); }
    size_t AlphaRowBytes() const { return static_cast<size_t>(m_layout.width) * AlphaBits() / 8; }

private:
    void TakeOutAlpha(const unsigned char* row)
    {
        const size_t width = m_layout.width;
        const int bytes = m_layout.bitDepth / 8;
        const int colourBytes = (m_layout.Channels() - 1) * bytes;
        unsigned char* colour = m_colour.get();
        unsigned char* alpha = m_alpha.get();
        // ANDed with every alpha byte, this stays 0xFF only if all of them are 0xFF: FF FF 80
        // leaves 80. That serves 16 bits too, where opaque is FFFF, both bytes FF.
        unsigned opaque = 0xFF;
        for (size_t x = 0; x < width; ++x) {
            for (int i = 0; i < colourBytes; ++i)
                *colour++ = *row++;
            for (int i = 0; i < bytes; ++i)
                opaque &= *alpha++ = *row++;
        }
        m_sawTranslucent = m_sawTranslucent || opaque != 0xFF;
    }

    void LookUpAlpha(const unsigned char* row)
    {
        const size_t width = m_layout.width;
        const int bits = m_layout.bitDepth;
        const unsigned mask = (1u << bits) - 1;
        unsigned opaque = 0xFF;
        for (size_t x = 0; x < width; ++x) {
            const size_t bit = x * bits;
            // Pixels are packed from the high bits down, and 1, 2, 4 or 8 bits never cross a byte.
            // With 2 bits, x = 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4, then
            // masked with 3.
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
            opaque &= m_alpha[x] = m_alphaOf[index];
        }
        m_sawTranslucent = m_sawTranslucent || opaque != 0xFF;
    }

    const PngLayout& m_layout;
    const bool m_paletteAlpha;
    std::vector<unsigned char> m_alphaOf;
    std::unique_ptr<unsigned char[]> m_colour;
    std::unique_ptr<unsigned char[]> m_alpha;
    bool m_sawTranslucent = false;
};

void CopyImageData(const PngLayout& layout, PdfImage* image)
{
    image->filter = PdfFilter::Flate;
    image->flate.predictor = 15;  // each row names its own PNG filter
    image->flate.colors = layout.Channels();
    image->flate.bitsPerComponent = layout.bitDepth;
    image->flate.columns = static_cast<int>(layout.width);
    image->stream = layout.imageData;
}

// PredictorRows counts a pixel and a row in whole bytes, so samples under 8 bits must not reach
// it: one channel of 1 bit would give a pixel of 0 bytes.
bool ColourIsFiltered(const PngLayout& layout)
{
    return layout.bitDepth >= 8 && layout.colourType != kPngPalette;
}

// Samples of whole bytes are filtered as a PNG encoder does before they are compressed: smaller, as
// the file was. Fewer bits and palette indices are compressed as they are, as encoders leave them.
class PageRows {
public:
    // Both writers are built, but only the chosen one is fed; unfiltered, m_predicted is told 0
    // rows and is never allocated.
    PageRows(bool filtered, int colors, int bits, const PngLayout& layout, size_t rowBytes, PageStreams streams)
        : m_filtered(filtered), m_rowBytes(rowBytes), m_plain(streams),
          m_predicted(colors, bits, static_cast<int>(layout.width), filtered ? layout.height : 0,
                      WholeFlate::kLargestWhole, streams)
    {
    }
    bool Allocate() { return !m_filtered || m_predicted.Allocate(); }
    bool Add(const unsigned char* row) { return m_filtered ? m_predicted.Add(row) : m_plain.Add(row, m_rowBytes); }
    bool FinishInto(ProvenPicture* out, PdfImage* image)
    {
        return m_filtered ? m_predicted.FinishInto(out, image) : m_plain.FinishInto(out, image);
    }

private:
    const bool m_filtered;
    const size_t m_rowBytes;
    FlateRows m_plain;
    PredictorRows m_predicted;
};

PictureVerdict DecodeInto(const unsigned char* data, size_t size, const PngLayout& layout,
                          const std::atomic<bool>* stop, ProvenPicture* out, PicturePage* page, RowSink* rows,
                          PageStreams streams)
{
    PngDecoder decoder(data, size, layout);
    if (rows)
        rows->Begin(PngRowForm(layout));
    if (PngDataIsCopied(layout)) {
        // Nothing is kept from the rows here, so taking one cannot fail; the decode runs for its
        // verdict and for the sink.
        const PictureVerdict verdict = decoder.Decode(stop, [rows](const unsigned char* row) {
            if (rows)
                rows->Row(row, nullptr);
            return true;
        });
        if (verdict == PictureVerdict::Proven)
            CopyImageData(layout, &page->image);
        return verdict;
    }
    PngSamples samples(layout);
    const int colourChannels = layout.Channels() - (layout.HasAlphaChannel() ? 1 : 0);
    PageRows colour(ColourIsFiltered(layout), colourChannels, layout.bitDepth, layout, samples.ColourRowBytes(),
                    streams);
    PageRows alpha(samples.HasAlpha(), 1, samples.AlphaBits(), layout, samples.AlphaRowBytes(), streams);
    if (!samples.Allocate() || !colour.Allocate() || (samples.HasAlpha() && !alpha.Allocate()))
        return PictureVerdict::OutOfMemory;
    const PictureVerdict verdict = decoder.Decode(stop, [&](const unsigned char* row) {
        // Split comes first, as it fills the row that Alpha returns.
        const unsigned char* split = samples.Split(row);
        if (rows)
            rows->Row(split, samples.HasAlpha() ? samples.Alpha() : nullptr);
        if (!colour.Add(split))
            return false;
        return !samples.HasAlpha() || alpha.Add(samples.Alpha());
    });
    if (verdict != PictureVerdict::Proven)
        return verdict;
    if (!colour.FinishInto(out, &page->image))
        return PictureVerdict::OutOfMemory;
    page->image.colourKeyMask = ColourKeyOf(layout);
    // Whether any pixel is translucent is known only after the last row, so the alpha has been
    // compressed all along; if it was all opaque, it is dropped here without being finished.
    if (samples.HasAlpha() && samples.AlphaMatters()) {
        PdfImage& mask = page->softMask;
        mask.width = page->image.width;
        mask.height = page->image.height;
        mask.bitsPerComponent = samples.AlphaBits();
        mask.colour.components = PdfComponents::Gray;
        if (!alpha.FinishInto(out, &mask))
            return PictureVerdict::OutOfMemory;
        // Only a flag is set: the image's pointer to the mask has to wait until the page rests in
        // its final place, in ProvePng.
        page->hasSoftMask = true;
    }
    return PictureVerdict::Proven;
}

}  // namespace

bool PngDataIsCopied(const PngLayout& layout)
{
    // Interlaced data holds the picture in passes, and an alpha channel sits between the colour
    // samples, so neither reads as plain rows of colour. A tRNS chunk also rules copying out, even
    // one whose entries are all opaque.
    return !layout.interlaced && !layout.HasAlphaChannel() && !layout.transparency.data;
}

PictureVerdict ProvePngPage(const unsigned char* data, size_t size, const PngLayout& layout,
                            const std::atomic<bool>* stop, ProvenPicture* out, PicturePage* page, RowSink* rows,
                            PageStreams streams)
{
    PdfImage& image = page->image;
    image.width = static_cast<int>(layout.width);
    image.height = static_cast<int>(layout.height);
    image.bitsPerComponent = layout.bitDepth;
    image.colour.components = ComponentsOf(layout);
    ReadPngResolution(layout, &page->xDpi, &page->yDpi);
    page->orientation = ReadExifBlockOrientation(layout.exif.data, layout.exif.size);
    try {
        const PictureVerdict verdict = DecodeInto(data, size, layout, stop, out, page, rows, streams);
        if (verdict != PictureVerdict::Proven)
            return verdict;
    } catch (const std::bad_alloc&) {
        return PictureVerdict::OutOfMemory;
    }
    if (layout.colourType == kPngPalette && !AddPngPalette(layout, out, &image.colour))
        return PictureVerdict::OutOfMemory;
    return AddPngProfile(layout, out, &image.colour) ? PictureVerdict::Proven : PictureVerdict::OutOfMemory;
}

unsigned long long PngPageMemory(const PngLayout& layout)
{
    const unsigned long long pieces = 2ull * layout.imageData.size() * sizeof(PdfBytes);
    const unsigned long long kept = pieces + 768 + 4ull * layout.profile.size;
    const unsigned long long decoding = PngDecoder::HeldBytes(layout);
    if (PngDataIsCopied(layout))
        return decoding + kept;
    // The colour and alpha rows apart, and their compressed copies.
    const int width = static_cast<int>(layout.width);
    const int colourChannels = layout.Channels() - (layout.HasAlphaChannel() ? 1 : 0);
    // The extra width is the alpha looked up from a palette, a byte a pixel, which packed indices
    // do not cover: 800 pixels of 1 bit are 100 bytes of indices but 800 of alpha.
    const unsigned long long rowBytes = layout.RowBytes() + layout.width;
    unsigned long long colour = 0;
    if (ColourIsFiltered(layout)) {
        colour = PredictorRows::HeldBytes(colourChannels, layout.bitDepth, width, layout.height);
    } else {
        const unsigned long long samples = layout.RowBytes() * layout.height;
        // The samples and a thousandth more, plus twice the samples up to 4 MiB: 1,000,000 bytes
        // give 3,001,000 beside the compressor, while from 4 MiB on the last term stays at 8 MiB.
        // PredictorRows::HeldBytes uses the same sum for a stream too large to gather.
        colour = FlateRows::kCompressorBytes + samples + samples / 1000 + 2 * std::min(samples, 4ull << 20);
    }
    // Must agree with HasAlpha and AlphaBits in PngSamples. The mask is counted even for a picture
    // that proves opaque, since its rows are compressed before that is known.
    const bool alpha = layout.HasAlphaChannel() || PaletteMaskOf(layout) == PngPaletteMask::Soft;
    const int alphaBits = layout.colourType == kPngPalette ? 8 : layout.bitDepth;
    const unsigned long long alphaHeld = alpha ? PredictorRows::HeldBytes(1, alphaBits, width, layout.height) : 0;
    return decoding + kept + 2 * rowBytes + colour + alphaHeld;
}
