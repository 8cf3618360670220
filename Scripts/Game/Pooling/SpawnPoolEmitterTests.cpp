// The spawn pool's legacy particle form: the instance is handed out
// emitting and comes back once its particles are gone.
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleModule.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Game/Pooling/PoolingTestSupport.h"

namespace
{
    using namespace PoolingTests;

    // Goes from a native object to its script wrapper and narrows that to T, so a component added
    // natively can be passed to the pool's script-side calls.
    template<class T>
    Ref<T> ScriptOf(Object& object)
    {
        return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(&object))));
    }

    // The way back from a script reference to the native object. The static_cast checks nothing,
    // so T must be the wrapped object's native class or a base of it.
    template<class T>
    T& NativeOf(const Ref<ScriptObject>& object)
    {
        return *static_cast<T*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
    }

    class SpawnPoolEmitterTest : public PoolingTest
    {
    protected:
        void SetUp() override
        {
            // The base set-up runs before the slot is filled. With the legacy particle update in
            // the player loop, RunFrames also advances the emitters; without it no particle would
            // be born or die.
            PoolingTest::SetUp();
            GetPlayerLoopCallbacks().steps[kPlayerLoopLegacyParticlesUpdateSlot] = &PlayerLoopLegacyParticlesUpdate;
        }

        // A one-shot burst of 5 particles living 0.5 s (four frames), not
        // emitting, with an animator that would destroy it once they die.
        Ref<TE::ParticleEmitter> MakeEmitterPrefab()
        {
            Ref<TE::GameObject> prefab = MakeGameObject("Sparks");
            GameObject& native = NativeOf<GameObject>(prefab);
            auto& emitter = *static_cast<EllipsoidParticleEmitter*>(AddComponent(native, &TypeRecords::EllipsoidParticleEmitter, nullptr, nullptr));
            emitter.m_OneShot = true;
            // Equal minimum and maximum take the random range out, so the test can expect exactly
            // 5 particles and a fixed 0.5 s life.
            emitter.minEmission = emitter.maxEmission = 5.0f;
            emitter.minEnergy = emitter.maxEnergy = 0.5f;
            // Emission starts off, so an emitting instance can only mean that the pool switched it
            // on.
            emitter.SetEmit(false);
            auto& animator = *static_cast<ParticleAnimator*>(AddComponent(native, &TypeRecords::ParticleAnimator, nullptr, nullptr));
            // Set on the prefab to show that the pool turns it off on the instance. Otherwise the
            // animator would destroy the object that the pool means to reuse.
            animator.SetAutodestruct(true);
            return ScriptOf<TE::ParticleEmitter>(emitter);
        }
    };

    TEST_F(SpawnPoolEmitterTest, TheInstanceEmitsAndIsDespawnedOnceItsParticlesAreGone)
    {
        Ref<SpawnPool> pool = MakePool("Effects");
        Ref<TE::ParticleEmitter> prefab = MakeEmitterPrefab();
        Ref<TE::ParticleEmitter> spawned = pool->SpawnParticleEmitter(prefab, TE::Vector3(1, 0, 0), TE::Quaternion::get_identity());
        ASSERT_FALSE(spawned.IsNull());
        // This native reference is still used after the despawn, which works because a despawned
        // instance is deactivated and kept, not destroyed.
        ParticleEmitter& emitter = NativeOf<ParticleEmitter>(spawned);
        EXPECT_TRUE(emitter.IsEmitting()) << "the prefab does not emit; the pool turns emission on";
        EXPECT_FALSE(NativeOf<ParticleEmitter>(prefab).IsEmitting());
        EXPECT_EQ(kAutodestructOff, NativeOf<ParticleAnimator>(spawned->GetComponent<TE::ParticleAnimator>()).GetAutodestructState()) << "a pooled instance must outlive its particles";

        Ref<TE::Transform> instance = spawned->get_transform();
        RunFrames(1);
        EXPECT_EQ(5, emitter.GetParticleCount());
        // Three frames of 1/8 s have now run, 0.375 s of the 0.5 s life, so the burst must still
        // be there.
        RunFrames(2);
        EXPECT_GT(emitter.GetParticleCount(), 0);
        EXPECT_TRUE(pool->IsSpawned(instance)) << "kept while particles live";

        // Bounded: the particles are gone after four frames.
        for (int frame = 0; frame < 8 && pool->IsSpawned(instance); ++frame)
            RunFrames(1);
        // The loop also ends when its 8 frames are used up, so this check decides whether the
        // instance really went back.
        EXPECT_FALSE(pool->IsSpawned(instance));
        EXPECT_FALSE(emitter.IsEmitting()) << "parked without emission";
        EXPECT_FALSE(instance->get_gameObject()->get_activeSelf());
        // The prefab must stay untouched: spawning turns on emission in the copy alone.
        EXPECT_EQ(0, NativeOf<ParticleEmitter>(prefab).GetParticleCount());
    }
}
