// The explosion test bench: cycling its prefabs, the rebuilt wall, the
// clicks that spawn an explosion and those that do not, and the game speed.
#include "Scripts/Game/Effects/BlastTestSupport.h"

#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Effects/ExplosionBench.h"

namespace
{
    using namespace BlastTests;

    class ExplosionBenchTest : public BlastTest
    {
    protected:
        // A bench with three explosion prefabs, a camera at the
        // origin looking along +z and a wall 10 units ahead of it.
        Ref<ExplosionTestBench> MakeBench()
        {
            Ref<TE::GameObject> camera = MakeGameObject("Camera");
            camera->set_tag(Text("MainCamera"));
            camera->AddComponent<TE::Camera>();
            Ref<TE::GameObject> target = MakeGameObject("Target");
            target->get_transform()->set_position(Vector3(0.0f, 0.0f, 10.0f));
            // Forty units across, so the ray from the screen's centre cannot miss, and one unit
            // deep, which puts the near face at z = 10 - 0.5 = 9.5.
            target->get_transform()->set_localScale(Vector3(40.0f, 40.0f, 1.0f));
            target->AddComponent<TE::BoxCollider>();
            Ref<ExplosionTestBench> bench = MakeComponent<ExplosionTestBench>("Bench");
            bench->explosions = Array<Ref<TE::GameObject>>::New(3);
            for (int32_t i = 0; i < 3; ++i)
            {
                // Awake, unlike a prefab asset, but never exploding.
                Ref<TE::GameObject> prefab = MakeGameObject(i == 1 ? "Second" : "Explosion");
                // Inactive while the composer is added and set up, so it wakes with playOnStart
                // already false.
                prefab->SetActive(false);
                Ref<Blast> blast = prefab->AddComponent<Blast>();
                blast->size = 3.0f;
                blast->playOnStart = false;
                blast->destroyDelay = 0.0f;
                prefab->SetActive(true);
                bench->explosions->Set(i, prefab);
            }
            bench->wallPrefab = MakeGameObject("Wall");
            return bench;
        }

        // A press of the left button at the mouse position, this frame.
        void Click(const Ref<ExplosionTestBench>& bench, Vector2f mouse)
        {
            // Update is called by hand with the button held, and the button is let go at once, so
            // exactly one update sees the press and no later frame spawns a second explosion.
            m_Input->SetMousePosition(mouse);
            m_Input->SetKeyState(kFirstMouseButtonKey, true);
            bench->Update();
            m_Input->SetKeyState(kFirstMouseButtonKey, false);
        }
    };

    TEST_F(ExplosionBenchTest, NextCyclesThroughThePrefabsAndTheWallStandsWhereItIsBuilt)
    {
        Ref<ExplosionTestBench> bench = MakeBench();
        RunFor(0.02);
        std::vector<int32_t> indices = { bench->explosionIndex };
        for (int32_t i = 0; i < 3; ++i)
        {
            // With three prefabs the third call goes from index 2 back to 0 instead of running
            // past the array's end.
            bench->NextExplosion();
            indices.push_back(bench->explosionIndex);
        }
        EXPECT_EQ((std::vector<int32_t>{ 0, 1, 2, 0 }), indices);
        EXPECT_TRUE(bench->currentExplosion == bench->explosions->Get(0));
        ASSERT_TRUE(bench->currentWall);
        EXPECT_EQ(Vector3(-7.0f, -12.0f, 48.0f), bench->currentWall->get_transform()->get_position());
    }

    TEST_F(ExplosionBenchTest, OnlyAClickOutsideThePanelThatHitsSomethingSpawnsAndNotRightAfterARebuild)
    {
        Ref<ExplosionTestBench> bench = MakeBench();
        bench->detail = 0.25f;
        RunFor(0.02);
        struct Case
        {
            const char* what;
            Vector2f mouse;
            float sinceRebuild;
            bool spawns;
        };
        // The panel's blocked corner is 260 by 180, so (259, 179) lies just inside it; the screen
        // is 1136 by 640, which makes (568, 320) its centre; and 0.4 s is short of the 0.5 s pause
        // after a rebuild.
        const Case cases[] = {
            { "inside the panel's corner", Vector2f(259.0f, 179.0f), 1.0f, false },
            { "at the screen's centre, onto the wall", Vector2f(568.0f, 320.0f), 1.0f, true },
            { "within half a second of a rebuild", Vector2f(568.0f, 320.0f), 0.4f, false },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Moves the rebuild back in time instead of running frames, so each case sets its own
            // distance from it.
            bench->lastWallTime = TE::Time::get_time() - c.sinceRebuild;
            // The three prefabs are active composers and are found too, so only the difference
            // between the two lists counts.
            Ref<Array<Ref<Blast>>> before = TE::Object::FindObjectsOfType<Blast>();
            Click(bench, c.mouse);
            Ref<Array<Ref<Blast>>> after = TE::Object::FindObjectsOfType<Blast>();
            ASSERT_EQ(before->GetLength() + (c.spawns ? 1 : 0), after->GetLength());
            if (!c.spawns)
                continue;
            Ref<Blast> spawned;
            for (Ref<Blast> blast : after)
            {
                bool earlier = false;
                for (Ref<Blast> old : before)
                    earlier |= old == blast;
                if (!earlier)
                    spawned = blast;
            }
            ASSERT_TRUE(spawned);
            EXPECT_FLOAT_EQ(0.25f, spawned->detail);
            // A third of size 3 is 1, so the explosion stands at 9.5 - 1 = 8.5, on the camera's
            // side of the wall.
            EXPECT_NEAR(9.5f - 1.0f, spawned->get_transform()->get_position().z, 1e-3f) << "on the wall's near face, a third of the size out";
        }
        // A wall moved out of reach: the ray hits nothing within 1000 units.
        TE::GameObject::Find(Text("Target"))->get_transform()->set_position(Vector3(0.0f, 0.0f, 2000.0f));
        // Frames run so that the move reaches the physics scene, and the count is taken after them
        // so that nothing they change is put down to the click.
        RunFor(0.04);
        const int32_t count = TE::Object::FindObjectsOfType<Blast>()->GetLength();
        bench->lastWallTime = -1000.0f;
        Click(bench, Vector2f(568.0f, 320.0f));
        EXPECT_EQ(count, TE::Object::FindObjectsOfType<Blast>()->GetLength());
    }

    TEST_F(ExplosionBenchTest, TheSpeedSettingAtZeroFreezesGameTimeOnceApplied)
    {
        Ref<ExplosionTestBench> bench = MakeBench();
        bench->timeScale = 0.0f;
        // 0.2 s after the wall is built the setting is still held back; the next 0.4 s bring it to
        // 0.6 s, past the 0.5 s pause.
        RunFor(0.2);
        EXPECT_FLOAT_EQ(1.0f, TE::Time::get_timeScale()) << "not within half a second of the wall's building";
        RunFor(0.4);
        EXPECT_FLOAT_EQ(0.0f, TE::Time::get_timeScale());
        const float frozen = TE::Time::get_time();
        RunFor(0.1);
        EXPECT_FLOAT_EQ(frozen, TE::Time::get_time());
        // The time scale is global, so it is put back for the tests that run after this one.
        TE::Time::set_timeScale(1.0f);
    }
}
