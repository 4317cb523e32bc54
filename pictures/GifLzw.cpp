// A GIF frame's LZW data decoded strictly, from the file's bytes in memory.
#include "GifLzw.h"

#include <algorithm>
#include <cstring>

void GifLzw::Reset()
{
    m_width = m_codeSize + 1;
    m_next = m_clear + 2;
    m_previous = -1;
}

PictureVerdict GifLzw::Start(const unsigned char* data, size_t size, size_t at, int codeSize)
{
    // The format's code sizes: 2 for pictures of one and two bits a pixel, up to 8.
    if (codeSize < 2 || codeSize > 8)
        return PictureVerdict::Damaged;
    m_data = data;
    m_size = size;
    m_position = at;
    m_blockLeft = 0;
    m_ended = false;
    m_bits = 0;
    m_bitCount = 0;
    m_codeSize = codeSize;
    m_clear = 1 << codeSize;
    for (int i = 0; i < m_clear; ++i) {
        m_suffix[i] = m_first[i] = static_cast<uint8_t>(i);
        m_length[i] = 1;
    }
    m_pending = m_pendingEnd = 0;
    Reset();
    return PictureVerdict::Proven;
}

bool GifLzw::NextByte(unsigned char* byte)
{
    if (m_blockLeft == 0) {
        if (m_ended || m_position >= m_size) {
            m_ended = true;
            return false;
        }
        m_blockLeft = m_data[m_position++];
        if (m_blockLeft == 0) {
            m_ended = true;
            return false;
        }
    }
    if (m_position >= m_size) {
        m_ended = true;
        return false;
    }
    *byte = m_data[m_position++];
    --m_blockLeft;
    return true;
}

PictureVerdict GifLzw::NextCode(int* code)
{
    while (m_bitCount < m_width) {
        unsigned char byte = 0;
        if (!NextByte(&byte))
            return PictureVerdict::Incomplete;
        m_bits |= static_cast<uint32_t>(byte) << m_bitCount;
        m_bitCount += 8;
    }
    *code = static_cast<int>(m_bits & ((1u << m_width) - 1));
    m_bits >>= m_width;
    m_bitCount -= m_width;
    return PictureVerdict::Proven;
}

PictureVerdict GifLzw::Read(unsigned char* out, size_t count)
{
    size_t done = 0;
    while (done < count) {
        if (m_pending < m_pendingEnd) {
            const size_t piece = std::min<size_t>(count - done, m_pendingEnd - m_pending);
            std::memcpy(out + done, m_string + m_pending, piece);
            m_pending += static_cast<int>(piece);
            done += piece;
            continue;
        }
        int code = 0;
        const PictureVerdict verdict = NextCode(&code);
        if (verdict != PictureVerdict::Proven)
            return verdict;
        if (code == m_clear) {
            Reset();
            continue;
        }
        if (code == m_clear + 1)  // the end code, with pixels still to come
            return PictureVerdict::Incomplete;
        if (m_previous < 0) {
            if (code > m_clear)  // a string before the table holds any
                return PictureVerdict::Damaged;
        } else if (code > m_next) {
            return PictureVerdict::Damaged;
        } else if (m_next < kMostCodes) {
            // The new string is the last one and the first index of this one; a code equal to the
            // one being made is that string itself, so its first index is the last one's.
            m_prefix[m_next] = static_cast<uint16_t>(m_previous);
            m_suffix[m_next] = m_first[code == m_next ? m_previous : code];
            m_first[m_next] = m_first[m_previous];
            m_length[m_next] = static_cast<uint16_t>(m_length[m_previous] + 1);
            ++m_next;
            if (m_next == (1 << m_width) && m_width < 12)
                ++m_width;
        }
        // The code's string, written from its end back.
        const int length = m_length[code];
        int walk = code;
        for (int i = length - 1; i >= 0; --i) {
            m_string[i] = m_suffix[walk];
            walk = m_prefix[walk];
        }
        m_pending = 0;
        m_pendingEnd = length;
        m_previous = code;
    }
    return PictureVerdict::Proven;
}

size_t GifLzw::End()
{
    while (!m_ended) {
        if (m_blockLeft > 0) {
            const size_t skip = std::min<size_t>(m_blockLeft, m_size - m_position);
            m_position += skip;
            m_blockLeft -= static_cast<int>(skip);
            if (m_blockLeft > 0)
                m_ended = true;
            continue;
        }
        if (m_position >= m_size || m_data[m_position] == 0) {
            if (m_position < m_size)
                ++m_position;
            m_ended = true;
            continue;
        }
        m_blockLeft = m_data[m_position++];
    }
    return m_position;
}
