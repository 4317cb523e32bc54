// A folder's pictures through the wide find calls, so that long paths and any names are found.
#include "FolderPictures.h"

#include "ExplorerOrder.h"
#include "PathParts.h"
#include "PictureNames.h"
#include "SystemPath.h"

#include <windows.h>

#include <memory>

namespace {

// Closes with FindClose, since a find handle must not go to CloseHandle.
struct FindCloser {
    void operator()(HANDLE find) const { FindClose(find); }
};
using ScopedFind = std::unique_ptr<void, FindCloser>;

}  // namespace

FolderPictures ListFolderPictures(const char* folder)
{
    FolderPictures result;
    const std::wstring pattern = SystemPath(JoinPath(folder, "*").c_str());
    const DWORD attributes = PathAttributes(folder);
    // A missing path or a plain file ends here with listed still false, so a later
    // ERROR_FILE_NOT_FOUND can only concern an existing folder.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return result;
    WIN32_FIND_DATAW found;
    HANDLE handle = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        // A drive's empty root has not even "." to find.
        result.listed = GetLastError() == ERROR_FILE_NOT_FOUND;
        return result;
    }
    // Wrapped only after the check above: INVALID_HANDLE_VALUE is not null, so the deleter would
    // run on it.
    ScopedFind find(handle);
    result.listed = true;
    do {
        // The directory test also drops "." and "..", and a subfolder named like a picture.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsPictureName(found.cFileName))
            continue;
        bool lossy = false;
        std::string name = NarrowFromWide(found.cFileName, &lossy);
        // A name altered by the conversion would no longer lead to its file, so it is counted
        // instead of listed.
        if (lossy) {
            ++result.unnamedFiles;
            continue;
        }
        result.paths.push_back(JoinPath(folder, name));
    } while (FindNextFileW(find.get(), &found));
    SortExplorerOrder(result.paths);
    return result;
}
