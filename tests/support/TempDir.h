// A fresh folder under the Windows temp path, removed with everything in it when the object goes.
#pragma once
#include <string>

class TempDir {
public:
    // Throws when no folder can be made: GoogleTest reports it as the test's failure.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};
