// A BMP's run-length data proved whole in one walk, then decoded a row at a time in any order.
#include "BmpRle.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Runs put out 127 pixels a byte at best; a picture of more than twice that, beyond the spare
// pixels, is mostly left unsaid. The spare take a fraction of a second to compress.
constexpr unsigned long long kPixelsPerRunLengthByte = 256;
constexpr unsigned long long kSparePixels = 64ull << 20;

enum class OpKind { Run, Literal, EndOfLine, EndOfPicture, Move, Cut };

// One code of the data: a run of one value, literal pixels, or an escape.
struct Op {
    OpKind kind = OpKind::Cut;
    uint32_t count = 0;                     // pixels of a run or a literal
    unsigned char value = 0;                // a run's byte (RLE4: two alternating indices)
    const unsigned char* literal = nullptr;
    uint32_t dx = 0, dy = 0;                // a move
    size_t next = 0;                        // where the next code starts
};

Op ReadOp(const unsigned char* data, size_t size, size_t at, bool fourBits)
{
    Op op;
    if (at + 2 > size)
        return op;
    const unsigned char first = data[at], second = data[at + 1];
    op.next = at + 2;
    if (first != 0) {
        op.kind = OpKind::Run;
        op.count = first;
        op.value = second;
    } else if (second == 0) {
        op.kind = OpKind::EndOfLine;
    } else if (second == 1) {
        op.kind = OpKind::EndOfPicture;
    } else if (second == 2) {
        if (at + 4 > size)
            return Op();
        op.kind = OpKind::Move;
        op.dx = data[at + 2];
        op.dy = data[at + 3];
        op.next = at + 4;
    } else {
        const size_t bytes = fourBits ? (second + 1u) / 2 : second;
        if (at + 2 + bytes > size)
            return Op();
        op.kind = OpKind::Literal;
        op.count = second;
        op.literal = data + at + 2;
        op.next = std::min(size, at + 2 + (bytes + 1) / 2 * 2);  // literals are padded to 16 bits
    }
    return op;
}

// The index of pixel i of a run or a literal.
unsigned char IndexOf(const Op& op, uint32_t i, bool fourBits)
{
    if (op.kind == OpKind::Run)
        return fourBits ? ((i & 1) ? op.value & 0x0F : op.value >> 4) : op.value;
    if (!fourBits)
        return op.literal[i];
    const unsigned char pair = op.literal[i / 2];
    return (i & 1) ? pair & 0x0F : pair >> 4;
}

}  // namespace

PictureVerdict BmpRle::Scan(const unsigned char* file, size_t fileSize, const BmpLayout& layout,
                            const std::atomic<bool>* stop)
{
    m_data = file + layout.dataOffset;
    m_size = fileSize - layout.dataOffset;
    m_width = layout.width;
    m_fourBits = layout.coding == BmpCoding::Rle4;
    m_starts.clear();
    if (m_size > UINT32_MAX)
        return PictureVerdict::TooLarge;
    // The work bound: a code puts out at most 255 pixels, but the end and move codes leave any
    // number of pixels to fill, and a few bytes could stand for a gigabyte to compress.
    const unsigned long long pixels = static_cast<unsigned long long>(layout.width) * layout.height;
    if (pixels > kPixelsPerRunLengthByte * m_size + kSparePixels)
        return PictureVerdict::TooLarge;

    const uint32_t width = static_cast<uint32_t>(layout.width);
    const uint32_t height = static_cast<uint32_t>(layout.height);
    uint32_t x = 0, y = 0;
    size_t at = 0;
    bool rowNoted = false;
    for (unsigned long ops = 0;; ++ops) {
        if ((ops & 0xFFFF) == 0 && stop && stop->load(std::memory_order_relaxed))
            return PictureVerdict::Stopped;
        if (at >= m_size) {
            const bool full = y >= height || (y == height - 1 && x == width);
            return full ? PictureVerdict::Proven : PictureVerdict::Incomplete;
        }
        const Op op = ReadOp(m_data, m_size, at, m_fourBits);
        if (op.kind == OpKind::Cut)
            return PictureVerdict::Incomplete;
        if (op.kind == OpKind::EndOfPicture)
            return PictureVerdict::Proven;
        if (op.kind == OpKind::Run || op.kind == OpKind::Literal) {
            if (y >= height)
                return PictureVerdict::Damaged;
            if (!rowNoted) {
                try {
                    m_starts.push_back({y, x, static_cast<uint32_t>(at)});
                } catch (const std::bad_alloc&) {
                    return PictureVerdict::OutOfMemory;
                }
                rowNoted = true;
            }
            // Pixels past the row's end are dropped, as decoders do: encoders pad RLE4 runs to
            // whole bytes.
            x = std::min(width, x + op.count);
        } else if (op.kind == OpKind::EndOfLine) {
            if (y < height)
                ++y;
            x = 0;
            rowNoted = false;
        } else {  // a move: rows it passes over, and pixels it skips, stay index 0
            if (x + op.dx > width || y + op.dy > height)
                return PictureVerdict::Damaged;
            x += op.dx;
            if (op.dy > 0) {
                y += op.dy;
                rowNoted = false;
            }
        }
        at = op.next;
    }
}

void BmpRle::DecodeRow(int fileRow, unsigned char* indices) const
{
    std::memset(indices, 0, static_cast<size_t>(m_width));
    const uint32_t row = static_cast<uint32_t>(fileRow);
    const auto start = std::lower_bound(m_starts.begin(), m_starts.end(), row,
                                        [](const RowStart& s, uint32_t wanted) { return s.fileRow < wanted; });
    if (start == m_starts.end() || start->fileRow != row)
        return;
    const uint32_t width = static_cast<uint32_t>(m_width);
    uint32_t x = start->x;
    size_t at = start->offset;
    while (at < m_size) {
        const Op op = ReadOp(m_data, m_size, at, m_fourBits);
        if (op.kind == OpKind::Run || op.kind == OpKind::Literal) {
            const uint32_t count = std::min(op.count, width - x);
            for (uint32_t i = 0; i < count; ++i)
                indices[x + i] = IndexOf(op, i, m_fourBits);
            x += count;
        } else if (op.kind == OpKind::Move && op.dy == 0) {
            x += op.dx;
        } else {
            return;  // the row ends: a new line, a move to another row, the picture's end
        }
        at = op.next;
    }
}
