// Runs a conversion job with no window: reads and inspects the pictures on a pool of threads, writes
// the pages in list order under a temporary name, and puts the PDF in place at the end.
#include "ConvertEngine.h"

#include "ExifOrientation.h"
#include "FileIdentity.h"
#include "InspectionPool.h"
#include "MemoryBudget.h"
#include "JpegPageImage.h"
#include "JpegPicture.h"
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
    ConvertState PutInPlace(CTemporaryOutput& temporary, const Ending& ending);
    void Report(ConvertState state, ConvertProblem problem, int item, const std::string& path);

    const ConvertJob& m_job;
    IConvertObserver& m_observer;
    int m_pagesWritten = 0;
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
    Report(ConvertState::Started, ConvertProblem::None, -1, m_job.outputPath);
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
    // Ends with this function, before the PDF is closed: an inspection still going on is stopped.
    CInspectionPool pool(m_job.paths, nThreads, kMemoryBudget);
    const int total = static_cast<int>(m_job.paths.size());
    for (int item = 0; item < total; ++item) {
        const InspectedPicture* picture = pool.Take(item, stop);
        if (!picture)
            return {ConvertState::Stopped};
        if (picture->problem != ConvertProblem::None) {
            const Ending refusal = {ConvertState::Refused, picture->problem, item};
            if (!m_job.leaveOutRefused)
                return refusal;
            pool.Release(item);
            ++m_leftOut;
            Report(ConvertState::LeftOut, refusal.problem, item, m_job.paths[static_cast<size_t>(item)]);
            // Every picture left out: nothing to write, as when a picture ends the run.
            if (m_leftOut == total)
                return refusal;
            if (stop)
                return {ConvertState::Stopped};
            continue;
        }
        const int turn = item < static_cast<int>(m_job.turns.size()) ? m_job.turns[static_cast<size_t>(item)] : 0;
        PictureForPage unchanged;
        unchanged.image = JpegPageImage(picture->facts, picture->Bytes(), picture->size);
        unchanged.orientation = ReadExifOrientation(picture->Bytes(), picture->size);
        ReadJpegResolution(picture->facts, picture->Bytes(), picture->size, &unchanged.recorded.x, &unchanged.recorded.y);
        unchanged.jpeg = true;
        unchanged.bytes = picture->Bytes();
        unchanged.size = picture->size;
        PageToWrite page;
        if (!MakePage(unchanged, m_job.options, turn, &stop, &page))
            return {ConvertState::Stopped};
        const std::string& path = m_job.paths[static_cast<size_t>(item)];
        const std::string bookmark = m_job.bookmarks ? BookmarkTitle(path) : std::string();
        const PdfPageResult added = pdf.AddPage(page.image, page.plan, m_job.bookmarks ? &bookmark : nullptr, &stop);
        if (added == PdfPageResult::Added && page.madeSmaller) {
            ++m_madeSmaller;
            m_bytesSaved += picture->size - page.smaller.bytes.size();
        }
        pool.Release(item);
        if (added == PdfPageResult::Stopped)
            return {ConvertState::Stopped};
        if (added == PdfPageResult::WriteFailed)
            return {ConvertState::Failed, ConvertProblem::OutputNotWritten};
        // The pictures' total was held against the PDF's largest size before the run: a page the
        // writer turns down now is not blamed on the PDF's size.
        if (added == PdfPageResult::Refused)
            return {ConvertState::Refused, ConvertProblem::NotAdded, item};
        ++m_pagesWritten;
        Report(ConvertState::Page, ConvertProblem::None, item, path);
        // A stop asked for after the last page still counts: the user asked to stop.
        if (stop)
            return {ConvertState::Stopped};
    }
    return {ConvertState::Done};
}

ConvertState JobRun::End(const Ending& ending)
{
    if (!m_ended) {
        m_ended = true;
        const bool aboutPicture = ending.state == ConvertState::Refused;
        Report(ending.state, ending.problem, ending.item,
               aboutPicture ? m_job.paths[static_cast<size_t>(ending.item)] : m_job.outputPath);
    }
    return ending.state;
}

void JobRun::Report(ConvertState state, ConvertProblem problem, int item, const std::string& path)
{
    ConvertEvent event;
    event.state = state;
    event.pagesWritten = m_pagesWritten;
    event.total = static_cast<int>(m_job.paths.size());
    event.item = item;
    event.path = path;
    event.problem = problem;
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
