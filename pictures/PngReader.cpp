// PNG pictures through libpng, from the bytes in memory.
#include "PngReader.h"

#include "PngChunks.h"
#include "PngPage.h"

#include <new>

// Proves a PNG as a picture of one page: the layout is read first, then ProvePngPage decodes the
// rows and fills the page. On a bad verdict from ProvePngPage the result is reset to an empty one
// that keeps only its kind.
PictureVerdict ProvePng(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                        RowSink* rows, PageStreams streams)
{
    *out = ProvenPicture();
    out->kind = PictureKind::Png;
    PngLayout layout;
    PictureVerdict verdict = ReadPngLayout(data, size, stop ? stop : &kNeverStop, &layout);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    PicturePage page;
    verdict = ProvePngPage(data, size, layout, stop, out, &page, rows, streams);
    if (verdict != PictureVerdict::Proven) {
        *out = ProvenPicture();
        out->kind = PictureKind::Png;
        return verdict;
    }
    if (layout.animated)
        out->notes.push_back(PictureNote::FirstFrameOnly);
    try {
        out->pages.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
        return PictureVerdict::OutOfMemory;
    }
    PicturePage& kept = out->pages[0];
    // The pointer leads into the same page object, so it is set after the move; taken earlier, it
    // would point into the local page.
    kept.image.softMask = kept.hasSoftMask ? &kept.softMask : nullptr;
    return PictureVerdict::Proven;
}

unsigned long long PngProvingMemory(const unsigned char* data, size_t size)
{
    PngLayout layout;
    if (ReadPngLayout(data, size, nullptr, &layout) != PictureVerdict::Proven)
        return 0;
    return PngPageMemory(layout);
}
