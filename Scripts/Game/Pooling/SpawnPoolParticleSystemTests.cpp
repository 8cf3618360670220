// The spawn pool's particle system form and the pooled particle loop: an
// instance goes back once it and its child systems are dead, one
// deactivated by other code is cleared and goes back, and a loop spawns
// from its pool at its interval; the particle pool test's cycle.
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/FrontEnd/Utilities/PoolExamples.h"
#include "Scripts/Game/Pooling/PoolingTestSupport.h"

namespace
{
    using namespace PoolingTests;

    template<class T>
    T& PooledNativeOf(const Ref<ScriptObject>& object)
    {
        return *static_cast<T*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
    }

    class SpawnPoolParticleSystemTest : public PoolingTest
    {
    protected:
        void SetUp() override
        {
            PoolingTest::SetUp();
            GetPlayerLoopCallbacks().steps[kPlayerLoopParticleSystemsBeginUpdateSlot] = &PlayerLoopParticleSystemsBeginUpdate;
            GetPlayerLoopCallbacks().steps[kPlayerLoopParticleSystemsEndUpdateSlot] = &PlayerLoopParticleSystemsEndUpdate;
        }

        // A system that plays on awake, bursts 5 particles at its start and
        // whose particles live lifetime seconds.
        static ::ParticleSystem& AddSystem(const Ref<TE::GameObject>& object, float lifetime)
        {
            ::ParticleSystem& system = *static_cast<::ParticleSystem*>(AddComponent(PooledNativeOf<GameObject>(object), &TypeRecords::ParticleSystem, nullptr, nullptr));
            system.GetSettings().looping = false;
            system.GetSettings().playOnAwake = true;
            system.GetSettings().lengthInSec = 0.25f;
            EmissionModule& emission = system.GetModules().emission;
            emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
            emission.m_BurstCount = 1;
            emission.m_Bursts[0] = ParticleSystemEmissionBurst{ 0.0f, 5u, 5u, 1u, 0.01f };
            system.GetModules().initial.startLifetime.Reset(MinMaxCurve::ModeConstant, lifetime);
            system.Stop(0);
            return system;
        }

        // "Puff" with a short-lived system, and a child whose system lives
        // longer.
        Ref<TE::ParticleSystem> MakePrefab(float childLifetime)
        {
            Ref<TE::GameObject> prefab = MakeGameObject("Puff");
            AddSystem(prefab, 0.1f);
            Ref<TE::GameObject> child = New<TE::GameObject>(Text("Trail"));
            child->get_transform()->set_parent(prefab->get_transform());
            AddSystem(child, childLifetime);
            return prefab->GetComponent<TE::ParticleSystem>();
        }
    };

    TEST_F(SpawnPoolParticleSystemTest, AnInstanceGoesBackOnceItsChildSystemsAreDeadToo)
    {
        Ref<SpawnPool> pool = MakePool("Effects");
        Ref<TE::ParticleSystem> spawned = pool->SpawnParticleSystem(MakePrefab(3.0f), TE::Vector3(1, 0, 0), TE::Quaternion::get_identity());
        ASSERT_FALSE(spawned.IsNull());
        Ref<TE::Transform> instance = spawned->get_transform();
        ::ParticleSystem& own = PooledNativeOf<::ParticleSystem>(spawned);
        RunFrames(1);
        EXPECT_GT(own.GetParticleCount(), 0u) << "the instance plays on awake";
        // Bounded: its own particles go first, the child's much later.
        for (int frame = 0; frame < 200 && spawned->IsAlive(false); ++frame)
            RunFrames(1);
        EXPECT_FALSE(spawned->IsAlive(false));
        EXPECT_TRUE(spawned->IsAlive(true));
        EXPECT_TRUE(pool->IsSpawned(instance)) << "kept while the child system lives";
        for (int frame = 0; frame < 400 && pool->IsSpawned(instance); ++frame)
            RunFrames(1);
        EXPECT_FALSE(pool->IsSpawned(instance));
        EXPECT_FALSE(instance->get_gameObject()->get_activeSelf());
    }

    // Deactivation stops and clears a system, so the pool's listener finds
    // it dead and takes it back, still inactive.
    TEST_F(SpawnPoolParticleSystemTest, AnInstanceDeactivatedElsewhereIsClearedAndTakenBack)
    {
        Ref<SpawnPool> pool = MakePool("Effects");
        Ref<TE::ParticleSystem> spawned = pool->SpawnParticleSystem(MakePrefab(3.0f), TE::Vector3(), TE::Quaternion::get_identity());
        ASSERT_FALSE(spawned.IsNull());
        Ref<TE::Transform> instance = spawned->get_transform();
        RunFrames(3);
        ASSERT_TRUE(spawned->IsAlive(true));
        instance->get_gameObject()->SetActive(false);
        EXPECT_FALSE(spawned->IsAlive(true)) << "cleared with its children";
        RunFrames(1);
        EXPECT_FALSE(pool->IsSpawned(instance));
        EXPECT_FALSE(instance->get_gameObject()->get_activeSelf());
    }

    TEST_F(SpawnPoolParticleSystemTest, ALoopWithoutAnIntervalSpawnsOncePerFrame)
    {
        Ref<SpawnPool> pool = MakePool("Effects");
        Ref<TE::ParticleSystem> prefab = MakePrefab(0.25f);
        Ref<PooledParticleLoop> loop = MakeComponent<PooledParticleLoop>("PuffLoop");
        loop->poolName = Text("Effects");
        loop->particlePrefab = prefab;
        loop->interval = 0.0f;
        RunFrames(1);
        const int32_t first = pool->get_Count();
        EXPECT_GE(first, 1);
        RunFrames(2);
        EXPECT_EQ(first + 2, pool->get_Count());
    }

    // Frames of 1/8 s; the instance's child lives 4 s. The first instance,
    // spawned after 0.25 s, is found alive at 3.4 s and dead at 6.4 s; then
    // the second comes, despawned at 8.4 s (it would live to 10.5), the
    // third with it and, 0.25 s on, the next round's first.
    TEST_F(SpawnPoolParticleSystemTest, TheParticleTestWaitsOutTheFirstThenDespawnsTheSecondAfterTwoSeconds)
    {
        MakePool("Effects");
        Ref<TE::ParticleSystem> prefab = MakePrefab(4.0f);
        prefab->get_gameObject()->AddComponent<PoolMessageReceiver>();
        Ref<ParticlePoolTest> test = MakeComponent<ParticlePoolTest>("ParticleTest");
        test->poolName = Text("Effects");
        test->particlePrefab = prefab;
        const auto count = [](const char* message) {
            int n = 0;
            for (const std::string& line : Received())
                n += line.rfind(std::string(message) + " Puff", 0) == 0 ? 1 : 0;
            return n;
        };
        const struct
        {
            int frames;
            int spawned, despawned;
        } checks[] = { { 4, 1, 0 }, { 48, 1, 1 }, { 64, 2, 1 }, { 72, 4, 2 } };
        int run = 0;
        for (const auto& c : checks)
        {
            RunFrames(c.frames - run);
            run = c.frames;
            SCOPED_TRACE(run);
            EXPECT_EQ(c.spawned, count("OnSpawned"));
            EXPECT_EQ(c.despawned, count("OnDespawned"));
        }
    }
}
