// A manual-reset Win32 event that a test and a worker thread meet on.
#pragma once
#include <windows.h>

class TestEvent {
public:
    TestEvent() : m_hEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~TestEvent() { CloseHandle(m_hEvent); }
    TestEvent(const TestEvent&) = delete;
    TestEvent& operator=(const TestEvent&) = delete;

    void Set() { SetEvent(m_hEvent); }
    void Reset() { ResetEvent(m_hEvent); }
    // True when the event was set within the limit; the limit only keeps a broken test from hanging.
    bool Wait(DWORD dwMilliseconds = kSafetyLimit) { return WaitForSingleObject(m_hEvent, dwMilliseconds) == WAIT_OBJECT_0; }
    bool IsSet() { return Wait(0); }
    HANDLE Handle() const { return m_hEvent; }

    static const DWORD kSafetyLimit = 20000;

private:
    HANDLE m_hEvent;
};
