#pragma once
// The render threads' view of the lightmap settings: the lightmaps mode and
// the device texture IDs of every baked and real-time lightmap. Reference
// counted; the settings never change one another holder can see (they copy
// first), so a render job keeps an unchanging copy for as long as it holds
// its reference.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

// The textures of one lightmap: baked entries hold colour, direction and
// shadow mask; real-time ones the GI runtime's three outputs (colour,
// directionality, the third unused by drawing).
struct LightmapTextureIDs
{
    int32_t lightmap;
    int32_t direction;
    int32_t shadowMask;
};

enum LightmapsMode : int32_t
{
    kNonDirectionalLightmapsMode = 0,
    kDirectionalLightmapsMode = 1
};

class SharedLightmapSettingsData : public ThreadSharedObject
{
public:
    // Reference count 1, bake mode 1, directional, no tables.
    SharedLightmapSettingsData();
    // Count 1, the rest copied (tables deep).
    SharedLightmapSettingsData(const SharedLightmapSettingsData& other);

    // Allocated with kMemDefault, 16-byte aligned; Release(kMemDefault).
    static SharedLightmapSettingsData* Create();
    static SharedLightmapSettingsData* Copy(const SharedLightmapSettingsData& other);
    void ReleaseShared() { Release(kMemDefault); }

    // The entry at index; all zero past the table (an index a refused
    // merge left past the end, or none).
    LightmapTextureIDs GetBaked(uint32_t index) const;
    LightmapTextureIDs GetRealtime(uint32_t index) const;

    int32_t m_BakeMode;
    int32_t m_LightmapsMode;
    bool m_HasShadowMask;
    dynamic_array<LightmapTextureIDs> m_Baked;
    dynamic_array<LightmapTextureIDs> m_Realtime;
};
