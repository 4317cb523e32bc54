// libjpeg's system memory layer, ours in place of its own: the decoder's large buffers are kept
// between pictures instead of being fresh pages from the system each time.
#include "JpegDecoder.h"
#include "JpegMemory.h"

#include <jerror.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Below this the heap serves blocks from its own free lists; above it, each block is fresh pages
// that the system maps and zeroes, and unmaps again when it is freed: a progressive 12-megapixel
// photo's 36 MiB of coefficients cost a quarter of its inspection that way.
constexpr size_t kKeepFrom = 256 << 10;

// Every block carries its size: libjpeg frees with a size that may differ from what it asked for.
struct alignas(16) BlockHeader {
    size_t capacity;
};

// Blocks no decoder uses now, oldest first, for every thread: one shared store holds the idle
// memory to kKeptDecoderMemory however many threads inspect.
class CKeptBlocks {
public:
    ~CKeptBlocks() { ReleaseAll(); }

    // The smallest kept block of at least size, and not so large that most of it would go unused;
    // or null.
    BlockHeader* Take(size_t size)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto best = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            const size_t capacity = (*it)->capacity;
            if (capacity >= size && capacity - size <= capacity / 4 &&
                (best == m_blocks.end() || capacity < (*best)->capacity))
                best = it;
        }
        if (best == m_blocks.end())
            return nullptr;
        BlockHeader* block = *best;
        m_blocks.erase(best);
        m_total -= block->capacity;
        return block;
    }

    // Keeps a block, letting go of the oldest ones beyond the bound. False when the block is not
    // worth keeping or larger than the bound: the caller frees it.
    bool Keep(BlockHeader* block)
    {
        if (block->capacity < kKeepFrom || block->capacity > kKeptDecoderMemory)
            return false;
        std::vector<BlockHeader*> evicted;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_blocks.push_back(block);
            m_total += block->capacity;
            while (m_total > kKeptDecoderMemory) {
                evicted.push_back(m_blocks.front());
                m_total -= m_blocks.front()->capacity;
                m_blocks.erase(m_blocks.begin());
            }
        }
        for (BlockHeader* old : evicted)
            std::free(old);
        return true;
    }

    void ReleaseAll()
    {
        std::vector<BlockHeader*> released;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            released.swap(m_blocks);
            m_total = 0;
        }
        for (BlockHeader* block : released)
            std::free(block);
    }

    unsigned long long Total()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_total;
    }

private:
    std::mutex m_lock;
    std::vector<BlockHeader*> m_blocks;
    unsigned long long m_total = 0;
};

CKeptBlocks& KeptBlocks()
{
    static CKeptBlocks kept;
    return kept;
}

DecoderMemoryUse* UseOf(j_common_ptr cinfo)
{
    return static_cast<DecoderMemoryUse*>(cinfo->client_data);
}

void CountTaken(j_common_ptr cinfo, size_t bytes)
{
    if (DecoderMemoryUse* use = UseOf(cinfo)) {
        use->now += bytes;
        use->peak = std::max(use->peak, use->now);
    }
}

void CountGiven(j_common_ptr cinfo, size_t bytes)
{
    if (DecoderMemoryUse* use = UseOf(cinfo))
        use->now -= bytes;
}

BlockHeader* NewBlock(size_t size)
{
    if (size > static_cast<size_t>(-1) - sizeof(BlockHeader))
        return nullptr;
    BlockHeader* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!block) {
        // Idle blocks are the first memory to give back when the system has none.
        KeptBlocks().ReleaseAll();
        block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    }
    if (block)
        block->capacity = size;
    return block;
}

void* Hand(j_common_ptr cinfo, BlockHeader* block)
{
    if (!block)
        return nullptr;
    CountTaken(cinfo, block->capacity);
    return block + 1;
}

BlockHeader* HeaderOf(void* object)
{
    return static_cast<BlockHeader*>(object) - 1;
}

}  // namespace

void CountDecoderMemory(jpeg_decompress_struct* cinfo, DecoderMemoryUse* use)
{
    *use = DecoderMemoryUse{};
    cinfo->client_data = use;
}

void ReleaseKeptDecoderMemory()
{
    KeptBlocks().ReleaseAll();
}

unsigned long long KeptDecoderMemory()
{
    return KeptBlocks().Total();
}

// The interface libjpeg's memory manager calls (its jmemsys.h). Defined here, they take the place
// of the library's own malloc-based ones, which the linker then leaves out.
struct backing_store_struct;

extern "C" {

void* jpeg_get_small(j_common_ptr cinfo, size_t sizeofobject)
{
    return Hand(cinfo, NewBlock(sizeofobject));
}

void jpeg_free_small(j_common_ptr cinfo, void* object, size_t)
{
    BlockHeader* block = HeaderOf(object);
    CountGiven(cinfo, block->capacity);
    std::free(block);
}

void* jpeg_get_large(j_common_ptr cinfo, size_t sizeofobject)
{
    BlockHeader* block = sizeofobject >= kKeepFrom ? KeptBlocks().Take(sizeofobject) : nullptr;
    return Hand(cinfo, block ? block : NewBlock(sizeofobject));
}

void jpeg_free_large(j_common_ptr cinfo, void* object, size_t)
{
    BlockHeader* block = HeaderOf(object);
    CountGiven(cinfo, block->capacity);
    if (!KeptBlocks().Keep(block))
        std::free(block);
}

// As libjpeg's own: all the memory asked for, unless the decoder's max_memory_to_use says less.
size_t jpeg_mem_available(j_common_ptr cinfo, size_t, size_t max_bytes_needed, size_t already_allocated)
{
    const long limit = cinfo->mem->max_memory_to_use;
    if (limit == 0)
        return max_bytes_needed;
    return static_cast<size_t>(limit) > already_allocated ? static_cast<size_t>(limit) - already_allocated : 0;
}

// No temporary files: a picture that does not fit within max_memory_to_use is refused.
void jpeg_open_backing_store(j_common_ptr cinfo, backing_store_struct*, long)
{
    ERREXIT(cinfo, JERR_NO_BACKING_STORE);
}

long jpeg_mem_init(j_common_ptr)
{
    return 0;
}

void jpeg_mem_term(j_common_ptr) {}

}  // extern "C"
