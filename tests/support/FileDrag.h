// Files dragged as Explorer drags them: the names as a DROPFILES block in global memory (what
// WM_DROPFILES and CF_HDROP carry), a data object holding them, and a hand that carries them through
// OLE's drag loop from stop to stop.
#pragma once
#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

// The names in UTF-16, each ended by a zero, and one more zero; at: the point in the client area of
// the window dropped on.
HDROP MakeDrop(const std::vector<std::wstring>& names, POINT at = {0, 0});
HDROP MakeDrop(const std::vector<std::string>& names, POINT at = {0, 0});

// Explorer's side of a drag: the names as CF_HDROP, nothing else.
class FileNamesData final : public IDataObject {
public:
    explicit FileNamesData(std::vector<std::string> names) : m_names(std::move(names)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_references)); }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = MakeDrop(m_names);
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<std::string> m_names;
    LONG m_references = 1;
};

// A hand that moves the cursor from stop to stop, resting at each for a while (the drag's loop
// meanwhile shows the target where the cursor is), and lets go at the last.
class ScriptedHand final : public IDropSource {
public:
    struct Stop {
        POINT screen;
        DWORD restMs;
        std::function<void()> whileThere;  // once, at the end of the rest
    };
    explicit ScriptedHand(std::vector<Stop> stops) : m_stops(std::move(stops)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *ppv = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override
    {
        if (m_next >= m_stops.size())
            return DRAGDROP_S_DROP;
        const Stop& stop = m_stops[m_next];
        if (!m_bArrived) {
            SetCursorPos(stop.screen.x, stop.screen.y);
            m_arrived = GetTickCount();
            m_bArrived = true;
        } else if (GetTickCount() - m_arrived >= stop.restMs) {
            if (stop.whileThere)
                stop.whileThere();
            ++m_next;
            m_bArrived = false;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    std::vector<Stop> m_stops;
    size_t m_next = 0;
    bool m_bArrived = false;
    DWORD m_arrived = 0;
};
