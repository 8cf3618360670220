// The level's spawners on the manual clock: their timers, the live and total
// limits, the blocked spot, the spawn window, the pool, the marker picker,
// restarting them all and what goes with a destroyed spawner.
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Scripts/Game/Spawning/IntervalSpawners.h"
#include "Scripts/Game/Spawning/SpawnPointPicker.h"
#include "Scripts/Game/Spawning/SpawnerSteps.h"
#include "Scripts/Game/Spawning/TimedSpawners.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Puts every spawner made by MakeSpawner at one spot on the manual clock and counts the tagged
    // copies. A test sets its spawner up while it is inactive, runs the clock to just before and
    // just after a due time and compares the counts. Pools and active sets are shared beyond a
    // single test, so SetUp and TearDown empty them.
    class LevelSpawnerTest : public ActorTest
    {
    protected:
        // Seconds a frame. Frame times add up with rounding, so a check near a due time keeps
        // about a frame away from it: 4.9 and then 5.1 for a spawn at 5.
        static constexpr double kStep = 0.1;
        // Blocker uses the same two coordinates, which puts its box over the spot the spawners
        // test.
        static constexpr float kSpawnerX = 2.0f;
        static constexpr float kSpawnerY = 3.0f;

        void SetUp() override
        {
            ActorTest::SetUp();
            // The module may already be running in this process; only one started here is shut
            // down again in TearDown.
            if (GetPhysics2DManager() == nullptr)
            {
                Physics2DModuleInitialize();
                m_OwnsPhysics2D = true;
            }
            // The sets are static: a spawner left in one by an earlier test would be reached by
            // this test's RestartAll.
            SpawnerSteps::ActiveSet<IntervalSpawner>()->Clear();
            SpawnerSteps::ActiveSet<TimedPoolSpawner>()->Clear();
            SpawnerSteps::ActiveSet<TimedSpawner>()->Clear();
        }

        void TearDown() override
        {
            // Pools are kept by name in a shared registry, so one left behind would meet the next
            // test's pool of the same name.
            PoolManager::get_Pools()->poolsByName->Clear();
            // The base clears the objects away before the physics module goes, so that no collider
            // outlives its world.
            ActorTest::TearDown();
            if (m_OwnsPhysics2D)
                Physics2DModuleCleanup();
        }

        // A prefab whose copies the fixture counts (and clears away).
        Ref<TE::Transform> MakeSpawnable(const char* name = "Grunt", int32_t layer = 0)
        {
            // It gets no collider, so copies piled up on the spawner's spot don't block the next
            // one. The prefab carries the tag too, yet it is not counted as a copy: the count
            // starts from 0.
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            prefab->set_tag(Text(kSpawnedTagName));
            prefab->set_layer(layer);
            return prefab->get_transform();
        }

        // A spawner at (2, 3, 0); configure sets it up before it wakes.
        template<class T, class Configure>
        Ref<T> MakeSpawner(Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Spawner");
            // An inactive object does not wake its new component. This matters because
            // IntervalSpawner's Awake hands startDelay and interval to the timer once; values set
            // after that would come too late.
            holder->SetActive(false);
            holder->get_transform()->set_position(Vector3(kSpawnerX, kSpawnerY, 0.0f));
            Ref<T> spawner = holder->AddComponent<T>();
            configure(spawner);
            // Runs Awake and then OnEnable, so the spawner's time counts from this moment of the
            // manual clock.
            holder->SetActive(true);
            return spawner;
        }

        // With one entry the random draw can only give index 0, which keeps the outcome
        // repeatable.
        static Ref<Array<Ref<TE::Transform>>> One(const Ref<TE::Transform>& prefab)
        {
            Ref<Array<Ref<TE::Transform>>> prefabs = Array<Ref<TE::Transform>>::New(1);
            prefabs->Set(0, prefab);
            return prefabs;
        }

        // A static 2D box on the layer over the spawner's spot.
        Ref<TE::GameObject> Blocker(int32_t layer)
        {
            Ref<TE::GameObject> blocker = MakeGameObject("Blocker");
            blocker->set_layer(layer);
            blocker->get_transform()->set_position(Vector3(kSpawnerX, kSpawnerY, 0.0f));
            // No Rigidbody2D is added; that is what makes the collider static.
            blocker->AddComponent<TE::BoxCollider2D>();
            return blocker;
        }

        // The pool the timed pool spawner takes from, holding the prefab.
        Ref<SpawnPool> MakeSpawnerPool(const Ref<TE::Transform>& prefab, int32_t limit = 0)
        {
            // The spawner finds its pool by this name, so the pool has to be created under the
            // shared constant.
            Ref<SpawnPool> pool = PoolManager::get_Pools()->Create(Text(GameTexts::kSpawnerPoolName), MakeGameObject("PoolOwner"));
            Ref<PrefabPool> prefabPool = New<PrefabPool>(prefab);
            // No instances are made in advance, so each one in the pool comes from a spawn.
            prefabPool->preloadCount = 0;
            // A limit of 0 leaves the pool unbounded; with 1, a second spawn is refused while the
            // first instance is out.
            prefabPool->limitEnabled = limit > 0;
            prefabPool->limitCount = limit;
            pool->CreatePrefabPool(prefabPool);
            return pool;
        }

        // Counts active copies: a despawned pool instance drops out although it still exists.
        static int32_t Copies() { return SpawnedCopies(kSpawnedTagName)->get_Count(); }

        bool m_OwnsPhysics2D = false;
    };

    // In seconds since Awake, the spawns come at 5, 10, 15, 20 and 25, and the attempts at 30, 35
    // and 40 find five alive. One copy is destroyed at about 40.1, so the attempt at 45 succeeds
    // again.
    TEST_F(LevelSpawnerTest, AnIntervalSpawnerSpawnsOnItsTimerUpToItsLiveLimitAndKeepsGoingWhileDisabled)
    {
        Ref<TE::Transform> grunt = MakeSpawnable();
        Ref<IntervalSpawner> spawner = MakeSpawner<IntervalSpawner>([&](const Ref<IntervalSpawner>& s) { s->prefabs = One(grunt); });
        EXPECT_TRUE(SpawnerSteps::ActiveSet<IntervalSpawner>()->Contains(spawner));
        RunFor(4.9, kStep);
        EXPECT_EQ(0, Copies()) << "5 s after Awake";
        RunFor(0.2, kStep);
        ASSERT_EQ(1, Copies());
        Ref<TE::GameObject> first = SpawnedCopies(kSpawnedTagName)->get_Item(0);
        EXPECT_EQ(Describe(Vector3(kSpawnerX, kSpawnerY, 0.0f)), Describe(first->get_transform()->get_position()));
        RunFor(4.8, kStep);
        EXPECT_EQ(1, Copies()) << "then every 5 s";
        // At 9.9 s one copy exists, so the other four all come from a disabled spawner.
        spawner->set_enabled(false);
        EXPECT_FALSE(SpawnerSteps::ActiveSet<IntervalSpawner>()->Contains(spawner));
        RunFor(20.2, kStep);
        EXPECT_EQ(5, Copies()) << "a disabled spawner keeps spawning, up to its 5 live objects";
        RunFor(10.0, kStep);
        EXPECT_EQ(5, Copies());
        EXPECT_EQ(5, spawner->spawnedObjects->get_Count());
        TE::Object::Destroy(first);
        RunFor(5.0, kStep);
        EXPECT_EQ(5, Copies()) << "a destroyed one makes room for the next";
        EXPECT_EQ(5, spawner->spawnedObjects->get_Count()) << "the destroyed entry was dropped";

        Ref<TE::GameObject> survivor = SpawnedCopies(kSpawnedTagName)->get_Item(0);
        // Destroy takes effect at the end of a frame, which is why one step is run before the
        // copies are counted.
        TE::Object::Destroy(spawner->get_gameObject());
        RunFor(kStep, kStep);
        EXPECT_EQ(0, Copies()) << "its live objects go with it";
        // A reference to a destroyed object tests false even while it is still held.
        EXPECT_FALSE(survivor);
    }

    TEST_F(LevelSpawnerTest, TheSpotIsTakenOnlyByAColliderOnTheLayerBelowThePrefabs)
    {
        // Layer 8 gives bit 7, a mask of 128. For layer 0 the step below wraps to bit 31, the sign
        // bit of an int32_t, hence the cast from the unsigned value.
        EXPECT_EQ(static_cast<int32_t>(0x80000000u), SpawnerSteps::LayerBelowMask(0)) << "layer 0 tests layer 31";
        EXPECT_EQ(1 << 7, SpawnerSteps::LayerBelowMask(8));
        // For each prefab layer there is one case with the collider a layer below, which blocks,
        // and one with it on the prefab's own layer, which does not.
        const struct
        {
            int32_t prefabLayer;
            int32_t blockerLayer;
            bool blocked;
        } cases[] = { { 8, 7, true }, { 8, 8, false }, { 0, 31, true }, { 0, 0, false } };
        for (const auto& c : cases)
        {
            const std::string label = "prefab layer " + std::to_string(c.prefabLayer) + ", collider layer " + std::to_string(c.blockerLayer);
            Ref<TE::GameObject> blocker = Blocker(c.blockerLayer);
            Ref<TE::Transform> grunt = MakeSpawnable("Grunt", c.prefabLayer);
            // Capturing starts before the spawners exist, so it covers the message of the first
            // draw.
            LogCapture log;
            Ref<IntervalSpawner> interval = MakeSpawner<IntervalSpawner>([&](const Ref<IntervalSpawner>& s) {
                s->startDelay = 1.0f;
                // So long that the 1.2 s run holds a single attempt; the timed spawner below gets
                // the same interval.
                s->interval = 100.0f;
                s->prefabs = One(grunt);
            });
            Ref<TimedSpawner> timed = MakeSpawner<TimedSpawner>([&](const Ref<TimedSpawner>& s) {
                s->startDelayMin = s->startDelayMax = 1.0f;
                s->intervalMin = s->intervalMax = 100.0f;
                s->usePointPicker = false;
                s->prefab = grunt;
            });
            RunFor(1.2, kStep);
            // A blocked attempt leaves spawnedTotal at 0 as well, so it uses up none of a total
            // limit.
            const int32_t expected = c.blocked ? 0 : 1;
            EXPECT_EQ(expected, interval->spawnedObjects->get_Count()) << label;
            EXPECT_EQ(expected, timed->spawnedObjects->get_Count()) << label;
            EXPECT_EQ(expected, timed->spawnedTotal) << label;
            EXPECT_TRUE(log.ExpectMessage("Spawner: prefab 0 drawn.", kLogTypeLog)) << label << ": drawn and logged before the spot test";
            // Removed at once, not at the frame's end: the next case needs the spot free of this
            // collider and no older spawner still on the clock.
            for (Ref<TE::Object> gone : { Ref<TE::Object>(blocker), Ref<TE::Object>(interval->get_gameObject()), Ref<TE::Object>(timed->get_gameObject()) })
                TE::Object::DestroyImmediate(gone);
        }
    }

    TEST_F(LevelSpawnerTest, TimedSpawnersStopAtTheirWindowTheirTotalAndPooledObjectsThatAreOnlyDespawned)
    {
        Ref<TE::Transform> grunt = MakeSpawnable();
        // Window 10 after a delay of 2: the attempts at 2, 5, 8 and 11 spawn,
        // those from 14 on give up.
        Ref<TimedSpawner> windowed = MakeSpawner<TimedSpawner>([&](const Ref<TimedSpawner>& s) {
            s->startDelayMin = s->startDelayMax = 2.0f;
            s->intervalMin = s->intervalMax = 3.0f;
            s->spawnTimeEnabled = true;
            s->spawnTimeMin = s->spawnTimeMax = 10.0f;
            // Far above what the run can produce, so the window alone ends the spawning.
            s->aliveLimit = 100;
            s->usePointPicker = false;
            s->prefab = grunt;
        });
        // Three spawns in all, the refused pool spawns among them.
        Ref<SpawnPool> pool = MakeSpawnerPool(grunt, 1);
        Ref<TimedPoolSpawner> counted = MakeSpawner<TimedPoolSpawner>([&](const Ref<TimedPoolSpawner>& s) {
            s->startDelayMin = s->startDelayMax = 1.0f;
            s->intervalMin = s->intervalMax = 1.0f;
            // The attempt at 1 s takes the pool's one instance. Those at 2 and 3 s are refused but
            // still counted, so the total of 3 is reached with a single object.
            s->totalLimitEnabled = true;
            s->totalLimit = 3;
            s->aliveLimit = 100;
            s->usePointPicker = false;
            s->usePool = true;
            s->prefabs = One(grunt);
        });
        // Long enough for the windowed attempts at 14 and 17 to be turned down, and for the
        // counted spawner to run far past its third attempt.
        RunFor(20.0, kStep);
        EXPECT_EQ(4, windowed->spawnedTotal);
        EXPECT_EQ(3, counted->spawnedTotal);
        EXPECT_EQ(1, pool->IsSpawned(counted->spawnedObjects->get_Item(0)) ? 1 : 0);
        EXPECT_EQ(5, Copies()) << "four new copies and one pooled instance";
    }

    TEST_F(LevelSpawnerTest, APooledSpawnerWhoseObjectsAreOnlyDespawnedStopsForGood)
    {
        Ref<TE::Transform> grunt = MakeSpawnable();
        Ref<SpawnPool> pool = MakeSpawnerPool(grunt);
        Ref<TimedPoolSpawner> spawner = MakeSpawner<TimedPoolSpawner>([&](const Ref<TimedPoolSpawner>& s) {
            s->startDelayMin = s->startDelayMax = 1.0f;
            s->intervalMin = s->intervalMax = 1.0f;
            // Both places are filled by the spawns at 1 and 2 s, just before the first check at
            // 2.1.
            s->aliveLimit = 2;
            s->usePointPicker = false;
            s->usePool = true;
            s->randomRotation = false;
            s->prefabs = One(grunt);
        });
        RunFor(2.1, kStep);
        ASSERT_EQ(2, spawner->spawnedTotal);
        EXPECT_TRUE(TE::Quaternion::get_identity() == spawner->spawnedObjects->get_Item(0)->get_rotation()) << "no random rotation";
        // Despawning hands the objects back without destroying them. The spawner's entries
        // therefore still refer to existing objects and keep both places of aliveLimit filled.
        for (Ref<TE::Transform> spawned : spawner->spawnedObjects)
            pool->Despawn(spawned);
        EXPECT_EQ(0, Copies());
        // The attempts at 3, 4, 5, 6 and 7 s fall into this stretch, and all are turned down.
        RunFor(5.0, kStep);
        EXPECT_EQ(2, spawner->spawnedTotal) << "a despawned object still counts";
        EXPECT_EQ(0, Copies());
    }

    TEST_F(LevelSpawnerTest, ASpawnerWaitingForAnAlarmStartsInTheFrameItIsRaisedWithAFreshDelay)
    {
        Ref<TE::Transform> grunt = MakeSpawnable();
        Ref<TE::GameObject> guard = MakeGameObject("Guard");
        Ref<UnarmedEnemy> alarmed = guard->AddComponent<UnarmedEnemy>();
        // Disabled, so the enemy's own updates don't run; the spawner reads the alarm flag from it
        // all the same.
        alarmed->set_enabled(false);
        Ref<TimedPoolSpawner> spawner = MakeSpawner<TimedPoolSpawner>([&](const Ref<TimedPoolSpawner>& s) {
            s->waitForAlarm = true;
            s->alarmSource = guard;
            s->startDelayMin = 1.0f;
            // The range ends below the default delay of 5, so a startDelay of 5 later on would
            // show that nothing was drawn.
            s->startDelayMax = 3.0f;
            s->intervalMin = s->intervalMax = 1.0f;
            s->usePointPicker = false;
            s->prefabs = One(grunt);
        });
        // Longer than the default 5 s, so a timer started on waking would have spawned by now.
        RunFor(6.0, kStep);
        EXPECT_FALSE(spawner->started);
        EXPECT_EQ(0, spawner->spawnedTotal) << "waiting";
        alarmed->alarmed = true;
        RunFrames(1);
        ASSERT_TRUE(spawner->started) << "the frame the flag is set";
        const float delay = spawner->startDelay;
        EXPECT_GE(delay, 1.0f);
        EXPECT_LE(delay, 3.0f);
        EXPECT_NE(5.0f, delay) << "drawn afresh, not the default";
        // With a delay of 2, for example, the total is read at 1.85 and again at 2.15 s after the
        // start, ahead of the second spawn at 3.
        RunFor(delay - 0.15, kStep);
        EXPECT_EQ(0, spawner->spawnedTotal);
        RunFor(0.3, kStep);
        EXPECT_EQ(1, spawner->spawnedTotal);
    }

    TEST_F(LevelSpawnerTest, TheMarkerIsMadeOnceAtTheChosenAnchorThatThePickerMovedTo)
    {
        Ref<TE::GameObject> markerPrefab = MakeGameObject("Marker");
        // A tag of its own keeps the marker out of Copies and lets it be counted apart.
        markerPrefab->set_tag(Text("Effect"));
        Ref<TE::Transform> grunt = MakeSpawnable();
        Ref<SpawnPointPicker> picker;
        Ref<TimedPoolSpawner> spawner = MakeSpawner<TimedPoolSpawner>([&](const Ref<TimedPoolSpawner>& s) {
            // usePointPicker stays at its default here, while the other tests' timed spawners turn
            // it off.
            s->startDelayMin = s->startDelayMax = 1.0f;
            s->intervalMin = s->intervalMax = 1.0f;
            s->prefabs = One(grunt);
            // Added while the holder is still inactive, so the anchors and markers are in place
            // before the picker wakes.
            picker = s->get_gameObject()->AddComponent<SpawnPointPicker>();
            // Pointers to the picker's own fields, so the loop fills all four pairs in place. The
            // anchors stand at x 10, 20, 30 and 40, which lets the spawner's x tell which one was
            // chosen.
            Ref<TE::Transform>* const anchors[] = { &picker->anchor1, &picker->anchor2, &picker->anchor3, &picker->anchor4 };
            Ref<TE::GameObject>* const markers[] = { &picker->marker1, &picker->marker2, &picker->marker3, &picker->marker4 };
            for (int32_t i = 0; i < 4; ++i)
            {
                *anchors[i] = MakeGameObject("Anchor")->get_transform();
                (*anchors[i])->set_position(Vector3(10.0f * static_cast<float>(i + 1), -5.0f, 2.0f));
                (*anchors[i])->set_rotation(TE::Quaternion::Euler(0.0f, 0.0f, 30.0f));
                *markers[i] = markerPrefab;
            }
        });
        // The choice is random, so any of the four is accepted and the expected place is worked
        // out from it: choice 3 gives x = 30.
        ASSERT_GE(picker->choice, 1);
        ASSERT_LE(picker->choice, 4);
        // Covers the spawns at 1, 2, 3 and 4 s and stops before the fifth.
        RunFor(4.5, kStep);
        const Vector3 anchor(10.0f * static_cast<float>(picker->choice), -5.0f, 2.0f);
        EXPECT_EQ(Describe(anchor), Describe(spawner->get_transform()->get_position())) << "no scatter";
        EXPECT_EQ(4, spawner->spawnedTotal);
        Ref<List<Ref<TE::GameObject>>> markers = SpawnedCopies("Effect");
        ASSERT_EQ(1, markers->get_Count()) << "one marker for four spawns";
        EXPECT_EQ(Describe(anchor), Describe(markers->get_Item(0)->get_transform()->get_position()));
        EXPECT_TRUE(TE::Quaternion::Euler(0.0f, 0.0f, 30.0f) == markers->get_Item(0)->get_transform()->get_rotation());

        // With a scatter radius the picker lands within it of the anchor, at its z.
        for (int32_t round = 0; round < 8; ++round)
        {
            // The offset is random, so a single placement would prove little; each round wakes a
            // fresh picker, here without any spawner.
            Ref<TE::GameObject> holder = MakeGameObject("Picker");
            holder->SetActive(false);
            Ref<SpawnPointPicker> scattered = holder->AddComponent<SpawnPointPicker>();
            // All four are the anchor at (10, -5, 2), so the result does not depend on the choice.
            scattered->anchor1 = scattered->anchor2 = scattered->anchor3 = scattered->anchor4 = picker->anchor1;
            scattered->scatterRadius = 1.5f;
            holder->SetActive(true);
            RunFor(kStep, kStep);
            const Vector3 placed = holder->get_transform()->get_position();
            // x has to lie between 8.5 and 11.5, and y below between -6.5 and -3.5. Each axis is
            // checked by itself, while z must match exactly.
            EXPECT_LE(std::fabs(placed.x - 10.0f), 1.5f) << Describe(placed);
            EXPECT_LE(std::fabs(placed.y + 5.0f), 1.5f) << Describe(placed);
            EXPECT_EQ(2.0f, placed.z);
        }
    }

    TEST_F(LevelSpawnerTest, RestartAllRestartsEveryEnabledSpawnerOfTheClassAWaitingOneWithItsDefaults)
    {
        Ref<TE::Transform> grunt = MakeSpawnable();
        const auto interval = [&](const Ref<IntervalSpawner>& s) { s->prefabs = One(grunt); };
        Ref<IntervalSpawner> first = MakeSpawner<IntervalSpawner>(interval);
        Ref<IntervalSpawner> second = MakeSpawner<IntervalSpawner>(interval);
        Ref<IntervalSpawner> disabled = MakeSpawner<IntervalSpawner>(interval);
        // Disabled after waking: its timer is already running, but it has left the set that
        // RestartAll goes through.
        disabled->set_enabled(false);
        // Waiting for an alarm that never comes: only the restart starts it.
        Ref<TimedPoolSpawner> waiting = MakeSpawner<TimedPoolSpawner>([&](const Ref<TimedPoolSpawner>& s) {
            s->waitForAlarm = true;
            // Not drawn from in this test, as the alarm stays off. A drawn delay of 1 would show
            // as a spawn at 4 s, one second after the restart.
            s->startDelayMin = s->startDelayMax = 1.0f;
            s->usePointPicker = false;
            s->prefabs = One(grunt);
        });
        RunFor(3.0, kStep);
        IntervalSpawner::RestartAll();
        TimedPoolSpawner::RestartAll();
        // The clock now stands at 5.2 s. The first timers were due at 5, and the disabled
        // spawner's did fire; the restarted ones are due at 3 + 5 = 8.
        RunFor(2.2, kStep);
        EXPECT_EQ(0, first->spawnedObjects->get_Count()) << "restarted at 3 s";
        EXPECT_EQ(0, second->spawnedObjects->get_Count());
        EXPECT_EQ(1, disabled->spawnedObjects->get_Count()) << "not in the set: still on its first timer";
        EXPECT_EQ(0, waiting->spawnedTotal);
        // At 8.2 s the restarted timers have fired once.
        RunFor(3.0, kStep);
        EXPECT_EQ(1, first->spawnedObjects->get_Count());
        EXPECT_EQ(1, second->spawnedObjects->get_Count());
        EXPECT_EQ(1, waiting->spawnedTotal) << "5 s after the restart, the default delay";
        // The restart sets the timer going but leaves the started flag as it was.
        EXPECT_FALSE(waiting->started);
    }

    TEST_F(LevelSpawnerTest, ADestroyedTimedSpawnerTakesItsLiveObjectsOnlyWhenSetToPooledOnesToo)
    {
        for (bool destroySpawned : { true, false })
        {
            Ref<TE::Transform> grunt = MakeSpawnable();
            MakeSpawnerPool(grunt);
            // Generic, so that both spawner classes can pass through it by their like-named
            // fields.
            const auto configure = [&](const auto& s) {
                s->startDelayMin = s->startDelayMax = 1.0f;
                s->intervalMin = s->intervalMax = 1.0f;
                s->usePointPicker = false;
                s->destroySpawnedOnDestroy = destroySpawned;
            };
            Ref<TimedPoolSpawner> pooled = MakeSpawner<TimedPoolSpawner>([&](const Ref<TimedPoolSpawner>& s) {
                configure(s);
                s->usePool = true;
                s->prefabs = One(grunt);
            });
            Ref<TimedSpawner> copying = MakeSpawner<TimedSpawner>([&](const Ref<TimedSpawner>& s) {
                configure(s);
                s->prefab = grunt;
            });
            // Holds the spawn each spawner makes at 1 s: one pooled instance and one new copy.
            RunFor(1.1, kStep);
            ASSERT_EQ(2, Copies());
            // Taken before the spawner is destroyed, so the list and its entry can still be
            // examined afterwards.
            Ref<SpawnerSteps::SpawnedList> pooledList = pooled->spawnedObjects;
            Ref<TE::Transform> pooledInstance = pooledList->get_Item(0);
            TE::Object::Destroy(pooled->get_gameObject());
            TE::Object::Destroy(copying->get_gameObject());
            RunFor(kStep, kStep);
            EXPECT_EQ(destroySpawned ? 0 : 2, Copies()) << destroySpawned;
            // Copies would miss a despawned instance as well. This check tells the two apart,
            // since a reference to a despawned object would still test true.
            EXPECT_EQ(!destroySpawned, static_cast<bool>(pooledInstance)) << "the pooled one is destroyed, not despawned";
            EXPECT_EQ(0, pooledList->get_Count()) << "emptied in every case";
            for (Ref<TE::GameObject> left : SpawnedCopies(kSpawnedTagName))
                TE::Object::DestroyImmediate(left);
            // The next pass creates a pool under the same name, so this one has to be gone from
            // the registry.
            PoolManager::get_Pools()->poolsByName->Clear();
        }
    }
}
