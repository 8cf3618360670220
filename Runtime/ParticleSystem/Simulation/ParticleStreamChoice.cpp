/*
 * Matches the storage's optional streams to the enabled modules and to the renderer on the same
 * game object. Most streams are switched on when first needed and then stay. The 3D size and
 * rotation flags are set again on each call and can go back off.
 */
#include "Runtime/ParticleSystem/Simulation/ParticleStreamChoice.h"

#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // The renderer's mesh mode turns each particle about its own axis.
    constexpr uint16_t kMeshRenderMode = 4;
}

void ChooseParticleStreams(ParticleSystem& system)
{
    const ParticleSystemModules& m = system.GetModules();
    const PlaybackState& state = system.GetState();
    ParticleStorage& p = system.GetParticles();
    const GameObject* gameObject = system.GetGameObject();
    const ParticleSystemRenderer* renderer =
        gameObject != nullptr ? static_cast<const ParticleSystemRenderer*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystemRenderer)) : nullptr;
    // Without a game object or a renderer the stream is simply not requested; one enabled earlier
    // stays.
    if (renderer != nullptr && renderer->m_RenderMode == kMeshRenderMode && !p.hasAxisOfRotation)
        p.EnableAxisOfRotation();
    const bool rotating = m.rotation.GetEnabled() || m.rotationBySpeed.GetEnabled();
    // Any one source is enough. A module's separate axes count just while that module is enabled,
    // so switching it off can drop the flag.
    const bool rotation3D = m.initial.rotation3D || (m.shape.GetEnabled() && m.shape.alignToDirection) ||
        (m.rotation.GetEnabled() && m.rotation.separateAxes) || (m.rotationBySpeed.GetEnabled() && m.rotationBySpeed.separateAxes);
    const bool size3D = m.initial.size3D || (m.size.GetEnabled() && m.size.separateAxes) || (m.sizeBySpeed.GetEnabled() && m.sizeBySpeed.separateAxes);
    // The run state can hold the flag on after the modules stop asking, which keeps the values
    // already stored per axis in use.
    if (rotation3D || state.keep3DRotation)
    {
        if (!p.has3DRotation)
            p.Set3DRotation(true);
    }
    else
        p.Set3DRotation(false);
    if (size3D || state.keep3DSize)
    {
        if (!p.has3DSize)
            p.Set3DSize(true);
    }
    else
        p.Set3DSize(false);
    if (rotating && !p.hasRotationSpeed)
        p.EnableRotationSpeed();
    // Needed just when the module works from the velocity at birth, which must be stored per
    // particle.
    if (m.inheritVelocity.GetEnabled() && m.inheritVelocity.KeepsBirthVelocity() && !p.hasEmitterVelocity)
        p.EnableEmitterVelocity();
    if (m.trail.GetEnabled() && !p.hasTrails)
        p.EnableTrailData();
    for (int32_t k = 0; k < kParticleCustomDataStreams; ++k)
        if (m.customData.UsesStream(k) && !p.hasCustomData[k])
            p.EnableCustomData(k);
}
