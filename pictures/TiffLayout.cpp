// One directory of a TIFF read into what decoding it needs.
#include "TiffLayout.h"

#include "PictureBounds.h"
#include "TiffFile.h"

#include <tiffio.h>

#include <cmath>

namespace {

// Turns the tags of libtiff's current directory into a TiffLayout, stopping at the first one that
// rules the page out. ReadTiffLayout drives the helpers in a fixed order: sample size and
// compression come first because ReadColour tests them, and ReadColour's colourSamples then tells
// ReadExtraSamples where alpha may start. Size bounds follow, and the strip or tile table is
// checked last. No picture data is decoded here.
PictureVerdict ReadColour(TIFF* tiff, TiffLayout* layout)
{
    uint16_t photometric = 0;
    // A page without the tag is judged by its sample count: three or more are taken as RGB, fewer
    // as grey with black at 0.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = layout->samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
        layout->colour = TiffColour::MinIsWhite, layout->colourSamples = 1;
        return PictureVerdict::Proven;
    case PHOTOMETRIC_MINISBLACK:
        layout->colour = TiffColour::MinIsBlack, layout->colourSamples = 1;
        return PictureVerdict::Proven;
    case PHOTOMETRIC_RGB:
        layout->colour = TiffColour::Rgb, layout->colourSamples = 3;
        return PictureVerdict::Proven;
    case PHOTOMETRIC_PALETTE: {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (layout->bits > 16 || !TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            return PictureVerdict::Damaged;
        // Only the pointers are kept; each array holds 1 << bits entries of 16 bits, so a reader
        // of the map must scale them to 8 bits itself.
        layout->colourMap[0] = red, layout->colourMap[1] = green, layout->colourMap[2] = blue;
        layout->colour = TiffColour::Palette, layout->colourSamples = 1;
        return PictureVerdict::Proven;
    }
    case PHOTOMETRIC_SEPARATED: {
        uint16_t inks = INKSET_CMYK;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inks);
        // Four samples of other inks would show wrong colours if passed on as CMYK, so a different
        // ink set is refused. A missing tag counts as CMYK.
        if (inks != INKSET_CMYK)
            return PictureVerdict::NotCarriable;
        layout->colour = TiffColour::Cmyk, layout->colourSamples = 4;
        return PictureVerdict::Proven;
    }
    case PHOTOMETRIC_YCBCR:
        // Only JPEG's own YCbCr, which libjpeg turns into RGB exactly as any reader shows it.
        if (layout->compression != COMPRESSION_JPEG || layout->bits != 8)
            return PictureVerdict::NotCarriable;
        // This setting belongs to the open TIFF, not to the file's tags: it makes libtiff's JPEG
        // codec hand out RGB rows. It has to be set before decoding, since the layout promises Rgb
        // from here on.
        if (!TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
            return PictureVerdict::Damaged;
        layout->colour = TiffColour::Rgb, layout->colourSamples = 3;
        return PictureVerdict::Proven;
    default:
        return PictureVerdict::NotCarriable;  // Lab, LogLuv, a transparency mask...
    }
}

void ReadExtraSamples(TIFF* tiff, TiffLayout* layout)
{
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) || !kinds)
        return;
    // JPEG's RGB comes from YCbCr's three samples: no extra sample follows.
    for (int i = 0; i < count && layout->colourSamples + i < layout->samples; ++i) {
        if (kinds[i] == EXTRASAMPLE_ASSOCALPHA || kinds[i] == EXTRASAMPLE_UNASSALPHA) {
            // The first alpha among the extras wins, and extras of other kinds are stepped over.
            // In a five-sample RGB page whose extras are unspecified then unassociated alpha, i is
            // 1 and the alpha sample is 3 + 1 = 4.
            layout->alphaSample = layout->colourSamples + i;
            layout->alphaAssociated = kinds[i] == EXTRASAMPLE_ASSOCALPHA;
            return;
        }
    }
}

void ReadPlacing(TIFF* tiff, TiffLayout* layout)
{
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    layout->orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    float x = 0, y = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Both resolutions must be usable, or xDpi and yDpi stay 0, which stands for not known.
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) &&
        std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0 && unit != RESUNIT_NONE) {
        // Dots per centimetre become dots per inch: 100 a centimetre is 254 an inch.
        const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        layout->xDpi = x * perInch;
        layout->yDpi = y * perInch;
    }
    uint32_t size = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &profile) && profile && size > 0) {
        layout->profile = static_cast<const unsigned char*>(profile);
        layout->profileSize = size;
    }
}

// Every strip or tile inside the file, before anything is decoded: a table that claims gigabytes
// is told here, from its numbers.
PictureVerdict CheckStrips(TiffFile& file, const TiffLayout& layout)
{
    TIFF* tiff = file.Handle();
    // With separate planes libtiff counts the strips or tiles of every plane, so the loop covers
    // them all.
    const uint32_t count = layout.tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    if (count == 0)
        return PictureVerdict::NoPictureData;
    for (uint32_t i = 0; i < count; ++i) {
        int failed = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &failed);
        const uint64_t bytes = TIFFGetStrileByteCountWithErr(tiff, i, &failed);
        if (failed)
            return PictureVerdict::Damaged;
        // Subtracting after the first test avoids offset + bytes, which could wrap in 64 bits and
        // seem to fit. In a file of 1000 bytes, a strip of 200 at 900 has only 100 left and is
        // Incomplete.
        if (offset > file.Size() || bytes > file.Size() - offset)
            return PictureVerdict::Incomplete;
    }
    return PictureVerdict::Proven;
}

// A tile grid of far more than the picture (huge tiles on a tiny picture) costs memory and work
// for nothing: more than the picture's own size four times over, and a spare, is refused.
bool TilesFit(const TiffLayout& layout)
{
    // Rounded up to whole tiles, so the tile sides must not be 0; the caller checks that first. A
    // 100 x 100 picture in one 4096 x 4096 tile makes 16777216 grid pixels and passes under 40000
    // + 16777216, while one 8192 x 8192 tile makes 67108864 and is refused.
    const uint64_t across = (layout.width + static_cast<uint64_t>(layout.tileWidth) - 1) / layout.tileWidth;
    const uint64_t down = (layout.height + static_cast<uint64_t>(layout.tileLength) - 1) / layout.tileLength;
    const uint64_t gridPixels = across * layout.tileWidth * down * layout.tileLength;
    const uint64_t pixels = static_cast<uint64_t>(layout.width) * layout.height;
    return gridPixels <= 4 * pixels + (16u << 20);
}

}  // namespace

unsigned long long TiffDecodedBytes(const TiffLayout& layout)
{
    // Each row is padded to a whole byte: 10 pixels of three 1-bit samples are 30 bits, so 4 bytes
    // a row.
    const unsigned long long rowBits = static_cast<unsigned long long>(layout.width) * layout.samples * layout.bits;
    return (rowBits + 7) / 8 * layout.height;
}

PictureVerdict ReadTiffLayout(TiffFile& file, TiffLayout* layout)
{
    *layout = TiffLayout();
    TIFF* tiff = file.Handle();
    uint16_t bits = 1, samples = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout->width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout->height) || layout->width == 0 || layout->height == 0)
        return PictureVerdict::Damaged;
    // The defaulted getters fill in the TIFF standard's value where a tag is absent, so a bare
    // bilevel page reads as one sample of one bit.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout->compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &layout->fillOrder);
    layout->bits = bits;
    layout->samples = samples;
    // With one sample a pixel both arrangements store the same bytes, so such a page is treated as
    // contiguous.
    layout->separatePlanes = planar == PLANARCONFIG_SEPARATE && samples > 1;
    if (format != SAMPLEFORMAT_UINT || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16))
        return PictureVerdict::NotCarriable;  // floating point, signed, 12 or 32 bits
    // libtiff can be built without some codecs; asking now gives NotCarriable instead of a
    // decoding failure later.
    if (!TIFFIsCODECConfigured(layout->compression))
        return PictureVerdict::NotCarriable;
    PictureVerdict verdict = ReadColour(tiff, layout);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    // A page that claims RGB but has one sample a pixel stops here, so later code may count on
    // every colour sample being present.
    if (layout->samples < layout->colourSamples)
        return PictureVerdict::Damaged;
    ReadExtraSamples(tiff, layout);
    ReadPlacing(tiff, layout);
    // The two fax schemes keep their options in different tags but share faxOptions, so its bits
    // mean something only together with compression. Without the tag it stays 0.
    if (layout->compression == COMPRESSION_CCITTFAX3)
        TIFFGetField(tiff, TIFFTAG_T4OPTIONS, &layout->faxOptions);
    else if (layout->compression == COMPRESSION_CCITTFAX4)
        TIFFGetField(tiff, TIFFTAG_T6OPTIONS, &layout->faxOptions);

    if (TiffDecodedBytes(*layout) > kMaxDecodedPictureBytes)
        return PictureVerdict::TooLarge;
    layout->tiled = TIFFIsTiled(tiff) != 0;
    if (layout->tiled) {
        if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &layout->tileWidth) ||
            !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &layout->tileLength) || layout->tileWidth == 0 ||
            layout->tileLength == 0)
            return PictureVerdict::Damaged;
        if (!TilesFit(*layout))
            return PictureVerdict::TooLarge;
    } else {
        // The default is the largest 32-bit number, meaning one strip for the whole page, so
        // rowsPerStrip can be far above height and must be capped before it sizes anything.
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &layout->rowsPerStrip);
        if (layout->rowsPerStrip == 0)
            return PictureVerdict::Damaged;
    }
    return CheckStrips(file, *layout);
}
