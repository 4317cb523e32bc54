// The thread that runs the conversion engine for the window and hands it the run's states as
// window messages.
#pragma once
#include "ConvertEngine.h"

#include <windows.h>

#include <atomic>
#include <memory>

// The window's thread starts and stops it; the engine runs on the worker's thread, which reaches the
// window only through WM_CONVERT_EVENT, sent, so the window's thread must keep handling messages
// while a job runs. The worker keeps no state the window reads: the stream is the window's only
// news of a run.
class CConvertWorker {
public:
    CConvertWorker();
    // Stops the thread first (StopThread).
    ~CConvertWorker();
    CConvertWorker(const CConvertWorker&) = delete;
    CConvertWorker& operator=(const CConvertWorker&) = delete;

    // The window that gets WM_CONVERT_EVENT; before StartThread. Null: the states go nowhere.
    void SetWindow(HWND hWindow) { m_hWindow = hWindow; }
    BOOL StartThread();
    // Copies the job; it runs as soon as the thread is free, even when the last run's final state
    // is still being handled. FALSE when a job is already waiting, which the window never lets happen.
    BOOL StartConvert(const ConvertJob& job);
    // The run ends within half a second with the pages written so far.
    void RequestStop();
    // Stops any run and waits for the thread to end, which the engine's stop makes quick.
    void StopThread();

private:
    class Observer;
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void ThreadLoop();
    std::unique_ptr<ConvertJob> TakeJob();

    HWND m_hWindow = nullptr;
    HANDLE m_hThread = nullptr;
    HANDLE m_hWake = nullptr;  // auto-reset: a job is waiting, or the thread is to quit
    CRITICAL_SECTION m_lock;   // guards m_pending
    std::unique_ptr<ConvertJob> m_pending;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_quit{false};
    CConvertEngine m_engine;
};
