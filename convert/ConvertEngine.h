// Runs a conversion job with no window: the program's worker and the command line share it.
#pragma once
#include "ConvertEvents.h"
#include "ConvertJob.h"

#include <atomic>

// A job's problems that are known before anything is read or written: no pictures, an output that
// is a folder, is held open by another program or is one of the pictures. ConvertProblem::None when
// it may run.
ConvertProblem CheckJob(const ConvertJob& job);

class CConvertEngine {
public:
    // nThreads: threads that inspect pictures ahead of the writer; 0 for one per core, at least two.
    explicit CConvertEngine(int nThreads = 0);
    ~CConvertEngine();
    CConvertEngine(const CConvertEngine&) = delete;
    CConvertEngine& operator=(const CConvertEngine&) = delete;

    // Runs the job on the calling thread and reports every state to observer, in order, ending with
    // exactly one of Refused, Stopped, Done or Failed, which is also returned. stop may be set from
    // any thread: the run ends within half a second with the pages written so far.
    ConvertState Run(const ConvertJob& job, const std::atomic<bool>& stop, IConvertObserver& observer);

private:
    int m_nThreads;
};
