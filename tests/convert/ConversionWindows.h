// The dialog's side of a conversion built from real windows on the test's thread: a top-level window
// that takes WM_CONVERT_DONE, a report list view, a progress bar and a static status line. The test's
// thread keeps handling messages while the worker thread sends to them.
#pragma once
#include "CListCtrl.h"
#include "CProgressCtrl.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CConvertWorker;

// Records every position the run sets, then lets the bar take it.
class RecordingProgress : public CProgressCtrl {
public:
    std::vector<int> positions;

protected:
    LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Records the index of every row whose text is read.
class RecordingList : public CListCtrl {
public:
    std::vector<int> textReads;

protected:
    LRESULT OnGetItemText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// What the dialog found when WM_CONVERT_DONE arrived.
struct DoneReport {
    WPARAM wParam;
    LPARAM lParam;
    BOOL busy;       // the worker's m_bBusy
    int result;      // m_nResult
    BOOL stop;       // m_bStop
    std::string status;
};

class ConversionWindows {
public:
    // worker: read when WM_CONVERT_DONE arrives.
    explicit ConversionWindows(const CConvertWorker& worker);
    ~ConversionWindows();
    ConversionWindows(const ConversionWindows&) = delete;
    ConversionWindows& operator=(const ConversionWindows&) = delete;

    HWND dialog = nullptr;
    HWND status = nullptr;
    // Attached to their windows as the dialog attaches its controls; null once DestroyControls ran.
    std::unique_ptr<RecordingList> list;
    std::unique_ptr<RecordingProgress> progress;
    std::vector<DoneReport> reports;

    void SetRows(const std::vector<std::string>& paths);
    std::vector<std::string> Rows() const;
    std::string StatusText() const;
    int Position() const;

    // Destroys the list and the bar and then their objects, as closing the dialog does.
    void DestroyControls();
    // Destroys the whole dialog and the control objects.
    void DestroyDialog();

    // Handles this thread's messages until count reports have come; false after a safety limit.
    bool PumpUntilReports(size_t count);

private:
    static LRESULT CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    const CConvertWorker& m_worker;
};
