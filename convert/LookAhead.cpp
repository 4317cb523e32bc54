// Inspects the picture after the one the conversion run is at, on a second thread.
#include "LookAhead.h"

namespace {

// What is noted of a file before it is inspected ahead, to tell later whether it has changed.
struct FileStamp {
    bool bKnown = false;
    ULONGLONG nSize = 0;
    FILETIME lastWrite = {};
};

FileStamp StampOf(LPCTSTR pszPath)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(pszPath, GetFileExInfoStandard, &data)) {
        stamp.bKnown = true;
        stamp.nSize = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        stamp.lastWrite = data.ftLastWriteTime;
    }
    return stamp;
}

bool SameStamp(const FileStamp& noted, const FileStamp& now)
{
    return noted.bKnown && now.bKnown && noted.nSize == now.nSize &&
           CompareFileTime(&noted.lastWrite, &now.lastWrite) == 0;
}

// Holds a critical section for a scope, and lets it go for a stretch of work inside it.
class CLockHold {
public:
    explicit CLockHold(CRITICAL_SECTION* pLock) : m_pLock(pLock) { EnterCriticalSection(m_pLock); }
    ~CLockHold() { LeaveCriticalSection(m_pLock); }
    CLockHold(const CLockHold&) = delete;
    CLockHold& operator=(const CLockHold&) = delete;

    template <typename Work>
    void Released(Work work)
    {
        LeaveCriticalSection(m_pLock);
        work();
        EnterCriticalSection(m_pLock);
    }

private:
    CRITICAL_SECTION* m_pLock;
};

}  // namespace

// One item's look-ahead. Offered and Done slots belong to the run's thread; the thread that marks a
// slot Inspecting is the only one to touch it until it marks it Done.
struct CLookAhead::Slot {
    enum class State { Free, Offered, Inspecting, Done };

    State state = State::Free;
    int nItem = -1;
    CString strPath;
    FileStamp stamp;  // noted before the inspection began
    bool bLoaded = false;
    CJpegImage image;

    void Inspect()
    {
        stamp = StampOf(strPath);
        bLoaded = stamp.bKnown && image.Load(strPath);
    }
};

struct CLookAhead::Shared {
    explicit Shared(const std::atomic<BOOL>* pStopFlag) : pStop(pStopFlag)
    {
        InitializeCriticalSection(&lock);
        InitializeConditionVariable(&changed);
    }
    ~Shared() { DeleteCriticalSection(&lock); }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    CRITICAL_SECTION lock;
    CONDITION_VARIABLE changed;  // a slot changed state, or the thread is to quit
    Slot slots[2];               // the item whose turn comes next and the one after it
    bool bQuit = false;
    const std::atomic<BOOL>* pStop;

    bool Stopped() const { return pStop && *pStop; }

    Slot* Find(int nItem)
    {
        for (Slot& slot : slots)
            if (slot.state != Slot::State::Free && slot.nItem == nItem)
                return &slot;
        return nullptr;
    }

    // The offered slot to inspect next, unless a stop was asked for.
    Slot* NextOffered()
    {
        Slot* pNext = nullptr;
        for (Slot& slot : slots)
            if (slot.state == Slot::State::Offered && (!pNext || slot.nItem < pNext->nItem))
                pNext = &slot;
        return Stopped() ? nullptr : pNext;
    }

    bool Busy()
    {
        for (const Slot& slot : slots)
            if (slot.state == Slot::State::Inspecting)
                return true;
        return NextOffered() != nullptr;
    }

    // Inspects pSlot on the calling thread, with the lock let go meanwhile.
    void InspectOutsideLock(CLockHold& hold, Slot* pSlot)
    {
        pSlot->state = Slot::State::Inspecting;
        hold.Released([pSlot] { pSlot->Inspect(); });
        pSlot->state = Slot::State::Done;
        WakeAllConditionVariable(&changed);
    }
};

CLookAhead::CLookAhead() : m_hThread(nullptr) {}

CLookAhead::~CLookAhead()
{
    End();
}

void CLookAhead::Begin(const std::atomic<BOOL>* pStop)
{
    End();
    std::unique_ptr<Shared> pShared(new Shared(pStop));
    m_hThread = CreateThread(nullptr, 0, ThreadProc, pShared.get(), 0, nullptr);
    if (m_hThread)
        m_pShared = std::move(pShared);
}

void CLookAhead::Offer(int nItem, const CString& strPath)
{
    if (!m_pShared || strPath.IsEmpty())
        return;
    Shared& shared = *m_pShared;
    CLockHold hold(&shared.lock);
    if (shared.Stopped())
        return;
    Slot* pFree = nullptr;
    for (Slot& slot : shared.slots) {
        // Items before the one whose turn comes next are done with.
        if (slot.state != Slot::State::Inspecting && slot.nItem < nItem - 1)
            slot.state = Slot::State::Free;
        if (slot.state == Slot::State::Free)
            pFree = &slot;
    }
    if (!pFree || shared.Find(nItem))
        return;
    pFree->state = Slot::State::Offered;
    pFree->nItem = nItem;
    pFree->strPath = strPath;
    pFree->bLoaded = false;
    WakeAllConditionVariable(&shared.changed);
}

const CJpegImage* CLookAhead::Load(int nItem, const CString& strPath)
{
    Slot* pAhead = nullptr;
    if (m_pShared) {
        Shared& shared = *m_pShared;
        CLockHold hold(&shared.lock);
        Slot* pSlot = shared.Find(nItem);
        if (pSlot && pSlot->state == Slot::State::Inspecting) {
            // The thread is on this item: take the next one here meanwhile, then wait.
            Slot* pNext = shared.Find(nItem + 1);
            if (pNext && pNext == shared.NextOffered())
                shared.InspectOutsideLock(hold, pNext);
            while (pSlot->state == Slot::State::Inspecting)
                SleepConditionVariableCS(&shared.changed, &shared.lock, INFINITE);
        }
        for (Slot& slot : shared.slots)
            if (slot.state != Slot::State::Inspecting && slot.nItem < nItem)
                slot.state = Slot::State::Free;
        if (pSlot && pSlot->state == Slot::State::Done && pSlot->bLoaded && pSlot->strPath == strPath)
            pAhead = pSlot;
        else if (pSlot)
            pSlot->state = Slot::State::Free;
    }
    // The slot is the run's now: the thread takes only offered ones.
    if (pAhead && SameStamp(pAhead->stamp, StampOf(strPath)))
        return &pAhead->image;
    return m_image.Load(strPath) ? &m_image : nullptr;
}

void CLookAhead::End()
{
    if (!m_pShared)
        return;
    {
        CLockHold hold(&m_pShared->lock);
        m_pShared->bQuit = true;
        WakeAllConditionVariable(&m_pShared->changed);
    }
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_pShared.reset();
}

void CLookAhead::WaitUntilIdle()
{
    if (!m_pShared)
        return;
    CLockHold hold(&m_pShared->lock);
    // A stop does not signal: look at the flag again now and then.
    while (m_pShared->Busy())
        SleepConditionVariableCS(&m_pShared->changed, &m_pShared->lock, 50);
}

DWORD WINAPI CLookAhead::ThreadProc(LPVOID pParam)
{
    Shared& shared = *static_cast<Shared*>(pParam);
    CLockHold hold(&shared.lock);
    for (;;) {
        Slot* pSlot = nullptr;
        while (!shared.bQuit && !(pSlot = shared.NextOffered()))
            SleepConditionVariableCS(&shared.changed, &shared.lock, INFINITE);
        if (shared.bQuit)
            return 0;
        shared.InspectOutsideLock(hold, pSlot);
    }
}
