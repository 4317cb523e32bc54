// A start given paths hands them to the Quillbay window already open: the message between the two,
// the window's side of it, and real starts of quillbay.exe meeting in one window.
#include "CMainDlg.h"
#include "DialogThread.h"
#include "FileBytes.h"
#include "HandoffMessage.h"
#include "RemoteListText.h"
#include "SettingsFile.h"
#include "SingleInstance.h"
#include "TempDir.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A message's bytes as our sender lays them out: the count of unnamed paths, then the paths.
std::string Message(uint32_t unnamed, const std::string& paths)
{
    return std::string(reinterpret_cast<const char*>(&unnamed), sizeof unnamed) + paths;
}

LRESULT SendCopyData(HWND window, ULONG_PTR kind, const std::string& bytes)
{
    COPYDATASTRUCT data = {kind, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
    return SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

TEST(HandoffMessage, CarriesFullPathsInUtf8AndCountsTheNamesItCannot)
{
    const std::vector<char> made =
        MakeHandoff({L"C:\\a.jpg", L"\\\\server\\share\\\x65E5\x672C.jpg", L"C:\\bad\xD800.jpg", L"Z:/b.jpeg"});
    COPYDATASTRUCT data = {kHandoffKind, static_cast<DWORD>(made.size()), const_cast<char*>(made.data())};
    HandedPaths handed;
    ASSERT_TRUE(ReadHandoff(&data, &handed));
    EXPECT_EQ(handed.paths,
              (std::vector<std::string>{"C:\\a.jpg", "\\\\server\\share\\\xE6\x97\xA5\xE6\x9C\xAC.jpg", "Z:/b.jpeg"}));
    EXPECT_EQ(handed.unnamed, 1);

    // Nothing but names that cannot be carried still tells the window how many there were.
    const std::string onlyUnnamed = Message(2, "");
    data = {kHandoffKind, static_cast<DWORD>(onlyUnnamed.size()), const_cast<char*>(onlyUnnamed.data())};
    ASSERT_TRUE(ReadHandoff(&data, &handed));
    EXPECT_TRUE(handed.paths.empty());
    EXPECT_EQ(handed.unnamed, 2);
}

TEST(HandoffMessage, RefusesAnythingButAWholeMessageOfItsKind)
{
    const struct {
        const char* what;
        ULONG_PTR kind;
        std::string bytes;
    } cases[] = {
        {"another program's kind", 0x1234, Message(0, std::string("C:\\a.jpg\0", 9))},
        {"shorter than its count", kHandoffKind, std::string("\1\0", 2)},
        {"nothing in it", kHandoffKind, Message(0, "")},
        {"a path not ended", kHandoffKind, Message(0, "C:\\a.jpg")},
        {"an empty path", kHandoffKind, Message(0, std::string("C:\\a.jpg\0\0", 10))},
        {"not UTF-8", kHandoffKind, Message(0, std::string("C:\\\xFF.jpg\0", 9))},
        {"a relative path", kHandoffKind, Message(0, std::string("a.jpg\0", 6))},
        {"a drive without its folder", kHandoffKind, Message(0, std::string("C:a.jpg\0", 8))},
        {"more unnamed than a command line holds", kHandoffKind, Message(40000, "")},
        {"larger than any command line", kHandoffKind, Message(0, "C:\\" + std::string(kLargestHandoff, 'a') + '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        COPYDATASTRUCT data = {c.kind, static_cast<DWORD>(c.bytes.size()), const_cast<char*>(c.bytes.data())};
        HandedPaths handed;
        EXPECT_FALSE(ReadHandoff(&data, &handed));
    }
    COPYDATASTRUCT noData = {kHandoffKind, 16, nullptr};
    HandedPaths handed;
    EXPECT_FALSE(ReadHandoff(&noData, &handed));
    EXPECT_FALSE(ReadHandoff(nullptr, &handed));
}

TEST(Handoff, TheWindowAppendsHandedPathsAsADropAndIgnoresAnyOtherCopyData)
{
    TempDir dir;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        WriteFileBytes(dir.Path(name), "not looked at here");
    DialogThread ui(DialogStart{"", {dir.Path("a.jpg")}});

    // Not ours, or not whole: nothing changes, and the sender is told no.
    EXPECT_EQ(SendCopyData(ui.Dialog(), 0x1234, Message(0, dir.Path("b.jpg") + '\0')), 0);
    EXPECT_EQ(SendCopyData(ui.Dialog(), kHandoffKind, Message(0, dir.Path("b.jpg"))), 0);
    EXPECT_EQ(ui.Rows(), std::vector<std::string>{dir.Path("a.jpg")});

    // Appended in the order given, with what was passed over told as for a drop.
    const std::string given = dir.Path("b.jpg") + '\0' + dir.Path("gone.jpg") + '\0' + dir.Path("c.jpg") + '\0';
    EXPECT_EQ(SendCopyData(ui.Dialog(), kHandoffKind, Message(1, given)), kHandoffTaken);
    EXPECT_EQ(ui.Rows(), (std::vector<std::string>{dir.Path("a.jpg"), dir.Path("b.jpg"), dir.Path("c.jpg")}));
    EXPECT_NE(ui.Text(IDC_STATUS).find("Not added: gone.jpg (not found); 1 pictures whose names"), std::string::npos)
        << ui.Text(IDC_STATUS);

    // While a job runs the list is the job's: refused, so that the start opens a window of its own.
    ui.Run([](CMainDlg& dialog) { dialog.m_runState = RunState::Running; });
    EXPECT_EQ(SendCopyData(ui.Dialog(), kHandoffKind, Message(0, dir.Path("d.jpg") + '\0')), 0);
    ui.Run([](CMainDlg& dialog) { dialog.m_runState = RunState::Idle; });
    EXPECT_EQ(ui.RowCount(), 3);
}

// quillbay.exe as built, by its Windows name.
std::wstring ProgramPath()
{
    std::wstring path = L"Z:";
    for (const char* c = QUILLBAY_EXE; *c; ++c)
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

const DWORD kProcessLimitMs = 60000;

// One start of the real program, as Explorer or a command line starts it; ended at the latest with
// the test.
class ProgramStart {
public:
    explicit ProgramStart(const std::vector<std::string>& paths)
    {
        std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
        for (const std::string& path : paths)
            commandLine += L" \"" + std::wstring(path.begin(), path.end()) + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process)) {
            CloseHandle(process.hThread);
            m_hProcess = process.hProcess;
            m_id = process.dwProcessId;
        }
    }
    ~ProgramStart()
    {
        if (!m_hProcess)
            return;
        if (!Ended()) {
            if (HWND window = Window())
                PostMessageA(window, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(m_hProcess, kProcessLimitMs) != WAIT_OBJECT_0)
                TerminateProcess(m_hProcess, 1);
        }
        CloseHandle(m_hProcess);
    }
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    bool Started() const { return m_hProcess != nullptr; }
    bool Ended() const { return WaitForSingleObject(m_hProcess, 0) == WAIT_OBJECT_0; }
    // True once the program has ended by itself, with exit code 0.
    bool EndsWithSuccess() const
    {
        DWORD code = 1;
        return WaitForSingleObject(m_hProcess, kProcessLimitMs) == WAIT_OBJECT_0 &&
               GetExitCodeProcess(m_hProcess, &code) && code == 0;
    }

    // The program's main window: its own top-level dialog showing, owned by no other window.
    HWND Window() const
    {
        struct Search {
            DWORD id;
            HWND found;
        } search = {m_id, nullptr};
        EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL {
                auto* search = reinterpret_cast<Search*>(parameter);
                DWORD id = 0;
                GetWindowThreadProcessId(window, &id);
                char className[16] = {};
                GetClassNameA(window, className, sizeof className);
                if (id != search->id || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) ||
                    std::string(className) != "#32770")
                    return TRUE;
                search->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // Waits for the window, up to a slow start of the program under load.
    HWND WaitForWindow() const
    {
        const DWORD start = GetTickCount();
        for (;;) {
            if (HWND window = Window())
                return window;
            if (Ended() || GetTickCount() - start > kProcessLimitMs)
                return nullptr;
            Sleep(50);
        }
    }

private:
    HANDLE m_hProcess = nullptr;
    DWORD m_id = 0;
};

std::vector<std::string> RowsOf(HWND window)
{
    std::vector<std::string> rows;
    ReadRemoteListRows(GetDlgItem(window, IDC_FILE_LIST), true, &rows);
    return rows;
}

// The real program reads and writes the user's settings: they are put back as they were.
class KeptSettings {
public:
    KeptSettings() : m_path(DefaultSettingsPath()), m_existed(FileExists(m_path)), m_bytes(ReadFileBytes(m_path)) {}
    ~KeptSettings()
    {
        if (m_existed)
            WriteFileBytes(m_path, m_bytes);
        else
            DeleteFileA(m_path.c_str());
    }

private:
    std::string m_path;
    bool m_existed;
    std::string m_bytes;
};

class HandoffStarts : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
            WriteFileBytes(m_dir.Path(name), "not looked at here");
    }
    std::string Path(const char* name) const { return m_dir.Path(name); }

    TempDir m_dir;
    KeptSettings m_settings;
};

TEST_F(HandoffStarts, EveryStartWithPathsAddsThemToTheWindowOpenInTheOrderTheyCome)
{
    ProgramStart first({Path("a.jpg")});
    ASSERT_TRUE(first.Started());
    HWND window = first.WaitForWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(RowsOf(window), std::vector<std::string>{Path("a.jpg")});

    ProgramStart second({Path("b.jpg"), Path("c.jpg")});
    EXPECT_TRUE(second.EndsWithSuccess());
    EXPECT_EQ(RowsOf(window), (std::vector<std::string>{Path("a.jpg"), Path("b.jpg"), Path("c.jpg")}));

    // Two at once, as Explorer starts the program for two chosen pictures: each goes in once.
    {
        ProgramStart third({Path("d.jpg")});
        ProgramStart fourth({Path("e.jpg")});
        EXPECT_TRUE(third.EndsWithSuccess());
        EXPECT_TRUE(fourth.EndsWithSuccess());
    }
    std::vector<std::string> rows = RowsOf(window);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
              (std::vector<std::string>{Path("a.jpg"), Path("b.jpg"), Path("c.jpg")}));
    EXPECT_TRUE((rows[3] == Path("d.jpg") && rows[4] == Path("e.jpg")) ||
                (rows[3] == Path("e.jpg") && rows[4] == Path("d.jpg")));
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(HandoffStarts, StartsAtOnceWithNoWindowOpenMeetInTheOneThatOpens)
{
    ProgramStart one({Path("a.jpg")});
    ProgramStart other({Path("b.jpg")});
    // One of them waits for the other's window, which is not up yet, hands its picture over and ends.
    const DWORD start = GetTickCount();
    while (!one.Ended() && !other.Ended() && GetTickCount() - start < kProcessLimitMs)
        Sleep(50);
    ASSERT_TRUE(one.Ended() || other.Ended());
    const bool oneOpened = !one.Ended();
    EXPECT_TRUE((oneOpened ? other : one).EndsWithSuccess());
    HWND window = (oneOpened ? one : other).WaitForWindow();
    ASSERT_NE(window, nullptr);
    // Its own picture first: the other's came once it was up.
    EXPECT_EQ(RowsOf(window), oneOpened ? (std::vector<std::string>{Path("a.jpg"), Path("b.jpg")})
                                        : (std::vector<std::string>{Path("b.jpg"), Path("a.jpg")}));
}

TEST_F(HandoffStarts, AStartWithoutPathsOpensAWindowOfItsOwn)
{
    ProgramStart first({Path("a.jpg")});
    HWND firstWindow = first.WaitForWindow();
    ASSERT_NE(firstWindow, nullptr);
    ProgramStart plain({});
    HWND plainWindow = plain.WaitForWindow();
    ASSERT_NE(plainWindow, nullptr);
    EXPECT_TRUE(RowsOf(plainWindow).empty());

    // Later pictures go to the window that was open first.
    ProgramStart later({Path("b.jpg")});
    EXPECT_TRUE(later.EndsWithSuccess());
    EXPECT_EQ(RowsOf(firstWindow), (std::vector<std::string>{Path("a.jpg"), Path("b.jpg")}));
    EXPECT_TRUE(RowsOf(plainWindow).empty());
}

TEST_F(HandoffStarts, WhileTheWindowConvertsLaterStartsMeetInANewWindow)
{
    // This test's own dialog holds the first place, as a window of the program would, and is busy.
    DialogThread ui(DialogStart{"", {Path("a.jpg")}});
    WindowSlot slot;
    slot.ClaimFree();
    ASSERT_EQ(slot.Held(), 0) << "another Quillbay window is open";
    slot.Publish(ui.Dialog());
    ui.Run([](CMainDlg& dialog) { dialog.m_runState = RunState::Running; });

    ProgramStart refused({Path("b.jpg")});
    HWND window = refused.WaitForWindow();
    ASSERT_NE(window, nullptr);
    ProgramStart joining({Path("c.jpg")});
    EXPECT_TRUE(joining.EndsWithSuccess());
    EXPECT_EQ(RowsOf(window), (std::vector<std::string>{Path("b.jpg"), Path("c.jpg")}));
    EXPECT_EQ(ui.Rows(), std::vector<std::string>{Path("a.jpg")});

    ui.Run([](CMainDlg& dialog) { dialog.m_runState = RunState::Idle; });
}

}  // namespace
