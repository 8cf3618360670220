// The third-person walker and its follow camera on the frame fixture with
// the real physics module: a character with a controller on a floor, the
// raw axes fed by key states, frames of 0.125 s.
#include <gtest/gtest.h>
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/Character/ThirdPersonFollowCamera.h"
#include "Scripts/Game/Controls/Character/ThirdPersonWalker.h"
#include "Tests/Support/GameFrameFixture.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    class ThirdPersonTest : public GameTests::GameFrameTest
    {
    protected:
        void SetUp() override
        {
            GameFrameTest::SetUp();
            if (!GetIPhysics())
            {
                PhysicsModuleInitialize();
                m_OwnsPhysicsModule = true;
            }
            m_Input->Reset();
            Ref<TE::GameObject> view = MakeGameObject("Main Camera");
            view->AddComponent<TE::Camera>();
            view->set_tag(GameTests::Text("MainCamera"));
            view->get_transform()->set_position(TE::Vector3(0, 3, -7));
            Ref<TE::GameObject> floor = MakeGameObject("Floor");
            floor->AddComponent<TE::BoxCollider>()->set_size(TE::Vector3(200, 1, 200));
            floor->get_transform()->set_position(TE::Vector3(0, -0.5f, 0));
        }

        void TearDown() override
        {
            for (const char* key : { "up", "down", "left shift", "space" })
                Hold(key, false);
            if (m_OwnsPhysicsModule)
                PhysicsModuleCleanup();
        }

        // A character standing on the floor, without clips.
        Ref<ThirdPersonWalker> MakeWalker(const TE::Vector3& position)
        {
            Ref<TE::GameObject> character = MakeGameObject("Walker");
            character->get_transform()->set_position(position);
            character->AddComponent<TE::CharacterController>();
            return character->AddComponent<ThirdPersonWalker>();
        }

        void Hold(const char* key, bool down) { m_Input->SetKeyState(StringToKey(core::string(key)), down); }

        ScopedInputManager m_Input;
        bool m_OwnsPhysicsModule = false;
    };

    TEST_F(ThirdPersonTest, AWalkerWithoutItsClipsSaysSoAndPlaysNothing)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        MakeWalker(TE::Vector3(0, 1.1f, 0));
        capture.ExpectMessage(GameTexts::kWalkerNoAnimationLog, kLogTypeLog);
        for (const char* clip : { "idle", "walk", "run", "jump pose" })
            capture.ExpectMessage("ThirdPersonWalker: no " + std::string(clip) + " clip; the character plays no clips.", kLogTypeLog);
    }

    // Walking, running with shift at once, back to walking, and trotting
    // once it has walked for 3 s.
    TEST_F(ThirdPersonTest, ShiftRunsAtOnceAndThreeSecondsOfWalkingTrot)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        Ref<ThirdPersonWalker> walker = MakeWalker(TE::Vector3(0, 1.1f, 0));
        RunFrames(4);
        ASSERT_TRUE(walker->IsGrounded()) << "the walker stands on the floor";
        Hold("up", true);
        RunFrames(2);
        EXPECT_EQ(WalkerState::Walking, walker->characterState);
        EXPECT_NEAR(walker->walkSpeed, walker->GetSpeed(), 1e-4f);
        EXPECT_NEAR(1, walker->GetDirection().z, 1e-4f) << "along the camera's forward";
        Hold("left shift", true);
        RunFrames(1);
        EXPECT_EQ(WalkerState::Running, walker->characterState);
        EXPECT_NEAR(walker->runSpeed, walker->GetSpeed(), 1e-4f);
        Hold("left shift", false);
        RunFrames(2);
        EXPECT_EQ(WalkerState::Walking, walker->characterState);
        RunFrames(int(3.0 / kFrameSeconds) + 2);
        EXPECT_EQ(WalkerState::Trotting, walker->characterState);
        EXPECT_NEAR(walker->trotSpeed, walker->GetSpeed(), 1e-4f);
    }

    // Jump pressed two frames (0.25 s) before landing is too early; within
    // 0.15 s it is taken on landing, unless the last jump was less than
    // 0.05 s before.
    TEST_F(ThirdPersonTest, AJumpPressedJustBeforeLandingIsMadeOnLanding)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        Ref<ThirdPersonWalker> walker = MakeWalker(TE::Vector3(0, 1.1f, 0));
        RunFrames(4);
        ASSERT_TRUE(walker->IsGrounded());
        const struct
        {
            float pressedBeforeNow;
            // How long before the frame the last jump was; 0: long ago.
            float lastJumpBeforeNow;
            bool jumps;
        } cases[] = { { 0.25f, 0.0f, false }, { 0.1f, 0.0f, true }, { 0.1f, 0.03f, false }, { 0.1f, 0.07f, true } };
        for (const auto& c : cases)
        {
            // A character at rest touches the floor every other frame: the
            // press is set up before a frame that starts on the ground.
            for (int frame = 0; frame < 4 && !walker->IsGrounded(); ++frame)
                RunFrames(1);
            ASSERT_TRUE(walker->IsGrounded());
            walker->lastJumpButtonTime = TE::Time::get_time() - c.pressedBeforeNow + float(kFrameSeconds);
            walker->lastJumpTime = c.lastJumpBeforeNow > 0 ? TE::Time::get_time() + float(kFrameSeconds) - c.lastJumpBeforeNow : -1.0f;
            RunFrames(1);
            EXPECT_EQ(c.jumps, walker->verticalSpeed > 0.0f) << c.pressedBeforeNow << " " << c.lastJumpBeforeNow;
            EXPECT_EQ(c.jumps, walker->IsJumping()) << "the jump message starts the jump";
            RunFrames(8);
        }
    }

    TEST_F(ThirdPersonTest, TheCameraSwingsBehindOnlyPastA160DegreeGapAndFollowsJumpsOnlyDownOrFarUp)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        Ref<ThirdPersonWalker> walker = MakeWalker(TE::Vector3(0, 1.1f, 0));
        Ref<ThirdPersonFollowCamera> follow = walker->get_gameObject()->AddComponent<ThirdPersonFollowCamera>();
        ASSERT_NE(nullptr, follow->cameraTransform);
        RunFrames(2);
        const Ref<TE::Transform> view = follow->cameraTransform;
        // Cut put the camera behind the walker at its distance.
        EXPECT_NEAR(-follow->distance, view->get_position().z - walker->get_transform()->get_position().z, 0.05f);
        const float oldSnap = follow->snapLag;
        follow->Cut();
        EXPECT_EQ(oldSnap, follow->snapLag) << "Cut restores its smoothing";

        // The walker turned to face the camera and moving back: the target
        // swings by 180 only past a 160 degree gap.
        for (const auto& turn : { std::pair<float, bool>(150.0f, false), { 170.0f, true } })
        {
            view->set_rotation(TE::Quaternion::Euler(0, 0, 0));
            walker->get_transform()->set_rotation(TE::Quaternion::Euler(0, turn.first, 0));
            walker->lockCameraTimer = 10.0f;
            walker->movingBack = true;
            follow->snap = false;
            follow->angleVelocity = 0.0f;
            follow->Apply();
            const float yaw = TE::Mathf::DeltaAngle(0.0f, view->get_eulerAngles().y);
            EXPECT_EQ(turn.second, yaw < 0.0f) << turn.first << ": swung towards " << turn.first + 180.0f << ", yaw " << yaw;
        }

        // Jumping: a rise of 2 keeps the height aimed at, a rise of 6 takes it,
        // a drop is followed at once.
        walker->jumping = true;
        const float base = follow->targetHeight;
        walker->get_transform()->set_position(walker->get_transform()->get_position() + TE::Vector3(0, 2, 0));
        follow->Apply();
        EXPECT_EQ(base, follow->targetHeight);
        walker->get_transform()->set_position(walker->get_transform()->get_position() + TE::Vector3(0, 4, 0));
        follow->Apply();
        EXPECT_NEAR(base + 6.0f, follow->targetHeight, 1e-3f);
        walker->get_transform()->set_position(walker->get_transform()->get_position() - TE::Vector3(0, 1, 0));
        follow->Apply();
        EXPECT_NEAR(base + 5.0f, follow->targetHeight, 1e-3f);
        walker->jumping = false;
    }
}
