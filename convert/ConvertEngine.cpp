// Runs a conversion job with no window: reads and proves the pictures on a pool of threads, writes
// their pages in list order under a temporary name, and puts the PDF in place at the end.
#include "ConvertEngine.h"

#include "FileIdentity.h"
#include "InspectionPool.h"
#include "MemoryBudget.h"
#include "PageMaking.h"
#include "PathParts.h"
#include "PdfDocument.h"
#include "PdfSizeEstimate.h"
#include "SystemPath.h"
#include "TemporaryOutput.h"

#include <windows.h>

#include <memory>
#include <new>

namespace {

int ThreadsToUse(int nThreads)
{
    if (nThreads > 0)
        return nThreads;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwNumberOfProcessors > 2 ? static_cast<int>(system.dwNumberOfProcessors) : 2;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = PathAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A bookmark's title: the picture's file name without its extension.
std::string BookmarkTitle(const std::string& path)
{
    std::string name = SplitPath(path).name;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// How a run ends, before the PDF is put in place.
struct Ending {
    ConvertState state = ConvertState::Done;
    ConvertProblem problem = ConvertProblem::None;
    int item = -1;
    PictureKind kind = PictureKind::Unknown;  // a refused picture's
};

// One run of a job: what it reports, in order, and the one final state.
class JobRun {
public:
    JobRun(const ConvertJob& job, IConvertObserver& observer) : m_job(job), m_observer(observer) {}

    ConvertState Go(const std::atomic<bool>& stop, int nThreads);
    // Reports the final state once, however many times it is reached (an exception after the end).
    ConvertState End(const Ending& ending);

private:
    Ending WritePages(CPdfDocument& pdf, const std::atomic<bool>& stop, int nThreads);
    Ending WritePicture(CPdfDocument& pdf, const InspectedPicture& picture, int item, const std::atomic<bool>& stop);
    ConvertState PutInPlace(CTemporaryOutput& temporary, const Ending& ending);
    void Report(ConvertEvent event);

    const ConvertJob& m_job;
    IConvertObserver& m_observer;
    int m_pagesWritten = 0;
    int m_picturesWritten = 0;
    int m_leftOut = 0;
    int m_madeSmaller = 0;               // pictures encoded again for a smaller PDF
    unsigned long long m_bytesSaved = 0;  // what that took off their files' sizes
    unsigned long long m_outputBytes = 0;
    unsigned long long m_picturesBytes = 0;
    std::string m_keptPath;
    bool m_ended = false;
};

ConvertState JobRun::Go(const std::atomic<bool>& stop, int nThreads)
{
    const ConvertProblem problem = CheckJob(m_job);
    if (problem != ConvertProblem::None)
        return End({ConvertState::Failed, problem});
    ConvertEvent started;
    started.path = m_job.outputPath;
    Report(started);
    // Refused before the output is made: a PDF's cross-reference offsets have ten digits.
    if (!EstimatePdfBytes(m_job.paths, stop, &m_picturesBytes))
        return End({ConvertState::Stopped});
    if (m_picturesBytes > kPdfLargestOffset)
        return End({ConvertState::Failed, ConvertProblem::PicturesTooLarge});

    CTemporaryOutput temporary(m_job.outputPath);
    CPdfDocument pdf;
    if (!temporary.Create() || !pdf.Open(temporary.Path(), m_job.properties))
        return End({ConvertState::Failed, ConvertProblem::OutputNotWritten});
    const Ending ending = WritePages(pdf, stop, nThreads);
    if (!pdf.Finish()) {
        temporary.Discard();
        return End({ConvertState::Failed, ConvertProblem::OutputNotWritten});
    }
    // A refusal, a failure or a run without a page leaves the output exactly as it was, with no
    // temporary file beside it once the end is told. A stop keeps the pages done: the user chose it.
    if (m_pagesWritten == 0 || ending.state == ConvertState::Refused || ending.state == ConvertState::Failed) {
        temporary.Discard();
        return End(ending);
    }
    return PutInPlace(temporary, ending);
}

ConvertState JobRun::PutInPlace(CTemporaryOutput& temporary, const Ending& ending)
{
    if (temporary.PutInPlace()) {
        m_outputBytes = FileSizeOf(m_job.outputPath);
        return End(ending);
    }
    // Held open since the run began (a viewer showing the last PDF): the work is not thrown away.
    // The finished PDF stays under its temporary name, for the caller to move once it is let go.
    if (IsHeldOpenElsewhere(m_job.outputPath)) {
        m_keptPath = temporary.Keep();
        return End({ConvertState::Failed, ConvertProblem::OutputInUse});
    }
    temporary.Discard();
    return End({ConvertState::Failed, ConvertProblem::OutputNotWritten});
}

Ending JobRun::WritePages(CPdfDocument& pdf, const std::atomic<bool>& stop, int nThreads)
{
    // Ends with this function, before the PDF is closed: a proof still going on is stopped.
    CInspectionPool pool(m_job.paths, nThreads, kMemoryBudget);
    const int total = static_cast<int>(m_job.paths.size());
    for (int item = 0; item < total; ++item) {
        const InspectedPicture* picture = pool.Take(item, stop);
        if (!picture)
            return {ConvertState::Stopped};
        const std::string& path = m_job.paths[static_cast<size_t>(item)];
        if (picture->problem != ConvertProblem::None) {
            const Ending refusal = {ConvertState::Refused, picture->problem, item, picture->proven.kind};
            if (!m_job.leaveOutRefused)
                return refusal;
            pool.Release(item);
            ++m_leftOut;
            ConvertEvent leftOut;
            leftOut.state = ConvertState::LeftOut;
            leftOut.problem = refusal.problem;
            leftOut.item = item;
            leftOut.path = path;
            leftOut.kind = refusal.kind;
            Report(leftOut);
            // Every picture left out: nothing to write, as when a picture ends the run.
            if (m_leftOut == total)
                return refusal;
            if (stop)
                return {ConvertState::Stopped};
            continue;
        }
        const Ending written = WritePicture(pdf, *picture, item, stop);
        pool.Release(item);
        if (written.state != ConvertState::Done)
            return written;
        // A stop asked for after the last page still counts: the user asked to stop.
        if (stop)
            return {ConvertState::Stopped};
    }
    return {ConvertState::Done};
}

// Every page of one picture, each turned by its own orientation and the user's turn of the picture.
Ending JobRun::WritePicture(CPdfDocument& pdf, const InspectedPicture& picture, int item,
                            const std::atomic<bool>& stop)
{
    const ProvenPicture& proven = picture.proven;
    const std::string& path = m_job.paths[static_cast<size_t>(item)];
    ConvertEvent event;
    event.item = item;
    event.path = path;
    event.kind = proven.kind;
    event.state = ConvertState::Noted;
    for (PictureNote note : proven.notes) {
        event.note = note;
        Report(event);
    }
    const int turn = item < static_cast<int>(m_job.turns.size()) ? m_job.turns[static_cast<size_t>(item)] : 0;
    // The bookmark leads to the picture's first page.
    const std::string bookmark = m_job.bookmarks ? BookmarkTitle(path) : std::string();
    const int pages = static_cast<int>(proven.pages.size());
    for (int index = 0; index < pages; ++index) {
        const PicturePage& page = proven.pages[static_cast<size_t>(index)];
        PictureForPage unchanged;
        unchanged.image = page.image;
        unchanged.orientation = page.orientation;
        unchanged.recorded = {page.xDpi, page.yDpi};
        unchanged.jpeg = proven.kind == PictureKind::Jpeg;
        unchanged.bytes = picture.Bytes();
        unchanged.size = picture.size;
        PageToWrite made;
        if (!MakePage(unchanged, m_job.options, turn, &stop, &made))
            return {ConvertState::Stopped};
        const bool marked = m_job.bookmarks && index == 0;
        const PdfPageResult added = pdf.AddPage(made.image, made.plan, marked ? &bookmark : nullptr, &stop);
        if (added == PdfPageResult::Added && made.madeSmaller) {
            ++m_madeSmaller;
            m_bytesSaved += picture.size - made.smaller.bytes.size();
        }
        if (added == PdfPageResult::Stopped)
            return {ConvertState::Stopped};
        if (added == PdfPageResult::WriteFailed)
            return {ConvertState::Failed, ConvertProblem::OutputNotWritten};
        // The pictures' total was held against the PDF's largest size before the run: a page the
        // writer turns down now is not blamed on the PDF's size.
        if (added == PdfPageResult::Refused)
            return {ConvertState::Refused, ConvertProblem::NotAdded, item, proven.kind};
        ++m_pagesWritten;
        if (index + 1 == pages)
            ++m_picturesWritten;
        event.state = ConvertState::Page;
        event.page = index + 1;
        event.pages = pages;
        Report(event);
        // A stop between the pages of one picture keeps the pages done, as between pictures.
        if (stop && index + 1 < pages)
            return {ConvertState::Stopped};
    }
    return {ConvertState::Done};
}

ConvertState JobRun::End(const Ending& ending)
{
    if (!m_ended) {
        m_ended = true;
        const bool aboutPicture = ending.state == ConvertState::Refused;
        ConvertEvent event;
        event.state = ending.state;
        event.problem = ending.problem;
        event.item = ending.item;
        event.kind = ending.kind;
        event.path = aboutPicture ? m_job.paths[static_cast<size_t>(ending.item)] : m_job.outputPath;
        Report(event);
    }
    return ending.state;
}

// Every event carries the run's counts as they stand.
void JobRun::Report(ConvertEvent event)
{
    event.pagesWritten = m_pagesWritten;
    event.picturesWritten = m_picturesWritten;
    event.total = static_cast<int>(m_job.paths.size());
    event.outputBytes = m_outputBytes;
    event.picturesBytes = m_picturesBytes;
    event.leftOut = m_leftOut;
    event.madeSmaller = m_madeSmaller;
    event.bytesSaved = m_bytesSaved;
    event.keptPath = m_keptPath;
    m_observer.OnConvertEvent(event);
}

}  // namespace

ConvertProblem CheckJob(const ConvertJob& job)
{
    if (job.paths.empty())
        return ConvertProblem::NoPictures;
    if (job.outputPath.empty() || IsFolder(job.outputPath))
        return ConvertProblem::OutputNotWritten;
    // Told before any work: otherwise the whole run would end in a move that fails.
    if (IsHeldOpenElsewhere(job.outputPath))
        return ConvertProblem::OutputInUse;
    // Files, not spellings: another case, an 8.3 name or a hard link lead to the same file. An
    // output that does not exist yet can be none of the pictures.
    FileIdentity output;
    if (!IdentityOf(job.outputPath, &output))
        return ConvertProblem::None;
    for (const std::string& path : job.paths) {
        FileIdentity picture;
        if (IdentityOf(path, &picture) && picture == output)
            return ConvertProblem::OutputIsInput;
    }
    return ConvertProblem::None;
}

CConvertEngine::CConvertEngine(int nThreads) : m_nThreads(ThreadsToUse(nThreads)) {}

CConvertEngine::~CConvertEngine() = default;

ConvertState CConvertEngine::Run(const ConvertJob& job, const std::atomic<bool>& stop, IConvertObserver& observer)
{
    JobRun run(job, observer);
    try {
        return run.Go(stop, m_nThreads);
    } catch (const std::bad_alloc&) {
        // Everything the run made is gone with the unwinding: the temporary file, the pool, the PDF.
        return run.End({ConvertState::Failed, ConvertProblem::NotEnoughMemory});
    }
}
