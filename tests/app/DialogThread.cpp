// Runs the main dialog on a thread of its own and drives it from the test's thread.
#include "DialogThread.h"

#include "CMainDlg.h"
#include "CWinApp.h"
#include "WindowPump.h"
#include "resource.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Starts a thread that owns a message-only runner window and the modal dialog, and lets another
// thread reach the dialog object by sending or posting callables to that window. The message loop
// running on the dialog's thread hands these to the runner, so they run between the dialog's other
// messages. The constructor waits for the dialog's window handle to be recorded, and the
// destructor waits for the thread before it closes the handles. The free functions at the end wait
// for a condition and read or answer the boxes that the dialog's thread shows.
const char kRunnerClass[] = "QuillbayTestRunner";
const UINT WM_RUN_SENT = WM_APP + 1;
const UINT WM_RUN_POSTED = WM_APP + 2;
const UINT WM_NOTE_DIALOG = WM_APP + 3;
const DWORD kWaitLimitMilliseconds = 20000;

using UiCode = std::function<void(CMainDlg&)>;

std::vector<HWND> PopupsOf(DWORD threadId, HWND mainDialog)
{
    std::vector<HWND> found = ThreadDialogWindows(threadId);
    // Erase-remove keeps the order of the remaining windows: {main, box} becomes {box}.
    found.erase(std::remove(found.begin(), found.end(), mainDialog), found.end());
    return found;
}

}  // namespace

DialogThread::DialogThread(DialogStart start) : m_start(std::move(start))
{
    // Manual reset, so the event stays set however often it is set or waited for.
    m_hReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_hThread = CreateThread(nullptr, 0, &DialogThread::ThreadMain, this, 0, &m_threadId);
    HANDLE waits[] = {m_hReady, m_hThread};
    // Either handle ends the wait, so a thread that finishes early releases the constructor too.
    WaitForMultipleObjects(2, waits, FALSE, kWaitLimitMilliseconds);
}

DialogThread::~DialogThread()
{
    if (!Ended())
        CloseAndWait();
    CloseHandle(m_hThread);
    CloseHandle(m_hReady);
}

DWORD WINAPI DialogThread::ThreadMain(LPVOID parameter)
{
    auto* self = static_cast<DialogThread*>(parameter);
    static bool registered = false;
    // A window class can be registered under one name only once in a process, so the flag outlives
    // each object. After a failure it stays false and the next thread tries again.
    if (!registered) {
        WNDCLASSA runnerClass = {};
        runnerClass.lpfnWndProc = &DialogThread::RunnerProc;
        runnerClass.hInstance = GetModuleHandleA(nullptr);
        runnerClass.lpszClassName = kRunnerClass;
        registered = RegisterClassA(&runnerClass) != 0;
    }
    self->m_hRunner = CreateWindowExA(0, kRunnerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    // Messages that arrive during creation, before this line, find a null pointer in RunnerProc;
    // they take its default branch, which does not use it.
    SetWindowLongPtrA(self->m_hRunner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    {
        CMainDlg dialog;
        dialog.m_strSettingsPath = self->m_start.settingsPath;
        dialog.m_startPaths = self->m_start.startPaths;
        dialog.m_startUnnamed = self->m_start.startUnnamed;
        self->m_pDialog = &dialog;
        AfxGetApp()->m_pMainWnd = &dialog;
        // Handled by the dialog's own loop, so the window exists by then.
        PostMessageA(self->m_hRunner, WM_NOTE_DIALOG, 0, 0);
        self->m_result = dialog.DoModal();
        // Both pointers are cleared before the block ends and the dialog object goes with it.
        AfxGetApp()->m_pMainWnd = nullptr;
        self->m_pDialog = nullptr;
    }
    DestroyWindow(self->m_hRunner);
    SetEvent(self->m_hReady);  // also when the dialog could not be made
    return 0;
}

LRESULT CALLBACK DialogThread::RunnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<DialogThread*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (message) {
    case WM_NOTE_DIALOG:
        // Stored before the event is set, so a constructor woken by the event finds m_hDialog
        // filled in.
        self->m_hDialog = self->m_pDialog->m_hWnd;
        SetEvent(self->m_hReady);
        return 0;
    case WM_RUN_SENT:
        (*reinterpret_cast<const UiCode*>(lParam))(*self->m_pDialog);
        return 0;
    case WM_RUN_POSTED: {
        // Takes ownership before the check, so the callable is freed even when the dialog is
        // already gone and it is not run.
        std::unique_ptr<UiCode> code(reinterpret_cast<UiCode*>(lParam));
        if (self->m_pDialog)
            (*code)(*self->m_pDialog);
        return 0;
    }
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

void DialogThread::Run(const std::function<void(CMainDlg&)>& fn) const
{
    // A send to another thread blocks until RunnerProc returns. That is why fn can be passed by
    // address and callers can capture their locals by reference.
    SendMessageA(m_hRunner, WM_RUN_SENT, 0, reinterpret_cast<LPARAM>(&fn));
}

void DialogThread::Post(std::function<void(CMainDlg&)> fn)
{
    // The callable has to outlive this call, so it moves to the heap and RunnerProc frees it. If
    // the post fails, nobody will receive it and it is deleted here.
    auto* code = new UiCode(std::move(fn));
    if (!PostMessageA(m_hRunner, WM_RUN_POSTED, 0, reinterpret_cast<LPARAM>(code)))
        delete code;
}

void DialogThread::Sync()
{
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The marker is posted, not sent, because a sent message would overtake the posted ones it has
    // to come after.
    Post([done](CMainDlg&) { SetEvent(done); });
    WaitForSingleObject(done, kWaitLimitMilliseconds);
    CloseHandle(done);
}

void DialogThread::Click(int id)
{
    // Posted, so that a handler that opens a box does not keep the test waiting.
    PostMessageA(Item(id), BM_CLICK, 0, 0);
}

INT_PTR DialogThread::CloseAndWait()
{
    PostMessageA(m_hDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    WaitForSingleObject(m_hThread, kWaitLimitMilliseconds);
    // ThreadMain stores the result before the thread ends, so it is read after the wait.
    return m_result;
}

bool DialogThread::Ended() const
{
    return WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
}

std::string DialogThread::Text(int id) const
{
    char text[1024] = {};
    GetWindowTextA(Item(id), text, sizeof text);
    return text;
}

int DialogThread::RowCount() const
{
    return static_cast<int>(SendMessageA(Item(IDC_FILE_LIST), LVM_GETITEMCOUNT, 0, 0));
}

std::vector<std::string> DialogThread::Rows() const
{
    std::vector<std::string> rows;
    Run([&](CMainDlg& dialog) { rows = dialog.m_pictures.Paths(); });
    return rows;
}

void DialogThread::AddRows(const std::vector<std::string>& paths)
{
    Run([&](CMainDlg& dialog) { dialog.AddPictures(paths); });
}

bool DialogThread::WaitUntilLooked() const
{
    return WaitUntil([&] {
        // Starts afresh on each poll; an empty list counts as looked at.
        bool looked = true;
        Run([&](CMainDlg& dialog) {
            for (int row = 0; row < dialog.m_pictures.Count(); ++row)
                looked = looked && dialog.m_pictures.Info(row).check != PictureCheck::Waiting;
        });
        return looked;
    });
}

std::vector<HWND> DialogThread::Popups() const
{
    return PopupsOf(m_threadId, m_hDialog);
}

HWND DialogThread::WaitForPopup() const
{
    HWND popup = nullptr;
    WaitUntil([&] {
        std::vector<HWND> popups = PopupsOf(m_threadId, m_hDialog);
        popup = popups.empty() ? nullptr : popups.front();
        return popup != nullptr;
    });
    return popup;
}

bool DialogThread::WaitUntilNoPopup() const
{
    return WaitUntil([&] { return PopupsOf(m_threadId, m_hDialog).empty(); });
}

bool WaitUntil(const std::function<bool()>& done)
{
    DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives
        // 0x20, 32 ms.
        if (GetTickCount() - start > kWaitLimitMilliseconds)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        // Wakes for a message or after about 10 ms, so a condition that changes without a message
        // to this thread is still noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

namespace {

bool IsStatic(HWND child, bool wantIcon)
{
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    // The static types are values, not separate bits: SS_ICON is 3, which also holds the bits of
    // SS_CENTER (1) and SS_RIGHT (2). Hence the mask and the comparison.
    bool iconStyle = (GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    return lstrcmpiA(className, "Static") == 0 && iconStyle == wantIcon && IsWindowVisible(child);
}

}  // namespace

std::string BoxText(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsStatic(child, false)) {
            char text[1024] = {};
            GetWindowTextA(child, text, sizeof text);
            if (text[0])
                return text;
        }
    }
    return std::string();
}

std::string BoxCaption(HWND box)
{
    char text[256] = {};
    GetWindowTextA(box, text, sizeof text);
    return text;
}

HICON BoxIcon(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsStatic(child, true))
            return reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
    return nullptr;
}

void PressButton(HWND dialog, int id)
{
    // The same WM_COMMAND a clicked button sends its parent, but posted, so the caller does not
    // wait for what the button sets off.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
