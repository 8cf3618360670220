#pragma once
// A camera's shadow maps for the length of one render: a light's map is
// drawn once and every later pass that draws with the light finds it here.
// Clearing hands the maps back to the temporary render-texture pool.
#include <cstdint>
#include <functional>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

class RenderTexture;

struct CachedShadowMap
{
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f worldToShadow[4];
    // The receivers need the near and the far split distances of every
    // cascade; 16 bytes would hold only one of the two.
    Vector4f cascadeData[2];
    int32_t shadowFlags = 0;
    Vector4f splitSpheres[4];
    int32_t cascadeCount = 0;
};

class CameraShadowMapCache
{
public:
    // Under the "Shadow" label: the camera's constructor makes one.
    static CameraShadowMapCache* Create();
    static void Destroy(CameraShadowMapCache* cache);

    // Every entry's map back to the pool, in key order; then empty.
    void Clear();
    const CachedShadowMap* Find(int32_t key) const;
    // A key already present keeps its first entry.
    void Insert(int32_t key, const CachedShadowMap& data);
    size_t GetCount() const { return m_Entries.size(); }

private:
    std::map<int32_t, CachedShadowMap, std::less<int32_t>, stl_allocator<std::pair<const int32_t, CachedShadowMap>, kMemShadow> > m_Entries;
};
