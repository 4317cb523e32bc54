// Files dragged over the window from Explorer, through OLE's drag and drop, so that the window can
// show where they would land while they hover. WM_DROPFILES still takes drops from sources that
// know only the older way.
#pragma once
#include <ole2.h>

#include <functional>

struct FileDropHandlers {
    // The cursor, in screen points, is over the window with files: whether they would be taken.
    std::function<bool(POINT)> hover;
    // They left the window, or were dropped: whatever hover showed goes.
    std::function<void()> leave;
    // They were dropped at this screen point.
    std::function<void(HDROP, POINT)> drop;
};

// Lives as long as its window; OLE's references only count, they never free it.
class CFileDropTarget final : public IDropTarget {
public:
    explicit CFileDropTarget(FileDropHandlers handlers) : m_handlers(std::move(handlers)) {}
    CFileDropTarget(const CFileDropTarget&) = delete;
    CFileDropTarget& operator=(const CFileDropTarget&) = delete;

    // On the window's own thread. False when OLE could not be had there: WM_DROPFILES still works.
    bool Register(HWND hWnd);
    // Before the window goes.
    void Revoke();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pData, DWORD keys, POINTL pt, DWORD* pEffect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* pEffect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pData, DWORD keys, POINTL pt, DWORD* pEffect) override;

private:
    // What the source is told: a copy, or a link where it allows no copy; never a move, which
    // would have Explorer delete the user's files.
    DWORD Effect(POINTL pt, DWORD allowed);

    FileDropHandlers m_handlers;
    HWND m_hWnd = nullptr;
    bool m_bOle = false;
    bool m_bFiles = false;  // the data hovering now holds file names
    LONG m_references = 0;
};
