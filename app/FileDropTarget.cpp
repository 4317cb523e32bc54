/*
 * Registers a window with OLE and turns the drag callbacks into calls to the hover, leave and drop
 * handlers. DragEnter tests the data for file names and keeps the answer in m_bFiles; Effect joins
 * it with the hover handler's answer on entry, on each move and at the drop. Register and Revoke
 * belong on the same thread, since OLE is initialised per thread.
 */
#include "FileDropTarget.h"

namespace {

FORMATETC FileNamesFormat()
{
    return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool HoldsFileNames(IDataObject* pData)
{
    FORMATETC format = FileNamesFormat();
    return pData && pData->QueryGetData(&format) == S_OK;
}

}  // namespace

bool CFileDropTarget::Register(HWND hWnd)
{
    const HRESULT ole = ::OleInitialize(nullptr);
    // S_FALSE, for OLE already initialised on this thread, passes as success and still owes an
    // OleUninitialize.
    if (FAILED(ole))
        return false;
    m_bOle = true;
    if (FAILED(::RegisterDragDrop(hWnd, this))) {
        // m_hWnd is not set yet, so Revoke only gives back the OLE initialisation.
        Revoke();
        return false;
    }
    m_hWnd = hWnd;
    return true;
}

void CFileDropTarget::Revoke()
{
    if (m_hWnd)
        ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
    if (m_bOle)
        ::OleUninitialize();
    m_bOle = false;
}

HRESULT CFileDropTarget::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *ppv = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CFileDropTarget::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_references));
}

ULONG CFileDropTarget::Release()
{
    return static_cast<ULONG>(::InterlockedDecrement(&m_references));
}

DWORD CFileDropTarget::Effect(POINTL pt, DWORD allowed)
{
    if (!m_bFiles || !m_handlers.hover({pt.x, pt.y}))
        return DROPEFFECT_NONE;
    if (allowed & DROPEFFECT_COPY)
        return DROPEFFECT_COPY;
    // A source that allows only a move gives 2 & 4 = 0, which is DROPEFFECT_NONE.
    return allowed & DROPEFFECT_LINK;
}

HRESULT CFileDropTarget::DragEnter(IDataObject* pData, DWORD, POINTL pt, DWORD* pEffect)
{
    m_bFiles = HoldsFileNames(pData);
    *pEffect = Effect(pt, *pEffect);
    return S_OK;
}

HRESULT CFileDropTarget::DragOver(DWORD, POINTL pt, DWORD* pEffect)
{
    *pEffect = Effect(pt, *pEffect);
    return S_OK;
}

HRESULT CFileDropTarget::DragLeave()
{
    m_bFiles = false;
    m_handlers.leave();
    return S_OK;
}

HRESULT CFileDropTarget::Drop(IDataObject* pData, DWORD, POINTL pt, DWORD* pEffect)
{
    // Worked out before m_bFiles is cleared, since Effect refuses everything without it.
    const DWORD effect = Effect(pt, *pEffect);
    m_bFiles = false;
    m_handlers.leave();
    *pEffect = DROPEFFECT_NONE;
    if (effect == DROPEFFECT_NONE)
        return S_OK;
    FORMATETC format = FileNamesFormat();
    STGMEDIUM medium = {};
    if (FAILED(pData->GetData(&format, &medium)))
        return S_OK;
    *pEffect = effect;
    // The HDROP belongs to the medium released next, so the handler must finish with it before
    // returning.
    m_handlers.drop(static_cast<HDROP>(medium.hGlobal), {pt.x, pt.y});
    ::ReleaseStgMedium(&medium);
    return S_OK;
}
