// A TIFF page's decoded rows, top first, handed to a converter: strips of interleaved samples a
// scanline at a time, separate planes a strip of each at a time, tiles a row of tiles at a time.
#pragma once
#include "TiffLayout.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TiffFile;
typedef struct tiff TIFF;

class TiffRows {
public:
    TiffRows(TiffFile& file, const TiffLayout& layout);
    bool Allocate();
    // Decodes every row in order; take(row, plane) gets each row (plane -1: all samples), or each
    // plane's row in turn, then done() is called for the row. Proven when all decoded; a refusal
    // of the decoder's own otherwise.
    PictureVerdict Read(const std::atomic<bool>* stop, const std::function<void(const unsigned char*, int)>& take,
                        const std::function<bool()>& done);

    // What reading a page holds at once besides libtiff's decoder, for memory estimates.
    static unsigned long long HeldBytes(TIFF* tiff, const TiffLayout& layout);

private:
    PictureVerdict Failed() const;
    PictureVerdict ReadBand(uint32_t band, uint32_t* rows);
    int Planes() const { return m_layout.separatePlanes ? m_layout.samples : 1; }

    TiffFile& m_file;
    const TiffLayout& m_layout;
    size_t m_planeRowBytes = 0;   // one row of one plane (of all samples when interleaved)
    uint32_t m_bandRows = 1;      // rows decoded at once: 1, a strip's, or a tile's
    std::vector<std::unique_ptr<unsigned char[]>> m_bands;  // one per plane
    std::unique_ptr<unsigned char[]> m_tile;
};
