// Inspects the picture after the one the conversion run is at, on a second thread, so that two
// pictures are inspected at once.
#pragma once
#include "CString.h"
#include "JpegImage.h"

#include <windows.h>

#include <atomic>
#include <memory>

// The run offers each item's text one item before its turn, and loads each item at its turn with
// the text it reads then. A verdict from ahead is used only when that text is the same, the picture
// loaded, and the file's size and last-write time are still what they were when the look-ahead
// began on it; otherwise the picture is inspected again. While the thread inspects the item whose
// turn has come, the run inspects the offered next one itself, so neither waits long on the other.
// Nothing new is inspected once the run's stop flag is set, so the look-ahead never gets more than
// one item past a stop. All calls come from the run's thread.
class CLookAhead {
public:
    CLookAhead();
    ~CLookAhead();
    CLookAhead(const CLookAhead&) = delete;
    CLookAhead& operator=(const CLookAhead&) = delete;

    // Starts the thread for a run. Without it (it could not be made) every picture is loaded at its
    // turn, as without a look-ahead.
    void Begin(const std::atomic<BOOL>* pStop);
    // The text of item nItem, read one item before its turn.
    void Offer(int nItem, const CString& strPath);
    // Item nItem's turn, with its text as read now: the loaded picture, or null when it does not
    // load. Valid until the next call.
    const CJpegImage* Load(int nItem, const CString& strPath);
    // Waits for the inspection in progress, ends the thread and forgets every verdict: none
    // outlives its run.
    void End();
    // Waits until everything offered has been inspected, or can no longer be after a stop.
    void WaitUntilIdle();

private:
    struct Slot;
    struct Shared;
    static DWORD WINAPI ThreadProc(LPVOID pParam);

    std::unique_ptr<Shared> m_pShared;  // with the thread, from Begin to End
    HANDLE m_hThread;
    CJpegImage m_image;  // a picture loaded at its turn
};

// A run's look-ahead, begun here and ended however the run ends, an escaping exception included.
class CLookAheadRun {
public:
    CLookAheadRun(CLookAhead* pLookAhead, const std::atomic<BOOL>* pStop) : m_pLookAhead(pLookAhead)
    {
        m_pLookAhead->Begin(pStop);
    }
    ~CLookAheadRun() { m_pLookAhead->End(); }
    CLookAheadRun(const CLookAheadRun&) = delete;
    CLookAheadRun& operator=(const CLookAheadRun&) = delete;

private:
    CLookAhead* m_pLookAhead;
};
