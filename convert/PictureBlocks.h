// The memory that pictures' files are read into, kept between the pictures of a run.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

struct PictureBlock {
    std::unique_ptr<unsigned char[]> bytes;
    size_t capacity = 0;
};

// What a fresh block for a file of size bytes holds: room for a somewhat larger file next, so that
// the photos of one camera share blocks.
size_t PictureBlockCapacity(size_t size);
// A fresh block for a file of size bytes; empty when the system has no memory for it.
PictureBlock NewPictureBlock(size_t size);

// Blocks no picture uses now. Fresh memory costs a page fault for every 4 KiB the read fills, and
// unmapping it again when it is freed: under Wine that took longer than the read itself. Not
// thread-safe: its owner's lock guards it.
class CIdlePictureBlocks {
public:
    explicit CIdlePictureBlocks(size_t mostBlocks) : m_mostBlocks(mostBlocks) {}

    // The smallest idle block that holds size bytes and is not mostly waste; empty when none.
    PictureBlock TakeFitting(size_t size);
    // Keeps a block for a later picture, letting go of the oldest beyond the count; the bytes let go.
    unsigned long long Keep(PictureBlock block);
    // Lets go of every idle block; the bytes let go.
    unsigned long long FreeAll();
    bool Empty() const { return m_blocks.empty(); }

private:
    const size_t m_mostBlocks;
    std::vector<PictureBlock> m_blocks;  // oldest first
};
