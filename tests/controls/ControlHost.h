// What the controls' tests share: a visible top-level window that reflects its children's
// notifications back to their objects, as the main dialog does, and a bounded message pump.
#pragma once
#include "CWnd.h"
#include "ReorderListCtrl.h"

#include <functional>
#include <vector>

// The host's object: reflects notifications as every CWnd does, and counts the drags its children begin.
class HostWindow : public CWnd {
public:
    int beginDrags = 0;
    std::vector<NMROWEDIT> edits;  // what the reorder list asked for, in order

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A plain top-level window at a fixed place on the screen, attached to a CWnd so that WM_NOTIFY
// from a child reaches the child's object. Children get a font without smoothing, so that text
// pixels have exactly the colours they are drawn in.
class ControlHost {
public:
    explicit ControlHost(RECT place = {40, 40, 460, 360});
    ~ControlHost();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    HWND Handle() const { return m_window.GetSafeHwnd(); }
    HFONT Font() const { return m_font; }
    int BeginDrags() const { return m_window.beginDrags; }
    std::vector<NMROWEDIT>& Edits() { return m_window.edits; }
    // A visible child of the system class, with the host's font; null on failure.
    HWND AddChild(const char* className, int id, DWORD style, RECT place, const char* text = "");

private:
    HostWindow m_window;
    HFONT m_font;
};

// Pumps this thread's messages until done() holds or a safety limit passes; returns done(). Asks
// done() at least every 10 ms, for conditions that time changes as well as messages.
bool PumpUntil(const std::function<bool()>& done);
// Pumps whatever is waiting, then for at least the given time.
void PumpFor(DWORD milliseconds);
