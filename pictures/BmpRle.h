// A BMP's run-length data (RLE8 and RLE4) proved whole in one walk, then decoded a row at a time
// in any order: the walk notes where each row's data begins, so that a bottom-up picture is put
// out top row first without being held whole.
#pragma once
#include "BmpHeader.h"

#include <atomic>
#include <cstdint>
#include <vector>

class BmpRle {
public:
    // Walks all of the data after the headers: Proven when every run and move stays inside the
    // picture and the data ends at its end-of-picture code or once the last row is full
    // (Incomplete before that, Damaged for pixels past the last row or a move out of the picture).
    PictureVerdict Scan(const unsigned char* file, size_t fileSize, const BmpLayout& layout,
                        const std::atomic<bool>* stop);
    // One row as stored in the file (0 is the file's first, the picture's last): an index a
    // byte, width bytes; pixels the data skips are index 0.
    void DecodeRow(int fileRow, unsigned char* indices) const;
    // What the row starts hold, for memory estimates.
    size_t HeldBytes() const { return m_starts.capacity() * sizeof(RowStart); }

private:
    struct RowStart {
        uint32_t fileRow;
        uint32_t x;
        uint32_t offset;  // from the start of the run-length data
    };

    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    int m_width = 0;
    bool m_fourBits = false;
    std::vector<RowStart> m_starts;
};
