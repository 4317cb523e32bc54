// The wide command line split as the shell splits it, each argument made a full path.
#include "CommandLine.h"

#include "SystemPath.h"

#include <windows.h>

#include <shellapi.h>

namespace {

std::wstring FullPathOf(const wchar_t* path)
{
    DWORD needed = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::wstring full(needed, L'\0');
    DWORD length = GetFullPathNameW(path, needed, &full[0], nullptr);
    if (length == 0 || length >= needed)
        return path;
    full.resize(length);
    return full;
}

}  // namespace

std::vector<std::string> PathsFromCommandLine(const wchar_t* commandLine, int* pUnnamed)
{
    if (pUnnamed)
        *pUnnamed = 0;
    std::vector<std::string> paths;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return paths;
    for (int i = 1; i < count; ++i) {
        if (arguments[i][0] == L'\0')
            continue;
        bool lossy = false;
        std::string path = NarrowFromWide(FullPathOf(arguments[i]).c_str(), &lossy);
        if (!lossy)
            paths.push_back(path);
        else if (pUnnamed)
            ++*pUnnamed;
    }
    LocalFree(arguments);
    return paths;
}
