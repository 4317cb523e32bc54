// JPEG pictures: the inspection's verdict, and the page that carries the file's bytes unchanged.
#include "JpegPicture.h"

#include "ExifOrientation.h"
#include "IccProfile.h"
#include "JpegDecoder.h"
#include "JpegPageImage.h"
#include "JpegSegments.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Turns a JPEG's bytes into a proven page that still points at them. The decoder checks the whole
// picture first; only on success are the page image, the embedded colour profile, the Exif
// orientation and the resolution gathered from the same bytes. A profile that does not fit costs a
// note, not the picture, while a failed allocation ends in OutOfMemory. The caller's data must
// outlive the result, because the image stream, and a profile stored in one chunk, refer to it
// directly.
PictureVerdict VerdictOf(JpegVerdict verdict)
{
    switch (verdict) {
    case JpegVerdict::Decoded: return PictureVerdict::Proven;
    case JpegVerdict::NotJpeg: return PictureVerdict::NotAPicture;
    case JpegVerdict::NoPictureData: return PictureVerdict::NoPictureData;
    case JpegVerdict::Incomplete: return PictureVerdict::Incomplete;
    case JpegVerdict::NotCarriable: return PictureVerdict::NotCarriable;
    case JpegVerdict::TooLarge: return PictureVerdict::TooLarge;
    case JpegVerdict::OutOfMemory: return PictureVerdict::OutOfMemory;
    case JpegVerdict::Stopped: return PictureVerdict::Stopped;
    // Leaves the switch for the return below, which also catches a value outside the enum.
    case JpegVerdict::Damaged: break;
    }
    return PictureVerdict::Damaged;
}

size_t SizeOf(const std::vector<PdfBytes>& chunks)
{
    size_t size = 0;
    for (const PdfBytes& chunk : chunks)
        size += chunk.size;
    return size;
}

// The profile's chunks as one piece: the file's own bytes when there is one chunk, else a copy the
// picture keeps. False when the system has no memory for the copy.
bool JoinProfile(const std::vector<PdfBytes>& chunks, ProvenPicture* out, PdfBytes* profile)
{
    if (chunks.size() == 1) {
        *profile = chunks[0];
        return true;
    }
    const size_t size = SizeOf(chunks);
    // The nothrow form turns a failed allocation into a false return; at least one byte is
    // requested even when the chunks are empty.
    std::unique_ptr<unsigned char[]> joined(new (std::nothrow) unsigned char[size ? size : 1]);
    if (!joined)
        return false;
    size_t at = 0;
    for (const PdfBytes& chunk : chunks) {
        std::memcpy(joined.get() + at, chunk.data, chunk.size);
        at += chunk.size;
    }
    *profile = {joined.get(), size};
    // Moving the pointer leaves the array where it is, so profile stays valid for as long as out
    // keeps its buffers.
    out->buffers.push_back(std::move(joined));
    out->heldBytes += size;
    return true;
}

// The profile becomes the image's colour space when it is whole and has the picture's components;
// otherwise the user is told it was left out. The picture is never refused for it.
bool SetProfile(const unsigned char* data, size_t size, int components, ProvenPicture* out, PdfColourSpace* colour)
{
    std::vector<PdfBytes> chunks;
    const JpegProfileState state = FindJpegProfile(data, size, &chunks);
    if (state == JpegProfileState::None)
        return true;
    PdfBytes profile;
    if (state == JpegProfileState::Whole) {
        if (!JoinProfile(chunks, out, &profile))
            return false;
        // An unusable profile gives 0, which no proven picture has as its component count, so it
        // falls through to the note as a mismatch does.
        if (IccComponentsOf(profile.data, profile.size) == components) {
            colour->iccProfile = profile;
            return true;
        }
    }
    out->notes.push_back(PictureNote::ProfileLeftOut);
    return true;
}

}  // namespace

void ReadJpegResolution(const JpegFacts& facts, const unsigned char* data, size_t size, double* xDpi, double* yDpi)
{
    // Unit 2 counts dots per centimetre: a density of 100 becomes 254 dpi. Unit 0 is only a ratio,
    // so perInch stays 0 and Exif is asked instead.
    const double perInch = facts.densityUnit == 1 ? 1 : facts.densityUnit == 2 ? 2.54 : 0;
    if (perInch > 0 && facts.xDensity > 0 && facts.yDensity > 0) {
        *xDpi = facts.xDensity * perInch;
        *yDpi = facts.yDensity * perInch;
        return;
    }
    ReadExifResolution(data, size, xDpi, yDpi);
}

PictureVerdict ProveJpeg(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out)
{
    return ProveJpegKeepingRows(data, size, stop, out, nullptr);
}

PictureVerdict ProveJpegKeepingRows(const unsigned char* data, size_t size, const std::atomic<bool>* stop,
                                    ProvenPicture* out, JpegPreview* preview)
{
    *out = ProvenPicture();
    // Set before the inspection, so that a refused picture also carries its kind.
    out->kind = PictureKind::Jpeg;
    JpegFacts facts = {};
    const PictureVerdict verdict = VerdictOf(InspectJpeg(data, size, stop, &facts, preview));
    if (verdict != PictureVerdict::Proven)
        return verdict;
    try {
        PicturePage page;
        page.image = JpegPageImage(facts, data, size);
        if (!SetProfile(data, size, facts.components, out, &page.image.colour))
            return PictureVerdict::OutOfMemory;
        page.orientation = ReadExifOrientation(data, size);
        ReadJpegResolution(facts, data, size, &page.xDpi, &page.yDpi);
        // Added last, once nothing else can fail, so out never holds a half-filled page.
        out->pages.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
        *out = ProvenPicture();
        // The reset above wiped the kind along with any partial results.
        out->kind = PictureKind::Jpeg;
        return PictureVerdict::OutOfMemory;
    }
    return PictureVerdict::Proven;
}

unsigned long long JpegProvingMemory(const unsigned char* data, size_t size)
{
    const unsigned long long decoder = InspectionMemoryOf(data, size);
    if (decoder == 0)
        return 0;
    std::vector<PdfBytes> chunks;
    // Only a profile in several chunks is copied when joined; chunks of 60,000 and 20,000 bytes
    // add 80,000 to the decoder's need.
    if (FindJpegProfile(data, size, &chunks) == JpegProfileState::Whole && chunks.size() > 1)
        return decoder + SizeOf(chunks);
    return decoder;
}
