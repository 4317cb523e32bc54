// A GIF frame's LZW data decoded strictly, from the file's bytes in memory: a code the table does
// not hold yet, or data that ends before the frame's last pixel, refuses the frame, where a lenient
// decoder would put out whatever pixels it made of it. The state is a plain value, so a copy taken
// at one place of the data goes on from there on its own (interlaced rows are read that way).
#pragma once
#include "Picture.h"

#include <cstddef>
#include <cstdint>

class GifLzw {
public:
    // data and size: the whole file; at: the frame's first sub-block; codeSize: the byte before it.
    PictureVerdict Start(const unsigned char* data, size_t size, size_t at, int codeSize);
    // The next count pixels (palette indices) of the frame, in the data's order.
    PictureVerdict Read(unsigned char* out, size_t count);
    // After the frame's last pixel: passes over what is left of its data, up to the empty sub-block
    // that ends it, and gives where the next record starts. The codes there are not decoded: no pixel
    // comes of them. A file that ends there instead has lost only its end.
    size_t End();

private:
    static constexpr int kMostCodes = 4096;

    bool NextByte(unsigned char* byte);
    PictureVerdict NextCode(int* code);
    void Reset();

    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;   // the next byte of the current sub-block, or the next sub-block's length
    int m_blockLeft = 0;     // bytes left in the current sub-block
    bool m_ended = false;    // the empty sub-block or the end of the file was met
    uint32_t m_bits = 0;
    int m_bitCount = 0;

    int m_codeSize = 0;
    int m_clear = 0;
    int m_width = 0;         // bits a code takes now
    int m_next = 0;          // the code the table gives next
    int m_previous = -1;     // the last code decoded since a clear; -1 for none
    // The table: each code's string as its prefix's string and one more index; its first index and
    // its length.
    uint16_t m_prefix[kMostCodes] = {};
    uint8_t m_suffix[kMostCodes] = {};
    uint8_t m_first[kMostCodes] = {};
    uint16_t m_length[kMostCodes] = {};
    // The rest of a string that did not fit into the last Read, first index at m_pending.
    uint8_t m_string[kMostCodes] = {};
    int m_pending = 0;
    int m_pendingEnd = 0;
};
