/*
 * Builds and copies the block of modes and texture tables that the lightmap settings share with
 * render jobs. Create and Copy both return a block with one reference, which the caller gives back
 * through ReleaseShared. Both table lookups share one bounds check, so an index past the end reads
 * as an entry without textures.
 */
#include "Runtime/Lighting/Lightmaps/SharedLightmapSettingsData.h"

namespace
{
LightmapTextureIDs EntryOrZero(const dynamic_array<LightmapTextureIDs>& table, uint32_t index)
{
    return index < table.size() ? table[index] : LightmapTextureIDs{ 0, 0, 0 };
}
}

SharedLightmapSettingsData::SharedLightmapSettingsData()
    : m_BakeMode(1)
    , m_LightmapsMode(kDirectionalLightmapsMode)
    , m_HasShadowMask(false)
    , m_Baked(kMemNewDelete)
    , m_Realtime(kMemNewDelete)
{
}

// The base is built afresh and not copied, so the new block doesn't inherit the reference count of
// the source.
SharedLightmapSettingsData::SharedLightmapSettingsData(const SharedLightmapSettingsData& other)
    : ThreadSharedObject()
    , m_BakeMode(other.m_BakeMode)
    , m_LightmapsMode(other.m_LightmapsMode)
    , m_HasShadowMask(other.m_HasShadowMask)
    , m_Baked(other.m_Baked)
    , m_Realtime(other.m_Realtime)
{
}

SharedLightmapSettingsData* SharedLightmapSettingsData::Create()
{
    return new (kMemDefault, 16, __FILE__, __LINE__) SharedLightmapSettingsData();
}

SharedLightmapSettingsData* SharedLightmapSettingsData::Copy(const SharedLightmapSettingsData& other)
{
    return new (kMemDefault, 16, __FILE__, __LINE__) SharedLightmapSettingsData(other);
}

LightmapTextureIDs SharedLightmapSettingsData::GetBaked(uint32_t index) const
{
    return EntryOrZero(m_Baked, index);
}

LightmapTextureIDs SharedLightmapSettingsData::GetRealtime(uint32_t index) const
{
    return EntryOrZero(m_Realtime, index);
}
