// The memory that pictures' files are read into, kept between the pictures of a run.
#include "PictureBlocks.h"

#include <new>

namespace {

constexpr size_t kBlockGrain = size_t{64} << 10;

bool IsMostlyWaste(size_t capacity, size_t size)
{
    return capacity - size > capacity / 2;
}

}  // namespace

size_t PictureBlockCapacity(size_t size)
{
    // Files are at most kLargestPictureFile, far from overflowing this even in a 32-bit process. An
    // empty file still gets a block, so that the inspection has bytes to refuse.
    const size_t room = size + size / 8 + 1;
    return (room + kBlockGrain - 1) / kBlockGrain * kBlockGrain;
}

PictureBlock NewPictureBlock(size_t size)
{
    PictureBlock block;
    const size_t capacity = PictureBlockCapacity(size);
    block.bytes.reset(new (std::nothrow) unsigned char[capacity]);
    if (block.bytes)
        block.capacity = capacity;
    return block;
}

PictureBlock CIdlePictureBlocks::TakeFitting(size_t size)
{
    auto best = m_blocks.end();
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        if (it->capacity >= size && !IsMostlyWaste(it->capacity, size) &&
            (best == m_blocks.end() || it->capacity < best->capacity))
            best = it;
    }
    if (best == m_blocks.end())
        return {};
    PictureBlock block = std::move(*best);
    m_blocks.erase(best);
    return block;
}

unsigned long long CIdlePictureBlocks::Keep(PictureBlock block)
{
    unsigned long long freed = 0;
    if (block.bytes)
        m_blocks.push_back(std::move(block));
    while (m_blocks.size() > m_mostBlocks) {
        freed += m_blocks.front().capacity;
        m_blocks.erase(m_blocks.begin());
    }
    return freed;
}

unsigned long long CIdlePictureBlocks::FreeAll()
{
    unsigned long long freed = 0;
    for (const PictureBlock& block : m_blocks)
        freed += block.capacity;
    m_blocks.clear();
    return freed;
}
