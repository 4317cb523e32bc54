// Reads and proves a job's pictures ahead of the writer, on a pool of threads, under the memory
// budget.
#pragma once
#include "ConvertEvents.h"
#include "Picture.h"
#include "PictureBlocks.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct InspectedPicture {
    ConvertProblem problem = ConvertProblem::None;
    // Its kind whatever the problem, and its pages when there is none: they point into block and
    // into the proof's own buffers, kept until the picture is released.
    ProvenPicture proven;
    PictureBlock block;  // the file as read, in its first size bytes: what was proved, and what is copied
    size_t size = 0;

    const unsigned char* Bytes() const { return block.bytes.get(); }
};

// Pictures are read one at a time, in list order, each reserving its bytes and then the memory its
// proof holds before the next is read; they are proved side by side. Reservations in list order mean
// that a picture waiting for memory waits only on pictures before it, which the writer takes and
// gives back, so the pool cannot block itself. The blocks the files are read into come back to the
// pool once written, still counted in the budget, for the next pictures. A thread with nothing to
// read helps a proof that shares its work: the pages of a multi-page TIFF, under that picture's
// reservation.
class CInspectionPool : private IProofHelpers {
public:
    // nThreads from 1; when no thread can be made, Take inspects on the caller's thread.
    CInspectionPool(const std::vector<std::string>& paths, int nThreads, unsigned long long budget);
    // Stops what is in progress at once and waits for the threads.
    ~CInspectionPool();
    CInspectionPool(const CInspectionPool&) = delete;
    CInspectionPool& operator=(const CInspectionPool&) = delete;

    // Picture index, read and proved, once its turn has come: pictures are taken in list order.
    // Null when stop was set first. Valid until Release(index).
    const InspectedPicture* Take(int index, const std::atomic<bool>& stop);
    // The writer is done with the picture: its memory goes back to the budget, its proof's buffers freed.
    void Release(int index);

    // The most the pool held at once, for the tests and the benchmark.
    unsigned long long PeakInFlight() const { return m_peakInFlight; }

private:
    struct Slot;
    struct Shared;
    class Lock;
    void Share(const std::function<void()>& work) override;
    bool Help(Lock& lock);
    void Withdraw(Shared* shared);
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Work();
    bool NextToRead(int* index) const;
    void Prepare(Lock& lock, int index, const std::atomic<bool>& stop);
    void Prove(Lock& lock, int index, const std::atomic<bool>& stop);
    bool TakeBlock(Lock& lock, Slot& slot, size_t size, const std::atomic<bool>& stop);
    bool Reserve(Lock& lock, Slot& slot, unsigned long long amount, const std::atomic<bool>& stop);
    void Give(Slot& slot, unsigned long long amount);

    const std::vector<std::string>& m_paths;
    const unsigned long long m_budget;
    std::vector<Slot> m_slots;
    CIdlePictureBlocks m_idleBlocks;
    std::vector<HANDLE> m_threads;
    std::vector<Shared*> m_shared;  // work offered to idle threads, oldest first
    CRITICAL_SECTION m_lock;
    CONDITION_VARIABLE m_changed;  // a slot, the read turn or the budget changed, or quit
    std::atomic<bool> m_quit{false};
    const int m_readAhead;  // pictures read beyond the writer's, at most
    int m_nextToRead = 0;
    int m_nextToTake = 0;
    bool m_readTurnTaken = false;
    unsigned long long m_inFlight = 0;  // idle picture blocks included
    unsigned long long m_peakInFlight = 0;
};
