/*
 * Gives each test a repeatable start and removes what it made. SetUp returns the generators to
 * their seeds, AddEmitter creates a game object and remembers its ID, AddAnimator attaches to that
 * same object, and TearDown destroys the remembered ones. Particles builds arrays for calling the
 * animator directly, without an emitter's update.
 */
#pragma once
// Test support for the legacy particles: an active game object with an
// ellipsoid emitter (reset, then configured) and, when asked, an animator,
// destroyed after the test.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRandom.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"

class LegacyParticleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Draws made by an earlier test in the same process would otherwise change the random
        // values here.
        for (int kind = 0; kind < kLegacyRandomKindCount; ++kind)
            ReseedLegacyParticleRandom(static_cast<LegacyParticleRandomKind>(kind));
    }
    void TearDown() override
    {
        // IDs are kept rather than pointers, so an object that is already gone resolves to null
        // and is skipped.
        for (int32_t id : m_GameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
    }

    EllipsoidParticleEmitter& AddEmitter(const std::function<void(EllipsoidParticleEmitter&)>& configure = nullptr)
    {
        GameObject* gameObject = CreateGameObject("Effect", { "Transform" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        EllipsoidParticleEmitter& emitter = *static_cast<EllipsoidParticleEmitter*>(AddComponent(*gameObject, &TypeRecords::EllipsoidParticleEmitter, nullptr, nullptr));
        // Runs after the component is added, so its values replace the defaults.
        if (configure)
            configure(emitter);
        return emitter;
    }

    static ParticleAnimator& AddAnimator(ParticleEmitter& emitter, const std::function<void(ParticleAnimator&)>& configure = nullptr)
    {
        // The animator sits on the emitter's game object and goes with it, so it needs no ID of
        // its own.
        ParticleAnimator& animator = *static_cast<ParticleAnimator*>(AddComponent(*emitter.GetGameObject(), &TypeRecords::ParticleAnimator, nullptr, nullptr));
        if (configure)
            configure(animator);
        return animator;
    }

    // Particles whose sizes name them, at rest at the origin.
    static LegacyParticleArray Particles(const std::vector<float>& energies)
    {
        LegacyParticleArray particles(kMemParticles);
        // Energy and start energy are equal, so each particle begins with its full life; float(i)
        // is the size.
        for (size_t i = 0; i < energies.size(); ++i)
            particles.push_back(LegacyParticle{ Vector3f(), Vector3f(), float(i), 0.0f, 0.0f, energies[i], energies[i], ColorRGBA32() });
        return particles;
    }

private:
    std::vector<int32_t> m_GameObjects;
};
