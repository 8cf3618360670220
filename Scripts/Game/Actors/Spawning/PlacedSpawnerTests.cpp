// The side spawners (edges, flip, height, scale, chance, following the
// player, the order of their draws) and the free-spot spawner (its alive
// limit and the layer below the prefab's that blocks the spot).
#include <cmath>
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/Spawning/FreeSpotSpawner.h"
#include "Scripts/Game/Actors/Spawning/SideSpawners.h"

namespace
{
    using namespace ActorTests;

    class PlacedSpawnerTest : public ActorTest
    {
    protected:
        void SetUp() override
        {
            ActorTest::SetUp();
            // The registry is class-wide and outlives a test, so a spawner left in it would upset
            // the registry counts checked below. It is cleared on both sides of each test.
            FreeSpotSpawner::registry = nullptr;
        }

        void TearDown() override
        {
            FreeSpotSpawner::registry = nullptr;
            ActorTest::TearDown();
        }

        Ref<TE::GameObject> Prefab(const char* name)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            // Copies carry the prefab's tag, and that is how SpawnedCopies finds them. The prefab
            // itself is not counted, as the expected count of 0 in the draw-order test shows.
            prefab->set_tag(Text(kSpawnedTagName));
            return prefab;
        }

        static void ClearCopies()
        {
            for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
                TE::Object::DestroyImmediate(copy);
        }

        // A live player at the position that never wakes.
        Ref<Player> PlayerAt(Vector3 position)
        {
            Ref<TE::GameObject> holder = MakeGameObject(GameTexts::kPlayerObjectName);
            // The object must be inactive before the component is added, otherwise the player
            // would wake at once. As it never does, the instance is set by hand below.
            holder->SetActive(false);
            holder->get_transform()->set_position(position);
            Ref<Player> player = holder->AddComponent<Player>();
            Player::instance = player;
            return player;
        }
    };

    TEST_F(PlacedSpawnerTest, SideSpawnersFollowThePlayerAndPlaceEachCopyAtAnEdgeFlippedOnTheLeft)
    {
        PlayerAt(Vector3(10.0f, 3.0f, 0.0f));
        for (const bool relative : { false, true })
        {
            Ref<TE::GameObject> holder = MakeGameObject("Sides");
            // The spawner is configured while inactive, so that its Start reads the 0.1 s timings
            // and not the defaults of 5 s.
            holder->SetActive(false);
            // The generic parameter lets one set of values serve both spawner classes.
            auto configure = [&](auto spawner) {
                spawner->startDelay = 0.1f;
                spawner->interval = 0.1f;
                spawner->spawnChance = 1.0f;
                spawner->heightMin = 2;
                spawner->heightMax = 4;
                spawner->leftX = -7;
                spawner->rightX = 6;
                spawner->scaleMin = 0.5f;
                spawner->scaleMax = 0.6f;
                spawner->prefab = Prefab("Bird");
            };
            if (relative)
                configure(holder->AddComponent<SideSpawnerRelative>());
            else
                configure(holder->AddComponent<SideSpawner>());
            holder->SetActive(true);
            // Ticks fall at 0.1, 0.2 and so on up to 2.0 s, twenty in all. The extra 0.05 s keeps
            // the last one clear of rounding at the end of the run.
            RunFor(2.05, 0.05);
            EXPECT_EQ(Describe(Vector3(10.0f, 3.0f, 0.0f)), Describe(holder->get_transform()->get_position())) << "follows the player";

            Ref<List<Ref<TE::GameObject>>> copies = SpawnedCopies(kSpawnedTagName);
            EXPECT_EQ(20, copies->get_Count()) << "chance 1 spawns on every tick";
            // Both spawners stand at the player's x of 10, yet the absolute one must use x -7 and
            // 6 and the relative one 3 and 16.
            const float originX = relative ? 10.0f : 0.0f;
            int32_t sides[2] = { 0, 0 };
            for (Ref<TE::GameObject> copy : copies)
            {
                Ref<TE::Transform> t = copy->get_transform();
                const Vector3 at = t->get_position();
                // Exact comparison works here because these small whole numbers have exact float
                // values.
                const bool left = at.x == originX - 7.0f;
                EXPECT_TRUE(left || at.x == originX + 6.0f) << relative << " " << Describe(at);
                ++sides[left ? 0 : 1];
                EXPECT_TRUE(at.y == 5.0f || at.y == 6.0f) << "the player's y plus 2 or 3: " << Describe(at);
                EXPECT_EQ(0.0f, at.z);
                EXPECT_NEAR(left ? 180.0f : 0.0f, t->get_eulerAngles().z, 1e-3f);
                const Vector3 scale = t->get_localScale();
                EXPECT_TRUE(scale.x == scale.y && scale.y == scale.z) << Describe(scale);
                EXPECT_GE(scale.x, 0.5f);
                EXPECT_LE(scale.x, 0.6f);
            }
            // Twenty even draws would miss one side only about twice in a million runs.
            EXPECT_GT(sides[0], 0);
            EXPECT_GT(sides[1], 0);
            // The spawner and its copies go before the next round, whose count of 20 would
            // otherwise include them.
            TE::Object::DestroyImmediate(holder);
            ClearCopies();
        }
    }

    // The random state is saved, Spawn is called directly, and the next value is noted. Replaying
    // the three expected draws from the saved state must then lead to the same next value, which
    // shows that a tick that spawns nothing still uses up all three.
    TEST_F(PlacedSpawnerTest, ASideTickDrawsItsValueSideAndHeightBeforeTestingTheChance)
    {
        Ref<SideSpawner> spawner = MakeComponent<SideSpawner>("Sides");
        // A chance of 0 is below any positive draw, so Spawn returns before it creates anything
        // and before it draws a scale.
        spawner->spawnChance = 0.0f;
        spawner->prefab = Prefab("Bird");
        const Rand before = GetGlobalRandom();
        spawner->Spawn();
        EXPECT_EQ(0, SpawnedCopies(kSpawnedTagName)->get_Count());
        const float next = TE::Random::get_value();
        GetGlobalRandom() = before;
        TE::Random::get_value();
        TE::Random::Range(0, 2);
        TE::Random::Range(spawner->heightMin, spawner->heightMax);
        EXPECT_EQ(TE::Random::get_value(), next);
    }

    class FreeSpotTest : public PlacedSpawnerTest
    {
    protected:
        void SetUp() override
        {
            PlacedSpawnerTest::SetUp();
            // FreeSpotSpawner's tick queries 2D physics, so these tests need the module running.
            Physics2DModuleInitialize();
        }

        void TearDown() override
        {
            // Teardown mirrors SetUp: the base goes first, while the physics module is still up.
            PlacedSpawnerTest::TearDown();
            Physics2DModuleCleanup();
        }

        Ref<FreeSpotSpawner> MakeSpawner(const Ref<TE::GameObject>& prefab)
        {
            // The component is enabled on creation and so is registered at once, while Start waits
            // for the first frame. That is why the timings can still be set here.
            Ref<FreeSpotSpawner> spawner = MakeComponent<FreeSpotSpawner>("FreeSpot");
            spawner->get_transform()->set_position(Vector3(3.0f, 1.0f, 0.0f));
            spawner->startDelay = 0.1f;
            spawner->interval = 0.1f;
            spawner->prefabs = Array<Ref<TE::GameObject>>::New(1);
            spawner->prefabs->Set(0, prefab);
            return spawner;
        }
    };

    TEST_F(FreeSpotTest, AtMostTheAliveLimitLiveAndADestroyedOneMakesRoomForTheNextTick)
    {
        Ref<FreeSpotSpawner> spawner = MakeSpawner(Prefab("Crate"));
        EXPECT_EQ(1, FreeSpotSpawner::get_Registry()->get_Count());
        // Ten ticks pass but only the first five add a copy, since the default bounds of 5 and 5
        // fix the limit at 5.
        RunFor(1.05, 0.05);
        ASSERT_EQ(5, SpawnedCopies(kSpawnedTagName)->get_Count());
        EXPECT_EQ(5, spawner->aliveLimit);
        // Destroy takes effect only at the end of the frame, so a tick in that same frame still
        // finds five alive and adds nothing. The count is therefore 4 after one step, and the
        // following tick refills it.
        TE::Object::Destroy(SpawnedCopies(kSpawnedTagName)->get_Item(2));
        RunFor(0.05, 0.05);
        EXPECT_EQ(4, SpawnedCopies(kSpawnedTagName)->get_Count());
        RunFor(0.1, 0.05);
        EXPECT_EQ(5, SpawnedCopies(kSpawnedTagName)->get_Count()) << "the next tick fills the gap";
        RunFor(0.5, 0.05);
        EXPECT_EQ(5, SpawnedCopies(kSpawnedTagName)->get_Count());
        EXPECT_EQ(Describe(Vector3(3.0f, 1.0f, 0.0f)), Describe(SpawnedCopies(kSpawnedTagName)->get_Item(0)->get_transform()->get_position()));
        // Disabling alone must take the spawner out of the registry; the object still exists.
        spawner->set_enabled(false);
        EXPECT_EQ(0, FreeSpotSpawner::get_Registry()->get_Count());
    }

    TEST_F(FreeSpotTest, OnlyAColliderOnTheLayerBelowThePrefabsBlocksTheSpot)
    {
        // Prefab layer 9 looks only at layer 8, so colliders on 9 and 10 do not block. Layer 0
        // wraps round to 31, and layer 1 looks at layer 0.
        const struct { int32_t prefabLayer, colliderLayer; bool blocked; } cases[] = {
            { 9, 8, true }, { 9, 9, false }, { 9, 10, false }, { 0, 31, true }, { 0, 0, false }, { 1, 0, true },
        };
        for (const auto& c : cases)
        {
            Ref<TE::GameObject> prefab = Prefab("Crate");
            prefab->set_layer(c.prefabLayer);
            Ref<TE::GameObject> blocker = MakeGameObject("Blocker");
            blocker->set_layer(c.colliderLayer);
            // The blocker's centre is 0.3 from the spawner, inside the radius of 0.5, so only the
            // layer decides the result.
            blocker->get_transform()->set_position(Vector3(3.3f, 1.0f, 0.0f));
            blocker->AddComponent<TE::BoxCollider2D>();
            Ref<FreeSpotSpawner> spawner = MakeSpawner(prefab);
            RunFor(0.25, 0.05); // ticks at 0.1 and 0.2
            EXPECT_EQ(c.blocked ? 0 : 2, SpawnedCopies(kSpawnedTagName)->get_Count()) << c.prefabLayer << " " << c.colliderLayer;
            // Everything goes at once, so no blocker, spawner or copy of this case can affect the
            // next count.
            TE::Object::DestroyImmediate(spawner->get_gameObject());
            TE::Object::DestroyImmediate(blocker);
            TE::Object::DestroyImmediate(prefab);
            ClearCopies();
        }
    }
}
