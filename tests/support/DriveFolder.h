// A drive-relative name ("C:out.pdf") made to mean a folder of the test's: for as long as the object
// lives, the process's current folder is on another drive, and the folder is its drive's own current
// folder, as cmd.exe keeps one per drive.
#pragma once
#include <string>

class DriveFolder {
public:
    // folder: a full path such as C:\...\x. Throws when no other drive can be made current.
    explicit DriveFolder(const std::string& folder);
    ~DriveFolder();
    DriveFolder(const DriveFolder&) = delete;
    DriveFolder& operator=(const DriveFolder&) = delete;

    // "C:" + name.
    std::string Relative(const std::string& name) const;

private:
    std::string m_drive;
    std::wstring m_oldCurrent;
};
