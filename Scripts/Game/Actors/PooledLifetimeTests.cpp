// The lifetimes that hand pooled objects back (scaled by difficulty, and
// scheduled once per spawn however often the pool reuses the object), the
// rigidbody remover and random destroyer, and the pool demo's row.
#include <functional>
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/PoolDemo.h"
#include "Scripts/Game/Actors/PooledLifetimes.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Fixture for the lifetimes. The pool is created under the effects pool's name because the
    // pooled components hand their objects back to that pool and to no other.
    class LifetimeTest : public ActorTest
    {
    protected:
        void SetUp() override
        {
            ActorTest::SetUp();
            s_Pool = PoolManager::get_Pools()->Create(Text(GameTexts::kEffectsPoolName), MakeGameObject("PoolOwner"));
        }

        void TearDown() override
        {
            // The handle and the pool registry are shared by the tests, so both are emptied before
            // the next SetUp creates the pool again.
            s_Pool = Ref<SpawnPool>();
            PoolManager::get_Pools()->poolsByName->Clear();
            PoolManager::get_Pools()->createdCallbacks->Clear();
            ActorTest::TearDown();
        }

        static Ref<SpawnPool> Pool() { return s_Pool.Get(); }

        // An inactive prefab (it stays out of the frames) with the component.
        template<class T>
        Ref<TE::GameObject> PrefabWith(const std::function<void(const Ref<T>&)>& configure)
        {
            Ref<TE::GameObject> prefab = MakeGameObject("Spark");
            // Deactivated before the component is added, so that neither OnEnable nor Start runs
            // on the prefab itself and schedules a despawn for it.
            prefab->SetActive(false);
            configure(prefab->AddComponent<T>());
            return prefab;
        }

        // Seconds until the pool takes the instance back, or -1 past the limit.
        double SecondsUntilDespawned(const Ref<TE::Transform>& instance, double limit, double step)
        {
            const double start = TE::Time::get_time();
            while (TE::Time::get_time() - start < limit)
            {
                // The pool is looked at once per step, so the result can be up to a step late:
                // with a step of 0.05, a life of 4.02 s may read as 4.05. Callers allow for this
                // in their upper bounds.
                RunFor(step, step);
                if (!Pool()->IsSpawned(instance))
                    return TE::Time::get_time() - start;
            }
            return -1.0;
        }

        static inline StaticRef<SpawnPool> s_Pool;
    };

    TEST_F(LifetimeTest, ScaledLifetimesFollowTheDifficulty)
    {
        // The bounds are the default lifetimes of 3 to 5 s divided by the difficulty's factor: by
        // 0.5 for 6 to 10 s, by 0.75 for 4 to 6.667 s, by 1.5 for 2 to 3.334 s.
        const struct { int32_t difficulty; double low, high; } cases[] = { { 1, 6.0, 10.0 }, { 2, 4.0, 6.667 }, { 4, 2.0, 3.334 } };
        for (const auto& c : cases)
        {
            // Set before the spawn, since the component reads the preference when it schedules.
            SetPreference(GameTexts::kDifficultyKey, c.difficulty);
            Ref<TE::GameObject> prefab = PrefabWith<PooledLifetime>([](const Ref<PooledLifetime>& lifetime) { lifetime->scaleByDifficulty = true; });
            for (int32_t draw = 0; draw < 3; ++draw)
            {
                Ref<TE::Transform> instance = Pool()->Spawn(prefab);
                // The limit of 12 s lies above the longest life of 10 s. An instance that is never
                // returned gives -1 and fails the lower bound.
                const double lived = SecondsUntilDespawned(instance, 12.0, 0.05);
                EXPECT_GE(lived, c.low) << c.difficulty;
                EXPECT_LE(lived, c.high + 0.1) << c.difficulty;
                EXPECT_EQ(c.difficulty, instance->GetComponent<PooledLifetime>()->difficulty);
            }
        }
    }

    // Spawns one object three times for each pooled component. The first spawn is scheduled by
    // Start, the later ones by OnEnable through the mark that the despawn left, so both paths are
    // measured.
    TEST_F(LifetimeTest, AReusedObjectIsScheduledAgainExactlyOnce)
    {
        // A second schedule would despawn a despawned object (an error);
        // none would leave it out for good.
        LogCapture log;
        const std::function<Ref<TE::GameObject>()> prefabs[] = {
            [&] { return PrefabWith<PooledLifetime>([](const Ref<PooledLifetime>& l) { l->minLifetime = l->maxLifetime = 0.3f; }); },
            [&] { return PrefabWith<PooledFixedLifetime>([](const Ref<PooledFixedLifetime>& l) { l->lifetime = 0.4f; }); },
        };
        const double expected[] = { 0.3, 0.4 };
        for (int32_t kind = 0; kind < 2; ++kind)
        {
            Ref<TE::GameObject> prefab = prefabs[kind]();
            Ref<TE::Transform> first;
            for (int32_t spawn = 0; spawn < 3; ++spawn)
            {
                Ref<TE::Transform> instance = Pool()->Spawn(prefab);
                if (spawn == 0)
                    first = instance;
                EXPECT_EQ(first, instance) << "the pool reuses the one instance";
                EXPECT_NEAR(expected[kind], SecondsUntilDespawned(instance, 2.0, 0.02), 0.05) << kind << " spawn " << spawn;
                // Runs on for longer than either lifetime, so that a surplus schedule would fall
                // due while the object is out of use and not during the next spawn.
                RunFor(1.0, 0.02);
                EXPECT_FALSE(Pool()->IsSpawned(instance));
            }
        }
    }

    TEST_F(LifetimeTest, TheRemoverTakesTheRigidbodyAndTheDestroyerWaitsARandomTime)
    {
        Ref<TE::GameObject> body = MakeGameObject("Body");
        AddBody(body);
        Ref<RigidbodyRemover> remover = body->AddComponent<RigidbodyRemover>();
        Ref<RandomLifetimeDestroyer> destroyer = MakeComponent<RandomLifetimeDestroyer>("Doomed");
        destroyer->minLifetime = 1.0f;
        destroyer->maxLifetime = 1.5f;
        RunFor(0.1, 0.05);
        // IsNull asks whether the reference was ever set, while a Ref used as a condition also
        // turns false once its object is destroyed. The remover's field still refers to the
        // destroyed body.
        EXPECT_FALSE(remover->removedBody.IsNull()) << "kept, though destroyed";
        EXPECT_FALSE(body->GetComponent<TE::Rigidbody>());
        RunFor(0.9, 0.05);
        // 1.0 s has passed. The delay of at least 1 s counts from Start, which runs in the first
        // frame, so the object must still be there. After 1.6 s even the longest delay of 1.5 s is
        // over.
        EXPECT_TRUE(destroyer);
        RunFor(0.6, 0.05);
        EXPECT_FALSE(destroyer);
    }

    TEST_F(LifetimeTest, ThePoolDemoKeepsAtMostFiveInARowMovingTheOldestOnThenReturnsThemLastFirst)
    {
        LogCapture log;
        Ref<SpawnPool> other = PoolManager::get_Pools()->Create(Text(GameTexts::kPoolDemoOtherPoolName), MakeGameObject("OtherOwner"));
        // Makes the prefab known to the other pool by name, which the demo's Start looks up, and
        // leaves no instance spawned, so the count of one below is the demo's own.
        other->Despawn(other->Spawn(MakeGameObject(GameTexts::kPoolDemoOtherPrefabName)));
        Ref<PoolDemo> demo = MakeComponent<PoolDemo>("PoolDemo");
        demo->prefab = MakeGameObject("Cube")->get_transform();
        // Three more than the limit of five, so the oldest instance is reused three times.
        demo->count = 8;
        RunFor(0.02, 0.02);
        ASSERT_TRUE(demo->pool);
        EXPECT_EQ(demo->get_transform(), demo->pool->get_group()->get_parent());
        EXPECT_EQ(Describe(Vector3(1.5f, 0.0f, 0.0f)), Describe(demo->pool->get_group()->get_localPosition()));
        ASSERT_EQ(1, other->get_Count());
        EXPECT_EQ(GameTexts::kPoolDemoOtherInstanceName, Utf8(other->get_Item(0)->get_gameObject()->get_name()));

        // The row as text, in the pool's order. A reused instance has to move to the end of that
        // order: the sixth spawn turns "0 1 2 3 4 " into "1 2 3 4 5 ".
        auto row = [&] {
            std::string xs;
            for (int32_t i = 0; i < demo->pool->get_Count(); ++i)
                xs += std::to_string(static_cast<int>(demo->pool->get_Item(i)->get_localPosition().x)) + " ";
            return xs;
        };
        // Every row the pool shows, in order, each about an interval after the last.
        const std::vector<std::string> expected = { "0 ", "0 1 ", "0 1 2 ", "0 1 2 3 ", "0 1 2 3 4 ", "1 2 3 4 5 ", "2 3 4 5 6 ", "3 4 5 6 7 ",
            "3 4 5 6 ", "3 4 5 ", "3 4 ", "3 ", "" };
        std::vector<std::string> rows = { row() };
        std::vector<float> times = { TE::Time::get_time() };
        // The 12 changes after the first row take about 3 s. The cap of 100 frames, 5 s, ends the
        // loop if the demo stalls.
        for (int32_t frame = 0; frame < 100 && rows.size() < expected.size(); ++frame)
        {
            RunFor(0.05, 0.05);
            // Only changes are noted, so a row that stands for several frames appears once, with
            // the time it was first seen.
            if (row() != rows.back())
            {
                rows.push_back(row());
                times.push_back(TE::Time::get_time());
            }
            int32_t active = 0;
            // Counts the active children of the group as well, because the pool's own count
            // wouldn't show a despawned instance that stayed visible.
            for (int32_t i = 0; i < demo->pool->get_group()->get_childCount(); ++i)
                active += demo->pool->get_group()->GetChild(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
            EXPECT_LE(active, 5) << "visible instances";
        }
        EXPECT_EQ(expected, rows);
        // A change is seen only at a frame's end, so a gap may be off by one step of 0.05 s; the
        // last 0.001 is for rounding.
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(0.25, times[i] - times[i - 1], 0.051) << i;
    }
}
