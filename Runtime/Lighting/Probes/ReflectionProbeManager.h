#pragma once
// The reflection probes' published data: the scene's default reflection
// (set by the render settings when they apply) and one box and data entry
// per enabled cube probe. No probe component exists, so the probe list is
// always empty and renderers receive the default reflection. Created and
// destroyed with the render settings' class; main thread only.
#include <cstdint>
#include "Runtime/Objects/Modules/LightModule.h"

class ReflectionProbeManager
{
public:
    ReflectionProbeManager();

    // Instance ID of the default reflection cubemap (0 none) and the
    // intensity its decode values take.
    void SetDefaultReflection(int32_t cubemapInstanceID, float intensity);
    // The default blend from the default reflection (the built-in
    // "TarvoBlackCube" without one), and the published probes.
    void RebuildProbeData();
    const ReflectionProbeSetData& GetPublishedData() const { return m_Published; }
    // The default reflection as the deferred reflections draw it (there is
    // no probe to add).
    DeferredReflectionsView GetDeferredReflections() const;

private:
    int32_t m_DefaultReflection = 0;
    float m_DefaultIntensity = 1.0f;
    ReflectionProbeSetData m_Published;
};

// Null outside the render settings class's lifetime.
ReflectionProbeManager* GetReflectionProbeManager();
void CreateReflectionProbeManager();
void DestroyReflectionProbeManager();
