// File names turned into what the system's wide calls take.
#include "SystemPath.h"

#include <cstring>
#include <vector>

namespace {

bool HasPrefix(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, wcslen(prefix), prefix) == 0;
}

}  // namespace

std::wstring WideFromNarrow(const char* text)
{
    return WideFromNarrow(text, text ? static_cast<int>(strlen(text)) : 0);
}

std::wstring WideFromNarrow(const char* text, int length)
{
    if (!text || length <= 0)
        return std::wstring();
    int wideLength = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (wideLength <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, &wide[0], wideLength);
    return wide;
}

std::string NarrowFromWide(const wchar_t* text, bool* pLossy)
{
    if (pLossy)
        *pLossy = false;
    if (!text || !*text)
        return std::string();
    // UTF-8 takes no default-character arguments: every character has its form there, and only a
    // lone surrogate, which names no character, is lost.
    const bool utf8 = GetACP() == CP_UTF8;
    if (utf8 && pLossy && WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr) == 0)
        *pLossy = true;
    BOOL usedDefault = FALSE;
    BOOL* pUsedDefault = utf8 ? nullptr : &usedDefault;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int length = WideCharToMultiByte(CP_ACP, flags, text, -1, nullptr, 0, nullptr, pUsedDefault);
    if (length <= 1)
        return std::string();
    std::string narrow(static_cast<size_t>(length - 1), '\0');
    WideCharToMultiByte(CP_ACP, flags, text, -1, &narrow[0], length, nullptr, pUsedDefault);
    if (pLossy && usedDefault)
        *pLossy = true;
    return narrow;
}

std::wstring SystemPath(const char* path)
{
    std::wstring wide = WideFromNarrow(path);
    if (wide.empty() || HasPrefix(wide, L"\\\\?\\"))
        return wide;
    std::wstring full = FullWidePath(wide.c_str());
    if (full.size() < MAX_PATH)
        return full;
    if (HasPrefix(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring FullWidePath(const wchar_t* path)
{
    // Never asked for the size alone: for a drive-relative name whose drive is not the current one,
    // Wine then reads the drive's folder ("=C:") into a block of the size given and writes its
    // closing backslash past the end, over whatever the heap put there. Most paths fit the first
    // buffer; a longer one is asked for again with room for the longest path the system has (one
    // more character would pass the 65,535 bytes a system string can count).
    wchar_t first[1024];
    DWORD length = GetFullPathNameW(path, ARRAYSIZE(first), first, nullptr);
    if (length == 0)
        return path;
    if (length < ARRAYSIZE(first))
        return std::wstring(first, length);
    constexpr DWORD kLongestPath = 32767;
    std::vector<wchar_t> buffer(kLongestPath);
    length = GetFullPathNameW(path, kLongestPath, buffer.data(), nullptr);
    if (length == 0 || length >= kLongestPath)
        return path;
    return std::wstring(buffer.data(), length);
}

std::string FullPathName(const std::string& path)
{
    const std::wstring wide = WideFromNarrow(path.c_str());
    if (wide.empty())
        return path;
    bool lossy = false;
    std::string full = NarrowFromWide(FullWidePath(wide.c_str()).c_str(), &lossy);
    return lossy || full.empty() ? path : full;
}

FILE* OpenFileStream(const char* path, const wchar_t* mode)
{
    return _wfopen(SystemPath(path).c_str(), mode);
}

HANDLE OpenFileHandle(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes)
{
    return CreateFileW(SystemPath(path).c_str(), access, share, nullptr, disposition, attributes, nullptr);
}

DWORD PathAttributes(const char* path)
{
    return GetFileAttributesW(SystemPath(path).c_str());
}
