// GIF pictures: the first frame composed on its page, every frame's data proved.
#include "GifReader.h"

#include "FlateRows.h"
#include "GifFile.h"
#include "GifFrameRows.h"
#include "PictureBounds.h"
#include "RowSink.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

bool Stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Where the first frame lies on the page, and what shows around it. The page is the logical
// screen, the frame at its offset and cut at the screen's edges; a first frame larger than the
// screen (a screen of 0 x 0, often) makes the page its own size, as browsers take it. Around the
// frame is the screen's background colour, or nothing when the frame has a transparent index: a
// colour key then covers both. A file with no table of its own has no background colour, and a
// frame with a table of its own may lack it: a soft mask then leaves the page bare there.
struct GifPage {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int outsideIndex = 0;
    bool colourKey = false;
    bool softMask = false;
};

// The index of the screen's background colour in the frame's palette; -1 when it has none.
int BackgroundIndexIn(const GifFile& file, const GifFrame& frame)
{
    int index = 0;
    unsigned char rgb[3];
    if (!file.Background(&index, rgb))
        return -1;
    if (!frame.ownPalette)
        return index;
    for (int i = 0; i < frame.palette.entries; ++i)
        if (std::memcmp(frame.palette.rgb + i * 3, rgb, 3) == 0)
            return i;
    return -1;
}

GifPage PlaceFirstFrame(const GifFile& file, const GifFrame& frame)
{
    GifPage page;
    if (file.ScreenWidth() < frame.width || file.ScreenHeight() < frame.height) {
        page.width = frame.width;
        page.height = frame.height;
    } else {
        page.width = file.ScreenWidth();
        page.height = file.ScreenHeight();
        page.left = frame.left;
        page.top = frame.top;
    }
    const bool covered = page.left == 0 && page.top == 0 && frame.width >= page.width && frame.height >= page.height;
    if (frame.transparentIndex >= 0) {
        page.colourKey = true;
        page.outsideIndex = frame.transparentIndex;
    } else if (!covered) {
        page.outsideIndex = BackgroundIndexIn(file, frame);
        page.softMask = page.outsideIndex < 0;
    }
    return page;
}

unsigned long long SamplesOf(const GifPage& page)
{
    return static_cast<unsigned long long>(page.width) * page.height * (page.softMask ? 2 : 1);
}

// Writes the page's rows: the screen's outside the frame, the frame's inside, one frame row read
// for each page row it reaches, the rows past the page's foot read after it to prove them.
class GifComposer {
public:
    GifComposer(const GifPage& page, const GifFrame& frame) : m_page(page), m_frame(frame) {}

    PictureVerdict Write(GifFrameRows* rows, const std::atomic<bool>* stop, FlateRows* colour, FlateRows* mask,
                         RowSink* sink)
    {
        const size_t width = static_cast<size_t>(m_page.width);
        std::unique_ptr<unsigned char[]> row(new (std::nothrow) unsigned char[width]);
        std::unique_ptr<unsigned char[]> maskRow(new (std::nothrow) unsigned char[width]);
        std::unique_ptr<unsigned char[]> frameRow(new (std::nothrow) unsigned char[m_frame.width]);
        if (!row || !maskRow || !frameRow)
            return PictureVerdict::OutOfMemory;
        const unsigned char outside = static_cast<unsigned char>(std::max(m_page.outsideIndex, 0));
        const int from = std::min(m_page.left, m_page.width);
        const int to = static_cast<int>(std::min<long long>(static_cast<long long>(m_page.left) + m_frame.width, m_page.width));
        int frameRowsRead = 0;
        for (int y = 0; y < m_page.height; ++y) {
            if (y % kRowsBetweenStopChecks == 0 && Stopped(stop))
                return PictureVerdict::Stopped;
            std::memset(row.get(), outside, width);
            std::memset(maskRow.get(), 0, width);
            const int frameY = y - m_page.top;
            if (frameY >= 0 && frameY < m_frame.height) {
                const PictureVerdict verdict = rows->Next(frameRow.get());
                if (verdict != PictureVerdict::Proven)
                    return verdict;
                ++frameRowsRead;
                if (from < to) {
                    std::memcpy(row.get() + from, frameRow.get(), static_cast<size_t>(to - from));
                    std::memset(maskRow.get() + from, 0xFF, static_cast<size_t>(to - from));
                }
            }
            for (size_t x = 0; x < width; ++x)
                m_used[row[x]] = true;
            if (sink)
                sink->Row(row.get(), m_page.softMask ? maskRow.get() : nullptr);
            if (!colour->Add(row.get(), width) || (m_page.softMask && !mask->Add(maskRow.get(), width)))
                return PictureVerdict::OutOfMemory;
        }
        for (int y = frameRowsRead; y < m_frame.height; ++y) {
            if (y % kRowsBetweenStopChecks == 0 && Stopped(stop))
                return PictureVerdict::Stopped;
            const PictureVerdict verdict = rows->Next(frameRow.get());
            if (verdict != PictureVerdict::Proven)
                return verdict;
        }
        return PictureVerdict::Proven;
    }

    bool Used(int index) const { return m_used[index]; }
    int HighestUsed() const
    {
        int highest = 255;
        while (highest > 0 && !m_used[highest])
            --highest;
        return highest;
    }

private:
    const GifPage& m_page;
    const GifFrame& m_frame;
    bool m_used[256] = {};
};

// The frame's palette as the PDF's, long enough for every index the page holds: an index past the
// file's table shows black, as decoders show it, where the PDF would take the last entry.
bool AddPalette(const GifFrame& frame, int highestUsed, ProvenPicture* out, PdfColourSpace* colour)
{
    const int entries = std::max(frame.palette.entries, highestUsed + 1);
    std::unique_ptr<unsigned char[]> palette(new (std::nothrow) unsigned char[entries * 3]());
    if (!palette)
        return false;
    std::memcpy(palette.get(), frame.palette.rgb, static_cast<size_t>(frame.palette.entries) * 3);
    colour->components = PdfComponents::RGB;
    colour->palette = {palette.get(), static_cast<size_t>(entries) * 3};
    colour->paletteEntries = entries;
    out->buffers.push_back(std::move(palette));
    out->heldBytes += static_cast<unsigned long long>(entries) * 3;
    return true;
}

// A frame after the first: its data decoded to prove it, the pixels let go.
PictureVerdict ProveLaterFrame(GifFile& file, const GifFrame& frame, const std::atomic<bool>* stop)
{
    GifFrameRows rows;
    GifFrame inOrder = frame;
    inOrder.interlaced = false;  // the order the rows come in does not matter here
    PictureVerdict verdict = rows.Start(file, inOrder, stop);
    std::unique_ptr<unsigned char[]> row(new (std::nothrow) unsigned char[frame.width > 0 ? frame.width : 1]);
    if (!row)
        return PictureVerdict::OutOfMemory;
    for (int y = 0; y < frame.height && verdict == PictureVerdict::Proven; ++y) {
        if (y % kRowsBetweenStopChecks == 0 && Stopped(stop))
            return PictureVerdict::Stopped;
        verdict = rows.Next(row.get());
    }
    if (verdict == PictureVerdict::Proven)
        file.ContinueAt(rows.End());
    return verdict;
}

PdfImage PageImage(const GifPage& page, PdfComponents components)
{
    PdfImage image;
    image.width = page.width;
    image.height = page.height;
    image.bitsPerComponent = 8;
    image.colour.components = components;
    return image;
}

// The page's rows as a sink sees them: indices into the frame's palette, clear where the page is.
RowForm FormOf(const GifPage& page, const GifFrame& frame)
{
    RowForm form;
    form.width = static_cast<unsigned>(page.width);
    form.height = static_cast<unsigned>(page.height);
    form.components = 1;
    form.palette.assign(frame.palette.rgb, frame.palette.rgb + frame.palette.entries * 3);
    if (page.colourKey)
        form.colourKey = {page.outsideIndex, page.outsideIndex};
    form.alphaBits = page.softMask ? 8 : 0;
    return form;
}

// The first frame's page: its rows composed and compressed, its palette, its transparency.
PictureVerdict ProveFirstFrame(GifFile& file, const GifFrame& frame, const std::atomic<bool>* stop,
                               ProvenPicture* out, PicturePage* page, RowSink* sink, PageStreams streams)
{
    // A frame with no colour table, nor one for the file, has nothing to say what its indices show.
    if (frame.palette.entries == 0 || frame.width == 0 || frame.height == 0)
        return PictureVerdict::Damaged;
    const GifPage placed = PlaceFirstFrame(file, frame);
    if (SamplesOf(placed) > kMaxDecodedPictureBytes)
        return PictureVerdict::TooLarge;
    GifFrameRows rows;
    PictureVerdict verdict = rows.Start(file, frame, stop);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    GifComposer composer(placed, frame);
    FlateRows colour(streams), mask(streams);
    if (sink)
        sink->Begin(FormOf(placed, frame));
    verdict = composer.Write(&rows, stop, &colour, &mask, sink);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    file.ContinueAt(rows.End());

    page->image = PageImage(placed, PdfComponents::RGB);
    if (!AddPalette(frame, composer.HighestUsed(), out, &page->image.colour) || !colour.FinishInto(out, &page->image))
        return PictureVerdict::OutOfMemory;
    if (placed.colourKey && composer.Used(frame.transparentIndex))
        page->image.colourKeyMask = {frame.transparentIndex, frame.transparentIndex};
    if (placed.softMask) {
        page->softMask = PageImage(placed, PdfComponents::Gray);
        if (!mask.FinishInto(out, &page->softMask))
            return PictureVerdict::OutOfMemory;
        page->hasSoftMask = true;
    }
    return PictureVerdict::Proven;
}

}  // namespace

PictureVerdict ProveGif(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                        RowSink* rows, PageStreams streams)
{
    *out = ProvenPicture();
    out->kind = PictureKind::Gif;
    GifFile file(data, size);
    PictureVerdict verdict = file.Open();
    GifFrame frame;
    bool atEnd = false;
    if (verdict == PictureVerdict::Proven)
        verdict = file.NextFrame(&frame, &atEnd);
    if (verdict != PictureVerdict::Proven)
        return verdict;
    if (atEnd)
        return PictureVerdict::NoPictureData;

    PicturePage page;
    verdict = ProveFirstFrame(file, frame, stop, out, &page, rows, streams);
    int frames = 1;
    while (verdict == PictureVerdict::Proven) {
        verdict = file.NextFrame(&frame, &atEnd);
        if (verdict != PictureVerdict::Proven || atEnd)
            break;
        ++frames;
        verdict = ProveLaterFrame(file, frame, stop);
    }
    if (verdict != PictureVerdict::Proven) {
        const PictureKind kind = out->kind;
        *out = ProvenPicture();
        out->kind = kind;
        return verdict;
    }
    if (frames > 1)
        out->notes.push_back(PictureNote::FirstFrameOnly);
    try {
        out->pages.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
        return PictureVerdict::OutOfMemory;
    }
    if (out->pages[0].hasSoftMask)
        out->pages[0].image.softMask = &out->pages[0].softMask;
    return PictureVerdict::Proven;
}

unsigned long long GifProvingMemory(const unsigned char* data, size_t size)
{
    GifFile file(data, size);
    if (file.Open() != PictureVerdict::Proven)
        return 0;
    // giflib's own state: its decoder's tables, which it sets up whether used or not.
    const unsigned long long library = 32ull << 10;
    GifFrame frame;
    bool atEnd = false;
    if (file.NextFrame(&frame, &atEnd) != PictureVerdict::Proven || atEnd)
        return library;
    const GifPage placed = PlaceFirstFrame(file, frame);
    // The compressed copy is at most the samples and a little; the last block of each is partly empty.
    const unsigned long long samples = SamplesOf(placed);
    const unsigned long long compressed = samples + samples / 1000 + 2 * std::min(samples, 4ull << 20);
    const unsigned long long rows = 2ull * placed.width + 2ull * frame.width;
    return library + compressed + 2 * FlateRows::kCompressorBytes + GifFrameRows::HeldBytes(frame) + rows + 768;
}
