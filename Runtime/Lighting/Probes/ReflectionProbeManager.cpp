#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"

#include <limits>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace
{
    ReflectionProbeManager* s_ReflectionProbes = nullptr;
}

ReflectionProbeManager::ReflectionProbeManager()
    : m_Published(kMemRenderer)
{
}

void ReflectionProbeManager::SetDefaultReflection(int32_t cubemapInstanceID, float intensity)
{
    m_DefaultReflection = cubemapInstanceID;
    m_DefaultIntensity = intensity;
}

void ReflectionProbeManager::RebuildProbeData()
{
    const Texture* texture = PPtr<Texture>(m_DefaultReflection);
    ReflectionProbeBlendSlot slot = {};
    const float infinity = std::numeric_limits<float>::infinity();
    slot.box = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity));
    const int32_t colorSpace = GetActiveColorSpace();
    if (texture != nullptr)
    {
        slot.textureId = static_cast<int32_t>(texture->GetTextureID());
        slot.hdrDecode = GetTextureDecodeValuesScaled(texture->GetUsageMode(), colorSpace == 1, colorSpace, m_DefaultIntensity);
    }
    else
    {
        slot.textureId = static_cast<int32_t>(GetBlackCubeTextureID());
        slot.hdrDecode = GetTextureDecodeValuesScaled(0, colorSpace == 1, colorSpace, m_DefaultIntensity);
    }
    m_Published.defaultBlend.Clear();
    m_Published.defaultBlend.slots[0] = slot;
    m_Published.defaultBlend.slots[1] = slot;
    m_Published.bounds.clear();
    m_Published.data.clear();
}

DeferredReflectionsView ReflectionProbeManager::GetDeferredReflections() const
{
    const ReflectionProbeBlendSlot& fallback = m_Published.defaultBlend.slots[0];
    return DeferredReflectionsView{ nullptr, 0, fallback.textureId, fallback.hdrDecode };
}

ReflectionProbeManager* GetReflectionProbeManager() { return s_ReflectionProbes; }

void CreateReflectionProbeManager()
{
    if (s_ReflectionProbes == nullptr)
        s_ReflectionProbes = NewWithLabel<ReflectionProbeManager>(kMemRenderer);
}

void DestroyReflectionProbeManager()
{
    DeleteWithLabel(s_ReflectionProbes, kMemRenderer);
    s_ReflectionProbes = nullptr;
}
