// The window's thumbnails, the ones seen longest ago dropped first.
#include "ThumbnailCache.h"

void ThumbnailCache::Put(PictureId id, Thumbnail thumbnail)
{
    Drop(id);
    // One larger than the whole bound is not kept at all.
    if (thumbnail.Bytes() > m_mostBytes)
        return;
    while (!m_seen.empty() && m_bytes + thumbnail.Bytes() > m_mostBytes)
        Drop(m_seen.back());
    m_seen.push_front(id);
    m_bytes += thumbnail.Bytes();
    m_entries.emplace(id, Entry{std::move(thumbnail), m_seen.begin()});
}

const Thumbnail* ThumbnailCache::Find(PictureId id)
{
    auto found = m_entries.find(id);
    if (found == m_entries.end())
        return nullptr;
    m_seen.splice(m_seen.begin(), m_seen, found->second.place);
    return &found->second.thumbnail;
}

void ThumbnailCache::Clear()
{
    m_entries.clear();
    m_seen.clear();
    m_bytes = 0;
}

void ThumbnailCache::Drop(PictureId id)
{
    auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    m_bytes -= found->second.thumbnail.Bytes();
    m_seen.erase(found->second.place);
    m_entries.erase(found);
}
