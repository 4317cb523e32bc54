// Quillbay's windows on one user's desktop, each in a numbered place that later starts can find.
// Explorer starts the program once for each picture chosen: a start given paths hands them to a
// window already open, and only one start opens a window.
#pragma once
#include <windows.h>

#include <vector>

class WindowSlot {
public:
    WindowSlot();
    // Gives up the place held, if Release has not.
    ~WindowSlot();
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    // Sends the message (HandoffMessage.h) to an open window that takes it: true when one did, and
    // that window is brought to the front. On false, this object may hold a free place on the way
    // (a window busy with a run refuses, and the starts after it then meet in the next place).
    bool HandOver(const std::vector<char>& message);
    // Takes the first free place, unless one is held already: a window opened with no paths takes
    // what later starts hand over as well. With every place taken the window is not found by others.
    void ClaimFree();
    // The window is up and has taken its own paths: later ones may come now.
    void Publish(HWND window);
    // The window is gone: the place is free for the next start.
    void Release();

    // The place held, or -1.
    int Held() const { return m_held; }

private:
    bool TryClaim(int place);
    // The window published in a place, or null.
    HWND WindowAt(int place) const;
    bool SendTo(HWND window, const std::vector<char>& message) const;

    HANDLE m_hTable = nullptr;               // the shared table of the places' windows
    volatile LONG* m_pWindows = nullptr;     // its view: one window handle a place, 0 for none yet
    HANDLE m_hHeld = nullptr;                // the mutex of the place held, owned by this thread
    int m_held = -1;
};
