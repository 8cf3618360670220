#pragma once
// The particle systems' script callbacks and lights as scripts and the
// light culling see them:
//   "PlayerTests.ParticleCollisionCounter", on a colliding system: each
//     "OnParticleCollision" counted and logged as "particle-collision F N
//     other E Y", F the frame, N the count so far, other the collider's
//     game object, E the system's collision events behind it and Y its
//     lowest particle's height
//   "PlayerTests.ParticleTriggerLogger", on a system with a trigger: each
//     "OnParticleTrigger" logged as "particle-trigger F enter I..." and
//     "particle-trigger F exit I...", the particles' indices in the system's
//     lists
//   "PlayerTests.ParticleExtentProbe", on a system: each LateUpdate logs
//     "particle-extent F N X Z U W", its N particles' largest x and z and
//     smallest x and z velocities ("particle-extent F 0" without particles)
//   "PlayerTests.ParticleLightsProbe": from its Awake on, every light
//     culling pass logs "particle-lights F T N", the pass's count N of
//     lights of type T after the particle systems added theirs
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class ParticleCollisionCounter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParticleCollisionCounter, TarvoEngine::MonoBehaviour, "ParticleCollisionCounter", kNamespace, kImage)
    public:
        void OnParticleCollision(const Ref<TarvoEngine::GameObject>& other);

        int32_t count = 0;
    };

    class ParticleTriggerLogger : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParticleTriggerLogger, TarvoEngine::MonoBehaviour, "ParticleTriggerLogger", kNamespace, kImage)
    public:
        void OnParticleTrigger();
    };

    class ParticleExtentProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParticleExtentProbe, TarvoEngine::MonoBehaviour, "ParticleExtentProbe", kNamespace, kImage)
    public:
        void LateUpdate();
    };

    class ParticleLightsProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParticleLightsProbe, TarvoEngine::MonoBehaviour, "ParticleLightsProbe", kNamespace, kImage)
    public:
        void Awake();
        void OnDestroy();
    };

    void RegisterParticleEventProbes(ScriptRegistration& r);
}
