// A fresh folder under the Windows temp path, removed with everything in it when the object goes.
#include "TempDir.h"

#include "SystemPath.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace {

// Wide and prefixed: the tests leave names of every script and paths past MAX_PATH behind.
void RemoveTree(const std::wstring& dir)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = dir + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(dir.c_str());
}

}  // namespace

TempDir::TempDir()
{
    static std::atomic<unsigned> s_counter{0};
    char base[MAX_PATH + 1];
    const DWORD baseLength = GetTempPathA(sizeof base, base);
    if (baseLength == 0 || baseLength >= sizeof base)
        throw std::runtime_error("TempDir: no usable temporary folder");
    // Names left by an earlier process of the same id are skipped; any other failure is final.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = std::string(base) + "quillbay-test-" + std::to_string(GetCurrentProcessId()) +
                                 "-" + std::to_string(s_counter++);
        if (CreateDirectoryA(name.c_str(), nullptr)) {
            m_path = name;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("TempDir: cannot make " + name + ": error " + std::to_string(GetLastError()));
    }
    throw std::runtime_error(std::string("TempDir: every name tried under ") + base + " exists");
}

TempDir::~TempDir()
{
    RemoveTree(SystemPath(m_path.c_str()));
}
