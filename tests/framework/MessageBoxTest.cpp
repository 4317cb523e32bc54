// The application's message box, read from the box that appears: caption, owner, icon, and the
// answer of the button pressed.
#include "AppMessageBox.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "TestWindows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a thread timer saw of the box while the box's own loop ran, before it pressed a button.
struct BoxSeen {
    // Stays false when the callback never met a box, so tests assert it before trusting the other
    // fields.
    bool found = false;
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    HICON icon = nullptr;
};

// Carries the button to press into the timer callback and what was seen back out.
struct BoxInspection {
    int pressButton = IDOK;
    BoxSeen seen;
};

// A timer callback gets no pointer from its caller, so the inspection is passed through this
// global. It is set only while ShowAndPress runs.
BoxInspection* g_inspection = nullptr;

// Gives null when the box has no visible icon, the same value SystemIcon gives for a case without
// one, so the two can be compared directly.
HICON ShownIcon(HWND box)
{
    HICON icon = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        // The mask is needed because the style also holds window and notification bits; comparing
        // the whole style with SS_ICON would fail.
        bool iconStatic = lstrcmpiA(className, "Static") == 0 &&
                          (GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        // A hidden icon control counts as no icon.
        if (iconStatic && IsWindowVisible(child))
            icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
    return icon;
}

std::string MessageTextOf(HWND box)
{
    // The text is the static that is not the icon; the box has only those and buttons.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "Static") == 0 && (GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
            !WindowTextOf(child).empty())
            return WindowTextOf(child);
    }
    return std::string();
}

// Runs from the box's own message loop, which dispatches the timer. If no box is up yet it returns
// with the timer still running and tries again at the next tick.
void CALLBACK InspectBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    std::vector<HWND> boxes = ThreadDialogWindows(GetCurrentThreadId());
    if (boxes.empty() || !g_inspection)
        return;
    // The id has to come from the parameter: a timer without a window gets an id chosen by the
    // system, not the 0 passed to SetTimer. Killing it here makes the inspection happen once.
    KillTimer(nullptr, timer);
    HWND box = boxes.front();
    BoxSeen& seen = g_inspection->seen;
    seen.found = true;
    seen.caption = WindowTextOf(box);
    seen.text = MessageTextOf(box);
    seen.owner = GetWindow(box, GW_OWNER);
    seen.icon = ShownIcon(box);
    HWND button = GetDlgItem(box, g_inspection->pressButton);
    // Posted, so the callback returns before the box starts to close. The message has the form of
    // a real button's click, with id, code and button handle.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(g_inspection->pressButton, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Shows the box and presses pressButton in it; returns the box's answer.
int ShowAndPress(LPCTSTR text, UINT type, int pressButton, BoxInspection& inspection)
{
    inspection.pressButton = pressButton;
    g_inspection = &inspection;
    // Has to be started before the box, since AfxMessageBox returns only after a button was
    // pressed.
    SetTimer(nullptr, 0, 20, InspectBox);
    int answer = AfxMessageBox(text, type);
    // The inspection belongs to the caller and may soon be gone, so no later callback may find it.
    g_inspection = nullptr;
    return answer;
}

// System icons are shared: loading one again gives the same handle, so handles can be compared and
// must not be destroyed.
HICON SystemIcon(LPCSTR id)
{
    return id ? LoadIconA(nullptr, id) : nullptr;
}

struct BoxCase {
    const char* name;
    UINT type;
    LPCSTR icon;  // IDI_..., or null for none
    int press;
};

// Types that name no icon get the exclamation mark for the OK and Yes/No kinds, so MB_YESNO
// expects IDI_EXCLAMATION. An icon asked for is kept, and the retry kinds get none.
const BoxCase kBoxCases[] = {
    {"Ok", MB_OK, IDI_EXCLAMATION, IDOK},
    {"OkCancel", MB_OKCANCEL, IDI_EXCLAMATION, IDCANCEL},
    {"YesNo", MB_YESNO, IDI_EXCLAMATION, IDNO},
    {"YesNoCancel", MB_YESNOCANCEL, IDI_EXCLAMATION, IDYES},
    {"QuestionKept", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDI_QUESTION, IDYES},
    {"ExclamationAskedFor", MB_ICONEXCLAMATION, IDI_EXCLAMATION, IDOK},
    {"InformationKept", MB_OK | MB_ICONINFORMATION, IDI_INFORMATION, IDOK},
    {"RetryCancelGetsNoIcon", MB_RETRYCANCEL, nullptr, IDRETRY},
    {"AbortRetryIgnoreGetsNoIcon", MB_ABORTRETRYIGNORE, nullptr, IDIGNORE},
};

class AppMessageBoxWithMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_main.SubclassWindow(m_hostWindow);
        m_app.m_pMainWnd = &m_main;
    }

    HostWindow m_hostWindow{"Main window"};
    CWnd m_main;
    CWinApp m_app;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AppMessageBoxKind : public AppMessageBoxWithMainWindow, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(AppMessageBoxKind, OwnedByTheMainWindowCaptionedWithTheTitleWithTheIconOfItsKind)
{
    const BoxCase& c = GetParam();
    BoxInspection inspection;

    int answer = ShowAndPress("Delete all items?", c.type, c.press, inspection);

    ASSERT_TRUE(inspection.seen.found);
    EXPECT_EQ(answer, c.press);
    // The main window is titled "Main window", so this also shows that the caption isn't taken
    // from the owner.
    EXPECT_EQ(inspection.seen.caption, "framework_tests");
    EXPECT_EQ(inspection.seen.text, "Delete all items?");
    EXPECT_EQ(inspection.seen.owner, m_hostWindow);
    EXPECT_EQ(inspection.seen.icon, SystemIcon(c.icon));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AppMessageBoxKind, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(AppMessageBoxWithMainWindow, MainWindowDisabledByAnotherModalLoopStaysDisabledAfterTheBox)
{
    // As when the worker's report arrives while the About box runs over the main window.
    EnableWindow(m_hostWindow, FALSE);
    BoxInspection inspection;

    ShowAndPress("OK", MB_ICONEXCLAMATION, IDOK, inspection);

    ASSERT_TRUE(inspection.seen.found);
    // A box disables its owner and enables it at its end; here it has to restore the earlier state
    // instead, or the window would accept input under the other modal loop.
    EXPECT_FALSE(IsWindowEnabled(m_hostWindow));
}

TEST_F(AppMessageBoxWithMainWindow, EnabledMainWindowIsEnabledAgainAfterTheBox)
{
    BoxInspection inspection;
    ShowAndPress("OK", MB_ICONEXCLAMATION, IDOK, inspection);
    EXPECT_TRUE(IsWindowEnabled(m_hostWindow));
}

// Uses no fixture, so no CWinApp exists while the box is shown.
TEST(AppMessageBoxAlone, WithoutApplicationObjectItHasNoOwnerAndStillTheExecutablesName)
{
    BoxInspection inspection;

    int answer = ShowAndPress("Please set the output PDF file!", MB_OK, IDOK, inspection);

    ASSERT_TRUE(inspection.seen.found);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(inspection.seen.caption, "framework_tests");
    EXPECT_EQ(inspection.seen.owner, nullptr);
    EXPECT_EQ(inspection.seen.icon, SystemIcon(IDI_EXCLAMATION));
}

}  // namespace
