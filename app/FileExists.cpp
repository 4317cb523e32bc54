// Whether a path names anything on disk.
#include "FileExists.h"

#include "SystemPath.h"

BOOL FileExists(LPCTSTR pszPath)
{
    return PathAttributes(pszPath) != INVALID_FILE_ATTRIBUTES;
}
