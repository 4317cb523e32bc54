// Ctrl+C and its kin turned into the engine's stop flag.
#include "CtrlCStop.h"

#include <windows.h>

namespace {

std::atomic<bool> s_stopRequested{false};
HANDLE s_runEnded = nullptr;

// The system ends the process once this returns for a closing console, and gives it a few seconds
// at most; the engine stops within half a second.
constexpr DWORD kCloseGraceMs = 4000;

BOOL WINAPI OnControlEvent(DWORD event)
{
    s_stopRequested = true;
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        if (s_runEnded)
            WaitForSingleObject(s_runEnded, kCloseGraceMs);
    }
    return TRUE;
}

}  // namespace

namespace CtrlCStop {

bool Install()
{
    if (!s_runEnded)
        s_runEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A process started in a group of its own has Ctrl+C turned off until it turns it back on.
    SetConsoleCtrlHandler(nullptr, FALSE);
    return SetConsoleCtrlHandler(OnControlEvent, TRUE) != FALSE;
}

const std::atomic<bool>& Requested()
{
    return s_stopRequested;
}

void RunEnded()
{
    if (s_runEnded)
        SetEvent(s_runEnded);
}

}  // namespace CtrlCStop
