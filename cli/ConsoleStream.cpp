// Standard output or standard error, written as text.
#include "ConsoleStream.h"

#include "SystemPath.h"

ConsoleStream::ConsoleStream(DWORD standardHandle) : m_handle(GetStdHandle(standardHandle))
{
    DWORD mode = 0;
    m_isConsole = m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE && GetConsoleMode(m_handle, &mode);
}

void ConsoleStream::Write(const std::string& text) const
{
    if (text.empty() || m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (m_isConsole) {
        std::wstring wide = WideFromNarrow(text.c_str());
        WriteConsoleW(m_handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        // A reader of a closed pipe is no reason to stop a conversion: what is lost is only text.
        WriteFile(m_handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

void ConsoleStream::WriteLine(const std::string& text) const
{
    Write(text + "\r\n");
}
