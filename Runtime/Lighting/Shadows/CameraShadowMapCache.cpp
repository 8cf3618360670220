/*
 * Holds a camera's shadow maps by integer key, lending entries out by pointer through Find until
 * Clear releases their buffers and empties the map.
 */
#include "Runtime/Lighting/Shadows/CameraShadowMapCache.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"

CameraShadowMapCache* CameraShadowMapCache::Create() { return NewWithLabel<CameraShadowMapCache>(kMemShadow); }

void CameraShadowMapCache::Destroy(CameraShadowMapCache* cache) { DeleteWithLabel(cache, kMemShadow); }

void CameraShadowMapCache::Clear()
{
    RenderBufferManager* pool = GetRenderBufferManager();
    for (auto& entry : m_Entries)
        if (entry.second.shadowMap != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(entry.second.shadowMap);
    m_Entries.clear();
}

// Null when the key is absent. Map nodes do not move, so the pointer survives later inserts, but
// Clear ends its life.
const CachedShadowMap* CameraShadowMapCache::Find(int32_t key) const
{
    const auto found = m_Entries.find(key);
    return found != m_Entries.end() ? &found->second : nullptr;
}

void CameraShadowMapCache::Insert(int32_t key, const CachedShadowMap& data) { m_Entries.emplace(key, data); }
