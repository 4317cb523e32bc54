// A worker thread that sleeps on an event and runs one job each time its owner triggers it.
#pragma once
#include <windows.h>

#include <atomic>

// The owner's thread calls StartThread, TriggerJob and StopThread and may read m_bBusy at any time;
// the hooks run on the worker thread (OnThreadCreated excepted). A derived class whose hooks use its
// own members calls StopThread first thing in its own destructor.
class CEventWorker {
public:
    CEventWorker();
    virtual ~CEventWorker();
    CEventWorker(const CEventWorker&) = delete;
    CEventWorker& operator=(const CEventWorker&) = delete;

    // dwTimeout: each wait's length in ms, 0 for none. FALSE when already running or when the
    // event or the thread could not be made.
    BOOL StartThread(DWORD dwTimeout);
    // FALSE, and nothing stored or signalled, while a job is pending or running.
    BOOL TriggerJob(int nJob);
    // Asks the loop to end and waits for it about 5 s at most, then ends the thread by force.
    // Always TRUE; does nothing on a worker that is not running.
    BOOL StopThread();

    static DWORD WINAPI ThreadProc(LPVOID pParam);

    HANDLE m_hThread;
    HANDLE m_hEvent;
    DWORD m_dwTimeout;
    std::atomic<int> m_nJob;        // set by TriggerJob before the event; the worker resets it
    std::atomic<BOOL> m_bBusy;      // set by the owner, cleared by the worker
    std::atomic<BOOL> m_bRunning;   // set by the owner before the thread runs, cleared as it ends
    std::atomic<BOOL> m_bQuit;

protected:
    virtual void OnThreadCreated() {}  // owner's thread, before the thread first runs
    virtual void OnJobDone() {}        // after each job, m_bBusy already clear; outside any handler
    virtual void ThreadLoop();
    virtual void OnWaitTimeout() {}    // a timed wait ended without a trigger
    virtual void DoJob() {}

private:
    void RunCaught(void (CEventWorker::*pHook)());
    void CloseHandles();
};
