// This process's private bytes, and their peak over a stretch of work.
#include "PeakMemory.h"

#include <psapi.h>

// Samples the process's commit charge on a second thread and keeps the highest reading in an
// atomic that both threads raise.
size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

CPeakSampler::CPeakSampler()
{
    Note(PrivateBytes());
    m_hThread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

CPeakSampler::~CPeakSampler()
{
    Finish();
}

size_t CPeakSampler::Finish()
{
    m_running = false;
    // Clearing the handle lets the destructor call this again after an explicit Finish without a
    // second wait or close.
    if (m_hThread) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    Note(PrivateBytes());
    return m_peak;
}

DWORD WINAPI CPeakSampler::Run(void* self)
{
    CPeakSampler* sampler = static_cast<CPeakSampler*>(self);
    while (sampler->m_running) {
        sampler->Note(PrivateBytes());
        Sleep(1);
    }
    return 0;
}

void CPeakSampler::Note(size_t bytes)
{
    size_t peak = m_peak;
    // A failed exchange reloads peak, so the loop ends once another thread's figure is as high.
    while (bytes > peak && !m_peak.compare_exchange_weak(peak, bytes)) {
    }
}
