// BMP pictures decoded row by row and written losslessly.
#include "BmpReader.h"

#include "BmpHeader.h"
#include "BmpPixels.h"
#include "BmpRle.h"
#include "FlateRows.h"
#include "IccProfile.h"
#include "PictureBounds.h"
#include "RowForms.h"
#include "RowSink.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Decodes a BMP into compressed PDF image streams and estimates the memory that takes. ProveBmp
// reads the layout, scans run-length data if there is any, then lets BmpRows feed one row after
// another to the optional sink, the colour stream and, where there is one, the alpha stream. The
// soft mask is decided after the rows, because whether alpha counts is known only once all of them
// have been seen. A step that fails ends the run with its verdict. A null stop flag means that the
// run is never stopped.
bool Stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The palette as the PDF's RGB entries, one for every index the bits can hold: an index past the
// file's palette shows black, as decoders show it, where the PDF would take the last entry.
bool AddPalette(const BmpLayout& layout, ProvenPicture* out, PdfColourSpace* colour)
{
    const int entries = 1 << layout.bitCount;
    // The buffer is zeroed when allocated, which is what makes the missing entries black. With 4
    // bits and 10 stored entries, indexes 10 to 15 stay 0, 0, 0.
    std::unique_ptr<unsigned char[]> palette(new (std::nothrow) unsigned char[entries * 3]());
    if (!palette)
        return false;
    for (int i = 0; i < layout.paletteEntries; ++i) {
        const unsigned char* entry = layout.palette + i * layout.paletteEntrySize;
        palette[i * 3] = entry[2];
        palette[i * 3 + 1] = entry[1];
        palette[i * 3 + 2] = entry[0];
    }
    // Taken before the move below, which leaves palette empty; the bytes themselves stay at the
    // same address, now owned by out.
    colour->palette = {palette.get(), static_cast<size_t>(entries * 3)};
    colour->paletteEntries = entries;
    out->buffers.push_back(std::move(palette));
    out->heldBytes += entries * 3;
    return true;
}

void SetProfile(const BmpLayout& layout, ProvenPicture* out, PdfColourSpace* colour)
{
    // Only a three-component profile fits, as the colours, palette entries included, are given as
    // RGB. A profile that is refused or unreadable leaves a note, and the picture goes on without
    // it.
    if (layout.profile && IccComponentsOf(layout.profile, layout.profileSize) == 3)
        colour->iccProfile = {layout.profile, layout.profileSize};
    else if (layout.profile || layout.profileUnreadable)
        out->notes.push_back(PictureNote::ProfileLeftOut);
}

// Puts out the picture's rows top first, each through the converter for its coding.
class BmpRows {
public:
    // Keeps references to the layout and the run-length data, so both must outlive it, and rle
    // must have been scanned before Write when the coding is not Plain.
    BmpRows(const unsigned char* data, const BmpLayout& layout, const BmpRle& rle)
        : m_data(data), m_layout(layout), m_rle(rle), m_pixels(layout)
    {
    }

    bool Allocate()
    {
        const size_t width = static_cast<size_t>(m_layout.width);
        // Run-length rows are decoded to one byte an index before packing, so the buffer has width
        // bytes even at 4 bits.
        const size_t colour = m_layout.bitCount <= 8 ? width : m_pixels.ColourRowBytes();
        m_colour.reset(new (std::nothrow) unsigned char[colour]);
        m_alpha.reset(new (std::nothrow) unsigned char[std::max<size_t>(1, m_pixels.AlphaRowBytes())]);
        return m_colour && m_alpha;
    }

    PictureVerdict Write(const std::atomic<bool>* stop, FlateRows* colour, FlateRows* alpha, RowSink* sink)
    {
        if (sink)
            sink->Begin(BmpRowForm(m_layout, ColourBits(), m_pixels.HasAlpha() ? AlphaBits() : 0));
        const int height = m_layout.height;
        for (int row = 0; row < height; ++row) {
            if (row % kRowsBetweenStopChecks == 0 && Stopped(stop))
                return PictureVerdict::Stopped;
            const int fileRow = m_layout.bottomUp ? height - 1 - row : row;
            size_t bytes = 0;
            // This also fills m_alpha, so it must come before the row goes to the sink or the
            // alpha stream.
            const unsigned char* samples = ColourRow(fileRow, &bytes);
            if (sink)
                sink->Row(samples, m_pixels.HasAlpha() ? m_alpha.get() : nullptr);
            if (!colour->Add(samples, bytes))
                return PictureVerdict::OutOfMemory;
            if (m_pixels.HasAlpha() && !alpha->Add(m_alpha.get(), m_pixels.AlphaRowBytes()))
                return PictureVerdict::OutOfMemory;
        }
        return PictureVerdict::Proven;
    }

    bool AlphaMatters() const { return m_pixels.HasAlpha() && m_pixels.AlphaMatters(); }
    int ColourBits() const { return m_layout.bitCount <= 8 ? m_layout.bitCount : m_pixels.ColourBits(); }
    int AlphaBits() const { return m_pixels.AlphaBits(); }

private:
    // One row of samples (and m_alpha filled): the file's own bytes where they are the PDF's.
    const unsigned char* ColourRow(int fileRow, size_t* bytes)
    {
        const size_t width = static_cast<size_t>(m_layout.width);
        switch (m_layout.coding) {
        case BmpCoding::Rle8:
            m_rle.DecodeRow(fileRow, m_colour.get());
            *bytes = width;
            return m_colour.get();
        case BmpCoding::Rle4:
            m_rle.DecodeRow(fileRow, m_colour.get());
            // Packs two indexes a byte in place; writing at x / 2 never overtakes the reading at
            // x. Indexes 5, A, 3 become 5A 30, the last half filled with 0.
            for (size_t x = 0; x < width; x += 2)
                m_colour[x / 2] = static_cast<unsigned char>(m_colour[x] << 4 | (x + 1 < width ? m_colour[x + 1] : 0));
            *bytes = (width + 1) / 2;
            return m_colour.get();
        case BmpCoding::Plain:
            break;
        }
        const unsigned char* stored = m_data + m_layout.dataOffset + static_cast<size_t>(fileRow) * m_layout.rowStride;
        // Palette rows are handed on from the file without copying. The byte count leaves out the
        // padding: 5 pixels of 4 bits give 3 bytes of a 4-byte row.
        if (m_layout.bitCount <= 8) {
            *bytes = (width * m_layout.bitCount + 7) / 8;
            return stored;
        }
        m_pixels.Convert(stored, m_colour.get(), m_alpha.get());
        *bytes = m_pixels.ColourRowBytes();
        return m_colour.get();
    }

    const unsigned char* m_data;
    const BmpLayout& m_layout;
    const BmpRle& m_rle;
    BmpPixels m_pixels;
    std::unique_ptr<unsigned char[]> m_colour;
    std::unique_ptr<unsigned char[]> m_alpha;
};

PdfImage ImageOf(const BmpLayout& layout, int bits, PdfComponents components)
{
    PdfImage image;
    image.width = layout.width;
    image.height = layout.height;
    image.bitsPerComponent = bits;
    image.colour.components = components;
    return image;
}

}  // namespace

PictureVerdict ProveBmp(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                        RowSink* sink, PageStreams streams)
{
    *out = ProvenPicture();
    out->kind = PictureKind::Bmp;
    BmpLayout layout;
    PictureVerdict verdict = ReadBmpLayout(data, size, &layout);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    BmpRle rle;
    if (layout.coding != BmpCoding::Plain) {
        verdict = rle.Scan(data, size, layout, stop);
        if (verdict != PictureVerdict::Proven)
            return verdict;
    }

    BmpRows rows(data, layout, rle);
    FlateRows colour(streams), alpha(streams);
    if (!rows.Allocate())
        return PictureVerdict::OutOfMemory;
    verdict = rows.Write(stop, &colour, &alpha, sink);
    if (verdict != PictureVerdict::Proven)
        return verdict;

    PicturePage page;
    page.image = ImageOf(layout, rows.ColourBits(), PdfComponents::RGB);
    page.xDpi = layout.xDpi;
    page.yDpi = layout.yDpi;
    if (layout.bitCount <= 8 && !AddPalette(layout, out, &page.image.colour))
        return PictureVerdict::OutOfMemory;
    SetProfile(layout, out, &page.image.colour);
    if (!colour.FinishInto(out, &page.image))
        return PictureVerdict::OutOfMemory;
    // The alpha stream was fed all along, and is simply left unfinished when the values turn out
    // all zero or all opaque.
    if (rows.AlphaMatters()) {
        page.softMask = ImageOf(layout, rows.AlphaBits(), PdfComponents::Gray);
        if (!alpha.FinishInto(out, &page.softMask))
            return PictureVerdict::OutOfMemory;
        page.hasSoftMask = true;
    }
    try {
        out->pages.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
        return PictureVerdict::OutOfMemory;
    }
    // Set only after the move into pages, since the address of the local page's mask would dangle.
    // Anything that moves the vector's elements would need to set it again.
    if (out->pages[0].hasSoftMask)
        out->pages[0].image.softMask = &out->pages[0].softMask;
    return PictureVerdict::Proven;
}

// Works from the headers alone, with no row decoded, and returns 0 where ReadBmpLayout does not
// prove them.
unsigned long long BmpProvingMemory(const unsigned char* data, size_t size)
{
    BmpLayout layout;
    if (ReadBmpLayout(data, size, &layout) != PictureVerdict::Proven)
        return 0;
    BmpPixels pixels(layout);
    const unsigned long long width = static_cast<unsigned long long>(layout.width);
    const unsigned long long rowBytes = std::max(width, static_cast<unsigned long long>(pixels.ColourRowBytes()));
    const unsigned long long colour =
        layout.bitCount <= 8 ? (width * layout.bitCount + 7) / 8 : pixels.ColourRowBytes();
    // The compressed copy is at most the samples and a little; the last block of each is partly empty.
    const unsigned long long samples = (colour + pixels.AlphaRowBytes()) * layout.height;
    const unsigned long long compressed = samples + samples / 1000 + 2 * std::min(samples, 4ull << 20);
    // The row count is capped by the file size, so a header that claims 1000000 rows in a
    // 2000-byte file counts only 1000.
    const unsigned long long rleStarts =
        layout.coding == BmpCoding::Plain ? 0 : std::min<unsigned long long>(layout.height, size / 2) * 12;
    return compressed + 2 * FlateRows::kCompressorBytes + rowBytes + pixels.AlphaRowBytes() + rleStarts + 768;
}
