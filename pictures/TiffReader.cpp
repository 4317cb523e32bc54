// TIFF pictures through libtiff, from the bytes in memory: every page in order.
#include "TiffReader.h"

#include "TiffFile.h"
#include "TiffPage.h"

#include <tiffio.h>

#include <new>

namespace {

// A file of thousands of tiny pages is a document no one scans: past this many it is refused
// before its pages are all read.
constexpr int kMostPages = 10000;

}  // namespace

PictureVerdict ProveTiff(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                         RowSink* rows)
{
    *out = ProvenPicture();
    out->kind = PictureKind::Tiff;
    TiffFile file(data, size);
    PictureVerdict verdict = file.Open();
    TiffProfiles profiles;
    for (int index = 0; verdict == PictureVerdict::Proven; ++index) {
        if (index == kMostPages) {
            verdict = PictureVerdict::TooLarge;
            break;
        }
        PicturePage page;
        verdict = ProveTiffPage(file, stop, &profiles, out, &page, index == 0 ? rows : nullptr);
        if (verdict != PictureVerdict::Proven)
            break;
        try {
            out->pages.push_back(std::move(page));
        } catch (const std::bad_alloc&) {
            verdict = PictureVerdict::OutOfMemory;
            break;
        }
        if (TIFFLastDirectory(file.Handle()))
            break;
        if (!TIFFReadDirectory(file.Handle()))
            verdict = file.Refusal();
    }
    if (verdict != PictureVerdict::Proven) {
        out->pages.clear();
        return verdict;
    }
    for (PicturePage& page : out->pages)
        page.image.softMask = page.hasSoftMask ? &page.softMask : nullptr;
    return PictureVerdict::Proven;
}

unsigned long long TiffProvingMemory(const unsigned char* data, size_t size)
{
    TiffFile file(data, size);
    if (file.Open() != PictureVerdict::Proven)
        return 0;
    // Each page's decoding counted as if it were held as long as its compressed copy: a little more
    // than is held at once.
    unsigned long long held = 0;
    for (int index = 0; index < kMostPages; ++index) {
        held += TiffPageMemory(file);
        if (TIFFLastDirectory(file.Handle()) || !TIFFReadDirectory(file.Handle()))
            break;
    }
    return held;
}
