// The file one document is written to: its bytes counted, a failed write remembered, and a large
// write that can end early on a stop and be taken back.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

class CPdfOutputFile {
public:
    CPdfOutputFile() = default;
    // A file still open is closed as it is: whatever reached it stays.
    ~CPdfOutputFile();
    CPdfOutputFile(const CPdfOutputFile&) = delete;
    CPdfOutputFile& operator=(const CPdfOutputFile&) = delete;

    // Creates the file, or empties an existing one. False when it cannot be made.
    bool Create(const std::string& path);
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

    // Counts the bytes as meant whether or not they reach the file, so that offsets stay what the
    // document recorded. Once a write has failed, later ones are not tried: the file is broken.
    void Write(const void* bytes, size_t count);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // While a stop is watched, a large write goes in pieces and ends early once it is set: the file
    // is then failed and WasCut says why. Null: every write goes whole.
    void Watch(const std::atomic<bool>* stop) { m_stop = stop; }
    bool WasCut() const { return m_cut; }
    // Throws away everything from offset on and forgets a failure or a cut, so that the file ends
    // where it ended then. False when the file could not be cut back; it then stays failed.
    bool Rewind(unsigned long long offset);

    unsigned long long Size() const { return m_size; }
    bool Failed() const { return m_failed; }
    // Pushes what is buffered to the file; false once anything failed.
    bool Flush();
    // Flushes and closes; false when any byte of the file failed or the close did.
    bool Close();

private:
    bool WriteThrough(const unsigned char* bytes, size_t count, bool stoppable);

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::vector<unsigned char> m_buffer;
    unsigned long long m_size = 0;
    bool m_failed = false;
    bool m_cut = false;
    const std::atomic<bool>* m_stop = nullptr;
};
