// A drive-relative name made to mean a folder of the test's.
#include "DriveFolder.h"

#include "SystemPath.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace {

std::wstring CurrentFolder()
{
    // The sizing call already counts the terminator; the extra element means that even a result of
    // 0 leaves one zeroed character, and so an empty string.
    std::vector<wchar_t> buffer(GetCurrentDirectoryW(0, nullptr) + 1);
    GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    return buffer.data();
}

}  // namespace

DriveFolder::DriveFolder(const std::string& folder) : m_drive(folder.substr(0, 2)), m_oldCurrent(CurrentFolder())
{
    if (folder.size() < 3 || folder[1] != ':')
        throw std::runtime_error("not a folder on a drive: " + folder);
    const DWORD drives = GetLogicalDrives();
    bool moved = false;
    // Z is tried first and C last, A and B not at all. A drive that is listed but cannot be
    // entered, such as one without a disc, just passes the turn to the next letter.
    for (wchar_t letter = L'Z'; letter >= L'C' && !moved; --letter) {
        const std::wstring root = std::wstring(1, letter) + L":\\";
        // Bit 0 of the mask is drive A, so C is tested with 1 << 2.
        if (towupper(letter) != towupper(static_cast<wchar_t>(folder[0])) && (drives & (1u << (letter - L'A'))))
            moved = SetCurrentDirectoryW(root.c_str()) != FALSE;
    }
    if (!moved)
        throw std::runtime_error("no other drive to make current");
    // The hidden "=C:" variable holds drive C's current folder while another drive is current.
    const std::wstring variable = L"=" + WideFromNarrow(m_drive.c_str());
    SetEnvironmentVariableW(variable.c_str(), WideFromNarrow(folder.c_str()).c_str());
}

DriveFolder::~DriveFolder()
{
    // A null value deletes the variable.
    SetEnvironmentVariableW((L"=" + WideFromNarrow(m_drive.c_str())).c_str(), nullptr);
    SetCurrentDirectoryW(m_oldCurrent.c_str());
}

std::string DriveFolder::Relative(const std::string& name) const
{
    return m_drive + name;
}
