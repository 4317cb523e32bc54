// File names as the program holds them, 8-bit text in the process's code page (UTF-8 under the
// manifest), turned into what the system's wide calls take: every name Windows allows, and paths
// past MAX_PATH, which the 8-bit calls cannot reach.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

// UTF-16 of a text in the process's code page.
std::wstring WideFromNarrow(const char* text);
// The same for the first `length` bytes of a text.
std::wstring WideFromNarrow(const char* text, int length);
// And back. *pLossy, when given, says whether a character had no form in that code page (where the
// system ignored the manifest's UTF-8) or the text was not valid UTF-16 (a lone surrogate).
std::string NarrowFromWide(const wchar_t* text, bool* pLossy = nullptr);

// The full path to give the wide calls. From MAX_PATH characters on it carries the \\?\ prefix
// (\\?\UNC\ for a share), which lifts the limit; a relative path is made full first, since the
// prefix turns off the system's own parsing of "." and "..".
std::wstring SystemPath(const char* path);

// The full path of a name as the program holds it ("D:out.pdf" in drive D's current folder, ".."
// resolved), without the \\?\ prefix; the name as it is when the system cannot make it full.
std::string FullPathName(const std::string& path);
// The same for a wide name, which keeps every name Windows allows.
std::wstring FullWidePath(const wchar_t* path);

// _wfopen and CreateFileW over SystemPath.
FILE* OpenFileStream(const char* path, const wchar_t* mode);
HANDLE OpenFileHandle(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes);
// GetFileAttributesW over SystemPath: INVALID_FILE_ATTRIBUTES when the name names nothing.
DWORD PathAttributes(const char* path);
