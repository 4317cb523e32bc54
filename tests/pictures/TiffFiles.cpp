// TIFF files written by libtiff itself for the reader's tests.
#include "TiffFiles.h"

#include "FileBytes.h"
#include "TempDir.h"

#include <tiffio.h>

#include <cstring>

namespace {

// Writes the test pictures into a temporary TIFF through libtiff and hands the file's bytes back
// as a string. MakeTiff walks the pages: SetFields puts the tags first, since libtiff must know
// size, depth, layout and compression before it takes data, then WriteTiles or WriteRows feeds the
// samples, and TIFFWriteDirectory closes the page. PlaneRow picks one component out of the
// interleaved rows when planes are stored apart. PatternPage builds the pictures from
// PatternPixels, and TiffRowBytes gives the row length the writers step by.
void SetFields(TIFF* tiff, const TiffPageSpec& page)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, page.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.compression);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, page.sampleFormat);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, page.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (!page.extraSamples.empty())
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<uint16_t>(page.extraSamples.size()),
                     page.extraSamples.data());
    if (page.tileSize)
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, page.tileSize), TIFFSetField(tiff, TIFFTAG_TILELENGTH, page.tileSize);
    else
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip ? page.rowsPerStrip : page.height);
    // The options tags belong to the fax codecs, and libtiff knows them only once the compression
    // above has been set. The JPEG tags below depend on it in the same way.
    if (page.compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, page.faxOptions);
    if (page.compression == COMPRESSION_CCITTFAX4)
        TIFFSetField(tiff, TIFFTAG_GROUP4OPTIONS, page.faxOptions);
    if (page.compression == COMPRESSION_JPEG) {
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 95);
        // In this mode libtiff takes RGB rows and converts them to YCbCr itself, so the page's
        // pixels stay RGB.
        if (page.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    if (!page.colourMap.empty()) {
        // The map holds all reds, then all greens, then all blues. With 4 bits it has 48 values,
        // so the greens start at 16 and the blues at 32.
        const size_t entries = page.colourMap.size() / 3;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, page.colourMap.data(), page.colourMap.data() + entries,
                     page.colourMap.data() + 2 * entries);
    }
    if (!page.profile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(page.profile.size()), page.profile.data());
    if (page.orientation)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, page.orientation);
    if (page.dpi > 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, page.dpi);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, page.dpi);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
}

// One plane's row out of interleaved 8 or 16-bit samples.
std::string PlaneRow(const TiffPageSpec& page, const char* row, int plane)
{
    // Works for whole-byte samples only, since fewer than 8 bits would give 0 bytes here. For
    // 16-bit RGBA, plane 3 of pixel 2 starts at byte (2 * 4 + 3) * 2 = 22.
    const int bytes = page.bits / 8;
    std::string out;
    for (uint32_t x = 0; x < page.width; ++x)
        out.append(row + (static_cast<size_t>(x) * page.samples + plane) * bytes, bytes);
    return out;
}

bool WriteRows(TIFF* tiff, const TiffPageSpec& page)
{
    const size_t rowBytes = TiffRowBytes(page);
    for (int plane = 0; plane < (page.separatePlanes ? page.samples : 1); ++plane) {
        for (uint32_t y = 0; y < page.height; ++y) {
            // A copy of the row, because libtiff asks for a buffer it may write to.
            std::string row = page.pixels.substr(y * rowBytes, rowBytes);
            if (page.separatePlanes)
                row = PlaneRow(page, row.data(), plane);
            if (TIFFWriteScanline(tiff, &row[0], y, static_cast<uint16_t>(plane)) < 0)
                return false;
        }
    }
    return true;
}

bool WriteTiles(TIFF* tiff, const TiffPageSpec& page)
{
    const size_t rowBytes = TiffRowBytes(page);
    const int planes = page.separatePlanes ? page.samples : 1;
    // A tile of separate planes holds one sample a pixel, otherwise all of them.
    const size_t pixelBits = static_cast<size_t>(page.separatePlanes ? 1 : page.samples) * page.bits;
    std::string tile(static_cast<size_t>(TIFFTileSize(tiff)), '\0');
    const size_t tileRowBytes = (page.tileSize * pixelBits + 7) / 8;
    for (int plane = 0; plane < planes; ++plane) {
        for (uint32_t top = 0; top < page.height; top += page.tileSize) {
            for (uint32_t left = 0; left < page.width; left += page.tileSize) {
                // Cleared for each tile, so the part of an edge tile beyond the picture is zero
                // and not left over from the tile before.
                std::fill(tile.begin(), tile.end(), '\0');
                for (uint32_t y = top; y < page.height && y < top + page.tileSize; ++y) {
                    std::string row = page.pixels.substr(y * rowBytes, rowBytes);
                    if (page.separatePlanes)
                        row = PlaneRow(page, row.data(), plane);
                    // Falls on a whole byte because tile sides are multiples of 16. For 8-bit RGB
                    // 40 wide in tiles of 16, the last tile starts at byte 96 of 120 and takes 24
                    // of its 48 bytes a row.
                    const size_t from = left * pixelBits / 8;
                    std::memcpy(&tile[(y - top) * tileRowBytes], row.data() + from,
                                std::min(tileRowBytes, row.size() - from));
                }
                if (TIFFWriteTile(tiff, &tile[0], left, top, 0, static_cast<uint16_t>(plane)) < 0)
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

size_t TiffRowBytes(const TiffPageSpec& page)
{
    return (static_cast<size_t>(page.width) * page.samples * page.bits + 7) / 8;
}

std::string MakeTiff(const std::vector<TiffPageSpec>& pages)
{
    TempDir folder;
    const std::string path = folder.Path("made.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return std::string();
    bool written = true;
    for (const TiffPageSpec& page : pages) {
        SetFields(tiff, page);
        // After the first failure nothing more is written, and the result is empty.
        written = written && (page.tileSize ? WriteTiles(tiff, page) : WriteRows(tiff, page));
        written = written && TIFFWriteDirectory(tiff);
    }
    // Closed before the file is read back, so that all libtiff still holds is on disk.
    TIFFClose(tiff);
    return written ? ReadFileBytes(path) : std::string();
}

std::string PatternPixels(uint32_t width, uint32_t height, int samples, int bits)
{
    const uint32_t max = (1u << bits) - 1;
    std::string pixels;
    for (uint32_t y = 0; y < height; ++y) {
        std::string row(((static_cast<size_t>(width) * samples * bits) + 7) / 8, '\0');
        for (uint32_t x = 0; x < width; ++x) {
            for (int s = 0; s < samples; ++s) {
                // The remainder keeps the value within the sample's bits: at x = 1, y = 0, s = 0
                // with 8 bits, 7919 % 256 gives 239.
                const uint32_t value = (x * 7919u + y * 104729u + s * 1299709u + x * y) % (max + 1);
                const size_t index = static_cast<size_t>(x) * samples + s;
                if (bits == 16) {
                    row[index * 2] = static_cast<char>(value);
                    row[index * 2 + 1] = static_cast<char>(value >> 8);
                } else if (bits == 8) {
                    row[index] = static_cast<char>(value);
                } else {
                    const size_t bit = index * bits;
                    // Packed from the high bits down: with 4 bits, sample 0 is shifted by 4 and
                    // sample 1 by 0. The row starts as zeros, so or-ing is enough and spare bits
                    // at its end stay 0.
                    row[bit / 8] = static_cast<char>(row[bit / 8] | (value << (8 - bits - bit % 8)));
                }
            }
        }
        pixels += row;
    }
    return pixels;
}

TiffPageSpec PatternPage(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples, uint16_t photometric,
                         uint16_t compression)
{
    TiffPageSpec page;
    page.width = width, page.height = height, page.bits = bits, page.samples = samples;
    page.photometric = photometric, page.compression = compression;
    page.pixels = PatternPixels(width, height, samples, bits);
    return page;
}
