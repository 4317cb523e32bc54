// Runs the main dialog modally on a thread of its own, as the program's user-interface thread,
// while the test drives it from outside: it clicks, answers the boxes and the system's dialogs that
// appear, and reads the windows, as a user would.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainDlg;

// What the program hands the dialog before it opens.
struct DialogStart {
    std::string settingsPath;             // empty: the dialog reads and writes no settings
    std::vector<std::string> startPaths;  // as if given on the command line
    int startUnnamed = 0;                 // names given that the command line could not hold
};

class DialogThread {
public:
    // Returns once the dialog's window exists.
    explicit DialogThread(DialogStart start = {});
    // Closes the dialog if it is still open and waits until its object is gone.
    ~DialogThread();
    DialogThread(const DialogThread&) = delete;
    DialogThread& operator=(const DialogThread&) = delete;

    HWND Dialog() const { return m_hDialog; }
    HWND Item(int id) const { return ::GetDlgItem(m_hDialog, id); }
    DWORD ThreadId() const { return m_threadId; }

    // Runs fn on the dialog's thread and waits for it; fn may use the dialog object. fn must not
    // open anything modal: use Post for what does.
    void Run(const std::function<void(CMainDlg&)>& fn) const;
    // Runs fn on the dialog's thread without waiting.
    void Post(std::function<void(CMainDlg&)> fn);
    // Waits until the dialog's thread has handled everything posted to it so far; inside a box
    // or a file dialog that a handler opened, too.
    void Sync();

    // A button press, as the button itself reports it; returns at once.
    void Click(int id);
    // The close box: WM_SYSCOMMAND SC_CLOSE. Waits until the dialog object has been destroyed and
    // returns DoModal's result.
    INT_PTR CloseAndWait();
    bool Ended() const;

    // The text of a control of the dialog.
    std::string Text(int id) const;
    int RowCount() const;
    // The paths the rows stand for, in order.
    std::vector<std::string> Rows() const;
    // Rows as the list makes them for files, whether or not the files are there.
    void AddRows(const std::vector<std::string>& paths);
    // Waits until every row has had its early look (its verdict shown); false when that took
    // longer than about 20 s.
    bool WaitUntilLooked() const;

    // The dialog-class windows of the dialog's thread other than the main dialog, showing now.
    std::vector<HWND> Popups() const;
    // A dialog-class window of the dialog's thread that is not the main dialog (a message box, the
    // About box, a file dialog), waiting until one shows; null when none came.
    HWND WaitForPopup() const;
    // True once no such window shows any longer.
    bool WaitUntilNoPopup() const;

private:
    static DWORD WINAPI ThreadMain(LPVOID parameter);
    static LRESULT CALLBACK RunnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    DialogStart m_start;
    HANDLE m_hThread = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_hReady = nullptr;
    HWND m_hDialog = nullptr;
    HWND m_hRunner = nullptr;  // a message-only window of the dialog's thread that runs posted code
    CMainDlg* m_pDialog = nullptr;
    INT_PTR m_result = 0;
};

// Waits, handling this thread's messages, until done() holds or about 20 s have passed.
bool WaitUntil(const std::function<bool()>& done);

// What a message box shows.
std::string BoxText(HWND box);
std::string BoxCaption(HWND box);
// The icon shown in a message box, or null.
HICON BoxIcon(HWND box);
// Presses a button of a dialog (message box or file dialog) by id.
void PressButton(HWND dialog, int id);
