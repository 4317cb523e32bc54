// WM_COPYDATA's bytes between two Quillbay processes: made by the start that hands its paths over,
// read, and checked, by the window.
#include "HandoffMessage.h"

#include "CommandLine.h"

#include <cstdint>
#include <cstring>

namespace {

// The longest command line holds no more names than this.
const uint32_t kMostUnnamed = 32767;

// "X:\..." or "\\server\..." (and "\\?\..."): a relative path would be taken from the receiving
// window's current folder, not the sender's.
bool IsFullPath(const std::wstring& path)
{
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'))
        return (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
    return path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
}

// Empty when the bytes are not UTF-8 throughout.
std::wstring WideFromUtf8(const char* text, int length)
{
    int needed = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
    if (needed <= 0)
        return std::wstring();
    std::wstring wide(needed, L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, &wide[0], needed);
    return wide;
}

}  // namespace

std::vector<char> MakeHandoff(const std::vector<std::wstring>& fullPaths)
{
    std::vector<char> message(sizeof(uint32_t));
    uint32_t unnamed = 0;
    for (const std::wstring& path : fullPaths) {
        const int length = static_cast<int>(path.size());
        int needed = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path.data(), length, nullptr, 0,
                                           nullptr, nullptr);
        if (needed <= 0) {
            ++unnamed;
            continue;
        }
        const size_t at = message.size();
        message.resize(at + needed + 1, '\0');
        ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path.data(), length, &message[at], needed, nullptr,
                              nullptr);
    }
    std::memcpy(message.data(), &unnamed, sizeof unnamed);
    return message;
}

bool ReadHandoff(const COPYDATASTRUCT* data, HandedPaths* handed)
{
    if (!data || data->dwData != kHandoffKind || !data->lpData || data->cbData < sizeof(uint32_t) ||
        data->cbData > kLargestHandoff)
        return false;
    const char* bytes = static_cast<const char*>(data->lpData);
    const char* end = bytes + data->cbData;
    uint32_t unnamed = 0;
    std::memcpy(&unnamed, bytes, sizeof unnamed);
    const char* next = bytes + sizeof unnamed;
    if (unnamed > kMostUnnamed || (next == end && unnamed == 0) || (next != end && end[-1] != '\0'))
        return false;

    std::vector<std::wstring> paths;
    while (next != end) {
        const size_t length = std::strlen(next);  // the last byte is a zero: this stays inside
        std::wstring path = WideFromUtf8(next, static_cast<int>(length));
        if (path.empty() || !IsFullPath(path))
            return false;
        paths.push_back(path);
        next += length + 1;
    }
    handed->unnamed = static_cast<int>(unnamed);
    handed->paths = NarrowGivenPaths(paths, &handed->unnamed);
    return true;
}
