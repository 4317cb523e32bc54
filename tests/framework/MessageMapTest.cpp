// Message maps on real windows: which handler a command, a private message or a reflected
// notification reaches; that everything else still reaches the window's own procedure; and what
// happens to a window when its object goes first.
#include "CWnd.h"
#include "TestControls.h"
#include "TestWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

const int kMappedButton = 101;
const int kUnmappedButton = 102;
const int kList = 103;

class HostWnd : public CWnd {
public:
    int presses = 0;
    // Keeps both arguments at their full width, so a test can check that a pointer passed as
    // lParam arrives uncut.
    std::vector<std::pair<WPARAM, LPARAM>> doneArguments;
    DWORD doneThread = 0;

protected:
    void OnPressed() { ++presses; }
    LRESULT OnTestEnd(WPARAM wParam, LPARAM lParam)
    {
        doneArguments.push_back({wParam, lParam});
        doneThread = GetCurrentThreadId();
        // Neither 0 nor 1, so a sender can tell this answer from the 0 that the default procedure
        // gives for a private message.
        return 0x1234;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostWnd, CWnd)
    ON_BN_CLICKED(kMappedButton, OnPressed)
    ON_MESSAGE(WM_TEST_END, OnTestEnd)
END_MESSAGE_MAP()

// Looks at the window's length while handling WM_SETTEXT, then lets the text be set.
class TextWatcher : public CWnd {
public:
    // No text has length -1, so this value left in place means that OnSetText did not run.
    LRESULT lengthBeforeSet = -1;

protected:
    LRESULT OnSetText(WPARAM, LPARAM)
    {
        // This nested send goes through the same window while WM_SETTEXT is still being handled.
        // The framework has to return to the outer message afterwards, because Default() is called
        // without arguments and must pass on WM_SETTEXT with its original text.
        lengthBeforeSet = SendMessage(WM_GETTEXTLENGTH);
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TextWatcher, CWnd)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is attached before its children exist, so what they send to their parent passes
        // through m_host's map first. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(m_host.SubclassWindow(m_hostWindow));
        m_mapped = CreateChildWindow(m_hostWindow, "BUTTON", kMappedButton, BS_PUSHBUTTON, {10, 10, 110, 40}, "Mapped");
        m_unmapped = CreateChildWindow(m_hostWindow, "BUTTON", kUnmappedButton, BS_PUSHBUTTON, {120, 10, 220, 40},
                                       "Unmapped");
        HWND list = CreateChildWindow(m_hostWindow, WC_LISTVIEWA, kList, LVS_REPORT | WS_BORDER, {10, 50, 390, 250});
        ASSERT_TRUE(m_list.SubclassWindow(list));
        m_list.InsertColumn(0, "Path", LVCFMT_LEFT, 300);
    }


    // Declared before the framework objects and so destroyed after them: m_list and m_host let go
    // while their windows still exist, then the host window goes and takes its children with it.
    HostWindow m_hostWindow;
    HostWnd m_host;
    HWND m_mapped = nullptr;
    HWND m_unmapped = nullptr;
    RecordingList m_list;
};

TEST_F(MessageMapTest, ButtonCommandReachesItsHandlerAndOtherCommandsGoOn)
{
    // BM_CLICK makes the button send WM_COMMAND to its parent before the call returns, so the
    // results can be checked at once, without pumping messages.
    SendMessageA(m_mapped, BM_CLICK, 0, 0);
    EXPECT_EQ(m_host.presses, 1);
    EXPECT_FALSE(m_hostWindow.record.SawCommand(kMappedButton));

    SendMessageA(m_unmapped, BM_CLICK, 0, 0);
    EXPECT_EQ(m_host.presses, 1);
    EXPECT_TRUE(m_hostWindow.record.SawCommand(kUnmappedButton));
}

TEST_F(MessageMapTest, PrivateMessageSentFromAnotherThreadIsHandledOnTheWindowsThread)
{
    // As the worker reports a finished job: a synchronous send with pointer-sized arguments.
    int marker = 0;
    const WPARAM wParam = 1;
    const LPARAM lParam = reinterpret_cast<LPARAM>(&marker);
    // Shared, so that a send still blocked when the test gives up writes into something alive: it
    // returns once the window is destroyed.
    struct Send {
        std::atomic<bool> done{false};
        std::atomic<LRESULT> answer{0};
    };
    auto send = std::make_shared<Send>();
    // The handle is copied out of the fixture, so the thread refers to nothing on this stack.
    // lParam is only a number to it, and the marker behind it is not read.
    std::thread worker([send, window = static_cast<HWND>(m_hostWindow), wParam, lParam] {
        send->answer = SendMessageA(window, WM_TEST_END, wParam, lParam);
        // Set after the answer: once the test reads done as true, the answer is certain to be in
        // place.
        send->done = true;
    });
    // A send from another thread is delivered only while the receiving thread looks for messages,
    // so this thread has to pump. Joining the worker straight away would leave each thread waiting
    // for the other.
    const bool finished = PumpUntil([&] { return send->done.load(); });
    // Joining an unfinished worker would block, since this thread no longer pumps. A std::thread
    // destroyed while still joinable ends the whole program, so it is detached instead; for the
    // same reason the assertions come only after this choice.
    if (finished)
        worker.join();
    else
        worker.detach();
    const LRESULT answer = send->answer;

    ASSERT_TRUE(finished);
    ASSERT_EQ(m_host.doneArguments.size(), 1u);
    EXPECT_EQ(m_host.doneArguments[0].first, wParam);
    EXPECT_EQ(m_host.doneArguments[0].second, lParam);
    EXPECT_EQ(m_host.doneThread, GetCurrentThreadId());
    EXPECT_EQ(answer, 0x1234);
    EXPECT_FALSE(m_hostWindow.record.SawMessage(WM_TEST_END));
}

TEST_F(MessageMapTest, ListSeesItsOwnMessagesAndKeepsItsBehaviour)
{
    // Returns the new item's index, here 0, which comes from the control itself: OnInsertItem
    // counts the message and hands back what Default() returns.
    EXPECT_EQ(m_list.InsertItem(0, "C:\\pictures\\one.jpg"), 0);

    EXPECT_EQ(m_list.insertMessages, 1);
    EXPECT_EQ(m_list.GetItemCount(), 1);
    EXPECT_STREQ(m_list.GetItemText(0, 0), "C:\\pictures\\one.jpg");
}

TEST_F(MessageMapTest, NotificationsTheListMapsAreReflectedToItAndOthersReachTheParent)
{
    // Both come from the list itself: LVN_INSERTITEM is mapped, LVN_ITEMCHANGED is not.
    m_list.InsertItem(0, "one.jpg");
    // Selecting the item changes its state, which makes the list send LVN_ITEMCHANGED to its
    // parent. RecordingList has no entry for that code, so it goes on to HostProc and is recorded
    // there.
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

    EXPECT_EQ(m_list.insertNotifications, 1);
    EXPECT_FALSE(m_hostWindow.record.SawNotify(LVN_INSERTITEM));
    EXPECT_TRUE(m_hostWindow.record.SawNotify(LVN_ITEMCHANGED));
}

TEST_F(MessageMapTest, BeginDragIsReflectedToTheListWithItsPointAndResult)
{
    // An unusual value, so that getting it back from SendMessageA below proves that the handler's
    // *pResult became the answer to WM_NOTIFY.
    m_list.beginDragResult = 0x77;
    // No mouse is involved: the notification is filled in by hand and sent to the parent, the way
    // a list view announces a drag.
    NMLISTVIEW notify = {};
    notify.hdr.hwndFrom = m_list.m_hWnd;
    notify.hdr.idFrom = kList;
    notify.hdr.code = LVN_BEGINDRAG;
    notify.iItem = 0;
    notify.ptAction = {12, -3};

    LRESULT answer = SendMessageA(m_hostWindow, WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&notify));

    EXPECT_EQ(answer, 0x77);
    ASSERT_EQ(m_list.beginDrags.size(), 1u);
    EXPECT_EQ(m_list.beginDrags[0].ptAction.x, 12);
    EXPECT_EQ(m_list.beginDrags[0].ptAction.y, -3);
    EXPECT_FALSE(m_hostWindow.record.SawNotify(LVN_BEGINDRAG));
}

TEST_F(MessageMapTest, DefaultPassesOnTheMessageBeingHandledEvenAfterSendingAnother)
{
    TextWatcher watcher;
    ASSERT_TRUE(watcher.SubclassWindow(m_unmapped));

    // The old text "Unmapped" has 8 characters and the new one 7, so a recorded length of 8 shows
    // that the handler ran before the text changed. Had Default() passed on the nested
    // WM_GETTEXTLENGTH instead, the text would have stayed "Unmapped".
    watcher.SetWindowText("Renamed");

    EXPECT_EQ(watcher.lengthBeforeSet, static_cast<LRESULT>(strlen("Unmapped")));
    EXPECT_EQ(WindowTextOf(m_unmapped), "Renamed");
}

// A base class's table answers what the derived class's does not; the derived one wins where both do.
class BaseWnd : public CWnd {
protected:
    LRESULT OnOnlyInBase(WPARAM, LPARAM) { return 1; }
    LRESULT OnInBoth(WPARAM, LPARAM) { return 2; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_MESSAGE(WM_APP + 1, OnOnlyInBase)
    ON_MESSAGE(WM_APP + 2, OnInBoth)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
protected:
    // Not an override, since the base's function is not virtual: it is the entry in DerivedWnd's
    // own table that makes 20 the answer instead of 2.
    LRESULT OnInBoth(WPARAM, LPARAM) { return 20; }
    LRESULT OnOnlyInDerived(WPARAM, LPARAM) { return 30; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_MESSAGE(WM_APP + 2, OnInBoth)
    ON_MESSAGE(WM_APP + 3, OnOnlyInDerived)
END_MESSAGE_MAP()

TEST(MessageMapChain, DerivedTableFirstThenBaseThenTheWindowsOwnProcedure)
{
    HostWindow window;
    DerivedWnd object;
    ASSERT_TRUE(object.SubclassWindow(window));

    struct Case {
        UINT message;
        LRESULT answer;
        bool reachesOwnProcedure;
    } cases[] = {
        {WM_APP + 1, 1, false},
        {WM_APP + 2, 20, false},
        {WM_APP + 3, 30, false},
        {WM_APP + 4, 0, true},
    };
    // WM_APP + 4 is in neither table, so it reaches HostProc, which records it, and DefWindowProcA
    // answers 0. The messages differ from case to case, so an earlier record cannot satisfy a
    // later check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message - WM_APP);
        EXPECT_EQ(SendMessageA(window, c.message, 0, 0), c.answer);
        EXPECT_EQ(window.record.SawMessage(c.message), c.reachesOwnProcedure);
    }
}

LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC g_procUnderCounting = nullptr;
int g_countedMessages = 0;

LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_countedMessages;
    // A procedure obtained from SetWindowLongPtrA may be a special handle instead of a plain
    // address, so it has to be called through CallWindowProcA.
    return CallWindowProcA(g_procUnderCounting, hWnd, message, wParam, lParam);
}

TEST(WindowObjectLifetime, WindowDestroyedFirstDetachesTheObject)
{
    HostWindow window;
    TextWatcher object;
    ASSERT_TRUE(object.SubclassWindow(window));

    // The destruction messages are sent, not posted, so the object is already detached when this
    // returns. The HostWindow still holds the old handle value, which serves below only as a key
    // to look up.
    DestroyWindow(window);

    EXPECT_EQ(object.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST(WindowObjectLifetime, ObjectGoneFirstLeavesAWorkingWindowWithItsOwnProcedure)
{
    HostWindow window;
    LONG_PTR ownProcedure = GetWindowLongPtrA(window, GWLP_WNDPROC);
    {
        TextWatcher object;
        ASSERT_TRUE(object.SubclassWindow(window));
        // The temporary object is refused and destroyed within this statement, which must not
        // disturb the attachment that the first object holds.
        EXPECT_FALSE(TextWatcher().SubclassWindow(window));  // one object per window
        EXPECT_FALSE(object.SubclassWindow(window));        // one window per object
    }
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), ownProcedure);
    SetWindowTextA(window, "Still works");
    EXPECT_EQ(WindowTextOf(window), "Still works");
}

TEST(WindowObjectLifetime, ObjectGoneWhileSubclassedAgainByOthersKeepsTheirChainWorking)
{
    HostWindow window;
    {
        TextWatcher object;
        ASSERT_TRUE(object.SubclassWindow(window));
        // CountingProc now sits above the framework's procedure. When the object goes, putting the
        // window's own procedure back would cut CountingProc out, so the framework's procedure has
        // to stay and pass messages through without an object.
        g_procUnderCounting = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    }
    // Cleared after the object is gone, so the checks below see only what the next text change
    // causes.
    g_countedMessages = 0;
    window.record.messages.clear();

    SetWindowTextA(window, "Through the chain");

    EXPECT_EQ(WindowTextOf(window), "Through the chain");
    EXPECT_GT(g_countedMessages, 0);
    EXPECT_TRUE(window.record.SawMessage(WM_SETTEXT));
    TextWatcher late;
    EXPECT_FALSE(late.SubclassWindow(window));  // our procedure is still in the chain, with no object
}

}  // namespace
