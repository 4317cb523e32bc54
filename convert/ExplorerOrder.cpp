// Explorer's order over the program's 8-bit names, through the shell's own comparison of wide text.
#include "ExplorerOrder.h"

#include "SystemPath.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace {

using LogicalCompare = int(WINAPI*)(const wchar_t*, const wchar_t*);

// The shell's comparison, StrCmpLogicalW, from kernelbase where the system has it there (Windows
// 8 and later, and Wine). Imported from shlwapi it would bring user32 and gdi32 into every process
// that sorts, the command line's too, whose start then waits for the window system. Shlwapi is
// loaded only where kernelbase lacks it.
LogicalCompare FindLogicalCompare()
{
    HMODULE kernelBase = GetModuleHandleW(L"kernelbase.dll");
    FARPROC found = kernelBase ? GetProcAddress(kernelBase, "StrCmpLogicalW") : nullptr;
    if (!found) {
        HMODULE shell = LoadLibraryW(L"shlwapi.dll");
        found = shell ? GetProcAddress(shell, "StrCmpLogicalW") : nullptr;
    }
    return reinterpret_cast<LogicalCompare>(reinterpret_cast<void*>(found));
}

int CompareLogically(const wchar_t* left, const wchar_t* right)
{
    static const LogicalCompare compare = FindLogicalCompare();
    return compare ? compare(left, right) : _wcsicmp(left, right);
}

// A path as the pieces Explorer compares: each folder, then the name.
using SortKey = std::vector<std::wstring>;

SortKey KeyOf(const char* path)
{
    SortKey key;
    const std::wstring wide = WideFromNarrow(path);
    size_t start = 0;
    for (;;) {
        size_t separator = wide.find_first_of(L"\\/", start);
        key.push_back(wide.substr(start, separator - start));
        if (separator == std::wstring::npos)
            return key;
        start = separator + 1;
    }
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

int CompareKeys(const SortKey& left, const SortKey& right)
{
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        int order = CompareLogically(left[i].c_str(), right[i].c_str());
        if (order != 0)
            return Sign(order);
    }
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    // Equal to Explorer: the exact text decides, so that equal-looking names keep one order.
    for (size_t i = 0; i < common; ++i) {
        int order = wcscmp(left[i].c_str(), right[i].c_str());
        if (order != 0)
            return Sign(order);
    }
    return 0;
}

}  // namespace

int CompareExplorerOrder(const char* left, const char* right)
{
    return CompareKeys(KeyOf(left), KeyOf(right));
}

std::vector<size_t> ExplorerOrderOf(const std::vector<std::string>& paths)
{
    // The wide forms are made once, not at every comparison.
    std::vector<SortKey> keys;
    keys.reserve(paths.size());
    for (const std::string& path : paths)
        keys.push_back(KeyOf(path.c_str()));
    std::vector<size_t> order(paths.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t left, size_t right) { return CompareKeys(keys[left], keys[right]) < 0; });
    return order;
}

void SortExplorerOrder(std::vector<std::string>& paths)
{
    std::vector<std::string> sorted;
    sorted.reserve(paths.size());
    for (size_t index : ExplorerOrderOf(paths))
        sorted.push_back(std::move(paths[index]));
    paths = std::move(sorted);
}
