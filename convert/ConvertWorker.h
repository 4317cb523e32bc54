// The worker that converts the dialog's file list into one PDF, one page per picture.
#pragma once
#include "CString.h"
#include "EventWorker.h"
#include "LookAhead.h"

#include <windows.h>

#include <atomic>

class CJpegImage;
class CListCtrl;
class CProgressCtrl;

// The run reaches the dialog's windows only by sending messages to their handles from the worker
// thread, so the user-interface thread must keep handling messages while a job runs. The controls'
// objects are never kept: once the dialog's windows are gone, every message returns 0 and the run
// fails on its next item, still closing the PDF with the pages written so far.
class CConvertWorker : public CEventWorker {
public:
    CConvertWorker();
    ~CConvertWorker() override;

    // Before StartThread. Any of them may be null: what is sent to it then goes nowhere.
    void SetWindows(HWND hDialog, CProgressCtrl* pProgress, HWND hStatus);
    // Converts the list's column-0 paths, in list order, into pszOutputPath, and sends
    // WM_CONVERT_DONE to the dialog afterwards. FALSE, with nothing changed, while a job is busy.
    BOOL StartConvert(CListCtrl* pList, LPCTSTR pszOutputPath);
    // The run stops after the page it is working on.
    void RequestStop();

    std::atomic<BOOL> m_bStop;   // a stop was asked for the current run
    std::atomic<int> m_nResult;  // the last run: 1 without a failure (a stop included), 0 failed

protected:
    // How one list item ended.
    enum class ItemOutcome { Added, LoadFailed, Refused, WriteFailed };

    void OnJobDone() override;
    void DoJob() override;
    int RunConversion();
    void SetStatusText(LPCTSTR pszText);
    // Adds the inspected picture at strPath as the next page.
    virtual ItemOutcome AddPage(const CString& strPath, const CJpegImage& image);
    // Waits until the look-ahead has inspected what it was offered, so that a test can change
    // things after it.
    void WaitForLookAhead() { m_lookAhead.WaitUntilIdle(); }

private:
    ItemOutcome ConvertItem(int nItem, const CString& strPath);
    int CountItems() const;
    CString ReadItemPath(int nItem) const;
    void SetProgressPos(int nPos) const;
    void ReportItemFailure(ItemOutcome outcome, const CString& strPath);
    // printf-style, so that the compiler checks each status text against its argument.
    void ReportWithPath(LPCTSTR pszFormat, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));

    CString m_strOutputPath;
    HWND m_hList;      // the list whose column-0 texts are the input paths
    HWND m_hDialog;    // receives WM_CONVERT_DONE
    HWND m_hStatus;    // the status line
    HWND m_hProgress;  // receives PBM_SETPOS
    CLookAhead m_lookAhead;  // inspects the next item while this one is done
};
