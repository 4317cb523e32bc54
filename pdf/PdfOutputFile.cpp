// The file one document is written to: its bytes counted, a failed write remembered, and a large
// write that can end early on a stop and be taken back.
#include "PdfOutputFile.h"

#include "SystemPath.h"

#include <cstring>

namespace {

// Small objects gather here; a picture's bytes go past it straight to the file.
constexpr size_t kBufferBytes = size_t{64} << 10;
// A piece is written in a few milliseconds, so a stop is seen soon even inside a huge picture.
constexpr size_t kPieceBytes = size_t{4} << 20;

}  // namespace

CPdfOutputFile::~CPdfOutputFile()
{
    if (IsOpen())
        CloseHandle(m_handle);
}

bool CPdfOutputFile::Create(const std::string& path)
{
    if (IsOpen())
        return false;
    m_handle = OpenFileHandle(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    m_buffer.reserve(kBufferBytes);
    m_size = 0;
    m_failed = false;
    m_cut = false;
    return IsOpen();
}

void CPdfOutputFile::Write(const void* bytes, size_t count)
{
    m_size += count;
    if (m_failed || count == 0)
        return;
    if (!IsOpen()) {
        m_failed = true;
        return;
    }
    const unsigned char* data = static_cast<const unsigned char*>(bytes);
    if (m_buffer.size() + count <= kBufferBytes) {
        m_buffer.insert(m_buffer.end(), data, data + count);
        return;
    }
    if (!Flush() || !WriteThrough(data, count, true))
        m_failed = true;
}

bool CPdfOutputFile::WriteThrough(const unsigned char* bytes, size_t count, bool stoppable)
{
    for (size_t done = 0; done < count;) {
        if (stoppable && m_stop && *m_stop) {
            m_cut = true;
            return false;
        }
        const size_t piece = count - done < kPieceBytes ? count - done : kPieceBytes;
        DWORD written = 0;
        if (!WriteFile(m_handle, bytes + done, static_cast<DWORD>(piece), &written, nullptr) || written != piece)
            return false;
        done += piece;
    }
    return true;
}

bool CPdfOutputFile::Flush()
{
    if (!m_failed && !m_buffer.empty()) {
        // Never cut: the buffer may hold the end of a page already added.
        if (!IsOpen() || !WriteThrough(m_buffer.data(), m_buffer.size(), false))
            m_failed = true;
        m_buffer.clear();
    }
    if (!IsOpen())
        m_failed = true;
    return !m_failed;
}

bool CPdfOutputFile::Rewind(unsigned long long offset)
{
    if (!IsOpen() || offset > m_size)
        return false;
    // What is still buffered was meant to follow what reached the file; it is part of what goes.
    const unsigned long long buffered = m_buffer.size();
    const unsigned long long onDisk = m_size - buffered;
    if (offset >= onDisk) {
        m_buffer.resize(static_cast<size_t>(offset - onDisk));
        m_size = offset;
        m_failed = false;
        m_cut = false;
        return true;
    }
    m_buffer.clear();
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(m_handle, position, nullptr, FILE_BEGIN) || !SetEndOfFile(m_handle)) {
        m_failed = true;
        return false;
    }
    m_size = offset;
    m_failed = false;
    m_cut = false;
    return true;
}

bool CPdfOutputFile::Close()
{
    if (!IsOpen())
        return false;
    const bool flushed = Flush();
    const bool closed = CloseHandle(m_handle) != 0;
    m_handle = INVALID_HANDLE_VALUE;
    return flushed && closed;
}
