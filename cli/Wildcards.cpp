// Wildcards expanded through the system's search, over the wide calls for any name and length, each
// long name matched again.
#include "Wildcards.h"

#include "ExplorerOrder.h"
#include "PathParts.h"
#include "PictureNames.h"
#include "SystemPath.h"

#include <windows.h>

#include <algorithm>

namespace {

// Expands a pattern such as pics\*.png into the paths of the pictures it matches. FilesMatching
// splits off the folder, lets the system's search propose entries, and keeps a file only if its
// name passes both IsPictureName and NameMatchesPattern. The two HasWildcard checks look at the
// text alone; both divide the path at LastPartStart, one taking the last part and the other what
// stands before it.
const char kLongPathPrefix[] = "\\\\?\\";

// Counts back from the end, so it relies on the name being the path's tail: pics\*.png with the
// name *.png gives 10 - 5 = 5.
size_t LastPartStart(const std::string& path)
{
    return path.size() - SplitPath(path).name.size();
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
    // With nothing found this is npos, the largest size_t, which is never below end.
    return path.find_first_of("*?", begin) < end;
}

// Owns the search handle, so that every return closes it; copying is off because two owners would
// close it twice.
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

// The invariant locale keeps the result the same for every user's language. The length is passed
// without a terminator, so success returns exactly that length; on failure the text stays as it
// was and its case then counts.
std::wstring Uppercase(const std::wstring& text)
{
    if (text.empty())
        return text;
    const int length = static_cast<int>(text.size());
    std::wstring upper(text.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), length, &upper[0], length, nullptr,
                      nullptr, 0) != length)
        return text;
    return upper;
}

// * and ? over the whole name; a * that fails goes back to take one more character.
bool Matches(const std::wstring& name, const std::wstring& pattern)
{
    size_t at = 0, from = 0;
    size_t star = std::wstring::npos, starAt = 0;
    while (at < name.size()) {
        if (from < pattern.size() && (pattern[from] == L'?' || pattern[from] == name[at])) {
            ++at;
            ++from;
        } else if (from < pattern.size() && pattern[from] == L'*') {
            // Remembers the * and first lets it take nothing. ABAC against *AC: A fits, B is not
            // C, so the * takes A, then B, and AC fits the rest.
            star = from++;
            starAt = at;
        } else if (star != std::wstring::npos) {
            from = star + 1;
            at = ++starAt;
        } else {
            return false;
        }
    }
    // The name is used up, and a * left over may stand for nothing: A fits A**.
    while (from < pattern.size() && pattern[from] == L'*')
        ++from;
    return from == pattern.size();
}

}  // namespace

bool NameMatchesPattern(const std::wstring& name, const std::wstring& pattern)
{
    if (pattern == L"*.*")
        return true;
    return Matches(Uppercase(name), Uppercase(pattern));
}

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
    const PathParts parts = SplitPath(pattern);
    const std::wstring namePattern = WideFromNarrow(parts.name.c_str());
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
        // continue goes to the loop's condition, so a skipped entry still moves the search on.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsPictureName(found.cFileName) ||
            !NameMatchesPattern(found.cFileName, namePattern))
            continue;
        bool lossy = false;
        std::string name = NarrowFromWide(found.cFileName, &lossy);
        // A name that lost characters would no longer lead to its file, so it is counted, not
        // listed.
        if (lossy)
            ++matches.unnamedFiles;
        else
            matches.paths.push_back(JoinPath(parts.folder, name));
    } while (FindNextFileW(search.Get(), &found));
    SortExplorerOrder(matches.paths);
    return matches;
}
