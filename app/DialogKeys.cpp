// The window's keys read from the thread's messages before the dialog's loop sees them.
#include "DialogKeys.h"

namespace {

// One dialog with keys per thread: the hook finds its table here.
thread_local CDialogKeys* t_keys = nullptr;

bool Held(int key)
{
    // GetKeyState sets the high bit, hence a negative value, for a key that was down as of the
    // message being read, not at this instant.
    return ::GetKeyState(key) < 0;
}

}  // namespace

bool CDialogKeys::Install(HWND hDialog, HACCEL hKeys)
{
    Remove();
    // With no buffer the call only returns the number of entries.
    const int count = ::CopyAcceleratorTableA(hKeys, nullptr, 0);
    m_keys.resize(static_cast<size_t>(count));
    ::CopyAcceleratorTableA(hKeys, m_keys.data(), count);
    m_hDialog = hDialog;
    m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &CDialogKeys::OnMessage, nullptr, ::GetCurrentThreadId());
    if (m_hHook)
        t_keys = this;
    return m_hHook != nullptr;
}

void CDialogKeys::Remove()
{
    if (m_hHook)
        ::UnhookWindowsHookEx(m_hHook);
    if (t_keys == this)
        t_keys = nullptr;
    m_hHook = nullptr;
}

bool CDialogKeys::Take(const MSG& msg) const
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    if (!(msg.hwnd == m_hDialog || ::IsChild(m_hDialog, msg.hwnd)) || !::IsWindowEnabled(m_hDialog))
        return false;
    for (const ACCEL& key : m_keys) {
        if (!(key.fVirt & FVIRTKEY) || key.key != msg.wParam)
            continue;
        // Modifiers must match exactly: Ctrl+Shift+O does not fire an entry for Ctrl+O.
        if (Held(VK_CONTROL) != ((key.fVirt & FCONTROL) != 0) || Held(VK_SHIFT) != ((key.fVirt & FSHIFT) != 0) ||
            Held(VK_MENU) != ((key.fVirt & FALT) != 0))
            continue;
        ::SendMessageA(m_hDialog, WM_COMMAND, MAKEWPARAM(key.cmd, 0), 0);
        return true;
    }
    return false;
}

LRESULT CALLBACK CDialogKeys::OnMessage(int code, WPARAM wParam, LPARAM lParam)
{
    // A message peeked without being removed passes here again later; acting only on PM_REMOVE
    // runs its command once.
    if (code == HC_ACTION && wParam == PM_REMOVE && t_keys) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        // This hook cannot drop a message, so a key that was taken is blanked instead: the
        // dialog's loop then has no key to translate or dispatch.
        if (t_keys->Take(*msg))
            msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
