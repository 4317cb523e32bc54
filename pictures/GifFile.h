// A GIF's records walked by giflib from bytes in memory: the logical screen, then each frame's
// descriptor and where its picture data starts. The data itself is decoded by GifLzw.
#pragma once
#include "Picture.h"

#include <cstddef>

struct GifFileType;

struct GifPalette {
    unsigned char rgb[256 * 3] = {};
    int entries = 0;  // 0: the frame has no colour table of its own and the file none for all
};

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    GifPalette palette;         // the frame's own table, else the file's
    bool ownPalette = false;
    int transparentIndex = -1;  // from the graphic control extension just before it; -1 for none
    int codeSize = 0;           // the LZW data's first code width less one
    size_t dataAt = 0;          // the first sub-block of its data
};

class GifFile {
public:
    GifFile(const unsigned char* data, size_t size);
    ~GifFile();
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    // Proven when the header and the logical screen's descriptor are read.
    PictureVerdict Open();
    int ScreenWidth() const;
    int ScreenHeight() const;
    // The screen's colour where no frame is drawn: its index in the file's own table, and its colour
    // (black past the table's end); false when the file has no table.
    bool Background(int* index, unsigned char rgb[3]) const;

    // Reads the records up to the next frame: Proven with *frame filled, or with *atEnd set at the
    // trailer, or where the file ends between records (a missing trailer, as many writers leave).
    PictureVerdict NextFrame(GifFrame* frame, bool* atEnd);
    // Goes on after a frame whose data GifLzw read up to offset.
    void ContinueAt(size_t offset) { m_position = offset; }

    const unsigned char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    PictureVerdict Refusal(int error) const;
    PictureVerdict ReadExtension(int* transparentIndex);

    const unsigned char* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_ranOut = false;  // a read asked for bytes past the end of the file
    GifFileType* m_gif = nullptr;

    friend struct GifMemoryInput;
};
