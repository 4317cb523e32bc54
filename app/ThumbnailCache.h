// The thumbnails the window keeps, by picture, within a bound on their memory: when a new one
// would pass it, the ones seen longest ago go first. A picture whose thumbnail went is looked at
// again when its row shows. No windows.
#pragma once
#include "PictureList.h"
#include "Thumbnail.h"

#include <list>
#include <unordered_map>

class ThumbnailCache {
public:
    explicit ThumbnailCache(size_t mostBytes = kMostBytes) : m_mostBytes(mostBytes) {}

    // Keeps it as the one seen last, in place of any the picture had.
    void Put(PictureId id, Thumbnail thumbnail);
    // The picture's thumbnail, now the one seen last; null when there is none (never made, or gone).
    const Thumbnail* Find(PictureId id);
    bool Has(PictureId id) const { return m_entries.count(id) != 0; }
    void Clear();

    size_t Bytes() const { return m_bytes; }
    size_t Count() const { return m_entries.size(); }

    static constexpr size_t kMostBytes = 64u << 20;

private:
    struct Entry {
        Thumbnail thumbnail;
        std::list<PictureId>::iterator place;  // in m_seen
    };
    void Drop(PictureId id);

    size_t m_mostBytes;
    size_t m_bytes = 0;
    std::list<PictureId> m_seen;  // the one seen last at the front
    std::unordered_map<PictureId, Entry> m_entries;
};
