// Wildcards expanded through the system's own matching, over the wide calls for any name and length.
#include "Wildcards.h"

#include "ExplorerOrder.h"
#include "SystemPath.h"

#include <windows.h>

#include <algorithm>

namespace {

const char kLongPathPrefix[] = "\\\\?\\";

size_t LastPartStart(const std::string& path)
{
    size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

// Where the parts that may be patterns start: after a \\?\ prefix, whose ? is no wildcard.
size_t PatternTextStart(const std::string& path)
{
    return path.compare(0, sizeof kLongPathPrefix - 1, kLongPathPrefix) == 0 ? sizeof kLongPathPrefix - 1 : 0;
}

bool HasWildcardBetween(const std::string& path, size_t begin, size_t end)
{
    if (begin >= end)
        return false;
    return path.find_first_of("*?", begin) < end;
}

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : m_handle(handle) {}
    ~FindHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            FindClose(m_handle);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

}  // namespace

bool HasWildcard(const std::string& path)
{
    return HasWildcardBetween(path, std::max(LastPartStart(path), PatternTextStart(path)), path.size());
}

bool HasWildcardInFolder(const std::string& path)
{
    return HasWildcardBetween(path, PatternTextStart(path), LastPartStart(path));
}

PatternMatches FilesMatching(const std::string& pattern)
{
    PatternMatches matches;
    const std::string folderPart = pattern.substr(0, LastPartStart(pattern));
    WIN32_FIND_DATAW found;
    FindHandle search(FindFirstFileExW(SystemPath(pattern.c_str()).c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0));
    if (search.Get() == INVALID_HANDLE_VALUE) {
        // No match at all is a readable folder with nothing in it that matches.
        DWORD error = GetLastError();
        matches.listed = error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
        return matches;
    }
    matches.listed = true;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        bool lossy = false;
        std::string name = NarrowFromWide(found.cFileName, &lossy);
        if (lossy)
            ++matches.unnamedFiles;
        else
            matches.paths.push_back(folderPart + name);
    } while (FindNextFileW(search.Get(), &found));
    SortExplorerOrder(matches.paths);
    return matches;
}
