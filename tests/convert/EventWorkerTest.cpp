// The event worker's thread: triggers, the report after each job, time-outs, stopping and the
// forced end after the grace period.
#include "EventWorker.h"
#include "TestEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Records what the base's loop calls; each hook runs the test's action, if any, on the worker thread.
class ProbeWorker : public CEventWorker {
public:
    ~ProbeWorker() override { StopThread(); }

    std::function<void()> onCreated;  // on the owner's thread
    std::function<void()> onJob;
    std::function<void()> onDone;
    std::function<void()> onTimeout;

    // Written by the worker thread; read by the test once a report or the thread's end orders them.
    std::vector<int> jobCodes;     // m_nJob as each DoJob saw it
    std::vector<BOOL> busyInDone;  // m_bBusy as each OnJobDone saw it
    std::atomic<int> reports{0};
    std::atomic<int> timeouts{0};
    TestEvent loopLeft;            // set when the loop has ended by itself

    // Waits until OnJobDone has returned n times in all.
    bool WaitForReports(int n)
    {
        for (;;) {
            if (reports >= n)
                return true;
            m_reported.Reset();
            if (reports >= n)
                return true;
            if (!m_reported.Wait())
                return false;
        }
    }

protected:
    void OnThreadCreated() override
    {
        if (onCreated)
            onCreated();
    }
    void ThreadLoop() override
    {
        CEventWorker::ThreadLoop();
        loopLeft.Set();
    }
    void DoJob() override
    {
        jobCodes.push_back(m_nJob);
        if (onJob)
            onJob();
    }
    void OnJobDone() override
    {
        busyInDone.push_back(m_bBusy);
        if (onDone)
            onDone();
        ++reports;
        m_reported.Set();
    }
    void OnWaitTimeout() override
    {
        ++timeouts;
        if (onTimeout)
            onTimeout();
    }

private:
    TestEvent m_reported;
};

// The worker's thread, held open by the test so that its end can be waited for.
class ThreadWatch {
public:
    explicit ThreadWatch(const CEventWorker& worker)
    {
        DuplicateHandle(GetCurrentProcess(), worker.m_hThread, GetCurrentProcess(), &m_hThread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
    }
    ~ThreadWatch() { CloseHandle(m_hThread); }
    ThreadWatch(const ThreadWatch&) = delete;
    ThreadWatch& operator=(const ThreadWatch&) = delete;

    bool Ended() { return WaitForSingleObject(m_hThread, TestEvent::kSafetyLimit) == WAIT_OBJECT_0; }

private:
    HANDLE m_hThread = nullptr;
};

// Holds the worker thread until the owner, blocked in StopThread, has asked it to quit.
void WaitForQuitRequest(const CEventWorker& worker)
{
    while (!worker.m_bQuit)
        Sleep(1);
}

void ExpectStopped(const CEventWorker& worker)
{
    EXPECT_FALSE(worker.m_bRunning);
    EXPECT_EQ(worker.m_hThread, nullptr);
    EXPECT_EQ(worker.m_hEvent, nullptr);
}

TEST(EventWorker, RunsOneJobPerTriggerAndReportsItWithBusyAlreadyClear)
{
    ProbeWorker worker;
    ASSERT_TRUE(worker.StartThread(0));
    EXPECT_TRUE(worker.m_bRunning);
    EXPECT_FALSE(worker.StartThread(0));
    ThreadWatch thread(worker);

    ASSERT_TRUE(worker.TriggerJob(0));
    ASSERT_TRUE(worker.WaitForReports(1));
    ASSERT_TRUE(worker.TriggerJob(7));
    ASSERT_TRUE(worker.WaitForReports(2));
    EXPECT_EQ(worker.jobCodes, (std::vector<int>{0, 7}));
    EXPECT_EQ(worker.busyInDone, (std::vector<BOOL>{FALSE, FALSE}));
    EXPECT_FALSE(worker.m_bBusy);

    EXPECT_TRUE(worker.StopThread());
    ExpectStopped(worker);
    EXPECT_TRUE(worker.loopLeft.IsSet());
    EXPECT_TRUE(thread.Ended());
    EXPECT_EQ(worker.timeouts, 0);  // without a time-out the wait has no limit
}

TEST(EventWorker, SecondTriggerBeforeTheThreadWakesIsRefusedAndTheFirstCodeRuns)
{
    ProbeWorker worker;
    BOOL first = FALSE, second = TRUE;
    // Here the event and the suspended thread exist, and the thread has not waited yet.
    worker.onCreated = [&] {
        first = worker.TriggerJob(3);
        second = worker.TriggerJob(4);
    };
    ASSERT_TRUE(worker.StartThread(0));
    ASSERT_TRUE(worker.WaitForReports(1));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    ASSERT_TRUE(worker.TriggerJob(5));
    ASSERT_TRUE(worker.WaitForReports(2));
    EXPECT_EQ(worker.jobCodes, (std::vector<int>{3, 5}));
}

TEST(EventWorker, TriggerDuringTheReportIsAcceptedAndRunsRightAfterIt)
{
    ProbeWorker worker;
    TestEvent reporting, release;
    worker.onDone = [&] {
        if (worker.busyInDone.size() == 1) {
            reporting.Set();
            release.Wait();
        }
    };
    ASSERT_TRUE(worker.StartThread(0));
    ASSERT_TRUE(worker.TriggerJob(1));
    ASSERT_TRUE(reporting.Wait());

    EXPECT_FALSE(worker.m_bBusy);
    EXPECT_TRUE(worker.TriggerJob(2));
    EXPECT_TRUE(worker.m_bBusy);
    release.Set();
    ASSERT_TRUE(worker.WaitForReports(2));
    EXPECT_EQ(worker.jobCodes, (std::vector<int>{1, 2}));
}

TEST(EventWorker, StopWhileIdleEndsTheThreadAndTheWorkerCanStartAgain)
{
    ProbeWorker never;
    EXPECT_TRUE(never.StopThread());
    ExpectStopped(never);

    ProbeWorker worker;
    ASSERT_TRUE(worker.StartThread(0));
    {
        ThreadWatch thread(worker);
        EXPECT_TRUE(worker.StopThread());
        ExpectStopped(worker);
        EXPECT_TRUE(worker.loopLeft.IsSet());
        EXPECT_TRUE(thread.Ended());
        EXPECT_TRUE(worker.StopThread());
    }
    EXPECT_TRUE(worker.jobCodes.empty());
    EXPECT_TRUE(worker.busyInDone.empty());

    ASSERT_TRUE(worker.StartThread(0));
    ASSERT_TRUE(worker.TriggerJob(1));
    EXPECT_TRUE(worker.WaitForReports(1));
}

TEST(EventWorker, StopDuringAJobLetsItFinishAndReportThenTheLoopEnds)
{
    ProbeWorker worker;
    TestEvent jobStarted;
    bool jobFinished = false;
    worker.onJob = [&] {
        jobStarted.Set();
        WaitForQuitRequest(worker);
        jobFinished = true;
    };
    ASSERT_TRUE(worker.StartThread(0));
    ASSERT_TRUE(worker.TriggerJob(1));
    ASSERT_TRUE(jobStarted.Wait());

    EXPECT_TRUE(worker.StopThread());
    ExpectStopped(worker);
    EXPECT_TRUE(jobFinished);
    EXPECT_EQ(worker.reports, 1);
    EXPECT_FALSE(worker.m_bBusy);
    EXPECT_TRUE(worker.loopLeft.IsSet());  // it ended by itself, not by force
}

TEST(EventWorker, QuitAndTriggerArrivingTogetherRunNoFurtherJob)
{
    ProbeWorker worker;
    TestEvent reporting;
    worker.onDone = [&] {
        reporting.Set();
        WaitForQuitRequest(worker);
    };
    ASSERT_TRUE(worker.StartThread(0));
    ASSERT_TRUE(worker.TriggerJob(1));
    ASSERT_TRUE(reporting.Wait());
    // Both land while the thread is busy reporting, before it waits again.
    EXPECT_TRUE(worker.TriggerJob(2));
    EXPECT_TRUE(worker.StopThread());

    ExpectStopped(worker);
    EXPECT_EQ(worker.jobCodes, (std::vector<int>{1}));
    EXPECT_FALSE(worker.m_bBusy);
    EXPECT_TRUE(worker.loopLeft.IsSet());
}

TEST(EventWorker, ExceptionEscapingAJobEndsOnlyThatJob)
{
    ProbeWorker worker;
    worker.onJob = [&] {
        if (worker.jobCodes.back() == 1)
            throw std::runtime_error("job failed");
        if (worker.jobCodes.back() == 2)
            throw 42;
    };
    ASSERT_TRUE(worker.StartThread(0));
    for (int code : {1, 2, 3}) {
        ASSERT_TRUE(worker.TriggerJob(code));
        ASSERT_TRUE(worker.WaitForReports(code));
        EXPECT_FALSE(worker.m_bBusy);
    }
    EXPECT_EQ(worker.jobCodes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(worker.busyInDone, (std::vector<BOOL>{FALSE, FALSE, FALSE}));
}

TEST(EventWorker, TimedWaitsCallTheTimeOutHookUntilTheQuitRequest)
{
    ProbeWorker worker;
    TestEvent thirdTimeout;
    worker.onTimeout = [&] {
        if (worker.timeouts == 3) {
            thirdTimeout.Set();
            WaitForQuitRequest(worker);
        }
        throw std::runtime_error("the loop drops it");
    };
    ASSERT_TRUE(worker.StartThread(20));
    // A trigger still runs its job between time-outs.
    ASSERT_TRUE(worker.TriggerJob(1));
    ASSERT_TRUE(worker.WaitForReports(1));
    ASSERT_TRUE(thirdTimeout.Wait());

    EXPECT_TRUE(worker.StopThread());
    ExpectStopped(worker);
    EXPECT_EQ(worker.timeouts, 3);  // the wake-up after the quit request does not call it
    EXPECT_TRUE(worker.loopLeft.IsSet());
}

// The only slow test: it has to outlast the 101 x 50 ms grace period.
TEST(EventWorker, JobOutlivingTheGracePeriodIsEndedByForceWithoutAReport)
{
    ProbeWorker worker;
    TestEvent jobStarted, never;
    worker.onJob = [&] {
        jobStarted.Set();
        never.Wait(INFINITE);
    };
    ASSERT_TRUE(worker.StartThread(0));
    ThreadWatch thread(worker);
    ASSERT_TRUE(worker.TriggerJob(1));
    ASSERT_TRUE(jobStarted.Wait());

    const ULONGLONG started = GetTickCount64();
    EXPECT_TRUE(worker.StopThread());
    EXPECT_GE(GetTickCount64() - started, 5000u);

    ExpectStopped(worker);
    EXPECT_TRUE(thread.Ended());
    EXPECT_EQ(worker.reports, 0);
    EXPECT_FALSE(worker.loopLeft.IsSet());
}

}  // namespace
