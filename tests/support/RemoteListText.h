// Reads the rows of a list view in another process, as the end-to-end checks do with the program's
// window. Header only: the probe, which links no test library, uses it too.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

// Memory inside the list's own process: the list view writes its answers through pointers, and a
// pointer of ours means nothing there.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, size_t size)
    {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        m_process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (m_process)
            m_address = ::VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        if (m_address)
            ::VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
        if (m_process)
            ::CloseHandle(m_process);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool IsValid() const { return m_address != nullptr; }
    char* Address(size_t offset = 0) const { return static_cast<char*>(m_address) + offset; }
    bool Write(size_t offset, const void* data, size_t size) const
    {
        return ::WriteProcessMemory(m_process, Address(offset), data, size, nullptr) != 0;
    }
    bool Read(size_t offset, void* data, size_t size) const
    {
        return ::ReadProcessMemory(m_process, Address(offset), data, size, nullptr) != 0;
    }

private:
    HANDLE m_process = nullptr;
    void* m_address = nullptr;
};

// One cell's text, read through a buffer in the list's own process.
inline std::string RemoteCellText(HWND list, const RemoteBuffer& remote, int row, int column, size_t textSize)
{
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = remote.Address(sizeof(LVITEMA));
    item.cchTextMax = static_cast<int>(textSize);
    std::vector<char> text(textSize, '\0');
    if (!remote.Write(0, &item, sizeof item))
        return std::string();
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote.Address()));
    remote.Read(sizeof(LVITEMA), text.data(), textSize - 1);
    return text.data();
}

// Each row's first column; with withFolder, as the path it stands for in the program's file list: the
// Folder column joined to the Name column. False when the list's process cannot be read.
inline bool ReadRemoteListRows(HWND list, bool withFolder, std::vector<std::string>* rows)
{
    const size_t kTextSize = 32768;
    rows->clear();
    RemoteBuffer remote(list, sizeof(LVITEMA) + kTextSize);
    if (!remote.IsValid())
        return false;
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::string name = RemoteCellText(list, remote, row, 0, kTextSize);
        std::string folder = withFolder ? RemoteCellText(list, remote, row, 1, kTextSize) : std::string();
        if (!folder.empty() && folder.back() != '\\')
            folder += '\\';
        rows->push_back(folder + name);
    }
    return true;
}

// Each row's text in one column.
inline bool ReadRemoteListColumn(HWND list, int column, std::vector<std::string>* cells)
{
    const size_t kTextSize = 32768;
    cells->clear();
    RemoteBuffer remote(list, sizeof(LVITEMA) + kTextSize);
    if (!remote.IsValid())
        return false;
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        cells->push_back(RemoteCellText(list, remote, row, column, kTextSize));
    return true;
}
