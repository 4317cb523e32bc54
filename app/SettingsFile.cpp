// Reading and writing the settings file through the wide calls, with a temporary file that then
// replaces the old one, so that a failed write never leaves half a file.
#include "SettingsFile.h"

#include "PathParts.h"
#include "SettingsText.h"
#include "SystemPath.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

namespace {

// Settings are a few hundred bytes: anything larger is not ours.
const DWORD kLargestSettingsFile = 64 * 1024;
const char kUtf8Bom[] = "\xEF\xBB\xBF";

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using ScopedHandle = std::unique_ptr<void, HandleCloser>;

ScopedHandle Open(const std::string& path, DWORD access, DWORD disposition)
{
    HANDLE handle = OpenFileHandle(path.c_str(), access, FILE_SHARE_READ, disposition, FILE_ATTRIBUTE_NORMAL);
    return ScopedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// The file is UTF-8 whatever the process code page is, so that it reads the same on every system.
std::string Utf8FromProgramText(const std::string& text)
{
    std::wstring wide = WideFromNarrow(text.c_str());
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), &utf8[0], length, nullptr, nullptr);
    return utf8;
}

std::string ProgramTextFromUtf8(const std::string& utf8)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), &wide[0], length);
    return NarrowFromWide(wide.c_str());
}

}  // namespace

std::string DefaultSettingsPath()
{
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder))) {
        CoTaskMemFree(folder);
        return std::string();
    }
    std::string path = NarrowFromWide(folder) + "\\Quillbay\\settings.txt";
    CoTaskMemFree(folder);
    return path;
}

Settings LoadSettings(const std::string& path)
{
    ScopedHandle file = Open(path, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kLargestSettingsFile)
        return Settings();
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr))
        return Settings();
    bytes.resize(read);
    if (bytes.compare(0, 3, kUtf8Bom) == 0)
        bytes.erase(0, 3);
    return ParseSettings(ProgramTextFromUtf8(bytes));
}

bool SaveSettings(const Settings& settings, const std::string& path)
{
    if (path.empty())
        return false;
    // Windows refuses to replace a read-only file, Wine does not: a file the user made read-only
    // stays as it is either way.
    const DWORD attributes = PathAttributes(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    CreateDirectoryW(SystemPath(SplitPath(path).folder.c_str()).c_str(), nullptr);

    // One temporary name per process: two windows closing at once do not write into each other's.
    const std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    const std::string bytes = Utf8FromProgramText(FormatSettings(settings));
    bool written = false;
    {
        ScopedHandle file = Open(temporary, GENERIC_WRITE, CREATE_ALWAYS);
        DWORD wrote = 0;
        written = file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
                  wrote == bytes.size() && FlushFileBuffers(file.get());
    }
    if (written && MoveFileExW(SystemPath(temporary.c_str()).c_str(), SystemPath(path.c_str()).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(SystemPath(temporary.c_str()).c_str());
    return false;
}
