// A path's folder and name.
#include "PathParts.h"

#include <windows.h>

namespace {

// One forward scan finds two offsets, and SplitPath cuts the path at them, dropping the separators
// in between unless they belong to a root. The scan runs from the front because only there can a
// double-byte character be told from a separator and stepped over whole. JoinPath adds a backslash
// only where the folder doesn't already end in a separator or colon.
const char kLongPathPrefix[] = "\\\\?\\";
const size_t kLongPathPrefixLength = sizeof kLongPathPrefix - 1;

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where the folder's last run of separators starts, and where the name starts.
struct Split {
    size_t separatorsStart = 0;
    size_t nameStart = 0;
};

Split FindSplit(const std::string& path, unsigned codePage)
{
    const bool longPath = path.compare(0, kLongPathPrefixLength, kLongPathPrefix) == 0;
    const size_t driveAt = longPath ? kLongPathPrefixLength : 0;
    Split split;
    // With no separator after it the colon is the split: "D:out.pdf" gives 2 and 2.
    if (path.size() > driveAt + 1 && IsDriveLetter(path[driveAt]) && path[driveAt + 1] == ':')
        split.separatorsStart = split.nameStart = driveAt + 2;
    bool afterSeparator = false;
    for (size_t at = 0; at < path.size(); ++at) {
        const char c = path[at];
        const bool separator = c == '\\' || (c == '/' && !longPath);
        if (separator) {
            // Only a run's first separator sets its start, so "a//b" gives 1 and 3: folder "a",
            // name "b".
            if (!afterSeparator)
                split.separatorsStart = at;
            split.nameStart = at + 1;
        } else if (at + 1 < path.size() && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(c))) {
            ++at;
        }
        afterSeparator = separator;
    }
    return split;
}

}  // namespace

PathParts SplitPath(const std::string& path)
{
    return SplitPath(path, CP_ACP);
}

PathParts SplitPath(const std::string& path, unsigned codePage)
{
    const Split split = FindSplit(path, codePage);
    // A root keeps its separators: "C:\" and "\" name other places than "C:" and "".
    const bool root = split.separatorsStart == 0 || path[split.separatorsStart - 1] == ':';
    // "C:\a.jpg" gives 2 and 3, and the colon before 2 makes the folder "C:\".
    const size_t folderEnd = root ? split.nameStart : split.separatorsStart;
    return PathParts{path.substr(0, folderEnd), path.substr(split.nameStart)};
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    const char last = folder.back();
    if (last == '\\' || last == '/' || last == ':')
        return folder + name;
    return folder + "\\" + name;
}
