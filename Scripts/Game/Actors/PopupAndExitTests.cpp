// The XP popup's texts and triggers, the exits that complete the level, and
// turning towards a point in the X-Y plane.
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Scripts/Game/Actors/Facing2D.h"
#include "Scripts/Game/Actors/LevelExitTriggers.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Fixture for the popup. The text recorder puts text changes into the same record as the
    // animator triggers, which makes their order testable.
    class PopupTest : public ActorTest
    {
    protected:
        void SetUp() override
        {
            ActorTest::SetUp();
            AddTextRecorder(m_Recorders);
        }
    };

    TEST_F(PopupTest, ShowWritesItsMeshBeforeItsTriggerAndTheAlternateTheOther)
    {
        Ref<XpPopup> popup = MakeComponent<XpPopup>("Popup");
        popup->popupAnimator = StandIn<TE::Animator>("animator");
        popup->xpText = StandIn<TE::TextMesh>("xp");
        popup->alternateXpText = StandIn<TE::TextMesh>("alternate");
        // Zero and negative amounts are written like others: no call is skipped and the minus sign
        // stays.
        popup->Show(0);
        popup->Show(-25);
        popup->ShowAlternate(7);
        const std::string prefix = GameTexts::kXpPrefix;
        const std::string suffix = GameTexts::kXpSuffix;
        const std::vector<std::string> expected = {
            "xp text " + prefix + "0" + suffix,
            std::string("animator trigger ") + GameTexts::kXpShowTrigger,
            "xp text " + prefix + "-25" + suffix,
            std::string("animator trigger ") + GameTexts::kXpShowTrigger,
            "alternate text 7" + suffix,
            std::string("animator trigger ") + GameTexts::kXpShowAlternateTrigger,
        };
        std::vector<std::string> calls;
        // The whole record is compared, not just the texts looked for, so an extra call or a
        // swapped text and trigger fails too.
        for (const auto& call : Record().calls)
            calls.push_back(call.what);
        EXPECT_EQ(expected, calls);
    }

    // Fixture for the exits. MakeExit builds the box with the component under test, Toucher drops
    // a tagged body onto it, and the physics steps run by RunFor deliver the touch. A requested
    // scene is recognised by the error its failed load logs.
    class ExitTest : public CombatTest
    {
    protected:
        static constexpr double kStep = 0.02;

        // An exit box at the origin with a loose effect prefab.
        template<class T>
        Ref<T> MakeExit()
        {
            Ref<TE::GameObject> holder = MakeGameObject("Exit");
            holder->AddComponent<TE::BoxCollider>();
            // The exit stands at (3, 2, 0), so an effect left at the zero position can't pass for
            // one placed at the exit.
            holder->get_transform()->set_position(Vector3(3.0f, 2.0f, 0.0f));
            Ref<T> exit = holder->AddComponent<T>();
            exit->touchEffectPrefab = MakeGameObject("ExitEffect");
            // The tag lets SpawnedCopies count the effects that a touch makes.
            exit->touchEffectPrefab->set_tag(Text("Effect"));
            return exit;
        }

        // A body with the tag dropped onto the exit: it touches it in the next physics step.
        Ref<TE::GameObject> Toucher(const char* tag)
        {
            Ref<TE::GameObject> toucher = MakeGameObject("Toucher");
            toucher->set_tag(Text(tag));
            toucher->AddComponent<TE::SphereCollider>();
            AddBody(toucher);
            // Placed 0.6 above the exit's centre, close enough for the two colliders to overlap.
            toucher->get_transform()->set_position(Vector3(3.0f, 2.6f, 0.0f));
            return toucher;
        }

        static bool SceneRequested(const LogCapture& log, const char* scene)
        {
            const std::string start = std::string("Scene '") + scene + "' couldn't be loaded";
            for (const CapturedLogMessage& message : log.GetMessages())
                if (message.message.rfind(start, 0) == 0)
                    return true;
            return false;
        }
    };

    TEST_F(ExitTest, OnlyThePlayersTouchCompletesTheLevelAndLoadsTheSceneAfterTheDelay)
    {
        // The scene names used here can't be loaded, so the load error is expected and must not
        // fail the test.
        LogCapture log(LogCapture::kAllowErrors);
        Ref<LevelExitTrigger> exit = MakeExit<LevelExitTrigger>();
        exit->sceneName = Text("Beyond");
        exit->loadDelay = 0.5f;
        Ref<TE::GameObject> stranger = Toucher(GameTexts::kArmedEnemyTag);
        RunFor(0.1, kStep);
        EXPECT_FALSE(LevelManager::levelComplete) << "not the player";
        EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count());
        // Removed at once, so the enemy's body is no longer in the place where the player's is
        // dropped next.
        TE::Object::DestroyImmediate(stranger);

        Toucher(GameTexts::kPlayerTag);
        RunFor(kStep, kStep);
        ASSERT_TRUE(LevelManager::levelComplete);
        ASSERT_EQ(1, SpawnedCopies("Effect")->get_Count());
        // The effect takes the exit's x and y but stands at z -1.
        EXPECT_EQ(Describe(Vector3(3.0f, 2.0f, -1.0f)), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));
        // The collider stays enabled unless disableColliderOnTouch is set, as the next test does.
        EXPECT_TRUE(exit->GetComponent<TE::Collider>()->get_enabled());
        // 0.4 s after the touch is short of the 0.5 s delay; the next 0.2 s pass it. A further 0.5
        // s bring the total to 1.1 s, just beyond the effect's life.
        RunFor(0.4, kStep);
        EXPECT_FALSE(SceneRequested(log, "Beyond")) << "before the delay";
        RunFor(0.2, kStep);
        EXPECT_TRUE(SceneRequested(log, "Beyond"));
        RunFor(0.5, kStep);
        EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "the effect lives 1 s";
    }

    TEST_F(ExitTest, WithoutDelayTheSceneLoadsNextStepAndAClosingColliderStopsASecondTouch)
    {
        LogCapture log(LogCapture::kAllowErrors);
        Ref<LevelExitTrigger> exit = MakeExit<LevelExitTrigger>();
        exit->sceneName = Text("Now");
        exit->loadDelay = 0.0f;
        exit->disableColliderOnTouch = true;
        Toucher(GameTexts::kPlayerTag);
        RunFor(kStep, kStep);
        EXPECT_FALSE(exit->GetComponent<TE::Collider>()->get_enabled());
        // Even with a delay of 0 the load is put off, so the rest of the touch's step still runs
        // in the old scene.
        EXPECT_FALSE(SceneRequested(log, "Now")) << "not in the touch's own step";
        RunFor(kStep, kStep);
        EXPECT_TRUE(SceneRequested(log, "Now"));
        // The scene couldn't be loaded, so the exit is still there for a second player. Its
        // disabled collider gives no touch, and the effect count stays at one.
        Toucher(GameTexts::kPlayerTag);
        RunFor(0.1, kStep);
        EXPECT_EQ(1, SpawnedCopies("Effect")->get_Count()) << "one touch only";
    }

    TEST_F(ExitTest, ATouchThatCompletesTheLevelCanRemoveItsObject)
    {
        Ref<LevelCompleteTouch> touch = MakeExit<LevelCompleteTouch>();
        touch->destroyOnTouch = true;
        Toucher(GameTexts::kPlayerTag);
        // Two steps: one for the touch and one for the removal to take effect.
        RunFor(0.04, kStep);
        EXPECT_TRUE(LevelManager::levelComplete);
        // The effect is an object of its own and outlives the exit that spawned it.
        EXPECT_EQ(1, SpawnedCopies("Effect")->get_Count());
        EXPECT_FALSE(touch);
    }

    TEST_F(ActorTest, FacingTurnsTheUpAxisTowardsThePoint)
    {
        Ref<TE::Transform> from = MakeGameObject("From")->get_transform();
        from->set_position(Vector3(1.0f, 1.0f, 0.0f));
        // Euler z 0, -90 (270) and 90 for points above, right and left.
        const struct { Vector3 point; float z; } cases[] = {
            { Vector3(1.0f, 5.0f, 0.0f), 0.0f }, { Vector3(4.0f, 1.0f, 0.0f), 270.0f }, { Vector3(-2.0f, 1.0f, 0.0f), 90.0f }
        };
        for (const auto& c : cases)
        {
            const TE::Quaternion rotation = Facing2D::LookRotation(from, c.point);
            const Vector3 euler = rotation.get_eulerAngles();
            // The difference is taken modulo 360, since the same angle may come back as -90 or
            // 270, or as 359.9999 instead of 0.
            EXPECT_NEAR(0.0f, std::remainder(euler.z - c.z, 360.0f), 1e-3f) << c.z;
            EXPECT_NEAR(0.0f, euler.x, 1e-4f);
            EXPECT_NEAR(0.0f, euler.y, 1e-4f);
            Ref<TE::Transform> turned = MakeGameObject("Turned")->get_transform();
            turned->set_position(from->get_position());
            // Starts from an unrelated angle, so a RotateTowards that did nothing would fail for
            // each of the three points.
            turned->set_rotation(TE::Quaternion::Euler(0.0f, 0.0f, 33.0f));
            Facing2D::RotateTowards(turned, c.point);
            // The up axis is compared as a vector, free of angle wrapping: from (1, 1) the point
            // (4, 1) gives (1, 0, 0).
            const Vector3 towards = (c.point - from->get_position()).get_normalized();
            EXPECT_LT((towards - turned->get_up()).get_magnitude(), 1e-5f) << "RotateTowards " << c.z << ": " << Describe(turned->get_up());
        }
        Ref<TE::Transform> facing = MakeGameObject("Facing")->get_transform();
        // Turned by -90 the up axis points along +x, straight at the target below, so nothing is
        // left to turn.
        facing->set_rotation(TE::Quaternion::Euler(0.0f, 0.0f, -90.0f));
        const TE::Quaternion before = facing->get_rotation();
        Facing2D::RotateTowards(facing, Vector3(6.0f, 0.0f, 0.0f));
        const TE::Quaternion after = facing->get_rotation();
        // Compared component by component, so even a change to the negated quaternion, which is
        // the same rotation, would show.
        const float change = std::fabs(before.x - after.x) + std::fabs(before.y - after.y) + std::fabs(before.z - after.z) + std::fabs(before.w - after.w);
        EXPECT_LT(change, 1e-6f) << "already facing";
    }
}
