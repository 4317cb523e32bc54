// The wide command line split as the shell splits it, each argument made a full path.
#include "CommandLine.h"

#include "SystemPath.h"

#include <windows.h>

#include <shellapi.h>

std::vector<std::wstring> WidePathsFromCommandLine(const wchar_t* commandLine)
{
    std::vector<std::wstring> paths;
    int count = 0;
    // The array and its strings are one block, so the single LocalFree below frees them all.
    LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return paths;
    for (int i = 1; i < count; ++i) {
        // An empty argument, typed as "", names no file or folder.
        if (arguments[i][0] != L'\0')
            paths.push_back(FullWidePath(arguments[i]));
    }
    LocalFree(arguments);
    return paths;
}

// Only adds to *pUnnamed, so the caller sets its start: of three paths with one lossy, two come
// back and the count rises by 1.
std::vector<std::string> NarrowGivenPaths(const std::vector<std::wstring>& paths, int* pUnnamed)
{
    std::vector<std::string> narrow;
    for (const std::wstring& path : paths) {
        bool lossy = false;
        std::string text = NarrowFromWide(path.c_str(), &lossy);
        if (!lossy)
            narrow.push_back(text);
        else if (pUnnamed)
            ++*pUnnamed;
    }
    return narrow;
}

std::vector<std::string> PathsFromCommandLine(const wchar_t* commandLine, int* pUnnamed)
{
    // Needed because NarrowGivenPaths never resets the count.
    if (pUnnamed)
        *pUnnamed = 0;
    return NarrowGivenPaths(WidePathsFromCommandLine(commandLine), pUnnamed);
}
