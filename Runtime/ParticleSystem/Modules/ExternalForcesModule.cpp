/*
 * Lets wind zones change particle velocities in three calls that must come in order. PrepareUpdate
 * makes room for one record per zone and notes the clock, CollectWindZones fills the records from
 * the scene's zones and their transforms, and Update works from the context and its records
 * without going back to the zones. A windZoneCount of 0 in the context leaves the last two with
 * nothing to do.
 */
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Geometry/BoundsIntersection.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemUpdateContext.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Shaders/TreeWind/WindZones.h"

void ExternalForcesModule::Reset()
{
    m_Enabled = false;
    multiplier = 1.0f;
}

void ExternalForcesModule::PrepareUpdate(ParticleSystemUpdateContext& context)
{
    size_t count = 0;
    for ([[maybe_unused]] WindZone& zone : GetWindZones())
        ++count;
    // Cleared first, so that without zones or without the memory the later calls find 0 and leave
    // windZones alone.
    context.windZoneCount = 0;
    if (count > 0)
    {
        void* memory = MallocWithLabel(count * sizeof(WindZoneRecord), alignof(WindZoneRecord), kMemTempJobAlloc, kAllocateOptionMayFail, __FILE__, __LINE__);
        context.windZones = static_cast<WindZoneRecord*>(memory);
        context.windZoneCount = memory != nullptr ? count : 0;
    }
    const TimeManager* time = GetTimeManager();
    context.windPulseTime = time != nullptr ? float(time->GetCurTime()) : 0.0f;
}

void ExternalForcesModule::CollectWindZones(ParticleSystemUpdateContext& context)
{
    size_t i = 0;
    for (WindZone& zone : GetWindZones())
    {
        // The records were counted earlier; zones beyond that number are left out instead of
        // written past the block.
        if (i == context.windZoneCount)
            break;
        Transform* transform = zone.gameObject != nullptr ? zone.gameObject->FindTransform() : nullptr;
        Matrix4x4f toWorld;
        toWorld.SetIdentity();
        if (transform != nullptr)
            toWorld = transform->GetLocalToWorldMatrix();
        // At time 0 the three cosines are 1 and add up to 0.999 after the scaling, so a magnitude
        // of 0.5 gives a pulse of 1.4995.
        const float a = context.windPulseTime * 3.1415927f * zone.windPulseFrequency;
        const float pulse = zone.windPulseMagnitude * ((std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)) * 0.333f) + 1.0f;
        context.windZones[i++] = WindZoneRecord{ toWorld.GetPosition(), toWorld.GetAxisZ(), zone.mode, zone.radius, zone.windMain * pulse };
    }
    // Lowered when the list has fewer zones than records, so Update doesn't read a record that was
    // not filled.
    context.windZoneCount = i;
}

void ExternalForcesModule::Update(const ParticleSystemUpdateContext& context, ParticleStorage& p, size_t first, size_t end, float step) const
{
    if (context.windZoneCount == 0 || context.settings == nullptr || context.state == nullptr)
        return;
    const PlaybackState& state = *context.state;
    const bool world = context.settings->moveWithTransform == kParticleSimulationWorld;
    const AABB bounds((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    for (size_t z = 0; z < context.windZoneCount; ++z)
    {
        const WindZoneRecord& zone = context.windZones[z];
        // Records are in world space, the particles in world or local space by the setting; the
        // direction is converted as a vector, so the system's position doesn't shift it.
        const Vector3f position = world ? zone.position : state.worldToLocal.MultiplyPoint3(zone.position);
        const Vector3f direction = world ? zone.direction : state.worldToLocal.MultiplyVector3(zone.direction);
        const float s = step * zone.strength * multiplier;
        if (zone.mode == 0)
        {
            const Vector3f push = direction * s;
            for (size_t i = first; i < end; ++i)
                p.velocityX[i] += push.x, p.velocityY[i] += push.y, p.velocityZ[i] += push.z;
        }
        else if (zone.mode == 1 && IntersectAABBSphere(bounds, Vector4f(position.x, position.y, position.z, zone.radius)))
        {
            for (size_t i = first; i < end; ++i)
            {
                const Vector3f g = position - Vector3f(p.positionX[i], p.positionY[i], p.positionZ[i]);
                const float squared = SqrMagnitude(g);
                // Within about 0.003 units of the centre there is no usable direction, and at 0
                // the division by d would fail.
                if (squared <= 1e-5f)
                    continue;
                const float d = std::sqrt(squared);
                const float f = std::clamp(d / zone.radius, 0.0f, 1.0f);
                // g / d is the unit direction. With a radius of 10 a particle 5 away has f = 0.5
                // and gets 1 - 0.25 = 0.75 of s; at the radius and beyond f is 1 and the pull 0.
                const Vector3f pull = g * (s * (1.0f - f * f) / d);
                p.velocityX[i] += pull.x, p.velocityY[i] += pull.y, p.velocityZ[i] += pull.z;
            }
        }
    }
}

template<class TransferFunction>
void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    TransferEnabled(transfer);
    transfer.Transfer(multiplier, "multiplier");
}

INSTANTIATE_TEMPLATE_TRANSFER(ExternalForcesModule)
