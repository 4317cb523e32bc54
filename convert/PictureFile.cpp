// One picture's file, read once into memory.
#include "PictureFile.h"

#include "SystemPath.h"

namespace {

// A piece takes a few milliseconds from a local disk, so a stop is seen soon even in a huge file.
constexpr DWORD kPieceBytes = 4u << 20;

ConvertProblem ProblemOfOpenError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        return ConvertProblem::NotFound;
    default:
        return ConvertProblem::CannotRead;
    }
}

}  // namespace

CPictureFile::~CPictureFile()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
}

ConvertProblem CPictureFile::Open(const std::string& path)
{
    // Others may go on reading and writing it: what counts is the bytes read here.
    m_handle = OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN);
    if (m_handle == INVALID_HANDLE_VALUE)
        return ProblemOfOpenError(GetLastError());
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_handle, &size) || size.QuadPart < 0)
        return ConvertProblem::CannotRead;
    if (static_cast<unsigned long long>(size.QuadPart) > kLargestPictureFile)
        return ConvertProblem::TooLarge;
    m_size = static_cast<size_t>(size.QuadPart);
    return ConvertProblem::None;
}

bool CPictureFile::ReadAll(unsigned char* bytes, const std::atomic<bool>& stop)
{
    size_t done = 0;
    while (done < m_size) {
        if (stop)
            return false;
        const DWORD wanted = static_cast<DWORD>(m_size - done < kPieceBytes ? m_size - done : kPieceBytes);
        DWORD got = 0;
        if (!ReadFile(m_handle, bytes + done, wanted, &got, nullptr) || got == 0)
            return false;
        done += got;
    }
    return true;
}
