// Whether a path names anything on disk.
#include "FileExists.h"

#include "SystemPath.h"

BOOL FileExists(LPCTSTR pszPath)
{
    // The wide call, so that an output past MAX_PATH still brings the replace question.
    return PathAttributes(pszPath) != INVALID_FILE_ATTRIBUTES;
}
