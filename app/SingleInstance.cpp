// The places of Quillbay's windows: a named mutex per place, owned by the start whose window is
// there for as long as the window is open, and a shared table of the windows' handles. The names
// hold the user and the desktop, so that another user's windows, or another desktop's, are never
// found.
#include "SingleInstance.h"

#include "HandoffMessage.h"

#include <sddl.h>

#include <string>

namespace {

// A window busy with a run refuses; a start then opens the next place's window. More places than a
// user keeps windows open.
const int kPlaces = 8;
// A place is held from the start of the program, its window published once it has opened with its
// own paths: how long a later start waits for that.
const DWORD kWindowWaitMs = 15000;
const DWORD kPollMs = 50;
// The window adds the paths before it answers: a folder of many pictures takes a while.
const UINT kSendWaitMs = 30000;

std::wstring UserSid()
{
    std::wstring sid;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return sid;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size ? size : 1);
    LPWSTR text = nullptr;
    if (size && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        sid = text;
        ::LocalFree(text);
    }
    ::CloseHandle(token);
    return sid;
}

std::wstring DesktopName()
{
    wchar_t name[256] = {};
    DWORD needed = 0;
    HDESK desktop = ::GetThreadDesktop(::GetCurrentThreadId());
    if (!desktop || !::GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof name - sizeof name[0], &needed))
        return L"Default";
    return name;
}

// "Local\" is the logon session's own namespace.
std::wstring ObjectName(const wchar_t* what)
{
    return L"Local\\Quillbay." + UserSid() + L"." + DesktopName() + L"." + what;
}

}  // namespace

WindowSlot::WindowSlot()
{
    const DWORD size = kPlaces * sizeof(LONG);
    m_hTable = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                    ObjectName(L"Windows").c_str());
    if (m_hTable)
        m_pWindows = static_cast<volatile LONG*>(::MapViewOfFile(m_hTable, FILE_MAP_WRITE, 0, 0, size));
}

WindowSlot::~WindowSlot()
{
    Release();
    if (m_pWindows)
        ::UnmapViewOfFile(const_cast<LONG*>(m_pWindows));
    if (m_hTable)
        ::CloseHandle(m_hTable);
}

bool WindowSlot::HandOver(const std::vector<char>& message)
{
    if (!m_pWindows)
        return false;
    // A window already open takes them before any other, the oldest place first.
    for (int place = 0; place < kPlaces; ++place) {
        if (HWND window = WindowAt(place); window && SendTo(window, message))
            return true;
    }
    // Else the first free place is this start's; a place held by a start whose window is not up yet
    // (a sibling started for the same choice in Explorer) is waited for.
    for (int place = 0; place < kPlaces; ++place) {
        const DWORD start = ::GetTickCount();
        for (;;) {
            // A holder that ended without releasing leaves the place to the next claim.
            if (TryClaim(place))
                return false;
            if (HWND window = WindowAt(place)) {
                if (SendTo(window, message))
                    return true;
                break;
            }
            if (::GetTickCount() - start >= kWindowWaitMs)
                break;
            ::Sleep(kPollMs);
        }
    }
    return false;
}

void WindowSlot::ClaimFree()
{
    for (int place = 0; m_held < 0 && m_pWindows && place < kPlaces; ++place)
        TryClaim(place);
}

void WindowSlot::Publish(HWND window)
{
    // Handles are 32-bit values on 64-bit Windows too, sign-extended.
    if (m_held >= 0)
        ::InterlockedExchange(&m_pWindows[m_held], static_cast<LONG>(reinterpret_cast<INT_PTR>(window)));
}

void WindowSlot::Release()
{
    if (m_held < 0)
        return;
    ::InterlockedExchange(&m_pWindows[m_held], 0);
    ::ReleaseMutex(m_hHeld);
    ::CloseHandle(m_hHeld);
    m_hHeld = nullptr;
    m_held = -1;
}

bool WindowSlot::TryClaim(int place)
{
    if (m_held >= 0)
        return false;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, ObjectName((L"Place" + std::to_wstring(place)).c_str()).c_str());
    if (!mutex)
        return false;
    const DWORD wait = ::WaitForSingleObject(mutex, 0);
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
        ::CloseHandle(mutex);
        return false;
    }
    // What a holder that ended without releasing left here is no window of ours.
    ::InterlockedExchange(&m_pWindows[place], 0);
    m_hHeld = mutex;
    m_held = place;
    return true;
}

HWND WindowSlot::WindowAt(int place) const
{
    HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(m_pWindows[place]));
    return window && ::IsWindow(window) ? window : nullptr;
}

bool WindowSlot::SendTo(HWND window, const std::vector<char>& message) const
{
    COPYDATASTRUCT data = {};
    data.dwData = kHandoffKind;
    data.cbData = static_cast<DWORD>(message.size());
    data.lpData = const_cast<char*>(message.data());
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               kSendWaitMs, &answer) ||
        static_cast<LRESULT>(answer) != kHandoffTaken)
        return false;
    // The user asked for these files in Quillbay: the window they went to comes forward. This start
    // was given the foreground by Explorer, and may pass it on.
    if (::IsIconic(window))
        ::ShowWindowAsync(window, SW_RESTORE);
    ::SetForegroundWindow(window);
    return true;
}
