/*
 * Looks a layout up in the main map without the lock, then in the pending map under it, and
 * creates the declaration there on a miss.
 */
#include "Runtime/GfxDevice/threaded/VertexDeclarationCache.h"

VertexDeclaration* VertexDeclarationCache::GetVertexDeclaration(const VertexChannelLayout& layout)
{
    Map::const_iterator found = m_Main.find(layout);
    if (found != m_Main.end())
        return found->second;
    ScopedMutexLock lock(m_Mutex);
    found = m_Pending.find(layout);
    if (found != m_Pending.end())
        return found->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(layout);
    // A null answer is stored too, so that layout is not tried again until Clear.
    m_Pending.emplace(layout, declaration);
    return declaration;
}

void VertexDeclarationCache::MergePending()
{
    ScopedMutexLock lock(m_Mutex);
    // A layout already in the main map keeps its entry.
    m_Main.insert(m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
}

void VertexDeclarationCache::Clear()
{
    // Merging first lets one loop destroy the pending declarations too.
    MergePending();
    for (const Entry& entry : m_Main)
        DestroyVertexDeclaration(entry.second);
    m_Main.clear();
}
