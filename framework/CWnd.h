// A window object: wraps an HWND, takes over its messages by subclassing and hands each one to the
// handler its message map binds, or to the window's own procedure.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "CCmdTarget.h"
#include "CString.h"

class CMenu;

class CWnd : public CCmdTarget {
public:
    CWnd();
    // Gives the window its own procedure back if it still lives; the window itself stays.
    ~CWnd() override;

    HWND m_hWnd;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object a window is attached to, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Attaches this object to an existing window and routes its messages through this object's map
    // first; FALSE when this object already has a window or the window already has an object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Detaches, giving the window its own procedure back; returns the window.
    HWND UnsubclassWindow();

    // Another window, as its attached object or else as a wrapper owned by this object (valid while
    // this object is attached to its window); null when there is no such window. On the window's
    // thread only: other threads use window handles.
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

    void SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;  // the whole text, however long
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
    int GetDlgItemText(int nID, CString& rString) const;

    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    // nFlags, when not 0, are SetWindowPos flags (SWP_FRAMECHANGED...) applied after the change.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hRgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

    // The capture's previous holder. Release the capture with the system's ReleaseCapture().
    HWND SetCapture() { return ::SetCapture(m_hWnd); }
    void DragAcceptFiles(BOOL bAccept = TRUE);
    // The window's system menu, lent: the window keeps owning it. Null when it has none (or bRevert).
    CMenu* GetSystemMenu(BOOL bRevert);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);

protected:
    // The map's handler, else the default processing; override to see every message first.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled now.
    LRESULT Default();
    // The window's own procedure (the one subclassing replaced).
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // WM_COMMAND: this object's map, then the application object's map. TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: handed back to the sending control's object (reflection), else this object's
    // ON_NOTIFY. TRUE when handled.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification handed back from the parent; TRUE when this object's map handled it.
    BOOL OnChildNotify(NMHDR* pNotify, LRESULT* pResult);

    // The default processing, for derived handlers that call their base's.
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    void OnMouseMove(UINT, POINT) { Default(); }
    void OnLButtonUp(UINT, POINT) { Default(); }

    // Runs the message through WindowProc with Default() pointing at it.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void DetachDestroyedWindow();
    CWnd* ObjectFor(HWND hWnd) const;

    WNDPROC m_pfnSuper;          // the window's own procedure while this object has subclassed it
    CurrentMessage m_current;    // what Default() passes on
    mutable std::vector<std::unique_ptr<CWnd>> m_borrowed;  // wrappers handed out for other windows
    std::unique_ptr<CMenu> m_systemMenu;
};
