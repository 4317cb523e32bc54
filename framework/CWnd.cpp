// A window object: wraps an HWND, takes over its messages by subclassing and hands each one to the
// handler its message map binds, or to the window's own procedure.
#include "CWnd.h"

#include "CMenu.h"
#include "CWinApp.h"

#include <shellapi.h>

namespace {

// The window-to-object map is a property on each window: it dies with the window and needs no lock.
const char kObjectProperty[] = "Quillbay.CWnd";
// The window's own procedure, kept when an object let go of a window that someone else subclassed
// after it: our procedure stays in their chain and must keep passing messages on.
const char kOrphanedProcProperty[] = "Quillbay.OrphanedProc";

}  // namespace

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_current{} {}

CWnd::~CWnd()
{
    if (m_pfnSuper)
        UnsubclassWindow();
    if (m_systemMenu)
        m_systemMenu->Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? static_cast<CWnd*>(::GetPropA(hWnd, kObjectProperty)) : nullptr;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (m_hWnd || !::IsWindow(hWnd) || FromHandlePermanent(hWnd) || ::GetPropA(hWnd, kOrphanedProcProperty))
        return FALSE;
    if (!::SetPropA(hWnd, kObjectProperty, this))
        return FALSE;
    m_hWnd = hWnd;
    // The property is set first: the procedure can be called the moment it is installed.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)));
    if (!m_pfnSuper) {
        ::RemovePropA(hWnd, kObjectProperty);
        m_hWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent)
        return FALSE;
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    if (!hWnd || !m_pfnSuper)
        return nullptr;
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == &CWnd::SubclassProc)
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    else  // someone subclassed after us and still calls our procedure: it passes everything on
        ::SetPropA(hWnd, kOrphanedProcProperty, reinterpret_cast<HANDLE>(m_pfnSuper));
    ::RemovePropA(hWnd, kObjectProperty);
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    m_borrowed.clear();
    return hWnd;
}

void CWnd::DetachDestroyedWindow()
{
    ::RemovePropA(m_hWnd, kObjectProperty);
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    m_borrowed.clear();
}

LRESULT CALLBACK CWnd::SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* object = FromHandlePermanent(hWnd);
    if (!object) {
        WNDPROC own = reinterpret_cast<WNDPROC>(::GetPropA(hWnd, kOrphanedProcProperty));
        LRESULT result = own ? ::CallWindowProcA(own, hWnd, message, wParam, lParam)
                             : ::DefWindowProcA(hWnd, message, wParam, lParam);
        if (message == WM_NCDESTROY)
            ::RemovePropA(hWnd, kOrphanedProcProperty);
        return result;
    }
    LRESULT result = object->Dispatch(message, wParam, lParam);
    if (message == WM_NCDESTROY)
        object->DetachDestroyedWindow();
    return result;
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers may send messages to their own window: keep the outer message for its Default().
    CurrentMessage outer = m_current;
    m_current = {message, wParam, lParam};
    LRESULT result = WindowProc(message, wParam, lParam);
    m_current = outer;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam))
            return 0;
    } else if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
    }
    if (const MessageMapEntry* entry = FindMessageEntry(MessageKind::Message, message, 0))
        return entry->call(*this, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    if (OnCmdMsg(id, code))
        return TRUE;
    // Commands no window handles go to the application object, as the help command does.
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* notify = reinterpret_cast<NMHDR*>(lParam);
    if (!notify)
        return FALSE;
    CWnd* child = FromHandlePermanent(notify->hwndFrom);
    if (child && child != this && child->OnChildNotify(notify, pResult))
        return TRUE;
    const MessageMapEntry* entry = FindMessageEntry(MessageKind::Notify, notify->code, static_cast<UINT>(notify->idFrom));
    if (!entry)
        return FALSE;
    *pResult = entry->call(*this, 0, lParam);
    return TRUE;
}

BOOL CWnd::OnChildNotify(NMHDR* pNotify, LRESULT* pResult)
{
    const MessageMapEntry* entry = FindMessageEntry(MessageKind::ReflectedNotify, pNotify->code, 0);
    if (!entry)
        return FALSE;
    *pResult = entry->call(*this, 0, reinterpret_cast<LPARAM>(pNotify));
    return TRUE;
}

CWnd* CWnd::ObjectFor(HWND hWnd) const
{
    if (!hWnd)
        return nullptr;
    if (CWnd* attached = FromHandlePermanent(hWnd))
        return attached;
    for (const std::unique_ptr<CWnd>& wrapper : m_borrowed) {
        if (wrapper->m_hWnd == hWnd)
            return wrapper.get();
    }
    // A plain wrapper: it holds the handle without subclassing, so it never owns the window.
    m_borrowed.push_back(std::make_unique<CWnd>());
    m_borrowed.back()->m_hWnd = hWnd;
    return m_borrowed.back().get();
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return ObjectFor(::GetDlgItem(m_hWnd, nID));
}

CWnd* CWnd::GetParent() const
{
    return ObjectFor(::GetParent(m_hWnd));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    int length = ::GetWindowTextLengthA(m_hWnd);
    int copied = ::GetWindowTextA(m_hWnd, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer(copied > 0 ? copied : 0);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND item = ::GetDlgItem(m_hWnd, nID);
    int length = ::GetWindowTextLengthA(item);
    int copied = ::GetWindowTextA(item, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer(copied > 0 ? copied : 0);
    return rString.GetLength();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetStyle();
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (newStyle == style)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hRgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hRgnUpdate, flags);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ::DragAcceptFiles(m_hWnd, bAccept);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert)
{
    if (!m_systemMenu)
        m_systemMenu = std::make_unique<CMenu>();
    m_systemMenu->Detach();
    if (!m_systemMenu->Attach(::GetSystemMenu(m_hWnd, bRevert)))
        return nullptr;
    return m_systemMenu.get();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}
