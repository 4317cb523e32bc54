// The PDF written under a temporary name beside the output, and put in place at the end.
#include "TemporaryOutput.h"

#include "SystemPath.h"

#include <cstdio>

namespace {

// The folder part of a path, with its last separator; empty for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// A short name, so that it fits wherever the output's own name fits.
std::string CandidateName(unsigned attempt)
{
    char name[64];
    snprintf(name, sizeof name, "~quillbay-%lx-%x.tmp", GetCurrentProcessId(), static_cast<unsigned>(GetTickCount() + attempt));
    return name;
}

}  // namespace

CTemporaryOutput::CTemporaryOutput(const std::string& outputPath) : m_outputPath(outputPath) {}

CTemporaryOutput::~CTemporaryOutput()
{
    Discard();
}

bool CTemporaryOutput::Create()
{
    const std::string folder = FolderOf(m_outputPath);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = folder + CandidateName(attempt);
        HANDLE handle = OpenFileHandle(candidate.c_str(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            m_temporaryPath = candidate;
            m_exists = true;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

bool CTemporaryOutput::PutInPlace()
{
    if (!m_exists || !MoveKeptOutput(m_temporaryPath, m_outputPath))
        return false;
    m_exists = false;
    return true;
}

void CTemporaryOutput::Discard()
{
    if (m_exists)
        DeleteFileW(SystemPath(m_temporaryPath.c_str()).c_str());
    m_exists = false;
}

std::string CTemporaryOutput::Keep()
{
    m_exists = false;
    return m_temporaryPath;
}

bool IsHeldOpenElsewhere(const std::string& path)
{
    // Replacing a file needs it free of every other handle, whatever their sharing: asking for it
    // alone, with the access a replacement takes, meets exactly the handles that would stop it.
    HANDLE handle = OpenFileHandle(path.c_str(), DELETE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool MoveKeptOutput(const std::string& keptPath, const std::string& outputPath)
{
    // Copied and deleted when the new name is on another drive (a Save As elsewhere).
    return MoveFileExW(SystemPath(keptPath.c_str()).c_str(), SystemPath(outputPath.c_str()).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

unsigned long long FileSizeOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(SystemPath(path.c_str()).c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
