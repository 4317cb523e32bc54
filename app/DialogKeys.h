// The window's keys (an accelerator table) wherever the keyboard is in it: a modal dialog's loop is
// the system's, so the keys are read on their way to it, by a hook on this thread's messages.
#pragma once
#include <windows.h>

#include <vector>

class CDialogKeys {
public:
    CDialogKeys() = default;
    ~CDialogKeys() { Remove(); }
    CDialogKeys(const CDialogKeys&) = delete;
    CDialogKeys& operator=(const CDialogKeys&) = delete;

    // Each key of the table becomes WM_COMMAND (its id, code 0) to hDialog while a window of
    // hDialog has the keyboard and the dialog takes input (no box of its own is open).
    bool Install(HWND hDialog, HACCEL hKeys);
    void Remove();

private:
    static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam);
    bool Take(const MSG& msg) const;

    HWND m_hDialog = nullptr;
    HHOOK m_hHook = nullptr;
    std::vector<ACCEL> m_keys;
};
