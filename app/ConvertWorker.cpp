// The thread that runs the conversion engine for the window.
#include "ConvertWorker.h"

#include "ConvertMessages.h"

// Hands each state to the window while the worker waits.
class CConvertWorker::Observer : public IConvertObserver {
public:
    explicit Observer(HWND hWindow) : m_hWindow(hWindow) {}
    void OnConvertEvent(const ConvertEvent& event) override
    {
        // A window that is gone answers at once: the run goes on to its end unheard.
        SendMessageA(m_hWindow, WM_CONVERT_EVENT, 0, reinterpret_cast<LPARAM>(&event));
    }

private:
    HWND m_hWindow;
};

CConvertWorker::CConvertWorker()
{
    InitializeCriticalSection(&m_lock);
}

CConvertWorker::~CConvertWorker()
{
    StopThread();
    DeleteCriticalSection(&m_lock);
}

BOOL CConvertWorker::StartThread()
{
    if (m_hThread)
        return FALSE;
    m_quit = false;
    m_hWake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hThread = m_hWake ? CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr) : nullptr;
    if (!m_hThread) {
        if (m_hWake)
            CloseHandle(m_hWake);
        m_hWake = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CConvertWorker::StartConvert(const ConvertJob& job)
{
    std::unique_ptr<ConvertJob> copy(new ConvertJob(job));
    EnterCriticalSection(&m_lock);
    const bool waiting = m_pending != nullptr;
    if (!waiting) {
        // Cleared here, not when the thread takes the job: a stop asked before then counts.
        m_stop = false;
        m_pending = std::move(copy);
    }
    LeaveCriticalSection(&m_lock);
    if (waiting || !m_hWake)
        return FALSE;
    SetEvent(m_hWake);
    return TRUE;
}

void CConvertWorker::RequestStop()
{
    m_stop = true;
}

void CConvertWorker::StopThread()
{
    if (!m_hThread)
        return;
    m_stop = true;
    m_quit = true;
    SetEvent(m_hWake);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    CloseHandle(m_hWake);
    m_hThread = nullptr;
    m_hWake = nullptr;
}

DWORD WINAPI CConvertWorker::ThreadProc(LPVOID pParam)
{
    static_cast<CConvertWorker*>(pParam)->ThreadLoop();
    return 0;
}

void CConvertWorker::ThreadLoop()
{
    Observer observer(m_hWindow);
    for (;;) {
        WaitForSingleObject(m_hWake, INFINITE);
        if (m_quit)
            return;
        // The job is taken before it runs, so that the next one may wait while this one reports.
        while (std::unique_ptr<ConvertJob> job = TakeJob()) {
            if (m_quit)
                return;
            m_engine.Run(*job, m_stop, observer);
        }
    }
}

std::unique_ptr<ConvertJob> CConvertWorker::TakeJob()
{
    EnterCriticalSection(&m_lock);
    std::unique_ptr<ConvertJob> job = std::move(m_pending);
    LeaveCriticalSection(&m_lock);
    return job;
}
