// The PDF is written under a temporary name in the output's folder and put in place only at the
// end, so that a run that writes no page leaves an existing file exactly as it was.
#pragma once
#include <string>

class CTemporaryOutput {
public:
    explicit CTemporaryOutput(const std::string& outputPath);
    // Deletes the temporary file unless it was put in place.
    ~CTemporaryOutput();
    CTemporaryOutput(const CTemporaryOutput&) = delete;
    CTemporaryOutput& operator=(const CTemporaryOutput&) = delete;

    // Makes an empty file of a new name beside the output; false when the folder takes none.
    bool Create();
    const std::string& Path() const { return m_temporaryPath; }
    // Moves the temporary file over the output, replacing what is there; false when it cannot.
    bool PutInPlace();
    // Deletes the temporary file now.
    void Discard();
    // Gives the temporary file up to the caller, who moves or deletes it; its path.
    std::string Keep();

private:
    std::string m_outputPath;
    std::string m_temporaryPath;
    bool m_exists = false;
};

// The size of the file at path; 0 when it cannot be known.
unsigned long long FileSizeOf(const std::string& path);

// Whether another program holds the file open, so that it cannot be replaced now (a viewer showing
// it). False for a file that does not exist or that is free.
bool IsHeldOpenElsewhere(const std::string& path);

// Moves a kept PDF over the output (or to another name), replacing what is there. False when it
// cannot, with GetLastError's reason.
bool MoveKeptOutput(const std::string& keptPath, const std::string& outputPath);
