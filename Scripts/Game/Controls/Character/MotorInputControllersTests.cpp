// The motor's input controllers and the spinner on the frame fixture, with
// the input manager's default axes fed by key states (the horizontal and
// vertical axes ramp up to a full push over a few frames of 0.125 s).
#include <gtest/gtest.h>
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/Character/CharacterMotor.h"
#include "Scripts/Game/Controls/Character/MotorInputControllers.h"
#include "Scripts/Game/Controls/Character/TextSelectionBar.h"
#include "Scripts/Game/Controls/Character/YawSpinner.h"
#include "Tests/Support/GameFrameFixture.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    TEST(MotorInput, TheAxesAreShapedToTheSquareOfTheirLengthUpToAFullPush)
    {
        const struct
        {
            TE::Vector3 axes;
            float length;
        } cases[] = { { TE::Vector3(1, 1, 0), 1 }, { TE::Vector3(0.5f, 0, 0), 0.25f }, { TE::Vector3(0.3f, 0, 0.4f), 0.25f }, { TE::Vector3(), 0 } };
        for (const auto& c : cases)
            EXPECT_NEAR(c.length, ShapeMotorInput(c.axes).get_magnitude(), 1e-5f) << c.axes.x << " " << c.axes.z;
        // 0.3 / 0.5 is 0.6: the shaping scales the whole vector, so the ratio between the axes
        // survives.
        EXPECT_NEAR(0.6f, ShapeMotorInput(TE::Vector3(0.3f, 0, 0.4f)).get_normalized().x, 1e-5f) << "the direction is kept";
    }

    // Gives each test a clean input state and a physics module. The module is started only if none
    // is running, and m_OwnsPhysicsModule remembers that, so TearDown cleans up just what SetUp
    // started.
    class MotorInputTest : public GameTests::GameFrameTest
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
        }

        void TearDown() override
        {
            if (m_OwnsPhysicsModule)
                PhysicsModuleCleanup();
        }

        void Hold(const char* key, bool down) { m_Input->SetKeyState(StringToKey(core::string(key)), down); }

        ScopedInputManager m_Input;
        bool m_OwnsPhysicsModule = false;
    };

    // Covers both ways through PlatformInputController::Update: the early return that leaves the
    // rotation alone and the stepwise turn at the default 360 degrees a second, which is 45 in a
    // frame of 0.125 s.
    TEST_F(MotorInputTest, ThePlatformControllerTurnsAtMostItsSpeedAndKeepsItsFacingWithoutInput)
    {
        // A top view: the main camera looks along +z, so "up" on the
        // vertical axis is the world's +z and the horizontal axis its x.
        Ref<TE::GameObject> view = MakeGameObject("Main Camera");
        view->AddComponent<TE::Camera>();
        view->set_tag(GameTests::Text("MainCamera"));
        Ref<TE::GameObject> character = MakeGameObject("Character");
        // Starting at 10 degrees leaves a turn of 170 to face -z. From 0 it would be exactly 180,
        // where neither way round is the shorter one.
        character->get_transform()->set_rotation(TE::Quaternion::Euler(0, 10, 0));
        character->AddComponent<TE::CharacterController>();
        Ref<CharacterMotor> motor = character->AddComponent<CharacterMotor>();
        character->AddComponent<PlatformInputController>();
        RunFrames(4);
        // A zero direction is below the turn threshold, so the yaw set above must come through
        // unchanged.
        EXPECT_NEAR(10, character->get_transform()->get_eulerAngles().y, 1e-3f) << "no input, no turn";

        // Down: a turn of 170 degrees at 45 a frame.
        Hold("down", true);
        RunFrames(3);
        EXPECT_NEAR(1, motor->inputMoveDirection.get_magnitude(), 1e-4f);
        EXPECT_NEAR(-1, motor->inputMoveDirection.z, 1e-4f);
        // Three frames take the yaw from 10 through 55 and 100 to 145, which leaves 35 of the 180.
        EXPECT_NEAR(35, TE::Vector3::Angle(character->get_transform()->get_forward(), TE::Vector3(0, 0, -1)), 0.5f);
        // The last 35 degrees are less than one frame's 45, so this step must stop on the target
        // and not run past it.
        RunFrames(1);
        EXPECT_NEAR(0, TE::Vector3::Angle(character->get_transform()->get_forward(), TE::Vector3(0, 0, -1)), 0.5f);
        Hold("down", false);
    }

    // The controller rotates the shaped axes by the character's own rotation, so no camera is
    // needed here.
    TEST_F(MotorInputTest, TheFirstPersonControllerMovesAlongItsFacingAndHoldsTheJump)
    {
        Ref<TE::GameObject> character = MakeGameObject("Character");
        // A yaw of 90 turns the local +z to the world's +x, so a mix-up of local and world
        // directions would show up in the two components checked below.
        character->get_transform()->set_rotation(TE::Quaternion::Euler(0, 90, 0));
        character->AddComponent<TE::CharacterController>();
        Ref<CharacterMotor> motor = character->AddComponent<CharacterMotor>();
        character->AddComponent<FPSInputController>();
        RunFrames(1);
        Hold("up", true);
        Hold("space", true);
        // Six frames let the vertical axis ramp up to a full push. A partial push would be squared
        // and fall short of the 1 expected below.
        RunFrames(6);
        // Forward of a character turned to +x.
        EXPECT_NEAR(1, motor->inputMoveDirection.x, 1e-4f);
        EXPECT_NEAR(0, motor->inputMoveDirection.z, 1e-4f);
        EXPECT_TRUE(motor->inputJump);
        Hold("up", false);
        Hold("space", false);
    }

    // Four frames give 7 degrees, so 1.75 a frame. The second batch uses much shorter frames and
    // must add the same 7; a turn scaled by the frame time would add far less.
    TEST_F(MotorInputTest, TheSpinnerTurnsItsAngleEveryFrameWhateverTheFramesLength)
    {
        Ref<YawSpinner> spinner = MakeComponent<YawSpinner>("Spinner");
        RunFrames(4);
        EXPECT_NEAR(7.0f, spinner->get_transform()->get_eulerAngles().y, 1e-3f);
        for (int i = 0; i < 4; ++i)
        {
            // Advances the clock by hand to get frames of 0.01 s in place of the fixture's usual
            // length.
            m_Clock.Advance(0.01);
            PlayerLoopFrame(false);
        }
        EXPECT_NEAR(14.0f, spinner->get_transform()->get_eulerAngles().y, 1e-3f);
    }

    TEST(TextSelectionBarTest, TheBarSitsFromTheTruncatedMiddleAlongTheBottom)
    {
        const struct
        {
            int32_t width, height;
            // 1136 / 2 - 175 is 393. The odd width 1135 halves to 567 and gives 392. On the tiny
            // 301 by 40 screen both coordinates go negative, because the bar is not clamped to the
            // screen.
            float x, y;
        } cases[] = { { 1136, 640, 393, 590 }, { 1135, 640, 392, 590 }, { 301, 40, -25, -10 } };
        for (const auto& c : cases)
        {
            const TE::Rect bar = TextSelectionBar::BarRect(c.width, c.height);
            EXPECT_EQ(c.x, bar.get_x()) << c.width;
            EXPECT_EQ(c.y, bar.get_y()) << c.height;
            EXPECT_EQ(800, bar.get_width());
            EXPECT_EQ(25, bar.get_height());
        }
    }
}
