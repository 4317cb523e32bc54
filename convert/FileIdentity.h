// Which file a name leads to, whatever its spelling: another case, a short 8.3 name or a hard link
// all lead to the same volume and file index.
#pragma once
#include <string>

struct FileIdentity {
    unsigned long volumeSerial = 0;
    unsigned long long fileIndex = 0;
};

// False when the name leads to nothing that can be opened.
bool IdentityOf(const std::string& path, FileIdentity* identity);

bool operator==(const FileIdentity& left, const FileIdentity& right);
