// The threads that look at pictures as they are added (PictureLook: the verdict and the
// thumbnail), off the interface thread: one a core, at low priority, the rows on screen first.
// Results wait in the pool; the window is told with one posted message when some are waiting.
#pragma once
#include "PictureList.h"
#include "PictureLook.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct LookRequest {
    PictureId id = 0;
    std::string path;
};

struct LookResult {
    PictureId id = 0;
    PictureLook look;
};

class CLookPool {
public:
    CLookPool();
    // Stops: see Stop.
    ~CLookPool();
    CLookPool(const CLookPool&) = delete;
    CLookPool& operator=(const CLookPool&) = delete;

    // Thumbnails fit a square of side box. message is posted to window (wParam and lParam 0) when
    // results come to a pool that had none waiting. nThreads 0: one a core.
    void Start(HWND window, UINT message, unsigned box, int nThreads = 0);
    // Every look under way ends within a fraction of a second and the threads are waited for, a
    // second at most: a thread held by a drive that stopped answering is left to end on its own
    // (it keeps what it uses), never ended by force. Nothing is posted afterwards.
    void Stop();

    // What is to be looked at, in this order, in place of what was waiting: the window's pictures
    // that have no look yet. A request for a picture under way, or whose result is yet to be taken,
    // is passed over.
    void SetWaiting(std::vector<LookRequest> requests);
    // Looked at next: a row that shows. Nothing for a picture under way or whose result waits.
    void Prefer(const LookRequest& request);
    // The results that came since the last call, in the order they came.
    std::vector<LookResult> TakeResults();
    unsigned Box() const { return m_box; }
    // True while a request waits or is under way.
    bool Busy() const;
    // While paused, no new look starts (one under way ends as it would).
    void Pause(bool paused);

private:
    struct Shared;  // what the threads use: outlives the pool while a thread still runs
    static DWORD WINAPI ThreadProc(LPVOID pParam);

    unsigned m_box = 0;
    std::shared_ptr<Shared> m_shared;
    std::vector<HANDLE> m_threads;
};
