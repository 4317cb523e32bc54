// A TIFF page's decoded rows, top first, handed to a converter.
#include "TiffRows.h"

#include "PictureBounds.h"
#include "TiffFile.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Decodes one page through libtiff and hands out its rows from the top. Interleaved strips are
// read a scanline at a time; tiles and separate planes are decoded by ReadBand into one buffer per
// plane, then handed out row by row. Allocate must succeed before Read is called. A row pointer
// given to take is good only until the next scanline or band overwrites the buffer. The stop flag
// is looked at between groups of rows, so a stop takes effect after the group in hand.
bool Stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

}  // namespace

TiffRows::TiffRows(TiffFile& file, const TiffLayout& layout) : m_file(file), m_layout(layout)
{
    const int samples = layout.separatePlanes ? 1 : layout.samples;
    // Rounded up to whole bytes: 10 pixels of one 1-bit sample take (10 + 7) / 8 = 2 bytes. The
    // cast comes first so that the product is not worked out in 32 bits.
    m_planeRowBytes = (static_cast<size_t>(layout.width) * samples * layout.bits + 7) / 8;
    // Interleaved strips keep m_bandRows at 1. A strip may declare far more rows than the page
    // has, so the height caps its band.
    if (layout.tiled)
        m_bandRows = layout.tileLength;
    else if (layout.separatePlanes)
        m_bandRows = std::min(layout.rowsPerStrip, layout.height);
}

unsigned long long TiffRows::HeldBytes(TIFF* tiff, const TiffLayout& layout)
{
    const int samples = layout.separatePlanes ? 1 : layout.samples;
    const unsigned long long row = (static_cast<unsigned long long>(layout.width) * samples * layout.bits + 7) / 8;
    // Allocate takes the larger of these two sizes for a scanline buffer; the estimate adds them
    // and so stays above it.
    unsigned long long held = row + TIFFScanlineSize64(tiff);
    if (layout.tiled)
        held += row * layout.tileLength * (layout.separatePlanes ? layout.samples : 1) + TIFFTileSize64(tiff);
    else if (layout.separatePlanes)
        held += row * std::min(layout.rowsPerStrip, layout.height) * layout.samples;
    // A strip whose bits run backwards is copied to be turned round.
    if (layout.fillOrder != FILLORDER_MSB2LSB && !layout.tiled && TIFFNumberOfStrips(tiff) > 0)
        held += TIFFGetStrileByteCount(tiff, 0);
    return held;
}

bool TiffRows::Allocate()
{
    const bool bands = m_layout.tiled || m_layout.separatePlanes;
    // TIFFReadScanline writes libtiff's own scanline size, so the buffer must hold that even where
    // the layout's row is shorter.
    const size_t bandBytes = bands ? m_planeRowBytes * m_bandRows : std::max<size_t>(m_planeRowBytes,
                                                                                      TIFFScanlineSize(m_file.Handle()));
    try {
        for (int plane = 0; plane < (bands ? Planes() : 1); ++plane)
            m_bands.emplace_back(new unsigned char[bandBytes]);
        if (m_layout.tiled)
            m_tile.reset(new unsigned char[static_cast<size_t>(TIFFTileSize64(m_file.Handle()))]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A refusal recorded by the file says more than a failed call does, so it goes before plain
// Damaged.
PictureVerdict TiffRows::Failed() const
{
    return m_file.Refused() ? m_file.Refusal() : PictureVerdict::Damaged;
}

// Decodes the strips or tiles of band (a strip's or a tile's rows) into m_bands.
PictureVerdict TiffRows::ReadBand(uint32_t band, uint32_t* rows)
{
    TIFF* tiff = m_file.Handle();
    // The last band may be short: with 100 rows in bands of 64, band 1 starts at row 64 and has 36
    // rows.
    const uint32_t top = band * m_bandRows;
    *rows = std::min(m_bandRows, m_layout.height - top);
    for (int plane = 0; plane < Planes(); ++plane) {
        unsigned char* target = m_bands[plane].get();
        if (!m_layout.tiled) {
            // Each plane has its own run of strips: with two strips a plane, row 64 of plane 1 in
            // that example is strip 3.
            const uint32_t strip = TIFFComputeStrip(tiff, top, static_cast<uint16_t>(plane));
            if (TIFFReadEncodedStrip(tiff, strip, target, static_cast<tmsize_t>(m_planeRowBytes * *rows)) < 0)
                return Failed();
            continue;
        }
        const size_t pixelBits = static_cast<size_t>(m_layout.separatePlanes ? 1 : m_layout.samples) * m_layout.bits;
        const size_t tileRowBytes = (m_layout.tileWidth * pixelBits + 7) / 8;
        for (uint32_t left = 0; left < m_layout.width; left += m_layout.tileWidth) {
            // The copy below moves whole bytes. Tiles 12 pixels wide at 1 bit would put the second
            // at bit 12, inside a byte.
            if (left * pixelBits % 8 != 0)
                return PictureVerdict::Damaged;  // tiles must start on whole bytes
            const uint32_t tile = TIFFComputeTile(tiff, left, top, 0, static_cast<uint16_t>(plane));
            if (TIFFReadEncodedTile(tiff, tile, m_tile.get(), -1) < 0)
                return Failed();
            // Tiles at the right edge are padded: for a width of 100 and tiles of 64, only 36
            // pixels of the second are copied, which keeps the copy inside the target row.
            const uint32_t across = std::min(m_layout.tileWidth, m_layout.width - left);
            const size_t bytes = (across * pixelBits + 7) / 8;
            for (uint32_t row = 0; row < *rows; ++row)
                std::memcpy(target + row * m_planeRowBytes + left * pixelBits / 8, m_tile.get() + row * tileRowBytes,
                            bytes);
        }
    }
    // The file can hold a refusal even though each call reported success, so it is asked once
    // more.
    return m_file.Refused() ? m_file.Refusal() : PictureVerdict::Proven;
}

PictureVerdict TiffRows::Read(const std::atomic<bool>* stop,
                              const std::function<void(const unsigned char*, int)>& take,
                              const std::function<bool()>& done)
{
    TIFF* tiff = m_file.Handle();
    m_file.StartDecoding();
    const bool bands = m_layout.tiled || m_layout.separatePlanes;
    // There is no step in the loop head: both branches advance row themselves.
    for (uint32_t row = 0; row < m_layout.height;) {
        if (Stopped(stop))
            return PictureVerdict::Stopped;
        if (!bands) {
            const uint32_t end = std::min(m_layout.height, row + kRowsBetweenStopChecks);
            for (; row < end; ++row) {
                if (TIFFReadScanline(tiff, m_bands[0].get(), row, 0) < 0 || m_file.Refused())
                    return Failed();
                take(m_bands[0].get(), -1);
                if (!done())
                    return PictureVerdict::OutOfMemory;
            }
            continue;
        }
        uint32_t rows = 0;
        // Row is at the start of a band here, because the loop below hands out a whole band before
        // coming back.
        const PictureVerdict verdict = ReadBand(row / m_bandRows, &rows);
        if (verdict != PictureVerdict::Proven)
            return verdict;
        for (uint32_t inBand = 0; inBand < rows; ++inBand, ++row) {
            // Planes go out in order for the same row, and done follows the last, so the converter
            // never sees a half-filled row.
            for (int plane = 0; plane < Planes(); ++plane)
                take(m_bands[plane].get() + inBand * m_planeRowBytes, m_layout.separatePlanes ? plane : -1);
            if (!done())
                return PictureVerdict::OutOfMemory;
        }
    }
    m_file.StopDecoding();
    return PictureVerdict::Proven;
}
