// Whether a path names anything on disk.
#pragma once
#include <windows.h>

// TRUE for any existing file or folder.
BOOL FileExists(LPCTSTR pszPath);
