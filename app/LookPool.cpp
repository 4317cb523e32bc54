// The pool that looks at added pictures: a queue under one lock, the screen's rows at its front.
#include "LookPool.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <unordered_set>

// What the pool and its threads share. window, message and box are set before the first thread is
// made and then only read, so they need no lock. lock guards quit, paused, waiting, underWay and
// results. stop is atomic because a look reads it while the lock is free. A picture goes from
// waiting to underWay to results, and leaves when TakeResults hands it over.
struct CLookPool::Shared {
    Shared()
    {
        InitializeCriticalSection(&lock);
        InitializeConditionVariable(&wake);
    }
    ~Shared() { DeleteCriticalSection(&lock); }

    HWND window = nullptr;
    UINT message = 0;
    unsigned box = 0;
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE wake;
    bool quit = false;
    bool paused = false;
    std::atomic<bool> stop{false};
    std::deque<LookRequest> waiting;
    std::unordered_set<PictureId> underWay;
    std::vector<LookResult> results;  // not yet taken: few, the window takes them as they come

    // Under way, or looked at with the window yet to take the result (which still reads Waiting
    // there): asked for again, it would be looked at twice.
    bool Claimed(PictureId id) const
    {
        // The caller must hold lock: both containers change under it.
        return underWay.count(id) ||
               std::any_of(results.begin(), results.end(), [id](const LookResult& result) { return result.id == id; });
    }
    void Work();
};

namespace {

// Holds a lock for a scope.
class Locked {
public:
    explicit Locked(CRITICAL_SECTION* lock) : m_lock(lock) { EnterCriticalSection(m_lock); }
    ~Locked() { LeaveCriticalSection(m_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CRITICAL_SECTION* m_lock;
};

// How long Stop waits for the threads, all together.
const DWORD kLongestStopWait = 1000;

}  // namespace

CLookPool::CLookPool() = default;

CLookPool::~CLookPool()
{
    Stop();
}

void CLookPool::Start(HWND window, UINT message, unsigned box, int nThreads)
{
    if (m_shared)
        return;
    m_box = box;
    m_shared = std::make_shared<Shared>();
    m_shared->window = window;
    m_shared->message = message;
    m_shared->box = box;
    if (nThreads <= 0) {
        SYSTEM_INFO system = {};
        ::GetSystemInfo(&system);
        nThreads = static_cast<int>(std::max<DWORD>(1, system.dwNumberOfProcessors));
    }
    for (int i = 0; i < nThreads; ++i) {
        // Each thread gets a reference of its own, on the heap because CreateThread passes just a
        // pointer. ThreadProc takes it over; if no thread was made, it is deleted here.
        auto* shared = new std::shared_ptr<Shared>(m_shared);
        // Suspended, so that the low priority is in force before the thread takes its first
        // request.
        HANDLE thread = ::CreateThread(nullptr, 0, ThreadProc, shared, CREATE_SUSPENDED, nullptr);
        if (!thread) {
            delete shared;
            break;
        }
        // Below the interface and the conversion: a look never slows what the user waits on.
        ::SetThreadPriority(thread, THREAD_PRIORITY_LOWEST);
        ::ResumeThread(thread);
        m_threads.push_back(thread);
    }
}

void CLookPool::Stop()
{
    if (!m_shared)
        return;
    {
        Locked locked(&m_shared->lock);
        m_shared->quit = true;
        // quit ends the loop in Work; stop reaches into a look already under way, which does not
        // see quit.
        m_shared->stop = true;
        WakeAllConditionVariable(&m_shared->wake);
    }
    const DWORD start = ::GetTickCount();
    for (HANDLE thread : m_threads) {
        // The threads share one limit: if the first takes 300 ms, the second gets 700, and once
        // 1000 have passed the rest get 0. Unsigned subtraction stays right when the tick count
        // wraps.
        const DWORD spent = ::GetTickCount() - start;
        ::WaitForSingleObject(thread, spent < kLongestStopWait ? kLongestStopWait - spent : 0);
        ::CloseHandle(thread);
    }
    m_threads.clear();
    // Drops only the pool's reference. A thread still running keeps Shared alive through its own,
    // and a later Start makes a new one.
    m_shared.reset();
}

void CLookPool::SetWaiting(std::vector<LookRequest> requests)
{
    if (!m_shared)
        return;
    Locked locked(&m_shared->lock);
    m_shared->waiting.clear();
    for (LookRequest& request : requests) {
        if (!m_shared->Claimed(request.id))
            m_shared->waiting.push_back(std::move(request));
    }
    WakeAllConditionVariable(&m_shared->wake);
}

void CLookPool::Prefer(const LookRequest& request)
{
    if (!m_shared)
        return;
    Locked locked(&m_shared->lock);
    std::deque<LookRequest>& waiting = m_shared->waiting;
    // A request already at the front needs no move and no wake.
    if (m_shared->Claimed(request.id) || (!waiting.empty() && waiting.front().id == request.id))
        return;
    // The newest screen goes first: a row drawn again moves to the front.
    auto found = std::find_if(waiting.begin(), waiting.end(),
                              [&](const LookRequest& queued) { return queued.id == request.id; });
    if (found != waiting.end())
        waiting.erase(found);
    waiting.push_front(request);
    WakeConditionVariable(&m_shared->wake);
}

std::vector<LookResult> CLookPool::TakeResults()
{
    std::vector<LookResult> results;
    if (!m_shared)
        return results;
    Locked locked(&m_shared->lock);
    // Leaves the pool's list empty, so the next result to come posts a message again.
    results.swap(m_shared->results);
    return results;
}

bool CLookPool::Busy() const
{
    if (!m_shared)
        return false;
    Locked locked(&m_shared->lock);
    // Results not yet taken do not count, while requests held back by Pause do.
    return !m_shared->waiting.empty() || !m_shared->underWay.empty();
}

void CLookPool::Pause(bool paused)
{
    if (!m_shared)
        return;
    Locked locked(&m_shared->lock);
    m_shared->paused = paused;
    WakeAllConditionVariable(&m_shared->wake);
}

DWORD WINAPI CLookPool::ThreadProc(LPVOID pParam)
{
    // Frees the thread's reference on return, after Work has let go of the lock. It may be the
    // last one, and then Shared and its lock go with it.
    std::unique_ptr<std::shared_ptr<Shared>> shared(static_cast<std::shared_ptr<Shared>*>(pParam));
    (*shared)->Work();
    return 0;
}

void CLookPool::Shared::Work()
{
    Locked locked(&lock);
    while (!quit) {
        if (waiting.empty() || paused) {
            // Gives up the lock while asleep and has it again on waking. A wake promises nothing,
            // as another thread may have taken the request, so the loop checks everything anew.
            SleepConditionVariableCS(&wake, &lock, INFINITE);
            continue;
        }
        LookRequest request = std::move(waiting.front());
        waiting.pop_front();
        underWay.insert(request.id);
        // The look runs without the lock, or the window and the other threads would wait for it.
        // underWay already names the picture, so it is not queued again meanwhile. The lock must
        // be taken back before the loop goes on, since locked releases it at the end.
        LeaveCriticalSection(&lock);
        LookResult result{request.id, LookAtPicture(request.path, box, &stop)};
        EnterCriticalSection(&lock);
        underWay.erase(request.id);
        // Stop sets quit under this same lock, so a look that ends later drops its result and
        // posts nothing.
        if (quit)
            break;
        // One message covers a batch: three results that come before TakeResults is called post
        // only once.
        const bool first = results.empty();
        results.push_back(std::move(result));
        if (first)
            ::PostMessageA(window, message, 0, 0);
    }
}
