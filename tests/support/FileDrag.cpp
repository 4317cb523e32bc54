/*
 * Packs file names into one movable global block, a DROPFILES header followed by the UTF-16 names
 * end to end. The narrow overload only widens its names and leaves the packing to the wide one.
 */
#include "FileDrag.h"

#include "SystemPath.h"

#include <shlobj.h>

#include <cstring>

HDROP MakeDrop(const std::vector<std::wstring>& names, POINT at)
{
    // The extra character is the zero that ends the list; GMEM_ZEROINIT supplies it, as the
    // copying loop writes only the names and their own zeros.
    size_t bytes = sizeof(DROPFILES) + sizeof(wchar_t);
    for (const std::wstring& name : names)
        bytes += (name.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = at;
    header->fWide = TRUE;
    wchar_t* next = reinterpret_cast<wchar_t*>(header + 1);
    for (const std::wstring& name : names) {
        std::memcpy(next, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        next += name.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

HDROP MakeDrop(const std::vector<std::string>& names, POINT at)
{
    std::vector<std::wstring> wide;
    for (const std::string& name : names)
        wide.push_back(WideFromNarrow(name.c_str()));
    return MakeDrop(wide, at);
}
