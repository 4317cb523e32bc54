// Modal dialogs from a template: ending, DDX_Control attaching template controls to derived
// objects, the OK/Cancel routes, the owner chosen for the modal loop, and failures.
#include "CProgressCtrl.h"
#include "CWinApp.h"
#include "TestControls.h"
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

// Looks the control up again by its id, so tests can compare the handle a member object holds with
// the one the dialog really has.
HWND Item(CWnd& dialog, int id)
{
    return GetDlgItem(dialog.m_hWnd, id);
}

// A derived dialog's own timer, in its own map beside the base's safety timer.
class TimedDialog : public TestDialog {
protected:
    // Only timer 5 ends the dialog. Other ids have to go on to TestDialog, because this class's
    // map entry takes WM_TIMER first and the base's timer would otherwise go unhandled.
    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == 5)
            EndDialog(55);
        else
            TestDialog::OnTimer(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimedDialog, TestDialog)
    ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

TEST(Dialog, PostedPrivateMessageEndsTheModalLoopWithItsValue)
{
    TestDialog dialog;
    // The end message is posted, so it waits in the queue until the modal loop fetches it. Its
    // wParam, 42 here, is what DoModal has to return.
    dialog.onInit = [](TestDialog& d) { d.PostMessage(WM_TEST_END, 42, 0); };

    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, TimerEndsTheModalLoopAndTheObjectCanRunAgain)
{
    TimedDialog dialog;
    dialog.onInit = [](TestDialog& d) { d.SetTimer(5, 20); };

    EXPECT_EQ(dialog.DoModal(), 55);
    // The first run's timer died with its window, so 55 can only come back if onInit runs again
    // and starts a new one.
    EXPECT_EQ(dialog.DoModal(), 55);
}

TEST(Dialog, DataExchangeAttachesTemplateControlsBeforeOnInitDialogGoesOn)
{
    TestDialog dialog;
    RecordingList list;
    CProgressCtrl progress;
    // The pairs of control id and object have to be in place before DoModal, which runs the
    // exchange while the dialog is initialising.
    dialog.exchanges = {{IDC_TEST_PROGRESS, &progress}, {IDC_TEST_LIST, &list}};
    HWND listSeen = nullptr, progressSeen = nullptr, listItem = nullptr, progressItem = nullptr;
    // The handles are copied to locals while the dialog lives, since the members are null again
    // once DoModal returns.
    dialog.onInit = [&](TestDialog& d) {
        listSeen = list.m_hWnd;
        progressSeen = progress.m_hWnd;
        listItem = Item(d, IDC_TEST_LIST);
        progressItem = Item(d, IDC_TEST_PROGRESS);
        EXPECT_TRUE(d.UpdateData(FALSE));  // a second exchange leaves them as they are
        EXPECT_EQ(list.m_hWnd, listItem);
        d.PostMessage(WM_TEST_END, IDOK, 0);
    };

    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Two null handles would also compare equal, so the control is first shown to exist.
    EXPECT_NE(listItem, nullptr);
    EXPECT_EQ(listSeen, listItem);
    EXPECT_EQ(progressSeen, progressItem);
    // The dialog's end destroyed the controls and so detached them.
    EXPECT_EQ(list.m_hWnd, nullptr);
    EXPECT_EQ(progress.m_hWnd, nullptr);
}

TEST(Dialog, AttachedTemplateListSeesItsMessagesFirstAndKeepsItsDefaultBehaviour)
{
    TestDialog dialog;
    RecordingList list;
    list.beginDragResult = 0x55;
    dialog.exchanges = {{IDC_TEST_LIST, &list}};
    LRESULT dragAnswer = 0;
    int count = 0;
    CString text;
    dialog.onInit = [&](TestDialog& d) {
        list.InsertColumn(0, "Path", LVCFMT_LEFT, 200);
        list.InsertItem(0, "b.jpg");
        // Also inserted at index 0, so it pushes "b.jpg" down to row 1, which is the row read back
        // and named in the notification below.
        list.InsertItem(0, "a.jpg");
        count = list.GetItemCount();
        text = list.GetItemText(1, 0);

        NMLISTVIEW notify = {};
        // The header names the list as the sender, as in a notification from the control itself,
        // so that the dialog can hand it back to the list object.
        notify.hdr = {list.m_hWnd, IDC_TEST_LIST, static_cast<UINT>(LVN_BEGINDRAG)};
        notify.iItem = 1;
        // Sent rather than posted, because the handler's answer, beginDragResult, is only
        // available as the return value.
        dragAnswer = d.SendMessage(WM_NOTIFY, IDC_TEST_LIST, reinterpret_cast<LPARAM>(&notify));
        d.PostMessage(WM_TEST_END, IDOK, 0);
    };

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(list.insertMessages, 2);
    EXPECT_EQ(list.insertNotifications, 2);  // the list's own notifications, reflected by the dialog
    // The count and the text show that the insert messages, although seen first by the object,
    // still reached the control's own procedure.
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(text, "b.jpg");
    ASSERT_EQ(list.beginDrags.size(), 1u);
    EXPECT_EQ(list.beginDrags[0].iItem, 1);
    EXPECT_EQ(dragAnswer, 0x55);
}

// OnOK and OnCancel with empty bodies, as a dialog that only its close box may end.
class StayingDialog : public TestDialog {
public:
    // Holds the pointers without copying the text, which is sound as long as Record is given
    // string literals.
    std::vector<const char*> calls;

protected:
    void OnOK() override { Record("OnOK"); }
    void OnCancel() override { Record("OnCancel"); }
    void Record(const char* call)
    {
        calls.push_back(call);
        PostMessage(WM_TEST_END, kStayed, 0);  // after the call: ends the dialog, marking it stayed
    }

public:
    // Has to differ from IDOK (1) and IDCANCEL (2), so that an end by the default handlers can't
    // be taken for this one.
    static constexpr int kStayed = 77;
};

// One way to ask a dialog to end. Both tests below run each row: endsWith is checked with the
// default handlers, overrideCalled with StayingDialog.
struct EndRoute {
    const char* name;
    void (*send)(CWnd& dialog);
    INT_PTR endsWith;         // by the default OnOK/OnCancel
    const char* overrideCalled;
};

// The button click is sent, so its command arrives while onInit is still running; the other routes
// are posted and wait for the loop. Escape has to be posted to a control, because dialog keys are
// translated only from messages that a loop fetches.
const EndRoute kEndRoutes[] = {
    {"OkCommand", [](CWnd& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, IDOK, "OnOK"},
    {"CancelCommand", [](CWnd& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }, IDCANCEL,
     "OnCancel"},
    {"OkButtonClicked", [](CWnd& d) { SendMessageA(Item(d, IDOK), BM_CLICK, 0, 0); }, IDOK, "OnOK"},
    {"EscapeKey", [](CWnd& d) { PostMessageA(Item(d, IDC_TEST_BUTTON), WM_KEYDOWN, VK_ESCAPE, 0); }, IDCANCEL,
     "OnCancel"},
    {"CloseMessage", [](CWnd& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL, "OnCancel"},
    {"CloseBox", [](CWnd& d) { d.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL, "OnCancel"},
};

class DialogEndRoute : public ::testing::TestWithParam<EndRoute> {};

TEST_P(DialogEndRoute, DefaultHandlersEndTheDialogWithTheirId)
{
    TestDialog dialog;
    auto send = GetParam().send;
    dialog.onInit = [send](TestDialog& d) { send(d); };
    EXPECT_EQ(dialog.DoModal(), GetParam().endsWith);
}

TEST_P(DialogEndRoute, ReachesTheOverrideWhichMayKeepTheDialogOpen)
{
    StayingDialog dialog;
    auto send = GetParam().send;
    dialog.onInit = [send](TestDialog& d) { send(d); };
    EXPECT_EQ(dialog.DoModal(), StayingDialog::kStayed);
    // One entry means the route reached one handler, once. The assertion also keeps calls[0] from
    // being read out of an empty vector.
    ASSERT_EQ(dialog.calls.size(), 1u);
    EXPECT_STREQ(dialog.calls[0], GetParam().overrideCalled);
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Routes, DialogEndRoute, ::testing::ValuesIn(kEndRoutes),
                         [](const ::testing::TestParamInfo<EndRoute>& info) { return std::string(info.param.name); });

// The owner of the modal loop, and its state during and after the loop.
struct OwnerSeen {
    HWND owner = nullptr;
    BOOL ownerEnabledDuringLoop = TRUE;
};

// Replaces the dialog's onInit and looks at the owner from there, because the dialog's window no
// longer exists after DoModal.
OwnerSeen RunAndSeeOwner(TestDialog& dialog)
{
    OwnerSeen seen;
    dialog.onInit = [&](TestDialog& d) {
        seen.owner = GetWindow(d.m_hWnd, GW_OWNER);
        // Without an owner the state stays TRUE, so a missing owner can't pass for a disabled one.
        seen.ownerEnabledDuringLoop = seen.owner ? IsWindowEnabled(seen.owner) : TRUE;
        d.PostMessage(WM_TEST_END, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    return seen;
}

class DialogOwner : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.SubclassWindow(m_hostWindow);
        m_child.SubclassWindow(CreateChildWindow(m_hostWindow, "BUTTON", 7, BS_PUSHBUTTON, {5, 5, 80, 30}, "Child"));
    }

    // Declared before the objects attached to it and its child, so it is built first and destroyed
    // last.
    HostWindow m_hostWindow;
    CWnd m_host;
    CWnd m_child;
};

TEST_F(DialogOwner, NoParentAndNoApplicationMeansNoOwner)
{
    TestDialog dialog;
    EXPECT_EQ(RunAndSeeOwner(dialog).owner, nullptr);
}

TEST_F(DialogOwner, GivenParentOwnsTheLoopDisabledWhileItRuns)
{
    TestDialog dialog(&m_host);
    OwnerSeen seen = RunAndSeeOwner(dialog);
    EXPECT_EQ(seen.owner, m_hostWindow);
    EXPECT_FALSE(seen.ownerEnabledDuringLoop);
    // The loop has to enable its owner again before DoModal returns.
    EXPECT_TRUE(IsWindowEnabled(m_hostWindow));
}

TEST_F(DialogOwner, ChildParentGivesItsTopLevelWindow)
{
    // The file dialog disables the window PreModal names: it has to be the top-level one.
    TestDialog dialog(&m_child);
    EXPECT_EQ(dialog.PreModal(), m_hostWindow);
    EXPECT_EQ(RunAndSeeOwner(dialog).owner, m_hostWindow);
}

TEST_F(DialogOwner, WithoutParentTheApplicationsMainWindowOwnsIt)
{
    // Nothing hands the application to the dialog: constructing it is enough for the dialog to
    // find it.
    CWinApp app;
    app.m_pMainWnd = &m_host;
    TestDialog dialog;
    EXPECT_EQ(RunAndSeeOwner(dialog).owner, m_hostWindow);
}

TEST_F(DialogOwner, TheMainDialogItselfHasNoOwner)
{
    CWinApp app;
    TestDialog dialog;
    // The main window is the dialog itself, which has no window yet when the owner is chosen.
    app.m_pMainWnd = &dialog;
    EXPECT_EQ(RunAndSeeOwner(dialog).owner, nullptr);
}

TEST(DialogFailures, MissingTemplateGivesMinusOne)
{
    class MissingTemplate : public CDialog {
    public:
        // The test program's resources must not hold a template with this id, or DoModal would
        // show a dialog that nothing here ends.
        MissingTemplate() : CDialog(4321u) {}
    } dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(DialogFailures, MissingControlFailsTheExchangeAndLeavesTheMemberUnattached)
{
    TestDialog dialog;
    CWnd missing;
    RecordingList list;
    // The missing control comes first on purpose: with the order reversed, the attached list would
    // not show that the exchange goes on after a failure.
    dialog.exchanges = {{IDC_TEST_MISSING, &missing}, {IDC_TEST_LIST, &list}};
    BOOL exchanged = TRUE;
    HWND listSeen = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        // The exchange made before onInit gives the test no result to look at, so another one is
        // run for its return value.
        exchanged = d.UpdateData(FALSE);
        listSeen = list.m_hWnd;
        d.PostMessage(WM_TEST_END, IDOK, 0);
    };

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(exchanged);
    EXPECT_EQ(missing.m_hWnd, nullptr);
    EXPECT_NE(listSeen, nullptr);  // the exchanges after the failed one still ran
}

// The application's map sees the commands no window handles, as the help command.
class HelpApp : public CWinApp {
public:
    int helpCommands = 0;

protected:
    void OnHelpCommand() { ++helpCommands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HelpApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelpCommand)
END_MESSAGE_MAP()

TEST(DialogCommands, CommandNoWindowHandlesReachesTheApplication)
{
    HelpApp app;
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) {
        // The click makes the button send its command to the dialog. All of this is done before
        // the end message is posted, so the count is final when DoModal returns.
        SendMessageA(Item(d, ID_HELP), BM_CLICK, 0, 0);
        d.PostMessage(WM_TEST_END, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(app.helpCommands, 1);
}

}  // namespace
