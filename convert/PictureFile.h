// One picture's file, read once into memory: the bytes that are inspected are the bytes that go
// into the PDF.
#pragma once
#include "ConvertEvents.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

// A larger file is refused unread: no real JPEG comes near it, and a 32-bit process could not hold it
// beside the decoder.
constexpr unsigned long long kLargestPictureFile = 1ull << 30;

class CPictureFile {
public:
    CPictureFile() = default;
    ~CPictureFile();
    CPictureFile(const CPictureFile&) = delete;
    CPictureFile& operator=(const CPictureFile&) = delete;

    // NotFound, CannotRead, DriveNotAnswering or TooLarge, or None when it is open and Size() is
    // known. A file that tells no size (a pipe or a device says 0) is known only at the end of its
    // data, so it is read here, as ReadAll reads (NotEnoughMemory when it outgrows the memory).
    ConvertProblem Open(const std::string& path, const std::atomic<bool>& stop);
    size_t Size() const { return m_size; }
    // Reads Size() bytes in pieces; a read that does not answer is given up within 50 ms of stop
    // being set. None when whole; CannotRead when stopped (stop tells) or when the read failed or
    // came short (the file changed under us); DriveNotAnswering when its drive went away.
    ConvertProblem ReadAll(unsigned char* bytes, const std::atomic<bool>& stop);

private:
    ConvertProblem ReadToEnd(const std::atomic<bool>& stop);
    ConvertProblem ReadPiece(size_t offset, unsigned char* bytes, DWORD wanted, DWORD* got,
                             const std::atomic<bool>& stop);

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    HANDLE m_readDone = nullptr;  // the event of the read under way
    size_t m_size = 0;
    std::unique_ptr<unsigned char[]> m_readAhead;  // the data of a file that told no size
};
