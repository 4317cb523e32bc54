// Standard output or standard error, written as text in the process code page: wide to a console,
// so that any name shows whatever the console's code page, and UTF-8 bytes to a file or pipe.
#pragma once
#include <windows.h>

#include <string>

class ConsoleStream {
public:
    explicit ConsoleStream(DWORD standardHandle);

    // Whether it is a console window, where a line may be rewritten in place.
    bool IsConsole() const { return m_isConsole; }
    void Write(const std::string& text) const;
    // text and the line's end.
    void WriteLine(const std::string& text) const;

private:
    HANDLE m_handle;
    bool m_isConsole;
};
