// What the framework's tests share: plain windows that record what reaches their own procedure,
// a message pump with a safety limit; WindowPump.h finds a thread's dialog windows.
#pragma once
#include "WindowPump.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// What reached a host window's own procedure, after any subclass passed it on.
struct HostRecord {
    std::vector<UINT> messages;
    std::vector<UINT> notifyCodes;  // of WM_NOTIFY
    std::vector<UINT> commandIds;   // of WM_COMMAND
    bool SawMessage(UINT message) const;
    bool SawNotify(UINT code) const;
    bool SawCommand(UINT id) const;
};

// A visible top-level window of a plain class whose own procedure records into its record, destroyed
// with the object: a test that stops early (a failed assertion) leaves no window behind that would
// record into an object gone from the stack.
class HostWindow {
public:
    explicit HostWindow(const char* title = "Host");
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    operator HWND() const { return m_hWnd; }

    HostRecord record;

private:
    HWND m_hWnd;
};

HWND CreateChildWindow(HWND parent, const char* className, int id, DWORD style, RECT place, const char* text = "");

// Pumps this thread's messages until done() holds or a safety limit passes; returns done().
bool PumpUntil(const std::function<bool()>& done);

std::string WindowTextOf(HWND hWnd);
