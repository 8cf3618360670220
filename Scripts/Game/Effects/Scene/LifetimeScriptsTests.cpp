// The lifetime scripts: chance survival, the zero delay, the blocked-tile
// destroyer, the tile-gated spawner's gates and rhythm, and the timed self
// destruct's effect.
#include <cmath>
#include "Scripts/Game/Effects/Scene/LifetimeScripts.h"
#include "Scripts/Game/Effects/Scene/SceneScriptsTestSupport.h"

namespace
{
    using namespace SceneScriptsTests;

    // Adds nothing to its base; it only gives these tests a suite name of their own.
    class LifetimeScriptsTest : public SceneScriptsTest
    {
    };

    TEST_F(LifetimeScriptsTest, RandomSurvivalKeepsOneObjectInOdds)
    {
        // Odds of 1 must keep every object. Odds of 3 keep about 1000 of 3000 with a standard
        // deviation near 26, so a margin of 100 is almost four deviations and rarely fails by
        // chance.
        const struct
        {
            int32_t odds;
            int32_t lowest;
            int32_t highest;
        } cases[] = { { 1, 3000, 3000 }, { 3, 900, 1100 } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.odds);
            Ref<Array<Ref<TE::GameObject>>> objects = Array<Ref<TE::GameObject>>::New(3000);
            for (int32_t i = 0; i < 3000; ++i)
            {
                Ref<RandomSurvival> survival = MakeComponent<RandomSurvival>("Chance");
                // Set in time although the component already exists, because Start does not run
                // until the first frame.
                survival->odds = c.odds;
                objects->Set(i, survival->get_gameObject());
            }
            RunFor(0.02);
            int32_t alive = 0;
            // A reference to a destroyed object tests as false, so the array can be counted after
            // the removals.
            for (Ref<TE::GameObject> object : objects)
                alive += object ? 1 : 0;
            EXPECT_GE(alive, c.lowest);
            EXPECT_LE(alive, c.highest);
            for (Ref<TE::GameObject> object : objects)
                if (object)
                    TE::Object::DestroyImmediate(object);
        }
    }

    TEST_F(LifetimeScriptsTest, AZeroDelayRemovesTheObjectAtTheEndOfItsFirstFrame)
    {
        Ref<Effects::DestroyAfterDelay> destroyer = MakeComponent<Effects::DestroyAfterDelay>("Brief");
        Ref<TE::GameObject> object = destroyer->get_gameObject();
        // Start has not run yet, so nothing has asked for the removal.
        EXPECT_TRUE(object);
        RunFor(0.02);
        EXPECT_FALSE(object);
    }

    TEST_F(LifetimeScriptsTest, TheBlockedTileDestroyerGoesOnlyOnceItStandsInAWall)
    {
        // Tiles are one unit wide and the row lies below y 0, so x 0.5 is the first free tile and
        // x 2.5 the wall, both at y -0.5.
        MakePathMap({ "..#" });
        Ref<DestroyWhenBlocked> destroyer = MakeComponent<DestroyWhenBlocked>("Crate");
        Ref<TE::GameObject> crate = destroyer->get_gameObject();
        crate->get_transform()->set_position(Vector3(0.5f, -0.5f, 0.0f));
        // Spans about four checks at the default interval of 0.5 seconds, each of which must leave
        // the crate alone.
        RunFor(2.0);
        ASSERT_TRUE(crate) << "on a free tile";
        crate->get_transform()->set_position(Vector3(2.5f, -0.5f, 0.0f));
        RunFor(0.5);
        EXPECT_FALSE(crate) << "within the check interval of standing in the wall";
    }

    TEST_F(LifetimeScriptsTest, TheTileGatedSpawnerSpawnsOnlyOnABlockedTileWithoutTheQuietFlag)
    {
        Ref<TilePathService> paths = MakePathMap({ ".##" });
        // The third tile is solid and carries flag 10.
        PathfindingTests::Paint(paths->tileSystem, TileMapKit::TileIndex(0, 2), TileMapKit::TileFlag::kSolid | int32_t(TileMapKit::TileFlag::UserFlagBit(10)));
        Ref<TE::GameObject> prefab = MakeGameObject("Steam");
        const struct
        {
            const char* what;
            float x;
            bool spawns;
        } cases[] = { { "free tile", 0.5f, false }, { "blocked tile with flag 10", 2.5f, false }, { "blocked tile", 1.5f, true } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            Ref<TileGatedSpawner> spawner = MakeComponent<TileGatedSpawner>("Vent");
            spawner->prefab = prefab;
            spawner->get_transform()->set_position(Vector3(c.x, -0.5f, 0.0f));
            std::vector<float> spawnTimes;
            // 1000 frames of 0.02 s make 20 s. The first try comes within 2.5 s and later ones at
            // most about 6 s apart, so even a spawner that must stay quiet gets at least three
            // tries.
            for (int32_t frame = 0; frame < 1000 && spawnTimes.size() < 4; ++frame)
            {
                // Compared over a single frame because earlier copies expire after 3 s and lower
                // the total.
                const int32_t before = CountNamed("Steam(Clone)");
                RunFor(0.02);
                if (CountNamed("Steam(Clone)") > before)
                    spawnTimes.push_back(TE::Time::get_time());
            }
            if (!c.spawns)
            {
                EXPECT_TRUE(spawnTimes.empty());
                // Removed before the next case, so that its spawner is the only one running.
                TE::Object::DestroyImmediate(spawner->get_gameObject());
                continue;
            }
            ASSERT_EQ(4u, spawnTimes.size());
            for (size_t i = 1; i < spawnTimes.size(); ++i)
            {
                // A gap is the 2.5 s minimum plus a draw of up to 3.5 s; the 0.03 allows for
                // spawns landing on whole frames of 0.02 s.
                EXPECT_GE(spawnTimes[i] - spawnTimes[i - 1], 2.5f - 0.03f);
                EXPECT_LE(spawnTimes[i] - spawnTimes[i - 1], 6.0f + 0.03f);
            }
            // The last copy, a unit towards the camera, lives 3 s; half a
            // second on, the one before it has gone.
            TE::Object::DestroyImmediate(spawner->get_gameObject());
            RunFor(0.5);
            ASSERT_EQ(1, CountNamed("Steam(Clone)"));
            Ref<TE::GameObject> last = FindNamed("Steam(Clone)");
            ASSERT_TRUE(last);
            EXPECT_EQ(Describe(Vector3(c.x, -0.5f, -1.0f)), Describe(last->get_transform()->get_position()));
            // Brings the copy's age to about 2.94 s, just short of its 3 s life; the 0.08 s after
            // it passes that mark.
            RunFor(2.44);
            EXPECT_EQ(1, CountNamed("Steam(Clone)"));
            RunFor(0.08);
            EXPECT_EQ(0, CountNamed("Steam(Clone)"));
        }
    }

    TEST_F(LifetimeScriptsTest, TheSelfDestructsEffectGoesAfterASecondAndTheObjectAfterItsLifetime)
    {
        Ref<TE::GameObject> effect = MakeGameObject("Flash");
        Ref<TimedSelfDestruct> destruct = MakeComponent<TimedSelfDestruct>("Mine");
        destruct->lifetime = 2.0f;
        destruct->effect = effect;
        Ref<TE::GameObject> mine = destruct->get_gameObject();
        // The first frame starts both clocks. The later runs reach 0.98 s, 1.04 s and 2.04 s in
        // total, which puts the checks on either side of the effect's end at one second and after
        // the object's end at two.
        RunFor(0.02);
        EXPECT_EQ(1, CountNamed("Flash(Clone)"));
        RunFor(0.96);
        EXPECT_EQ(1, CountNamed("Flash(Clone)"));
        RunFor(0.06);
        EXPECT_EQ(0, CountNamed("Flash(Clone)"));
        EXPECT_TRUE(mine);
        RunFor(1.0);
        EXPECT_FALSE(mine);
    }
}
