// The application object: its title, and whether a message loop runs after InitInstance.
#include "CWinApp.h"

#include <gtest/gtest.h>

namespace {

const UINT kQueuedByInit = WM_APP + 7;

class LoopApp : public CWinApp {
public:
    explicit LoopApp(BOOL initResult) : m_initResult(initResult) {}
    bool exited = false;
    HINSTANCE instanceSeen = nullptr;

    BOOL InitInstance() override
    {
        instanceSeen = m_hInstance;
        PostThreadMessageA(GetCurrentThreadId(), kQueuedByInit, 0, 0);
        // The quit message is delivered only after the posted messages are taken, so a loop meets
        // kQueuedByInit first and then ends.
        PostQuitMessage(0);
        return m_initResult;
    }
    int ExitInstance() override
    {
        exited = true;
        // Differs from the 0 given to PostQuitMessage, so a 5 from AfxWinMain must have come from
        // here.
        return 5;
    }

private:
    BOOL m_initResult;
};

// Takes the thread's queued messages, so that one test leaves nothing for the next.
bool TakeQueued(UINT message)
{
    bool found = false;
    MSG msg;
    // Goes on after a match until the queue is empty, which also removes a WM_QUIT that would end
    // a later test's loop at once.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        found = found || msg.message == message;
    return found;
}

TEST(Application, TitleIsTheExecutablesNameWithoutExtension)
{
    CWinApp app;
    EXPECT_STREQ(app.m_pszAppName, "framework_tests");
    EXPECT_STREQ(ExecutableBaseName(), "framework_tests");
    EXPECT_EQ(AfxGetApp(), &app);
}

TEST(Application, InitInstanceFalseEndsTheProgramWithoutAMessageLoop)
{
    LoopApp app(FALSE);
    HINSTANCE instance = GetModuleHandleA(nullptr);

    // ExitInstance supplies the result even though InitInstance refused to start.
    EXPECT_EQ(AfxWinMain(instance), 5);
    EXPECT_EQ(app.instanceSeen, instance);
    EXPECT_TRUE(app.exited);
    EXPECT_TRUE(TakeQueued(kQueuedByInit));  // nobody took it: no loop ran
}

TEST(Application, InitInstanceTrueRunsTheMessageLoopUntilQuit)
{
    LoopApp app(TRUE);

    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr)), 5);
    EXPECT_TRUE(app.exited);
    // The loop has already taken the message, so none is left in the queue.
    EXPECT_FALSE(TakeQueued(kQueuedByInit));
}

TEST(Application, TheObjectGoneLeavesNoApplication)
{
    { CWinApp app; }
    EXPECT_EQ(AfxGetApp(), nullptr);
    // With no application object there is nothing to run, and the answer is -1.
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr)), -1);
}

}  // namespace
