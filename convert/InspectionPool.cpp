// Reads and proves a job's pictures ahead of the writer, on a pool of threads.
#include "InspectionPool.h"

#include "JpegDecoder.h"
#include "MemoryBudget.h"
#include "PictureFile.h"
#include "VerdictProblem.h"

#include <algorithm>
#include <new>

namespace {

// How often a wait looks at a stop flag that is set without a signal.
constexpr DWORD kStopPollMilliseconds = 50;

int ReadAheadOf(int nThreads)
{
    return 2 * nThreads + 2;
}

}  // namespace

struct CInspectionPool::Slot {
    enum class State { Waiting, Reading, Proving, Ready };
    State state = State::Waiting;
    InspectedPicture picture;
    unsigned long long held = 0;  // what this picture has reserved of the budget
};

// A proof's work offered to idle threads while the thread proving it runs it too.
struct CInspectionPool::Shared {
    const std::function<void()>* work;
    int joined = 0;  // threads running it besides the one that offered it
};

// Holds the pool's lock for a scope; lets it go for work that needs no lock.
class CInspectionPool::Lock {
public:
    explicit Lock(CInspectionPool* pool) : m_pool(pool) { EnterCriticalSection(&m_pool->m_lock); }
    ~Lock() { LeaveCriticalSection(&m_pool->m_lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    template <typename Work>
    void Unlocked(Work work)
    {
        LeaveCriticalSection(&m_pool->m_lock);
        work();
        EnterCriticalSection(&m_pool->m_lock);
    }
    void Wait(DWORD milliseconds) { SleepConditionVariableCS(&m_pool->m_changed, &m_pool->m_lock, milliseconds); }

private:
    CInspectionPool* m_pool;
};

CInspectionPool::CInspectionPool(const std::vector<std::string>& paths, int nThreads, unsigned long long budget)
    : m_paths(paths),
      m_budget(budget),
      m_slots(paths.size()),
      m_idleBlocks(static_cast<size_t>(ReadAheadOf(nThreads))),
      m_readAhead(ReadAheadOf(nThreads))
{
    InitializeCriticalSection(&m_lock);
    InitializeConditionVariable(&m_changed);
    for (int i = 0; i < nThreads; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
        if (!thread)
            break;
        m_threads.push_back(thread);
    }
}

CInspectionPool::~CInspectionPool()
{
    {
        Lock lock(this);
        m_quit = true;
        WakeAllConditionVariable(&m_changed);
    }
    for (HANDLE thread : m_threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    DeleteCriticalSection(&m_lock);
    // No JPEG inspection comes soon after a run.
    ReleaseKeptDecoderMemory();
}

const InspectedPicture* CInspectionPool::Take(int index, const std::atomic<bool>& stop)
{
    Lock lock(this);
    Slot& slot = m_slots[static_cast<size_t>(index)];
    if (m_threads.empty()) {
        // No pool: each picture is read and proved at its turn, stopped by the run's own flag.
        while (m_nextToRead <= index && !stop) {
            const int next = m_nextToRead++;
            Prepare(lock, next, stop);
            Prove(lock, next, stop);
        }
    }
    while (slot.state != Slot::State::Ready) {
        if (stop)
            return nullptr;
        lock.Wait(kStopPollMilliseconds);
    }
    if (stop)
        return nullptr;
    m_nextToTake = index + 1;
    WakeAllConditionVariable(&m_changed);
    return &slot.picture;
}

void CInspectionPool::Release(int index)
{
    Lock lock(this);
    Slot& slot = m_slots[static_cast<size_t>(index)];
    PictureBlock& block = slot.picture.block;
    // The block stays in the budget, as idle memory for a later picture.
    Give(slot, slot.held - block.capacity);
    slot.held = 0;
    slot.picture.proven = ProvenPicture();
    m_inFlight -= m_idleBlocks.Keep(std::move(block));
    WakeAllConditionVariable(&m_changed);
}

DWORD WINAPI CInspectionPool::ThreadProc(LPVOID pParam)
{
    static_cast<CInspectionPool*>(pParam)->Work();
    return 0;
}

void CInspectionPool::Work()
{
    Lock lock(this);
    for (;;) {
        int index = 0;
        while (!m_quit && !NextToRead(&index)) {
            if (!Help(lock))
                lock.Wait(INFINITE);
        }
        if (m_quit)
            return;
        ++m_nextToRead;
        m_readTurnTaken = true;
        Prepare(lock, index, m_quit);
        m_readTurnTaken = false;
        WakeAllConditionVariable(&m_changed);
        Prove(lock, index, m_quit);
    }
}

// Called with the lock held by a thread with nothing to read: runs the oldest work offered, if any.
bool CInspectionPool::Help(Lock& lock)
{
    if (m_shared.empty())
        return false;
    Shared* shared = m_shared.front();
    ++shared->joined;
    lock.Unlocked([&] { (*shared->work)(); });
    // Back from it, nothing is left of it to take: it is offered no longer.
    --shared->joined;
    Withdraw(shared);
    WakeAllConditionVariable(&m_changed);
    return true;
}

void CInspectionPool::Withdraw(Shared* shared)
{
    const auto at = std::find(m_shared.begin(), m_shared.end(), shared);
    if (at != m_shared.end())
        m_shared.erase(at);
}

// Called by a proof on a pool thread (or on the writer's, with no pool), without the lock.
void CInspectionPool::Share(const std::function<void()>& work)
{
    Shared shared{&work};
    Lock lock(this);
    bool offered = false;
    if (m_threads.size() > 1) {
        try {
            m_shared.push_back(&shared);
            offered = true;
            WakeAllConditionVariable(&m_changed);
        } catch (const std::bad_alloc&) {
            // Then this thread does it all.
        }
    }
    lock.Unlocked(work);
    if (offered)
        Withdraw(&shared);
    while (shared.joined > 0)
        lock.Wait(INFINITE);
}

// One picture is read at a time, and not too far ahead of the writer: the budget bounds the bytes,
// this bounds the count, so that a run of tiny pictures does not race through the whole list.
bool CInspectionPool::NextToRead(int* index) const
{
    if (m_readTurnTaken || m_nextToRead >= static_cast<int>(m_slots.size()) ||
        m_nextToRead >= m_nextToTake + m_readAhead)
        return false;
    *index = m_nextToRead;
    return true;
}

// Called with the lock held and the read turn taken: takes a block for the file's bytes, reads them,
// then reserves the memory their proof holds.
void CInspectionPool::Prepare(Lock& lock, int index, const std::atomic<bool>& stop)
{
    Slot& slot = m_slots[static_cast<size_t>(index)];
    InspectedPicture& picture = slot.picture;
    slot.state = Slot::State::Reading;
    CPictureFile file;
    lock.Unlocked([&] { picture.problem = file.Open(m_paths[static_cast<size_t>(index)], stop); });
    if (picture.problem != ConvertProblem::None || !TakeBlock(lock, slot, file.Size(), stop))
        return;
    unsigned long long provingMemory = 0;
    lock.Unlocked([&] {
        picture.problem = file.ReadAll(picture.block.bytes.get(), stop);
        if (picture.problem != ConvertProblem::None)
            return;
        picture.size = file.Size();
        provingMemory = ProvingMemoryOf(picture.Bytes(), picture.size);
    });
    if (picture.problem == ConvertProblem::None)
        Reserve(lock, slot, provingMemory, stop);
}

// An idle block that fits, already counted; or a fresh one, reserved first. False when stopped or
// when there is no memory for it (the picture's problem then says so).
bool CInspectionPool::TakeBlock(Lock& lock, Slot& slot, size_t size, const std::atomic<bool>& stop)
{
    PictureBlock& block = slot.picture.block;
    block = m_idleBlocks.TakeFitting(size);
    if (block.bytes) {
        slot.held += block.capacity;
        return true;
    }
    const size_t capacity = PictureBlockCapacity(size);
    if (!Reserve(lock, slot, capacity, stop))
        return false;
    lock.Unlocked([&] { block = NewPictureBlock(size); });
    if (!block.bytes) {
        Give(slot, capacity);
        slot.picture.problem = ConvertProblem::TooLarge;
        return false;
    }
    return true;
}

// Called with the lock held, after Prepare: proves the bytes read. What the proof keeps for the page
// (its buffers) stays reserved until the picture is released; the rest of what was reserved for it
// goes back now.
void CInspectionPool::Prove(Lock& lock, int index, const std::atomic<bool>& stop)
{
    Slot& slot = m_slots[static_cast<size_t>(index)];
    InspectedPicture& picture = slot.picture;
    if (picture.problem == ConvertProblem::None && !stop) {
        slot.state = Slot::State::Proving;
        const unsigned long long reserved = slot.held - picture.block.capacity;
        lock.Unlocked([&] {
            const PictureVerdict verdict =
                ProvePicture(picture.Bytes(), picture.size, &stop, &picture.proven, nullptr, this);
            picture.problem = ProblemOfVerdict(verdict);
            if (picture.problem != ConvertProblem::None) {
                const PictureKind kind = picture.proven.kind;
                picture.proven = ProvenPicture();
                picture.proven.kind = kind;
            }
        });
        const unsigned long long kept = picture.proven.heldBytes;
        if (kept <= reserved) {
            Give(slot, reserved - kept);
        } else {
            // More than the headers foretold: counted all the same, so that later pictures wait for it.
            m_inFlight += kept - reserved;
            slot.held += kept - reserved;
            if (m_inFlight > m_peakInFlight)
                m_peakInFlight = m_inFlight;
        }
    }
    slot.state = Slot::State::Ready;
    WakeAllConditionVariable(&m_changed);
}

bool CInspectionPool::Reserve(Lock& lock, Slot& slot, unsigned long long amount, const std::atomic<bool>& stop)
{
    while (!MayReserve(m_inFlight, slot.held, amount, m_budget)) {
        // Idle blocks are the first memory to make room with.
        if (!m_idleBlocks.Empty()) {
            m_inFlight -= m_idleBlocks.FreeAll();
            continue;
        }
        if (stop)
            return false;
        lock.Wait(kStopPollMilliseconds);
    }
    // The JPEG decoder's buffers kept idle between pictures count too: when they would pass the budget
    // beside what is reserved, they go.
    if (m_inFlight + amount + KeptDecoderMemory() > m_budget)
        ReleaseKeptDecoderMemory();
    m_inFlight += amount;
    slot.held += amount;
    if (m_inFlight > m_peakInFlight)
        m_peakInFlight = m_inFlight;
    return true;
}

void CInspectionPool::Give(Slot& slot, unsigned long long amount)
{
    slot.held -= amount;
    m_inFlight -= amount;
}
