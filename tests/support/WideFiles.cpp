// Empty files and folders made through the wide calls.
#include "WideFiles.h"

#include "SystemPath.h"

bool MakeEmptyFile(const std::string& path)
{
    HANDLE file = OpenFileHandle(path.c_str(), GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool MakeFolder(const std::string& path)
{
    return CreateDirectoryW(SystemPath(path.c_str()).c_str(), nullptr) != FALSE;
}
