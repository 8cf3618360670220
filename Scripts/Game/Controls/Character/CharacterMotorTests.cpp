// The character motor on the frame fixture with the real physics module:
// a capsule character controller (height 2, radius 0.5) on a large floor,
// one fixed step of 0.02 s a frame, the motor's gravity 10.
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Physics/PhysicsModule.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/Character/CharacterMotor.h"
#include "Tests/Support/GameFrameFixture.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    constexpr double kMotorStep = 0.02;

    class CharacterMotorTest : public GameTests::GameFrameTest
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
            Ref<TE::GameObject> floor = MakeGameObject("Floor");
            floor->get_transform()->set_position(TE::Vector3(0, -0.5f, 0));
            floor->AddComponent<TE::BoxCollider>()->set_size(TE::Vector3(400, 1, 400));
        }

        void TearDown() override
        {
            TE::Time::set_timeScale(1);
            if (m_OwnsPhysicsModule)
                PhysicsModuleCleanup();
        }

        // A character standing on the floor at (x, 0, z), settled.
        Ref<CharacterMotor> MakeCharacter(float x = 0, float z = 0)
        {
            Ref<TE::GameObject> character = MakeGameObject("Character");
            character->get_transform()->set_position(TE::Vector3(x, 1.05f, z));
            character->AddComponent<TE::CharacterController>();
            Ref<CharacterMotor> motor = character->AddComponent<CharacterMotor>();
            Steps(5);
            return motor;
        }

        void Steps(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                m_Clock.Advance(kMotorStep);
                PlayerLoopFrame(false);
            }
        }

        static float HorizontalSpeed(const Ref<CharacterMotor>& motor)
        {
            const TE::Vector3 v = motor->movement->velocity;
            return std::sqrt(v.x * v.x + v.z * v.z);
        }

        bool m_OwnsPhysicsModule = false;
    };

    TEST_F(CharacterMotorTest, FromRestOnFlatGroundItGainsAtMostTheGroundAccelerationAStep)
    {
        const Ref<CharacterMotor> motor = MakeCharacter();
        ASSERT_TRUE(motor->IsGrounded());
        EXPECT_NEAR(0, HorizontalSpeed(motor), 1e-4f);
        motor->inputMoveDirection = TE::Vector3(0, 0, 1);
        // 30 m/s² for 0.02 s: at most 0.6 a step, up to the forward speed
        // of 10, first reached in the 17th step.
        float before = 0;
        for (int step = 1; step <= 18; ++step)
        {
            Steps(1);
            const float speed = HorizontalSpeed(motor);
            EXPECT_LE(speed - before, 0.6f + 1e-3f) << "step " << step;
            EXPECT_EQ(step >= 17, speed > 10 - 1e-3f) << "step " << step << ": " << speed;
            EXPECT_LE(speed, 10 + 1e-3f);
            before = speed;
        }
        EXPECT_TRUE(motor->IsGrounded());
    }

    TEST_F(CharacterMotorTest, HoldingJumpCancelsGravityAlongTheJumpForTheExtraHeightsTime)
    {
        // A held jump rises at √20 m/s for 4.1 ÷ √20 s, then 1 m more.
        const struct
        {
            int heldSteps;
            float apex;
        } cases[] = { { 1, 1.0f }, { 200, 5.1f } };
        float x = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.heldSteps);
            const Ref<CharacterMotor> motor = MakeCharacter(x += 20);
            const float ground = motor->get_transform()->get_position().y;
            float apex = ground;
            motor->inputJump = true;
            for (int step = 0; step < 200; ++step)
            {
                if (step == c.heldSteps)
                    motor->inputJump = false;
                Steps(1);
                apex = std::max(apex, motor->get_transform()->get_position().y);
            }
            EXPECT_NEAR(c.apex, apex - ground, 0.12f);
            EXPECT_TRUE(motor->IsGrounded()) << "landed again";
            EXPECT_FALSE(motor->IsJumping());
        }
    }

    TEST_F(CharacterMotorTest, AJumpPressedJustBeforeLandingIsMadeOnLanding)
    {
        // Dropped from 3 m: the first run finds the landing step.
        int landing = 0;
        float x = 0;
        for (const int pressBefore : { -1, 8, 12 })
        {
            SCOPED_TRACE(pressBefore);
            const Ref<CharacterMotor> motor = MakeCharacter(x += 20);
            motor->ForceVelocity(TE::Vector3());
            motor->get_transform()->set_position(motor->get_transform()->get_position() + TE::Vector3(0, 3, 0));
            int landed = 0;
            for (int step = 1; step < 100 && landed == 0; ++step)
            {
                motor->inputJump = pressBefore > 0 && step >= landing - pressBefore;
                Steps(1);
                if (motor->IsGrounded() || motor->IsJumping())
                    landed = step;
            }
            if (pressBefore < 0)
            {
                landing = landed;
                ASSERT_GT(landing, 20);
                continue;
            }
            Steps(2);
            // 8 steps are 0.16 s, within the 0.2 s lead; 12 are 0.24 s.
            EXPECT_EQ(pressBefore == 8, motor->IsJumping());
        }
    }

    TEST_F(CharacterMotorTest, SpeedInADirectionFollowsTheEllipseOfItsThreeSpeeds)
    {
        const Ref<CharacterMotor> motor = MakeCharacter();
        motor->movement->maximumForwardSpeed = 10;
        motor->movement->maximumSidewaysSpeed = 5;
        motor->movement->maximumBackwardsSpeed = 2;
        const struct
        {
            TE::Vector3 direction;
            float speed;
        } cases[] = { { TE::Vector3(0, 0, 1), 10 }, { TE::Vector3(1, 0, 0), 5 }, { TE::Vector3(-1, 0, 0), 5 }, { TE::Vector3(0, 0, -1), 2 },
            { TE::Vector3(), 0 }, { TE::Vector3(1, 0, 1), 6.3245554f } };
        for (const auto& c : cases)
            EXPECT_NEAR(c.speed, motor->SpeedInDirection(c.direction), 1e-4f) << c.direction.x << " " << c.direction.z;
    }

    TEST_F(CharacterMotorTest, AWallSlowsTheRunButNeverTurnsOrSpeedsItUp)
    {
        Ref<TE::GameObject> wall = MakeGameObject("Wall");
        wall->get_transform()->set_position(TE::Vector3(0, 1, 4));
        wall->AddComponent<TE::BoxCollider>()->set_size(TE::Vector3(20, 2, 1));
        const Ref<CharacterMotor> motor = MakeCharacter();
        motor->inputMoveDirection = TE::Vector3(0, 0, 1);
        float before = 0;
        float fastest = 0;
        for (int step = 0; step < 60; ++step)
        {
            Steps(1);
            const TE::Vector3 v = motor->movement->velocity;
            EXPECT_NEAR(0, v.x, 1e-4f) << "step " << step;
            EXPECT_GE(v.z, -1e-4f) << "step " << step;
            EXPECT_LE(HorizontalSpeed(motor), before + 0.6f + 1e-3f);
            before = HorizontalSpeed(motor);
            fastest = std::max(fastest, before);
        }
        EXPECT_GT(fastest, 3.0f);
        EXPECT_LT(HorizontalSpeed(motor), 0.5f) << "stopped at the wall";
        EXPECT_LT(motor->get_transform()->get_position().z, 3.5f);
    }

    TEST_F(CharacterMotorTest, PausedWithTheFrameUpdateNothingMovesAndNothingBecomesNaN)
    {
        const Ref<CharacterMotor> motor = MakeCharacter();
        motor->useFixedUpdate = false;
        motor->inputMoveDirection = TE::Vector3(0, 0, 1);
        Steps(3);
        TE::Time::set_timeScale(0);
        const TE::Vector3 at = motor->get_transform()->get_position();
        const TE::Vector3 velocity = motor->movement->velocity;
        Steps(10);
        EXPECT_TRUE(TE::Vector3::op_Equality(at, motor->get_transform()->get_position()));
        EXPECT_TRUE(std::isfinite(motor->movement->velocity.z));
        EXPECT_FLOAT_EQ(velocity.z, motor->movement->velocity.z) << "the velocity is kept";
    }
}
