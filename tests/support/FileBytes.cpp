// Whole-file reads and writes for building fixtures and checking outputs.
#include "FileBytes.h"

#include "SystemPath.h"

#include <windows.h>

#include <cstdio>

std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    FILE* file = OpenFileStream(path.c_str(), L"rb");
    if (!file)
        return bytes;
    char chunk[65536];
    size_t got;
    // fread gives 0 at the end and on an error alike, so a read that fails midway returns the
    // bytes got so far.
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = OpenFileStream(path.c_str(), L"wb");
    if (!file)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes what is still buffered, so a full disk may show only here. The close comes
    // first in the test so that it also happens after a short write.
    return fclose(file) == 0 && written;
}

bool FileExists(const std::string& path)
{
    DWORD attributes = PathAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
