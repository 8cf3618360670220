// The projectile launcher with its panel, and the radial bursts.
#include <cmath>
#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/KeyCode.h"
#include "Scripts/Game/Effects/Scene/ProjectileLauncher.h"
#include "Scripts/Game/Effects/Scene/RadialBursts.h"
#include "Scripts/Game/Effects/Scene/SceneScriptsTestSupport.h"
#include "Scripts/Game/FrontEnd/TestPanels/ProjectileShowcaseGui.h"

namespace
{
    using namespace SceneScriptsTests;

    // Builds the launcher scene and simulates key presses and clicks for the tests below, which
    // count the cloned shells to see whether a shot was fired.
    class LauncherAndBurstsTest : public SceneScriptsTest
    {
    protected:
        // A launcher of three projectiles under a camera at the origin
        // looking along +z at a wall 10 units ahead, its muzzle a unit
        // below the camera, and its panel's buttons in the top-left corner
        // of the reference screen.
        Ref<ProjectileLauncher> MakeLauncher()
        {
            Ref<TE::GameObject> camera = MakeGameObject("Camera");
            camera->set_tag(Text("MainCamera"));
            camera->AddComponent<TE::Camera>();
            Ref<TE::GameObject> wall = MakeGameObject("Wall");
            wall->get_transform()->set_position(Vector3(0.0f, 0.0f, 10.0f));
            wall->get_transform()->set_localScale(Vector3(40.0f, 40.0f, 1.0f));
            wall->AddComponent<TE::BoxCollider>();
            Ref<ProjectileShowcaseGui> panel = MakeComponent<ProjectileShowcaseGui>(GameTexts::kLauncherPanelObjectName);
            // With the spacing set below, the first button covers x 10 to 110 and the second x 130
            // to 230, both y 10 to 60; the pointer tests use points just inside and outside these
            // edges.
            panel->buttonRect = TE::Rect(10.0f, 10.0f, 100.0f, 50.0f);
            panel->buttonSpacing = 120.0f;
            Ref<ProjectileLauncher> launcher = MakeComponent<ProjectileLauncher>(GameTexts::kLauncherObjectName);
            launcher->muzzle = MakeGameObject("Muzzle")->get_transform();
            launcher->muzzle->set_position(Vector3(0.0f, -1.0f, 0.0f));
            launcher->projectiles = Array<Ref<TE::GameObject>>::New(3);
            for (int32_t i = 0; i < 3; ++i)
            {
                // The prefabs are scene objects themselves, so the tests look for the "(Clone)"
                // suffix to tell a fired copy from its source.
                Ref<TE::GameObject> prefab = MakeGameObject(("Shell" + std::to_string(i)).c_str());
                AddBody(prefab);
                Ref<ShowcaseProjectile> projectile = prefab->AddComponent<ShowcaseProjectile>();
                // The numbered effect names let the panel's texts show which projectile is
                // selected.
                projectile->impactEffect = MakeGameObject(("Burst" + std::to_string(i)).c_str());
                projectile->trailEffect = MakeGameObject(("Smoke" + std::to_string(i)).c_str());
                launcher->projectiles->Set(i, prefab);
            }
            // Runs a frame before handing the launcher out, since the tests read `launcher->panel`
            // and the panel's names straight away.
            RunFor(0.02);
            return launcher;
        }

        // Holds all the keys down together for one frame, then runs a frame with them released so
        // that the next call counts as a new press.
        void Press(std::initializer_list<TE::KeyCode> keys)
        {
            for (TE::KeyCode key : keys)
                m_Input->SetKeyState(int32_t(key), true);
            RunFor(0.02);
            for (TE::KeyCode key : keys)
                m_Input->SetKeyState(int32_t(key), false);
            RunFor(0.02);
        }

        // Calls the launcher's Update directly instead of running a frame, so a shot can be
        // counted and its direction read before physics moves it.
        void Click(const Ref<ProjectileLauncher>& launcher, Vector2f mouse)
        {
            m_Input->SetMousePosition(mouse);
            m_Input->SetKeyState(kFirstMouseButtonKey, true);
            launcher->Update();
            m_Input->SetKeyState(kFirstMouseButtonKey, false);
        }

        // Counts the copies alive now, not the shots fired so far, so a test compares it right
        // before and after a click.
        static int32_t Fired() { return CountNamed("Shell0(Clone)") + CountNamed("Shell1(Clone)") + CountNamed("Shell2(Clone)"); }
    };

    TEST_F(LauncherAndBurstsTest, KeysAndThePanelStepThroughTheProjectilesAndItsNamesFollow)
    {
        Ref<ProjectileLauncher> launcher = MakeLauncher();
        Ref<ProjectileShowcaseGui> panel = launcher->panel;
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->shooter == launcher);
        EXPECT_EQ("Burst0", Utf8(panel->firstEffectName));
        EXPECT_EQ("Smoke0", Utf8(panel->secondEffectName));
        launcher->Previous();
        EXPECT_EQ(2, launcher->selected) << "back from the first is the last";
        launcher->Next();
        EXPECT_EQ(0, launcher->selected);
        // Both keys step forward and are checked separately, so one frame goes from 0 through 1 to
        // 2.
        Press({ TE::KeyCode::RightArrow, TE::KeyCode::D });
        EXPECT_EQ(2, launcher->selected) << "two checks, two steps";
        // The two backward keys share a branch, so pressing both goes from 2 to 1 and not to 0.
        Press({ TE::KeyCode::A, TE::KeyCode::LeftArrow });
        EXPECT_EQ(1, launcher->selected) << "one branch, one step";
        panel->RefreshNames();
        EXPECT_EQ("Burst1", Utf8(panel->firstEffectName));
    }

    TEST_F(LauncherAndBurstsTest, AClickFiresTowardsItsHitUnlessOverThePanelsButtonsOrHittingNothing)
    {
        Ref<ProjectileLauncher> launcher = MakeLauncher();
        // The buttons in GUI points from the top left; the mouse counts
        // from the bottom left of the 1136 × 640 screen.
        Click(launcher, Vector2f(50.0f, 640.0f - 30.0f));
        // Only just inside the second button: x 170 lies in 130 to 230, and y 59 is short of the
        // bottom edge at 60.
        Click(launcher, Vector2f(170.0f, 640.0f - 59.0f));
        EXPECT_EQ(0, Fired()) << "over either button";
        Click(launcher, Vector2f(110.0f, 640.0f - 30.0f));
        EXPECT_EQ(1, Fired()) << "the previous button's right edge is not over it";
        // Selecting another projectile gives this shot its own clone name, apart from the Shell0
        // copy fired just above.
        launcher->selected = 1;
        Click(launcher, Vector2f(568.0f, 320.0f));
        ASSERT_EQ(1, CountNamed("Shell1(Clone)"));
        Ref<TE::GameObject> shell = FindNamed("Shell1(Clone)");
        // The direction is measured from the muzzle at (0, -1, 0), not from the camera whose ray
        // found the hit point.
        const Vector3 toHit = (launcher->hit.get_point() - Vector3(0.0f, -1.0f, 0.0f)).get_normalized();
        EXPECT_NEAR(1.0f, Vector3::Dot(toHit, shell->get_transform()->get_forward()), 1e-4f) << "it looks at the hit point";
        // The wall's near face looks back at the camera, so its normal is -z.
        EXPECT_EQ(Describe(Vector3(0.0f, 0.0f, -1.0f)), Describe(shell->GetComponent<ShowcaseProjectile>()->impactNormal));
        RunFor(0.02);
        const Vector3 velocity = shell->GetComponent<TE::Rigidbody>()->get_velocity();
        // 1000 × 0.02 is 20 units a second for a mass of 1; the tolerance leaves room for small
        // losses in the step.
        EXPECT_NEAR(1000.0f * 0.02f, velocity.get_magnitude(), 0.5f) << "a force of 1000 along its forward axis for a step";
        // The wall moved out of reach: nothing within 100 units.
        FindNamed("Wall")->get_transform()->set_position(Vector3(0.0f, 0.0f, 150.0f));
        RunFor(0.04);
        // Taken after the frames above, so that only the click can change the count.
        const int32_t before = Fired();
        Click(launcher, Vector2f(568.0f, 320.0f));
        EXPECT_EQ(before, Fired());
    }

    TEST_F(LauncherAndBurstsTest, OnAHalfSizeScreenThePanelDrawsAtHalfScaleButTestsTheReferenceRectangles)
    {
        Ref<ProjectileLauncher> launcher = MakeLauncher();
        Ref<ProjectileShowcaseGui> panel = launcher->panel;
        m_Screen.width = 960;
        m_Screen.height = 540;
        panel->UpdateScale();
        // 960 × 540 is half of 1920 × 1080 on both axes, while z keeps its scale of 1.
        EXPECT_EQ(Describe(Vector3(0.5f, 0.5f, 1.0f)), Describe(panel->guiScale));
        // The expected results follow the unscaled rectangles. At half scale the first button is
        // drawn only up to x 55 and y 30, yet (109, 59) counts as over it; x 110 and y 60 are
        // already outside.
        const struct
        {
            float x;
            float y;
            bool over;
        } points[] = { { 60.0f, 20.0f, true }, { 109.0f, 59.0f, true }, { 110.0f, 30.0f, false }, { 60.0f, 60.0f, false }, { 229.0f, 30.0f, true },
            { 230.0f, 30.0f, false }, { 9.0f, 30.0f, false } };
        for (const auto& p : points)
        {
            // GUI y counts down and mouse y counts up, so a y of 20 becomes 520 on this screen.
            m_Input->SetMousePosition(Vector2f(p.x, 540.0f - p.y));
            EXPECT_EQ(p.over, panel->IsPointerOverButtons()) << p.x << ", " << p.y;
        }
    }

    TEST_F(LauncherAndBurstsTest, ABurstMakesItsRingTurnedEvenlyOverItsSpreadAndTheTimedOneMakesItsWholeRing)
    {
        Ref<TE::GameObject> shard = MakeGameObject("Shard");
        // `copies` is the expected ring size; 0 also means that the spawner's object must still
        // exist afterwards.
        const struct
        {
            const char* what;
            int32_t minCount;
            int32_t maxCount;
            bool timed;
            int32_t copies;
        } cases[] = { { "the defaults", 8, 8, false, 8 }, { "one or two", 1, 2, false, 0 }, { "timed, the defaults", 8, 8, true, 8 } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            Ref<TE::GameObject> holder = MakeGameObject("Spawner");
            // Kept inactive while the component is added and filled in, so that its start
            // callbacks cannot run before the pivot, prefab and counts are set.
            holder->SetActive(false);
            Ref<TE::Transform> pivot = MakeGameObject("Pivot")->get_transform();
            if (c.timed)
            {
                Ref<TimedRadialBurstSpawner> spawner = holder->AddComponent<TimedRadialBurstSpawner>();
                spawner->pivot = pivot;
                spawner->ringPrefab = shard;
                spawner->spreadAngle = 360.0f;
            }
            else
            {
                Ref<RadialBurstSpawner> spawner = holder->AddComponent<RadialBurstSpawner>();
                spawner->pivot = pivot;
                spawner->ringPrefab = shard;
                spawner->spreadAngle = 360.0f;
                spawner->minCount = c.minCount;
                spawner->maxCount = c.maxCount;
            }
            holder->SetActive(true);
            // Long enough for the timed spawner to finish its ring of eight as well.
            RunFor(0.2);
            EXPECT_EQ(c.copies, CountNamed("Shard(Clone)"));
            EXPECT_EQ(c.copies == 0, bool(holder)) << "the spawner goes once its ring is out";
            std::vector<float> angles;
            for (Ref<TE::GameObject> copy : TE::Object::FindObjectsOfType<TE::GameObject>())
                if (Utf8(copy->get_name()) == "Shard(Clone)")
                {
                    // Brings the angle into 0 up to 360, so that -45 and 315 compare as the same
                    // turn.
                    angles.push_back(std::fmod(copy->get_transform()->get_eulerAngles().z + 360.0f, 360.0f));
                    // Removed at once, so that the next case counts only its own copies.
                    TE::Object::DestroyImmediate(copy);
                }
            // The search promises no order, so the angles are sorted before each is compared with
            // its place in the ring.
            std::sort(angles.begin(), angles.end());
            // Eight copies over 360 degrees stand 45 apart: 0, 45 and so on up to 315. With no
            // copies the loop checks nothing.
            for (size_t i = 0; i < angles.size(); ++i)
                EXPECT_NEAR(45.0f * float(i), angles[i], 0.01f);
        }
    }
}
