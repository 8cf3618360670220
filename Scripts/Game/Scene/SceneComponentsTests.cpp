/*
 * Runs small scene components through timed frames and checks what they leave in the scene:
 * spawned objects, positions, light intensity, text and requested scenes. Each case builds its own
 * objects, then steps time just short of and just past the moment a change is due, or frame by
 * frame. State that outlives a scene, such as the pools, the time scale and the screen manager, is
 * put back by the case that changes it or by the fixture.
 */
#include <array>
#include <cmath>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Scripts/Game/Scene/LightFades.h"
#include "Scripts/Game/Scene/SceneMotion.h"
#include "Scripts/Game/Scene/SceneSpawners.h"
#include "Scripts/Game/Scene/SceneStartups.h"
#include "Scripts/Game/Scene/StickMenu.h"

namespace SceneComponentTests
{
    using namespace FrontEndTests;
    using TE::Vector3;

    class SceneComponentTest : public ScreensTest
    {
    protected:
        void TearDown() override
        {
            // The pools are reached through a static, so without clearing them a pool made by one
            // test would still be registered under its name in the next.
            PoolManager::get_Pools()->poolsByName->Clear();
            PoolManager::get_Pools()->createdCallbacks->Clear();
            ScreensTest::TearDown();
        }

        Ref<TE::GameObject> Placed(const char* name, Vector3 position)
        {
            Ref<TE::GameObject> object = MakeGameObject(name);
            object->get_transform()->set_position(position);
            return object;
        }

        // How many live objects have a name starting with the text, and the first.
        static int32_t CountNamed(const std::string& prefix, Ref<TE::GameObject>& first)
        {
            int32_t count = 0;
            // rfind from position 0 is a starts-with test. The counter moves on a match alone, so
            // the first match is kept, and the output stays unchanged when there is none.
            for (Ref<TE::GameObject> object : TE::Object::FindObjectsOfType<TE::GameObject>())
                if (Utf8(object->get_name()).rfind(prefix, 0) == 0 && count++ == 0)
                    first = object;
            return count;
        }
    };

    TEST_F(SceneComponentTest, TheDelayedSpawnerWaitsThenSpawnsBelowItselfFromThePoolOrByCopy)
    {
        // The spawner has no reference to this pool. It is created under the effects pool's name
        // before any spawner runs.
        Ref<SpawnPool> pool = PoolManager::get_Pools()->Create(Text(GameTexts::kEffectsPoolName), MakeGameObject("PoolOwner"));
        // Active, so that its copies are found (the search skips inactive objects).
        Ref<TE::GameObject> prefab = MakeGameObject("Spark");
        struct Case
        {
            bool hasPrefab, usePool;
        };
        // No prefab must spawn nothing, a prefab alone is copied, and with usePool it comes from
        // the pool.
        for (const Case& c : { Case{ false, false }, Case{ true, false }, Case{ true, true } })
        {
            Ref<TE::GameObject> holder = Placed("Spawner", Vector3(2, 3, 4));
            // Inactive while its fields are set, so the component doesn't begin with its default
            // delay and no prefab.
            holder->SetActive(false);
            Ref<DelayedSpawner> spawner = holder->AddComponent<DelayedSpawner>();
            spawner->prefab = c.hasPrefab ? prefab : Ref<TE::GameObject>();
            spawner->usePool = c.usePool;
            spawner->delay = 0.5f;
            holder->SetActive(true);
            RunFor(0.4);
            Ref<TE::GameObject> spawned;
            // The opening bracket leaves out the prefab "Spark" itself and matches the copies of
            // both paths, whatever follows the bracket.
            EXPECT_EQ(CountNamed("Spark(", spawned), 0) << "too early";
            // Total time is now about 0.6 s, past the delay of 0.5.
            RunFor(0.2);
            ASSERT_EQ(CountNamed("Spark(", spawned), c.hasPrefab ? 1 : 0) << c.usePool;
            if (c.hasPrefab)
            {
                Ref<TE::Transform> placed = spawned->get_transform();
                // The spawner stands at z = 4, so the copy is one unit lower along z, with x
                // unchanged.
                EXPECT_EQ(placed->get_position().z, 3.0f);
                EXPECT_EQ(placed->get_position().x, 2.0f);
                // The pool must know the objects it handed out, and must not claim a plain copy.
                EXPECT_EQ(pool->IsSpawned(placed), c.usePool);
                // Destroyed at once, so the next case counts from zero again.
                TE::Object::DestroyImmediate(spawned);
            }
            TE::Object::DestroyImmediate(holder);
        }
    }

    TEST_F(SceneComponentTest, TheStickMenuStepsAlongLinksAndItsCursorGlidesToTheSelection)
    {
        InputKitDevice& pad = AddPad();
        Ref<TE::GameObject> menuObject = MakeGameObject("Menu");
        Ref<StickMenu> menu = menuObject->AddComponent<StickMenu>();
        auto item = [&](const char* name, float x) {
            Ref<TE::GameObject> object = Child(menuObject, name);
            object->get_transform()->set_position(Vector3(x, 0, 0));
            const Ref<TE::Material> material = Cast<TE::Material>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(::Material::CreateMaterial(nullptr, 0))));
            object->AddComponent<TE::MeshRenderer>()->set_sharedMaterial(material);
            return object->AddComponent<StickMenuItem>();
        };
        Ref<StickMenuItem> first = item("First", 0), second = item("Second", 4);
        // Links run one way and are set separately. The first item has nothing to its left and the
        // second nothing to its right.
        first->right = second;
        second->left = first;
        menu->selected = first;
        Ref<TE::GameObject> cursor = Child(menuObject, "Cursor");
        cursor->AddComponent<StickMenuCursor>();
        RunFor(0.02);
        struct Step
        {
            float x;
            Ref<StickMenuItem> selected;
        };
        // Released between pushes; right from the last item has no link.
        const Step steps[] = { { 0.6f, second }, { 0.0f, second }, { 0.6f, second }, { 0.0f, second }, { -0.6f, first }, { 0.0f, first }, { 0.4f, first } };
        for (const Step& step : steps)
        {
            m_Pads->SetStick(pad, kInputKitLeftStick, Vector2f(step.x, 0.0f));
            RunFor(0.02);
            EXPECT_TRUE(menu->selected == step.selected) << step.x;
        }
        menu->Select(Ref<StickMenuItem>());
        EXPECT_TRUE(menu->selected == first) << "a null entry keeps the selection";
        // The cursor glides at 10 a second from where it stands.
        const float cursorX = cursor->get_transform()->get_position().x;
        menu->selected = second;
        RunFor(0.02);
        // 10 a second for 0.02 s is 0.2, capped at the target's 4.
        EXPECT_NEAR(cursor->get_transform()->get_position().x, std::min(4.0f, cursorX + 0.2f), 1e-4f);
        // One second would cover 10 units, more than the distance left, so this also shows that
        // the cursor stops without overshooting.
        RunFor(1.0);
        EXPECT_NEAR(cursor->get_transform()->get_position().x, 4.0f, 1e-5f);
    }

    // The y must keep rising for 30 frames without reaching 10, while x must land exactly on its
    // target.
    TEST_F(SceneComponentTest, EasingSettlesOnlyTheXAndATargetApartInYAloneKeepsEasing)
    {
        Ref<EaseToTarget> ease = Placed("Mover", Vector3(0, 0, 0))->AddComponent<EaseToTarget>();
        ease->target = Vector3(0, 10, 0);
        float previous = 0.0f;
        for (int32_t frame = 0; frame < 30; ++frame)
        {
            RunFor(0.02);
            const float y = ease->get_transform()->get_position().y;
            EXPECT_GT(y, previous) << frame;
            EXPECT_LT(y, 10.0f) << "snapped at frame " << frame;
            previous = y;
        }
        // Now x differs too. After 4 s the comparison is exact, which easing alone would not
        // promise, so x must have been set to the target.
        ease->target = Vector3(1, 0, 0);
        RunFor(4.0);
        EXPECT_EQ(ease->get_transform()->get_position().x, 1.0f);
    }

    TEST_F(SceneComponentTest, LightFadesLoseIntensityInverselyToTheFrameTimeAndAPausedFrameKeepsThem)
    {
        struct Case
        {
            bool glow;
            double step;
            float perFrame;
            int32_t frames;
        };
        // The loss per frame is the start intensity squared x factor / step: 49 x 0.0001 x 60 =
        // 0.294, half that at 1/30, and 25 x 0.00005 x 60 = 0.075 for the glow. Dividing 7, 7 and
        // 5 by these gives about 24, 48 and 67 frames.
        const Case cases[] = { { false, 1.0 / 60, 0.294f, 24 }, { false, 1.0 / 30, 0.147f, 48 }, { true, 1.0 / 60, 0.075f, 67 } };
        for (const Case& c : cases)
        {
            Ref<TE::GameObject> flash = MakeGameObject("Flash");
            Ref<TE::Light> light = flash->AddComponent<TE::Light>();
            if (c.glow)
                flash->AddComponent<LightGlowFade>();
            else
                flash->AddComponent<LightBurstFade>();
            // The first frame gets the component started; the loss is then measured over the
            // second alone.
            RunFor(c.step, c.step);
            const float first = light->get_intensity();
            RunFor(c.step, c.step);
            EXPECT_NEAR(first - light->get_intensity(), c.perFrame, 0.002f) << c.step;
            // A time scale of 0 makes the frame time 0, the value the fade divides by and
            // therefore has to skip.
            TE::Time::set_timeScale(0.0f);
            const float paused = light->get_intensity();
            RunFor(c.step * 3, c.step);
            EXPECT_EQ(light->get_intensity(), paused) << "a paused frame changes nothing";
            EXPECT_TRUE(flash != nullptr);
            TE::Time::set_timeScale(1.0f);
            // Two unpaused frames have already run; the paused ones don't count. The limit of 200
            // ends the loop if the light never goes out.
            int32_t frames = 2;
            while (flash != nullptr && frames < 200)
            {
                RunFor(c.step, c.step);
                ++frames;
            }
            EXPECT_NEAR(frames, c.frames, 2) << "frames to dark at " << c.step;
        }
    }

    TEST_F(SceneComponentTest, TheFlatAnchorBillboardKeepsOnlyThePitchAsARoll)
    {
        Ref<TE::GameObject> camera = Placed("Camera", Vector3(0, 5, -10));
        camera->AddComponent<TE::Camera>();
        camera->set_tag(Text("MainCamera"));
        // The board is given no reference to the anchor. It has to find this child itself, so the
        // child exists before the board's first frame.
        Ref<TE::Transform> anchor = Child(camera, GameTexts::kCameraAnchorName)->get_transform();
        anchor->set_position(Vector3(1, 6, -9));
        Ref<TE::GameObject> board = Placed("Board", Vector3(3, 0, 0));
        Ref<FaceCameraAnchorFlat> flat = board->AddComponent<FaceCameraAnchorFlat>();
        RunFor(0.02);
        EXPECT_TRUE(flat->target == anchor);
        Ref<TE::Transform> turned = board->get_transform();
        const Vector3 angles = turned->get_eulerAngles();
        EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
        EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
        // Turns the board fully towards the anchor to get the pitch of a plain look. The angles
        // were copied beforehand, and the flat board must have had that pitch as its roll.
        turned->LookAt(anchor);
        EXPECT_NEAR(angles.z, turned->get_eulerAngles().x, 1e-3f);
        // Guards the comparison above, which two zeros would also satisfy.
        EXPECT_GT(std::fabs(angles.z), 1.0f) << "the look had a pitch";
    }

    // Stands in for the screen and stores each request's size and full-screen value instead of
    // acting on it.
    class RecordingScreen : public TarvoFixedScreen
    {
    public:
        void RequestResolution(int32_t w, int32_t h, int32_t fullscreen, int32_t) override { requests.push_back({ w, h, fullscreen }); }
        std::vector<std::array<int32_t, 3>> requests;
    };

    TEST_F(SceneComponentTest, TheBootLoaderAsksForFullScreen720pAndLoadsTheMenu)
    {
        RecordingScreen screen;
        ScreenManager* previous = GetScreenManagerPtr();
        SetScreenManager(&screen);
        LogCapture log(LogCapture::kAllowErrors);
        MakeComponent<BootLoader>("Boot");
        RunFor(0.02);
        // Put back before the assertions: a failed ASSERT leaves the test at once, and the global
        // pointer would then refer to a destroyed local.
        SetScreenManager(previous);
        ASSERT_EQ(screen.requests.size(), 1u);
        EXPECT_EQ(screen.requests[0], (std::array<int32_t, 3>{ 1280, 720, 1 }));
        EXPECT_EQ(ScenesRequested(log), std::vector<std::string>{ "Menu" });
    }

    TEST_F(SceneComponentTest, KillsRemainingShowsTheTargetLessTheKillsButNeverBelowZero)
    {
        Ref<KillsRemainingText> remaining = UiObject("Remaining")->AddComponent<KillsRemainingText>();
        remaining->killTarget = 3;
        remaining->label = UiText("Label");
        // With a target of 3, one kill leaves 2 and three leave 0. Five would give -2, which must
        // show as 0.
        const std::pair<int32_t, const char*> cases[] = { { 0, "3" }, { 1, "2" }, { 3, "0" }, { 5, "0" } };
        for (const auto& [kills, shown] : cases)
        {
            (*LevelManager::GetStatCounters())[0] = kills;
            // The label is refreshed by a running frame, not by the change to the counter.
            RunFor(0.02);
            EXPECT_EQ(TextOf(remaining->label), shown) << kills;
        }
    }
}
