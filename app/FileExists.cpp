// Whether a path names anything on disk.
#include "FileExists.h"

BOOL FileExists(LPCTSTR pszPath)
{
    return ::GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES;
}
