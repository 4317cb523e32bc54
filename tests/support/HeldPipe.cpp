// A host FIFO held open for writing.
#include "HeldPipe.h"

#include "HostTools.h"

HeldPipe::HeldPipe(const std::string& path) : m_path(path)
{
    if (RunHostTool("mkfifo " + ShellQuote(UnixPathOf(path))).exitCode != 0)
        return;
    // Wine opens a FIFO without waiting for the other end. Asked for reading too, the write end stays
    // held even when no reader has it open yet, where write alone would be refused.
    m_handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
}

bool HeldPipe::Write(const std::string& bytes)
{
    DWORD written = 0;
    return WriteFile(m_handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

void HeldPipe::LetGo()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}
