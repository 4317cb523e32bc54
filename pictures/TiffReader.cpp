// TIFF pictures through libtiff, from the bytes in memory: every page in order, pages proved side by
// side when other threads help.
#include "TiffReader.h"

#include "TiffFile.h"
#include "TiffPage.h"

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

namespace {

// A file of thousands of tiny pages is a document no one scans: past this many it is refused
// before its pages are all read.
constexpr int kMostPages = 10000;

// Steps through the directories from the first: the number of pages whose directories read, and
// the verdict for the page after them (Proven when there is none).
PictureVerdict CountPages(TiffFile& file, int* pages)
{
    for (*pages = 1;; ++*pages) {
        if (TIFFLastDirectory(file.Handle()))
            return PictureVerdict::Proven;
        if (*pages == kMostPages)
            return PictureVerdict::TooLarge;
        if (!TIFFReadDirectory(file.Handle()))
            return file.Refusal();
    }
}

// The pages of one file, proved by every thread that takes part: each takes the next page not yet
// taken, reading the file through its own handle. The file's verdict is the first page's in order
// that fails, as if they were proved one after the other; pages after it are not started.
class PageProofs {
public:
    PageProofs(const unsigned char* data, size_t size, const std::atomic<bool>* stop, RowSink* rows,
               PageStreams streams, int pages, PictureVerdict afterLast, ProvenPicture* out)
        : m_data(data), m_size(size), m_stop(stop), m_rows(rows), m_streams(streams), m_pages(pages),
          m_firstFailed(pages), m_afterLast(afterLast), m_out(out)
    {
    }

    bool Allocate()
    {
        try {
            m_verdicts.assign(static_cast<size_t>(m_pages), PictureVerdict::Proven);
            m_out->pages.resize(static_cast<size_t>(m_pages));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // Proves pages until none is left to take, through atFirst when given (open, on the first
    // page's directory), else through a handle of its own.
    void Work(TiffFile* atFirst = nullptr)
    {
        TiffFile own(m_data, m_size);
        TiffFile& file = atFirst ? *atFirst : own;
        ProvenPicture held;  // the buffers of this thread's pages
        TiffProfiles profiles;
        int at = 0;
        const PictureVerdict opened = atFirst ? PictureVerdict::Proven : own.Open();
        for (int index = m_next++; index < m_pages && index < m_firstFailed; index = m_next++) {
            PictureVerdict verdict = opened;
            for (; verdict == PictureVerdict::Proven && at < index; ++at) {
                if (!TIFFReadDirectory(file.Handle()))
                    verdict = file.Refusal();
            }
            if (verdict == PictureVerdict::Proven)
                verdict = ProveTiffPage(file, m_stop, &profiles, &held, &m_out->pages[static_cast<size_t>(index)],
                                        index == 0 ? m_rows : nullptr, m_streams);
            if (verdict != PictureVerdict::Proven) {
                Fail(index, verdict);
                break;
            }
        }
        Keep(held);
    }

    PictureVerdict Verdict() const
    {
        const int first = m_firstFailed;
        if (m_outOfMemory)
            return PictureVerdict::OutOfMemory;
        return first < m_pages ? m_verdicts[static_cast<size_t>(first)] : m_afterLast;
    }

private:
    void Fail(int index, PictureVerdict verdict)
    {
        m_verdicts[static_cast<size_t>(index)] = verdict;
        int first = m_firstFailed;
        while (index < first && !m_firstFailed.compare_exchange_weak(first, index)) {
        }
    }

    // This thread's buffers and notes join the picture's.
    void Keep(ProvenPicture& held)
    {
        std::lock_guard<std::mutex> lock(m_keeping);
        try {
            for (auto& buffer : held.buffers)
                m_out->buffers.push_back(std::move(buffer));
            for (PictureNote note : held.notes)
                if (std::find(m_out->notes.begin(), m_out->notes.end(), note) == m_out->notes.end())
                    m_out->notes.push_back(note);
        } catch (const std::bad_alloc&) {
            m_outOfMemory = true;  // a buffer not kept is freed with held: its pages are lost
        }
        m_out->heldBytes += held.heldBytes;
    }

    const unsigned char* m_data;
    size_t m_size;
    const std::atomic<bool>* m_stop;
    RowSink* m_rows;  // sees the first page's rows
    const PageStreams m_streams;
    const int m_pages;
    std::vector<PictureVerdict> m_verdicts;  // each page's, written by the thread that took it
    std::atomic<int> m_next{0};
    std::atomic<int> m_firstFailed;
    const PictureVerdict m_afterLast;  // the directory after the last page's, when it did not read
    ProvenPicture* m_out;
    std::mutex m_keeping;
    bool m_outOfMemory = false;  // under m_keeping
};

}  // namespace

PictureVerdict ProveTiff(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out,
                         RowSink* rows, IProofHelpers* helpers, PageStreams streams)
{
    *out = ProvenPicture();
    out->kind = PictureKind::Tiff;
    TiffFile file(data, size);
    const PictureVerdict opened = file.Open();
    if (opened != PictureVerdict::Proven)
        return opened;
    int pages = 0;
    const PictureVerdict afterLast = CountPages(file, &pages);
    PageProofs proofs(data, size, stop, rows, streams, pages, afterLast, out);
    if (!proofs.Allocate()) {
        *out = ProvenPicture();
        out->kind = PictureKind::Tiff;
        return PictureVerdict::OutOfMemory;
    }
    if (pages == 1)
        proofs.Work(&file);  // still on the page's directory
    else if (helpers)
        helpers->Share([&] { proofs.Work(); });
    else
        proofs.Work();
    const PictureVerdict verdict = proofs.Verdict();
    if (verdict != PictureVerdict::Proven) {
        *out = ProvenPicture();
        out->kind = PictureKind::Tiff;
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
    // than is held at once, and enough for every page proved at the same time.
    unsigned long long held = 0;
    for (int index = 0; index < kMostPages; ++index) {
        held += TiffPageMemory(file);
        if (TIFFLastDirectory(file.Handle()) || !TIFFReadDirectory(file.Handle()))
            break;
    }
    return held;
}
