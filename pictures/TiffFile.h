// A TIFF opened by libtiff from bytes in memory, its messages kept for this file alone: libtiff's
// own handlers are shared by the whole process, and any number of threads may read TIFFs at once.
#pragma once
#include "Picture.h"

#include <cstddef>
#include <string>

typedef struct tiff TIFF;

class TiffFile {
public:
    TiffFile(const unsigned char* data, size_t size);
    ~TiffFile();
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    // Proven when libtiff read the header and the first directory.
    PictureVerdict Open();
    TIFF* Handle() const { return m_tiff; }
    const unsigned char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

    // From here on a warning refuses the picture as an error does: it is the decoder saying that
    // the picture data is not what it must be. The directories' warnings (a tag it does not know)
    // are passed over.
    void StartDecoding() { m_decoding = true; }
    void StopDecoding() { m_decoding = false; }
    // Whether a message refused the picture while decoding; the verdict the last message stands for.
    bool Refused() const { return m_refused; }
    PictureVerdict Refusal() const;
    const std::string& FirstMessage() const { return m_message; }

    // Called by libtiff's handlers: text is the message formatted.
    void Heard(bool error, const char* text);

private:
    bool FirstDirectoryMissing() const;

    const unsigned char* m_data;
    size_t m_size;
    size_t m_position = 0;
    TIFF* m_tiff = nullptr;
    bool m_decoding = false;
    bool m_refused = false;
    std::string m_message;

    friend struct TiffMemoryIo;
};
