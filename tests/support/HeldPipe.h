// A host FIFO that this process holds open for writing. Reading it waits for data the way a read from
// a drive that no longer answers waits, until the writer writes or lets go.
#pragma once
#include <windows.h>

#include <string>

class HeldPipe {
public:
    // Makes the FIFO at path with the host's mkfifo and opens it for writing; Held() says whether
    // both worked.
    explicit HeldPipe(const std::string& path);
    ~HeldPipe() { LetGo(); }
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;

    bool Held() const { return m_handle != INVALID_HANDLE_VALUE; }
    const std::string& Path() const { return m_path; }
    // The pipe buffers only some kilobytes, so this returns only after a reader has taken all but
    // those: for a larger block of bytes, proof that the reader has the pipe open.
    bool Write(const std::string& bytes);
    // A reader then reads to the end of the data and sees it end.
    void LetGo();

private:
    const std::string m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
