// A dialog of the program run modally on a thread of its own, as the main window would run it,
// while the test drives it with the keyboard's messages and clicks as a user would.
#pragma once
#include "DialogThread.h"
#include "WindowPump.h"

#include <windows.h>

#include <utility>
#include <vector>

template <class DialogObject>
class ModalDialogThread {
public:
    // Returns once the dialog's window exists; the arguments go to the dialog's constructor.
    template <class... Arguments>
    explicit ModalDialogThread(Arguments&&... arguments) : m_dialog(std::forward<Arguments>(arguments)...)
    {
        m_hThread = CreateThread(nullptr, 0, &ModalDialogThread::Main, this, 0, &m_threadId);
        WaitUntil([this] {
            const std::vector<HWND> dialogs = ThreadDialogWindows(m_threadId);
            m_hDialog = dialogs.empty() ? nullptr : dialogs.front();
            return m_hDialog != nullptr;
        });
    }
    ~ModalDialogThread()
    {
        if (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT) {
            PostMessageA(m_hDialog, WM_COMMAND, IDCANCEL, 0);
            WaitForSingleObject(m_hThread, 20000);
        }
        CloseHandle(m_hThread);
    }
    ModalDialogThread(const ModalDialogThread&) = delete;
    ModalDialogThread& operator=(const ModalDialogThread&) = delete;

    HWND Dialog() const { return m_hDialog; }
    HWND Item(int id) const { return GetDlgItem(m_hDialog, id); }
    DWORD ThreadId() const { return m_threadId; }
    // The dialog object: read what it gives back once it has ended.
    const DialogObject& Object() const { return m_dialog; }

    // A key as the keyboard gives it to the focused control; Alt makes it a mnemonic.
    void Key(UINT key, bool alt = false)
    {
        HWND focus = Focus() ? Focus() : m_hDialog;
        if (alt) {
            PostMessageA(focus, WM_SYSCHAR, key, 1 << 29);
        } else {
            PostMessageA(focus, WM_KEYDOWN, key, 0);
            PostMessageA(focus, WM_KEYUP, key, 0xC0000000);
        }
        Settle();
    }
    HWND Focus() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(m_threadId, &info);
        return info.hwndFocus;
    }
    // Lets the dialog's thread handle what was posted, and what that posts in turn (a key's
    // WM_CHAR, a button's notification): a sent message is handled before any posted one, so a
    // few rounds with pauses between are needed when other suites load the machine.
    void Settle() const
    {
        for (int i = 0; i < 10; ++i) {
            SendMessageTimeoutA(m_hDialog, WM_NULL, 0, 0, SMTO_BLOCK, 2000, nullptr);
            Sleep(10);
        }
    }
    // DoModal's result once the dialog has ended; -2 while it runs.
    INT_PTR WaitForEnd()
    {
        if (WaitForSingleObject(m_hThread, 20000) != WAIT_OBJECT_0)
            return -2;
        return m_result;
    }

private:
    static DWORD WINAPI Main(LPVOID parameter)
    {
        auto* self = static_cast<ModalDialogThread*>(parameter);
        self->m_result = self->m_dialog.DoModal();
        return 0;
    }

    DialogObject m_dialog;
    HANDLE m_hThread = nullptr;
    DWORD m_threadId = 0;
    HWND m_hDialog = nullptr;
    INT_PTR m_result = -2;
};
