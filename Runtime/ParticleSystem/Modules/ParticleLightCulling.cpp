#include "Runtime/ParticleSystem/Modules/ParticleLightCulling.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Lighting/Culling/LightCulling.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"

namespace
{
    bool s_ParticleLightCullingRegistered = false;

    // Main thread, inside a camera's light culling; the arguments are the
    // culling's camera data, its context, its list of extra lights, the
    // count of the requested type and that type.
    void AddParticleLights(void* camera, void* context, void* lights, void* count, int32_t lightType)
    {
        for (ParticleSystem* system : GetParticleSystemRegistry().GetActive())
        {
            LightsModule& module = system->GetModules().lights;
            if (!module.GetEnabled())
                continue;
            SyncUpdateJob(*system);
            module.AddVisibleLights(*static_cast<const LightCullingCameraData*>(camera), *static_cast<const LightCullingContext*>(context),
                *static_cast<dynamic_array<CameraLight>*>(lights), *static_cast<int32_t*>(count), lightType);
        }
    }
}

void EnsureParticleLightCullingRegistered()
{
    if (s_ParticleLightCullingRegistered)
        return;
    GetGlobalCallbacks().lightCullingPass.Register(&AddParticleLights);
    s_ParticleLightCullingRegistered = true;
}

void UnregisterParticleLightCulling()
{
    if (!s_ParticleLightCullingRegistered)
        return;
    GetGlobalCallbacks().lightCullingPass.Unregister(&AddParticleLights);
    s_ParticleLightCullingRegistered = false;
}
