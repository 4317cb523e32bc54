// Which file a name leads to, whatever its spelling.
#include "FileIdentity.h"

#include "SystemPath.h"

bool IdentityOf(const std::string& path, FileIdentity* identity)
{
    // No access asked: the identity is readable even while another program holds the file, and
    // backup semantics let a folder open too.
    HANDLE handle = OpenFileHandle(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(handle, &information) != FALSE;
    CloseHandle(handle);
    if (!known)
        return false;
    identity->volumeSerial = information.dwVolumeSerialNumber;
    identity->fileIndex = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return true;
}

bool operator==(const FileIdentity& left, const FileIdentity& right)
{
    return left.volumeSerial == right.volumeSerial && left.fileIndex == right.fileIndex;
}
