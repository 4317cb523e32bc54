// The worker that converts the dialog's file list into one PDF, one page per picture.
#include "ConvertWorker.h"

#include "CListCtrl.h"
#include "CProgressCtrl.h"
#include "ConvertMessages.h"
#include "JpegImage.h"
#include "PageColour.h"
#include "PdfWriter.h"

#include <commctrl.h>

namespace {

const char kConverting[] = "Converting...";
const char kImageLoadError[] = "Image load error! : %s";
const char kPdfAddingError[] = "PDF adding error! : %s";
const char kPdfCreationError[] = "PDF file creation error! : %s";
const char kPdfWritingError[] = "PDF writing error! : %s";
const char kStopped[] = "Stop";
const char kConvertOk[] = "Convert OK! (%d files)";

const int kConversionJob = 0;
const int kNoJob = -1;

// The process's one PDF document for the length of a run. It is finished however the run ends, an
// escaping exception included, so that the file keeps the pages written so far and the next run
// finds the writer free.
class PdfRun {
public:
    PdfRun() = default;
    PdfRun(const PdfRun&) = delete;
    PdfRun& operator=(const PdfRun&) = delete;
    ~PdfRun()
    {
        if (m_bOpen)
            Finish();
    }

    bool Open(const char* pszPath)
    {
        m_bOpen = pdf_open(pszPath) != 0;
        return m_bOpen;
    }

    // Flushes and closes; false when any byte of the document could not be written.
    bool Finish()
    {
        m_bOpen = false;
        const bool bFlushed = pdf_flush() != 0;
        const bool bClosed = pdf_close() != 0;
        return bFlushed && bClosed;
    }

private:
    bool m_bOpen = false;
};

// Where the bar stands once item nItem (from 0) of nItems is a page: it never reaches 100 in a run.
int ProgressAfter(int nItem, int nItems)
{
    return static_cast<int>(100LL * nItem / nItems);
}

// The whole text of a sub-item, however long. Wine's ANSI list view fills the whole buffer with a
// text that does not fit and leaves out the zero: end it here and read again larger while it fills.
CString ReadListItemText(HWND hList, int nItem, int nSubItem)
{
    const int kLargestCapacity = 1 << 30;
    CString strText;
    for (int nCapacity = MAX_PATH;; nCapacity *= 2) {
        LPSTR pszBuffer = strText.GetBuffer(nCapacity);
        pszBuffer[0] = '\0';
        LVITEMA item = {};
        item.iSubItem = nSubItem;
        item.pszText = pszBuffer;
        item.cchTextMax = nCapacity + 1;
        SendMessageA(hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
        pszBuffer[nCapacity] = '\0';
        const int nLength = lstrlenA(pszBuffer);
        strText.ReleaseBuffer(nLength);
        if (nLength < nCapacity || nCapacity >= kLargestCapacity)
            return strText;
    }
}

}  // namespace

CConvertWorker::CConvertWorker()
    : m_bStop(FALSE), m_nResult(0), m_hList(nullptr), m_hDialog(nullptr), m_hStatus(nullptr), m_hProgress(nullptr)
{
}

CConvertWorker::~CConvertWorker()
{
    // The thread uses this class's members: it ends before they go.
    StopThread();
}

void CConvertWorker::SetWindows(HWND hDialog, CProgressCtrl* pProgress, HWND hStatus)
{
    m_hDialog = hDialog;
    m_hProgress = pProgress ? pProgress->m_hWnd : nullptr;
    m_hStatus = hStatus;
}

BOOL CConvertWorker::StartConvert(CListCtrl* pList, LPCTSTR pszOutputPath)
{
    if (m_bBusy)
        return FALSE;
    m_nResult = 0;
    m_bStop = FALSE;
    m_hList = pList ? pList->m_hWnd : nullptr;
    m_strOutputPath = pszOutputPath;
    return TriggerJob(kConversionJob);
}

void CConvertWorker::RequestStop()
{
    m_bStop = TRUE;
}

void CConvertWorker::DoJob()
{
    if (m_nJob != kConversionJob)
        return;
    m_nResult = RunConversion() ? 1 : 0;
}

void CConvertWorker::OnJobDone()
{
    // The dialog's handler runs while this thread waits, so it reads this job's fields.
    if (m_nJob == kConversionJob && m_hDialog)
        SendMessageA(m_hDialog, WM_CONVERT_DONE, static_cast<WPARAM>(m_nResult.load()), 0);
    m_nJob = kNoJob;
}

int CConvertWorker::RunConversion()
{
    // Counted once: rows added during the run are not converted.
    const int nItems = CountItems();
    SetProgressPos(0);
    SetStatusText(kConverting);

    PdfRun pdf;
    if (!pdf.Open(m_strOutputPath)) {
        ReportWithPath(kPdfCreationError, static_cast<LPCTSTR>(m_strOutputPath));
        return 0;
    }

    int nResult = 1;
    CLookAheadRun lookAhead(&m_lookAhead, &m_bStop);
    for (int nItem = 0; nItem < nItems; ++nItem) {
        // Read when its turn comes: a row moved meanwhile is taken where it stands now.
        const CString strPath = ReadItemPath(nItem);
        // The next row as it stands now, for the look-ahead; it is read again when its turn comes.
        if (nItem + 1 < nItems && !m_bStop)
            m_lookAhead.Offer(nItem + 1, ReadItemPath(nItem + 1));
        const ItemOutcome outcome = ConvertItem(nItem, strPath);
        if (outcome != ItemOutcome::Added) {
            ReportItemFailure(outcome, strPath);
            nResult = 0;
            break;
        }
        SetProgressPos(ProgressAfter(nItem, nItems));
        if (m_bStop) {
            SetStatusText(kStopped);
            break;
        }
    }
    m_lookAhead.End();

    if (!pdf.Finish() && nResult == 1) {
        ReportWithPath(kPdfWritingError, static_cast<LPCTSTR>(m_strOutputPath));
        return 0;
    }
    if (nResult == 1 && !m_bStop) {
        CString strDone;
        strDone.Format(kConvertOk, nItems);
        SetStatusText(strDone);
        SetProgressPos(0);
    }
    return nResult;
}

CConvertWorker::ItemOutcome CConvertWorker::ConvertItem(int nItem, const CString& strPath)
{
    const CJpegImage* pImage = m_lookAhead.Load(nItem, strPath);
    if (!pImage)
        return ItemOutcome::LoadFailed;
    return AddPage(strPath, *pImage);
}

CConvertWorker::ItemOutcome CConvertWorker::AddPage(const CString& strPath, const CJpegImage& image)
{
    if (pdf_add_jpeg_file(strPath, static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight()),
                          PageColourOf(image)))
        return ItemOutcome::Added;
    // The writer's failed-write state is sticky: a flush that fails now means the file is broken,
    // not that this one picture was refused.
    return pdf_flush() ? ItemOutcome::Refused : ItemOutcome::WriteFailed;
}

void CConvertWorker::SetStatusText(LPCTSTR pszText)
{
    SetWindowTextA(m_hStatus, pszText);
}

int CConvertWorker::CountItems() const
{
    return static_cast<int>(SendMessageA(m_hList, LVM_GETITEMCOUNT, 0, 0));
}

CString CConvertWorker::ReadItemPath(int nItem) const
{
    // The window's list shows a file's name, then its folder: the path is the two joined.
    CString folder = ReadListItemText(m_hList, nItem, 1);
    CString name = ReadListItemText(m_hList, nItem, 0);
    if (folder.IsEmpty())
        return name;
    if (folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder + name;
}

void CConvertWorker::SetProgressPos(int nPos) const
{
    SendMessageA(m_hProgress, PBM_SETPOS, static_cast<WPARAM>(nPos), 0);
}

void CConvertWorker::ReportItemFailure(ItemOutcome outcome, const CString& strPath)
{
    switch (outcome) {
    case ItemOutcome::LoadFailed:
        ReportWithPath(kImageLoadError, static_cast<LPCTSTR>(strPath));
        break;
    case ItemOutcome::Refused:
        ReportWithPath(kPdfAddingError, static_cast<LPCTSTR>(strPath));
        break;
    case ItemOutcome::WriteFailed:
        ReportWithPath(kPdfWritingError, static_cast<LPCTSTR>(m_strOutputPath));
        break;
    case ItemOutcome::Added:
        break;
    }
}

void CConvertWorker::ReportWithPath(LPCTSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    CString strText;
    strText.FormatV(pszFormat, args);
    va_end(args);
    SetStatusText(strText);
}
