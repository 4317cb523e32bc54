// One picture's file, read once into memory.
#include "PictureFile.h"

#include "SystemPath.h"

#include <cstring>
#include <new>

namespace {

// A piece takes a few milliseconds from a local disk, so a stop is seen soon even in a huge file.
constexpr DWORD kPieceBytes = 4u << 20;
// The first memory for a file that told no size; it doubles as the data comes.
constexpr size_t kFirstReadAhead = size_t{64} << 10;
// How often a read that has not answered looks at the stop flag.
constexpr DWORD kStopPollMilliseconds = 50;

// The errors of a drive that went away under the read: a network share lost, a disk pulled out.
bool DriveStoppedAnswering(DWORD error)
{
    switch (error) {
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_SEM_TIMEOUT:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_BAD_NET_RESP:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_OPERATION_ABORTED:  // the system gave up on it (our own stop is told apart)
        return true;
    default:
        return false;
    }
}

// A pipe's writer that closed its end ends the data as the end of a file does.
bool EndOfData(DWORD error)
{
    return error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE;
}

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
    if (m_readDone)
        CloseHandle(m_readDone);
}

ConvertProblem CPictureFile::Open(const std::string& path, const std::atomic<bool>& stop)
{
    // Others may go on reading and writing it: what counts is the bytes read here. Overlapped, so
    // that a read a drive no longer answers can be given up when the run stops.
    m_handle = OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OVERLAPPED);
    if (m_handle == INVALID_HANDLE_VALUE)
        return DriveStoppedAnswering(GetLastError()) ? ConvertProblem::DriveNotAnswering
                                                     : ProblemOfOpenError(GetLastError());
    m_readDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_readDone)
        return ConvertProblem::CannotRead;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_handle, &size) || size.QuadPart < 0)
        return ConvertProblem::CannotRead;
    if (static_cast<unsigned long long>(size.QuadPart) > kLargestPictureFile)
        return ConvertProblem::TooLarge;
    m_size = static_cast<size_t>(size.QuadPart);
    // An empty file ends at once; a pipe or a device may hold data all the same.
    return m_size == 0 ? ReadToEnd(stop) : ConvertProblem::None;
}

// Reads until the data ends, into memory that grows as it comes, up to one byte past the largest
// file taken, which tells a larger one.
ConvertProblem CPictureFile::ReadToEnd(const std::atomic<bool>& stop)
{
    size_t capacity = 0;
    size_t done = 0;
    for (;;) {
        if (stop)
            return ConvertProblem::CannotRead;
        if (done == capacity) {
            if (capacity > kLargestPictureFile)
                return ConvertProblem::TooLarge;
            const unsigned long long grown = capacity == 0 ? kFirstReadAhead : 2ull * capacity;
            const size_t larger = static_cast<size_t>(grown < kLargestPictureFile + 1 ? grown : kLargestPictureFile + 1);
            std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[larger]);
            if (!bytes)
                return ConvertProblem::NotEnoughMemory;
            if (done > 0)
                std::memcpy(bytes.get(), m_readAhead.get(), done);
            m_readAhead = std::move(bytes);
            capacity = larger;
        }
        const DWORD wanted = static_cast<DWORD>(capacity - done < kPieceBytes ? capacity - done : kPieceBytes);
        DWORD got = 0;
        const ConvertProblem problem = ReadPiece(done, m_readAhead.get() + done, wanted, &got, stop);
        if (problem != ConvertProblem::None)
            return problem;
        if (got == 0)
            break;
        done += got;
    }
    m_size = done;
    return ConvertProblem::None;
}

ConvertProblem CPictureFile::ReadAll(unsigned char* bytes, const std::atomic<bool>& stop)
{
    if (m_readAhead) {
        std::memcpy(bytes, m_readAhead.get(), m_size);
        m_readAhead.reset();
        return ConvertProblem::None;
    }
    size_t done = 0;
    while (done < m_size) {
        if (stop)
            return ConvertProblem::CannotRead;
        const DWORD wanted = static_cast<DWORD>(m_size - done < kPieceBytes ? m_size - done : kPieceBytes);
        DWORD got = 0;
        const ConvertProblem problem = ReadPiece(done, bytes + done, wanted, &got, stop);
        if (problem != ConvertProblem::None)
            return problem;
        if (got == 0)  // the file is shorter than it was: it changed under us
            return ConvertProblem::CannotRead;
        done += got;
    }
    return ConvertProblem::None;
}

ConvertProblem CPictureFile::ReadPiece(size_t offset, unsigned char* bytes, DWORD wanted, DWORD* got,
                                       const std::atomic<bool>& stop)
{
    OVERLAPPED request = {};
    request.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFFu);
    request.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
    request.hEvent = m_readDone;
    ResetEvent(m_readDone);
    if (!ReadFile(m_handle, bytes, wanted, nullptr, &request) && GetLastError() != ERROR_IO_PENDING)
        return EndOfData(GetLastError())               ? ConvertProblem::None
               : DriveStoppedAnswering(GetLastError()) ? ConvertProblem::DriveNotAnswering
                                                       : ConvertProblem::CannotRead;
    while (WaitForSingleObject(m_readDone, kStopPollMilliseconds) == WAIT_TIMEOUT) {
        if (stop) {
            // The buffer is the read's until it has ended, cancelled.
            CancelIoEx(m_handle, &request);
            GetOverlappedResult(m_handle, &request, got, TRUE);
            return ConvertProblem::CannotRead;
        }
    }
    if (GetOverlappedResult(m_handle, &request, got, FALSE))
        return ConvertProblem::None;
    const DWORD error = GetLastError();
    if (EndOfData(error)) {
        *got = 0;
        return ConvertProblem::None;
    }
    return DriveStoppedAnswering(error) ? ConvertProblem::DriveNotAnswering : ConvertProblem::CannotRead;
}
