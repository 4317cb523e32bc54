// A worker thread that sleeps on an event and runs one job each time its owner triggers it.
#include "EventWorker.h"

namespace {

// StopThread's grace period: 101 sleeps of 50 ms, then the thread is ended by force.
const DWORD kStopPollMilliseconds = 50;
const int kStopPollsBeforeForce = 100;

}  // namespace

CEventWorker::CEventWorker()
    : m_hThread(nullptr),
      m_hEvent(nullptr),
      m_dwTimeout(0),
      m_nJob(0),
      m_bBusy(FALSE),
      m_bRunning(FALSE),
      m_bQuit(FALSE)
{
}

CEventWorker::~CEventWorker()
{
    StopThread();
}

BOOL CEventWorker::StartThread(DWORD dwTimeout)
{
    if (m_bRunning)
        return FALSE;
    m_bQuit = FALSE;
    m_dwTimeout = dwTimeout;
    m_hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hThread = m_hEvent ? CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, nullptr) : nullptr;
    if (!m_hEvent || !m_hThread) {
        CloseHandles();
        return FALSE;
    }
    OnThreadCreated();
    // Set before the thread first runs, so that only the thread itself (or a forced end) clears it.
    m_bRunning = TRUE;
    ResumeThread(m_hThread);
    return TRUE;
}

BOOL CEventWorker::TriggerJob(int nJob)
{
    if (m_bBusy)
        return FALSE;
    m_bBusy = TRUE;
    m_nJob = nJob;
    SetEvent(m_hEvent);
    return TRUE;
}

BOOL CEventWorker::StopThread()
{
    if (!m_bRunning)
        return TRUE;
    m_bQuit = TRUE;
    SetEvent(m_hEvent);
    int nSleeps = 0;
    while (m_bRunning) {
        Sleep(kStopPollMilliseconds);
        if (++nSleeps > kStopPollsBeforeForce) {
            m_bRunning = FALSE;
            TerminateThread(m_hThread, 0);
            break;
        }
    }
    CloseHandles();
    return TRUE;
}

DWORD WINAPI CEventWorker::ThreadProc(LPVOID pParam)
{
    if (pParam)
        static_cast<CEventWorker*>(pParam)->ThreadLoop();
    return 0;
}

void CEventWorker::ThreadLoop()
{
    for (;;) {
        if (m_dwTimeout != 0) {
            if (WaitForSingleObject(m_hEvent, m_dwTimeout) == WAIT_TIMEOUT) {
                if (m_bQuit)
                    break;
                RunCaught(&CEventWorker::OnWaitTimeout);
                continue;
            }
        } else {
            WaitForSingleObject(m_hEvent, INFINITE);
        }
        if (m_bQuit)
            break;
        RunCaught(&CEventWorker::DoJob);
        m_bBusy = FALSE;
        OnJobDone();
    }
    m_bBusy = FALSE;
    m_bRunning = FALSE;
}

// An exception that escapes a job or a time-out ends only that call: the loop goes on.
void CEventWorker::RunCaught(void (CEventWorker::*pHook)())
{
    try {
        (this->*pHook)();
    } catch (...) {
    }
}

void CEventWorker::CloseHandles()
{
    if (m_hEvent)
        CloseHandle(m_hEvent);
    m_hEvent = nullptr;
    if (m_hThread)
        CloseHandle(m_hThread);
    m_hThread = nullptr;
}
