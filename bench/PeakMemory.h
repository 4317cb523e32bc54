// This process's private bytes, and their peak over a stretch of work.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstddef>

size_t PrivateBytes();

// Wine works out a process's peak figures only when they are asked for, so the peak is found by
// sampling the current figure from a second thread, about once a millisecond, while the work runs.
// Sampling more often would take a core from the work being measured.
class CPeakSampler {
public:
    CPeakSampler();
    ~CPeakSampler();
    CPeakSampler(const CPeakSampler&) = delete;
    CPeakSampler& operator=(const CPeakSampler&) = delete;

    // Ends the sampling; the highest figure seen since construction, this call's own included.
    size_t Finish();

private:
    static DWORD WINAPI Run(void* self);
    void Note(size_t bytes);

    std::atomic<bool> m_running{true};
    std::atomic<size_t> m_peak{0};
    HANDLE m_hThread = nullptr;
};
