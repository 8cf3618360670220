/*
 * Turns particle messages and light culling passes into log lines stamped with the frame count.
 * The collision, trigger and extent probes read their system through ParticlesOf, which gives null
 * when there is none, and they then log nothing. The lights probe hooks a free function into the
 * global culling callback from Awake until OnDestroy.
 */
#include "Tests/PlayerTestBuild/ParticleEventProbes.h"

#include <algorithm>
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleLightCulling.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
namespace
{
    // The particles of the system on the behaviour's game object, found by
    // its name, once its update job is done.
    const ParticleStorage* ParticlesOf(TarvoEngine::MonoBehaviour& behaviour)
    {
        ::GameObject* object = ::GameObject::Find(ScriptStringToUTF8(behaviour.get_gameObject()->get_name()).c_str());
        // The name is the bridge from the script object to the native one, so it should be unique
        // in the scene: the lookup cannot tell two objects of the same name apart.
        ParticleSystem* system = object != nullptr ? static_cast<ParticleSystem*>(object->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
        if (system == nullptr)
            return nullptr;
        // The job may still be writing the particle arrays, so it is waited for before the storage
        // is handed out.
        SyncUpdateJob(*system);
        return &system->GetParticles();
    }

    std::string FrameNumberText()
    {
        return std::to_string(TarvoEngine::Time::get_frameCount());
    }

    void LogParticleLights(void*, void*, void*, void* count, int32_t type)
    {
        // The count arrives as an untyped pointer and is read as an int32 at the time of the call.
        LogLine("particle-lights " + FrameNumberText() + " " + std::to_string(type) + " " + std::to_string(*static_cast<int32_t*>(count)));
    }
}

void ParticleCollisionCounter::OnParticleCollision(const Ref<TarvoEngine::GameObject>& other)
{
    // Counted before the system is looked up, so a message without a system still raises the
    // number the next line shows.
    ++count;
    const ParticleStorage* particles = ParticlesOf(*this);
    if (particles == nullptr)
        return;
    // The first particle replaces the starting 0, which would otherwise win over positive heights:
    // 2 and 1.5 give 1.5, not 0. Without particles the 0 stays.
    float lowest = 0.0f;
    for (size_t i = 0; i < particles->Count(); ++i)
        lowest = i == 0 ? particles->positionY[i] : std::min(lowest, particles->positionY[i]);
    const std::string name = other != nullptr ? std::string(ScriptStringToUTF8(other->get_name()).c_str()) : "none";
    LogLine("particle-collision " + FrameNumberText() + " " + std::to_string(count) + " " + name + " " + std::to_string(particles->collisionEvents.size()) + " " +
        std::to_string(lowest));
}

void ParticleTriggerLogger::OnParticleTrigger()
{
    const ParticleStorage* particles = ParticlesOf(*this);
    if (particles == nullptr)
        return;
    // Both lines are written on each message, enter first; an empty list leaves its line ending
    // after the word.
    for (auto [list, word] : { std::pair{ kParticleTriggerEnter, "enter" }, std::pair{ kParticleTriggerExit, "exit" } })
    {
        std::string line = "particle-trigger " + FrameNumberText() + " " + word;
        for (uint32_t index : particles->triggerLists[list])
            line += " " + std::to_string(index);
        LogLine(line);
    }
}

void ParticleExtentProbe::LateUpdate()
{
    const ParticleStorage* particles = ParticlesOf(*this);
    if (particles == nullptr)
        return;
    const ParticleStorage& p = *particles;
    std::string line = "particle-extent " + FrameNumberText() + " " + std::to_string(p.Count());
    if (p.Count() != 0)
    {
        // Seeded from particle 0, hence the check for an empty storage and the loop's start at 1.
        // Each value is sought on its own, so they may come from different particles: x and z of
        // (1, 5) and (3, 2) give 3 and 5.
        float farX = p.positionX[0], farZ = p.positionZ[0], slowX = p.velocityX[0], slowZ = p.velocityZ[0];
        for (size_t i = 1; i < p.Count(); ++i)
        {
            farX = std::max(farX, p.positionX[i]), farZ = std::max(farZ, p.positionZ[i]);
            slowX = std::min(slowX, p.velocityX[i]), slowZ = std::min(slowZ, p.velocityZ[i]);
        }
        for (float value : { farX, farZ, slowX, slowZ })
            line += " " + std::to_string(value);
    }
    LogLine(line);
}

// Registered after the particle systems' own callback, so each pass's
// count already holds their lights.
void ParticleLightsProbe::Awake()
{
    EnsureParticleLightCullingRegistered();
    GetGlobalCallbacks().lightCullingPass.Register(&LogParticleLights);
}

void ParticleLightsProbe::OnDestroy()
{
    // The hook does not depend on the probe object, so it would go on logging after the probe is
    // gone if it stayed registered.
    GetGlobalCallbacks().lightCullingPass.Unregister(&LogParticleLights);
}

void RegisterParticleEventProbes(ScriptRegistration& r)
{
    r.Class<ParticleCollisionCounter>(kNamespace, "ParticleCollisionCounter").MessageMethods();
    r.Class<ParticleTriggerLogger>(kNamespace, "ParticleTriggerLogger").MessageMethods();
    r.Class<ParticleExtentProbe>(kNamespace, "ParticleExtentProbe").MessageMethods();
    r.Class<ParticleLightsProbe>(kNamespace, "ParticleLightsProbe").MessageMethods();
}
}
