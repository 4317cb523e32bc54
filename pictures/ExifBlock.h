// An Exif block's TIFF structure read from memory: its byte order, its image directories and their
// entries. Every read is checked against the block's end, and a directory's count is believed only
// as far as the block holds entries. Shared by the orientation, the resolution and the thumbnail.
#pragma once
#include <cstddef>
#include <cstdint>

// The first Exif block (APP1) before a JPEG's picture data: its TIFF structure, after the header.
bool FindExifBlock(const unsigned char* data, size_t length, const unsigned char** block, size_t* size);

class ExifBlock {
public:
    enum { kTypeShort = 3, kTypeLong = 4, kTypeRational = 5 };

    // Reads the byte order and where the first directory is; Valid() says whether they were read.
    ExifBlock(const unsigned char* bytes, size_t size);
    bool Valid() const { return m_valid; }
    uint32_t FirstDirectory() const { return m_first; }
    size_t Size() const { return m_size; }

    bool Read16(size_t offset, uint32_t* value) const;
    bool Read32(size_t offset, uint32_t* value) const;

    // The directory after the one at this offset; false when it cannot be read.
    bool NextDirectory(uint32_t directory, uint32_t* next) const;
    // Where the value of the directory's entry of this tag is, when it has one value of this type;
    // 0 for none (the first entry of the tag decides).
    size_t Find(uint32_t directory, unsigned tag, unsigned type) const;
    // A short or long entry's one value.
    bool FindNumber(uint32_t directory, unsigned tag, uint32_t* value) const;

private:
    const unsigned char* m_bytes;
    size_t m_size;
    bool m_bigEndian = false;
    bool m_valid = false;
    uint32_t m_first = 0;
};
