// One page of a TIFF proved and made into a PDF page.
#include "TiffPage.h"

#include "FlateRows.h"
#include "IccProfile.h"
#include "RowForms.h"
#include "RowSink.h"
#include "TiffCcitt.h"
#include "TiffFile.h"
#include "TiffLayout.h"
#include "TiffRows.h"
#include "TiffSamples.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Turns the TIFF directory the file is on into one PDF page. The layout is read first, then
// CcittCopyOf settles whether the encoded data can be used as it is; either way the rows are
// decoded, since that decode proves the page. Rows run from TiffRows through TiffSamples into two
// FlateRows, colour and alpha, and to the sink when there is one. The ICC profile is attached
// last, once decoding has succeeded. Copied bytes are owned by the ProvenPicture's buffers, so the
// PdfBytes pointing at them last no longer than it does.
PdfComponents ComponentsOf(int count)
{
    return count == 4 ? PdfComponents::CMYK : count == 3 ? PdfComponents::RGB : PdfComponents::Gray;
}

// A copy of bytes libtiff owns only until the next directory, kept by the picture.
bool Keep(const unsigned char* bytes, size_t size, ProvenPicture* out, PdfBytes* kept)
{
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[size]);
    if (!copy)
        return false;
    std::memcpy(copy.get(), bytes, size);
    *kept = {copy.get(), size};
    // Moving the unique_ptr leaves the bytes where they are, so the pointer already stored in kept
    // stays good.
    out->buffers.push_back(std::move(copy));
    out->heldBytes += size;
    return true;
}

// False means out of memory and nothing else: a profile that does not fit the samples costs a
// note, not the page.
bool AddProfile(const TiffLayout& layout, int components, TiffProfiles* profiles, ProvenPicture* out,
                PdfColourSpace* colour)
{
    if (!layout.profile)
        return true;
    // A CMYK profile on an RGB page, 4 against 3, is dropped here, and the note is added once
    // however many pages share the mismatch.
    if (IccComponentsOf(layout.profile, layout.profileSize) != components) {
        if (std::find(out->notes.begin(), out->notes.end(), PictureNote::ProfileLeftOut) == out->notes.end())
            out->notes.push_back(PictureNote::ProfileLeftOut);
        return true;
    }
    const PdfBytes& last = profiles->last;
    // Only the page before is compared, so pages alternating between two profiles keep a copy
    // each. The bytes of last lie in out's buffers, so profiles and out must be used as a pair.
    if (last.size == layout.profileSize && std::memcmp(last.data, layout.profile, last.size) == 0) {
        colour->iccProfile = last;
        return true;
    }
    if (!Keep(layout.profile, layout.profileSize, out, &colour->iccProfile))
        return false;
    profiles->last = colour->iccProfile;
    return true;
}

// A CCITT page whose data is copied is proved by decoding every row's runs, which the decoder checks
// against the width; turning the runs into pixels no one reads is left out.
void LeaveRunsUnfilled(unsigned char*, uint32_t*, uint32_t*, uint32_t) {}

// Decodes every row: into nothing when the CCITT data is copied (but for a sink), else compressed
// into the page.
PictureVerdict DecodeInto(TiffFile& file, const TiffLayout& layout, const std::atomic<bool>* stop, bool copied,
                          ProvenPicture* out, PicturePage* page, RowSink* sink, PageStreams streams)
{
    // A sink needs real pixels, so the runs are left unfilled only when no one looks at the rows.
    if (copied && !sink && !TIFFSetField(file.Handle(), TIFFTAG_FAXFILLFUNC, LeaveRunsUnfilled))
        return PictureVerdict::Damaged;
    TiffSamples samples(layout);
    TiffRows rows(file, layout);
    const bool made = !copied || sink;
    if (!rows.Allocate() || (made && !samples.Allocate()))
        return PictureVerdict::OutOfMemory;
    if (sink)
        sink->Begin(TiffRowForm(layout, samples));
    FlateRows colour(streams), alpha(streams);
    // The first callback gathers a row, or one plane of it; the second runs once the row is
    // complete. False from the second ends the read as OutOfMemory.
    PictureVerdict verdict = rows.Read(
        stop, [&](const unsigned char* row, int plane) { if (made) samples.Take(row, plane); },
        [&]() {
            if (!made)
                return true;
            size_t bytes = 0, alphaBytes = 0;
            const unsigned char* colourRow = samples.Colour(&bytes);
            // Alpha is compressed from the first row on, because only after the last row is it
            // known whether any pixel was translucent.
            const unsigned char* alphaRow = samples.HasAlpha() ? samples.Alpha(&alphaBytes) : nullptr;
            if (sink)
                sink->Row(colourRow, alphaRow);
            if (copied)
                return true;
            return colour.Add(colourRow, bytes) && (!alphaRow || alpha.Add(alphaRow, alphaBytes));
        });
    if (verdict != PictureVerdict::Proven || copied)
        return verdict;

    PdfImage& image = page->image;
    image.bitsPerComponent = samples.ColourBits();
    // An indexed image has one sample a pixel, but its palette entries are RGB, hence 3.
    image.colour.components = ComponentsOf(samples.Indexed() ? 3 : samples.ColourComponents());
    // The samples stay as stored; the reversed decode array makes 0 white.
    if (layout.colour == TiffColour::MinIsWhite)
        image.decode = {1, 0};
    if (samples.Indexed()) {
        const std::vector<unsigned char> palette = samples.Palette();
        // The palette is a local vector, so its bytes must be copied into out before it goes.
        if (!Keep(palette.data(), palette.size(), out, &image.colour.palette))
            return PictureVerdict::OutOfMemory;
        image.colour.paletteEntries = static_cast<int>(palette.size() / 3);
    }
    if (!colour.FinishInto(out, &image))
        return PictureVerdict::OutOfMemory;
    // With every pixel opaque the compressed alpha is simply dropped and the page gets no mask.
    if (samples.HasAlpha() && samples.AlphaMatters()) {
        page->softMask.width = image.width;
        page->softMask.height = image.height;
        page->softMask.bitsPerComponent = layout.bits;
        page->softMask.colour.components = PdfComponents::Gray;
        if (!alpha.FinishInto(out, &page->softMask))
            return PictureVerdict::OutOfMemory;
        page->hasSoftMask = true;
    }
    return PictureVerdict::Proven;
}

}  // namespace

PictureVerdict ProveTiffPage(TiffFile& file, const std::atomic<bool>* stop, TiffProfiles* profiles,
                             ProvenPicture* out, PicturePage* page, RowSink* rows, PageStreams streams)
{
    TiffLayout layout;
    PictureVerdict verdict = ReadTiffLayout(file, &layout);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    // The size is set before decoding because DecodeInto gives the soft mask the image's width and
    // height.
    page->image.width = static_cast<int>(layout.width);
    page->image.height = static_cast<int>(layout.height);
    page->orientation = layout.orientation;
    page->xDpi = layout.xDpi;
    page->yDpi = layout.yDpi;
    const bool copied = CcittCopyOf(file, layout, &page->image);
    verdict = DecodeInto(file, layout, stop, copied, out, page, rows, streams);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    // For a palette page the profile describes the RGB entries and not the single index, so 3 is
    // compared.
    const int components = layout.colour == TiffColour::Palette ? 3 : layout.colourSamples;
    return AddProfile(layout, components, profiles, out, &page->image.colour) ? PictureVerdict::Proven
                                                                              : PictureVerdict::OutOfMemory;
}

// Estimates the current directory only, and gives 0 when its layout is refused.
unsigned long long TiffPageMemory(TiffFile& file)
{
    TiffLayout layout;
    if (ReadTiffLayout(file, &layout) != PictureVerdict::Proven)
        return 0;
    // Two compressors are counted because DecodeInto sets up both colour and alpha, even for a
    // page without alpha.
    const unsigned long long working = TiffRows::HeldBytes(file.Handle(), layout) +
                                       TiffSamples::HeldBytes(layout) + 2 * FlateRows::kCompressorBytes +
                                       (layout.compression == COMPRESSION_JPEG ? 4ull << 20 : 0);
    PdfImage image;
    if (CcittCopyOf(file, layout, &image))
        return working;
    // A palette spread to 16-bit RGB takes 6 bytes a pixel; the compressed copy is at most the
    // samples and a little, its last block partly empty.
    const unsigned long long pixels = static_cast<unsigned long long>(layout.width) * layout.height;
    // For a palette page of 1000 x 1000 pixels, pixels * 6 gives 6,000,000 bytes. The return then
    // adds 6,000 for the thousandth and twice 4,194,304, as the 4 MiB cap is below the samples.
    const unsigned long long samples = std::max(TiffDecodedBytes(layout), layout.colour == TiffColour::Palette ? pixels * 6 : 0);
    return working + samples + samples / 1000 + 2 * std::min(samples, 4ull << 20);
}
