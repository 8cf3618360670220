// The character motor on the frame fixture with the real physics module:
// a capsule character controller (height 2, radius 0.5) on a large floor,
// one fixed step of 0.02 s a frame, the motor's gravity 10.
#include <algorithm>
#include <cmath>
#include <vector>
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

    // The clock advance and the platforms' displacement are both worked out from this step, so a
    // platform moved by 3 × 0.02 = 0.06 a step stays at 3 m/s if it changes. The step counts
    // written in the tests (17 steps to full speed, 8 and 12 steps before landing) hold for 0.02
    // only.
    constexpr double kMotorStep = 0.02;

    class CharacterMotorTest : public GameTests::GameFrameTest
    {
    protected:
        void SetUp() override
        {
            GameFrameTest::SetUp();
            // The module may already be running when a test starts. It is set up here only if it
            // is absent, and the flag makes TearDown shut down only what this fixture started.
            if (!GetIPhysics())
            {
                PhysicsModuleInitialize();
                m_OwnsPhysicsModule = true;
            }
            Ref<TE::GameObject> floor = MakeGameObject("Floor");
            // A box 1 high centred at -0.5 has its top at y = 0, the height the characters' start
            // positions are reckoned from. It reaches 200 units from the origin along x and z, so
            // the platform tests at x = ±100 and ±120 are still above it.
            floor->get_transform()->set_position(TE::Vector3(0, -0.5f, 0));
            floor->AddComponent<TE::BoxCollider>()->set_size(TE::Vector3(400, 1, 400));
        }

        void TearDown() override
        {
            // The time scale is static and outlives the test. The pause test leaves it at 0, which
            // would freeze whatever test runs next.
            TE::Time::set_timeScale(1);
            if (m_OwnsPhysicsModule)
                PhysicsModuleCleanup();
        }

        // A character standing on the floor at (x, 0, z), settled.
        Ref<CharacterMotor> MakeCharacter(float x = 0, float z = 0)
        {
            Ref<TE::GameObject> character = MakeGameObject("Character");
            // The capsule's centre is 1 above its lowest point, so 1.05 starts it 0.05 clear of
            // the floor instead of inside it. The five steps below let it drop that gap before a
            // test reads its state.
            character->get_transform()->set_position(TE::Vector3(x, 1.05f, z));
            character->AddComponent<TE::CharacterController>();
            Ref<CharacterMotor> motor = character->AddComponent<CharacterMotor>();
            Steps(5);
            return motor;
        }

        void Steps(int count)
        {
            // One clock advance goes with one frame, so a count of steps converts directly into
            // time: 50 steps are one second. Advancing first lets the frame see the new time.
            for (int i = 0; i < count; ++i)
            {
                m_Clock.Advance(kMotorStep);
                PlayerLoopFrame(false);
            }
        }

        static float HorizontalSpeed(const Ref<CharacterMotor>& motor)
        {
            // The vertical part is left out, so gravity or a fall does not count as running speed.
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
            // After 16 steps the speed can be 9.6 at most, and the 17th adds the missing 0.4.
            // Comparing the two conditions for equality fails a run that gets to 10 too early as
            // well as one that gets there too late.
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
            // With 200 held steps the release below is never reached, as the loop ends at step
            // 199. That flight takes about 2.4 s of the 4 s simulated: 0.92 s of steady rise, 0.45
            // s to the apex and 1 s down. The button is therefore still down well after landing,
            // and the checks after the loop also show that holding it starts no second jump.
            int heldSteps;
            float apex;
        } cases[] = { { 1, 1.0f }, { 200, 5.1f } };
        float x = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.heldSteps);
            // Characters of earlier cases stay in the scene, so each case stands 20 units further
            // along x, where they cannot collide.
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
            // Heights are measured from the settled position, not from y = 0. One step at √20 m/s
            // covers 0.09, so the tolerance of 0.12 leaves room for a single step's rise but not
            // for a real share of the extra height.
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
        // The run with -1 has to come first: it never presses the button and only measures the
        // step of landing, from which the other two runs count back. All three fall the same 3 m,
        // so the measured step holds for each of them.
        for (const int pressBefore : { -1, 8, 12 })
        {
            SCOPED_TRACE(pressBefore);
            const Ref<CharacterMotor> motor = MakeCharacter(x += 20);
            motor->ForceVelocity(TE::Vector3());
            motor->get_transform()->set_position(motor->get_transform()->get_position() + TE::Vector3(0, 3, 0));
            int landed = 0;
            for (int step = 1; step < 100 && landed == 0; ++step)
            {
                // The button stays down from the chosen step until after landing. In the run with
                // 12 it is thus still held on touching down, yet no jump may follow, because the
                // time of the press counts and not the button's state.
                motor->inputJump = pressBefore > 0 && step >= landing - pressBefore;
                Steps(1);
                // Either state ends the fall. A jump made at the moment of landing could leave the
                // motor airborne again by the end of the step, and waiting for the ground alone
                // would then miss it.
                if (motor->IsGrounded() || motor->IsJumping())
                    landed = step;
            }
            if (pressBefore < 0)
            {
                landing = landed;
                // A free fall of 3 m at gravity 10 takes about 0.77 s, or 39 steps. A much smaller
                // number would mean the motor still counted as grounded after being lifted, and
                // landing - 12 might no longer be a step of the loop.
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
            // The diagonal lies on the ellipse with half axes 5 and 10: 1 / √(0.5/25 + 0.5/100) =
            // 1 / √0.025 = 6.3246. Its vector has length √2, so the case also shows that only the
            // direction counts and not the length. The zero vector has no direction to normalise
            // and must give 0, not NaN.
            float speed;
        } cases[] = { { TE::Vector3(0, 0, 1), 10 }, { TE::Vector3(1, 0, 0), 5 }, { TE::Vector3(-1, 0, 0), 5 }, { TE::Vector3(0, 0, -1), 2 },
            { TE::Vector3(), 0 }, { TE::Vector3(1, 0, 1), 6.3245554f } };
        for (const auto& c : cases)
            EXPECT_NEAR(c.speed, motor->SpeedInDirection(c.direction), 1e-4f) << c.direction.x << " " << c.direction.z;
    }

    TEST_F(CharacterMotorTest, AWallSlowsTheRunButNeverTurnsOrSpeedsItUp)
    {
        Ref<TE::GameObject> wall = MakeGameObject("Wall");
        // The wall is 1 thick, so its near face is at z = 3.5 and a capsule of radius 0.5 is
        // stopped with its centre near z = 3. Reaching 10 m/s takes about 1.7 units, so the run is
        // at full speed when it hits, after some 24 of the 60 steps.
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
            // A negative z would mean the wall had thrown the character back, and an x other than
            // 0 that the contact had turned a run aimed straight at it.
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
        // In this mode the motor steps with the frame's time, which a time scale of 0 turns into
        // zero. A velocity worked out as distance over time would then be 0 / 0.
        motor->useFixedUpdate = false;
        motor->inputMoveDirection = TE::Vector3(0, 0, 1);
        // Three steps bring the speed to about 1.8, so the later check that the velocity is kept
        // cannot pass merely because it was zero all along.
        Steps(3);
        TE::Time::set_timeScale(0);
        const TE::Vector3 at = motor->get_transform()->get_position();
        const TE::Vector3 velocity = motor->movement->velocity;
        Steps(10);
        EXPECT_TRUE(TE::Vector3::op_Equality(at, motor->get_transform()->get_position()));
        EXPECT_TRUE(std::isfinite(motor->movement->velocity.z));
        EXPECT_FLOAT_EQ(velocity.z, motor->movement->velocity.z) << "the velocity is kept";
    }

    TEST_F(CharacterMotorTest, ACeilingHitWhileRisingLetsGoOfTheHeldJump)
    {
        // The character's top is at 2.05; a ceiling from 2.6 stops the rise
        // within a few steps, long before the extra height's 0.917 s.
        Ref<TE::GameObject> ceiling = MakeGameObject("Ceiling");
        ceiling->get_transform()->set_position(TE::Vector3(20, 3.1f, 0));
        ceiling->AddComponent<TE::BoxCollider>()->set_size(TE::Vector3(6, 1, 6));
        // The run at x = 0 is the control: the ceiling spans x from 17 to 23, so only the
        // character at 20 is under it.
        for (const float x : { 0.0f, 20.0f })
        {
            SCOPED_TRACE(x);
            const Ref<CharacterMotor> motor = MakeCharacter(x);
            motor->inputJump = true;
            // The gap of 0.55 is closed in about 7 steps at √20 m/s. Falling back from rest takes
            // another 0.33 s, or 16 steps, so after 15 steps the character is still in its jump.
            // The input also stays pressed, which shows that only the motor's own hold flag is
            // dropped.
            Steps(15);
            EXPECT_TRUE(motor->IsJumping());
            EXPECT_TRUE(motor->inputJump);
            EXPECT_EQ(x == 0, motor->jumping->holdingJumpButton) << "only the ceiling lets go";
            motor->inputJump = false;
            Steps(150);
        }
    }

    TEST_F(CharacterMotorTest, OnASlopeSteeperThanTheLimitItSlidesAtSlidingSpeedWithAShareOfTheInputAlongIt)
    {
        // A long 60° slope falling towards -x, far from the floor.
        Ref<TE::GameObject> slope = MakeGameObject("Slope");
        slope->get_transform()->set_position(TE::Vector3(0, 60, 100));
        slope->get_transform()->set_rotation(TE::Quaternion::Euler(0, 0, 60));
        slope->AddComponent<TE::BoxCollider>()->set_size(TE::Vector3(120, 1, 80));
        // Along the slope: none, downhill (+0.4 of 15) and uphill (-0.4).
        const struct
        {
            float inputX;
            // Full input along the slope changes the speed by 0.4 × 15 = 6, giving 21 downhill and
            // 9 uphill. Uphill input therefore slows the slide but cannot reverse it.
            float speed;
        } cases[] = { { 0, 15 }, { -1, 21 }, { 1, 9 } };
        float z = 75;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.inputX);
            Ref<TE::GameObject> character = MakeGameObject("Slider");
            z += 12;
            // Just above the slope's surface, 20 units up its length.
            const TE::Vector3 along(0.5f, 0.8660254f, 0), normal(-0.8660254f, 0.5f, 0);
            character->get_transform()->set_position(TE::Vector3(0, 60, z) + along * 20 + normal * 1.2f);
            character->AddComponent<TE::CharacterController>();
            Ref<CharacterMotor> motor = character->AddComponent<CharacterMotor>();
            bool slid = false;
            for (int step = 0; step < 100 && !slid; ++step)
            {
                Steps(1);
                // The input once it slides: pushing away from the slope
                // would otherwise keep it from landing.
                if (motor->IsSliding())
                    motor->inputMoveDirection = TE::Vector3(c.inputX, 0, 0);
                // The whole velocity is compared, not the horizontal part, because a slide along a
                // 60° slope is mostly vertical.
                slid = motor->IsSliding() && std::fabs(motor->movement->velocity.get_magnitude() - c.speed) < 0.1f;
            }
            EXPECT_TRUE(slid) << motor->movement->velocity.get_magnitude() << (motor->IsSliding() ? " sliding" : " not sliding");
            Steps(10);
            EXPECT_TRUE(motor->IsSliding());
            EXPECT_NEAR(c.speed, motor->movement->velocity.get_magnitude(), 0.1f) << "it keeps to that speed";
            EXPECT_LT(motor->movement->velocity.x, 0) << "down the slope";
        }
    }

    TEST_F(CharacterMotorTest, SteppingOffAMovingPlatformAddsItsVelocityOnceInTheAddOnLeaveMode)
    {
        // A platform a unit high moved along +z at 3 m/s by its transform;
        // the character walks off its -x edge.
        const struct
        {
            PlatformCarryMode mode;
            float carried;
        } cases[] = { { PlatformCarryMode::None, 0 }, { PlatformCarryMode::AddOnLeave, 3 } };
        float x = 100;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(int32_t(c.mode));
            Ref<TE::GameObject> deck = MakeGameObject("Platform");
            deck->get_transform()->set_position(TE::Vector3(x, 0.5f, 0));
            deck->AddComponent<TE::BoxCollider>()->set_size(TE::Vector3(4, 1, 8));
            Ref<TE::GameObject> character = MakeGameObject("Rider");
            character->get_transform()->set_position(TE::Vector3(x, 2.05f, 0));
            character->AddComponent<TE::CharacterController>();
            Ref<CharacterMotor> motor = character->AddComponent<CharacterMotor>();
            motor->platform->carryMode = c.mode;
            auto ride = [&](int steps) {
                for (int i = 0; i < steps; ++i)
                {
                    // The platform moves before the frame is run, so the motor meets the new
                    // position in the same step and can measure 0.06 / 0.02 = 3 m/s.
                    deck->get_transform()->set_position(deck->get_transform()->get_position() + TE::Vector3(0, 0, 3 * float(kMotorStep)));
                    Steps(1);
                }
            };
            ride(10);
            ASSERT_TRUE(motor->IsGrounded());
            // This holds in both modes: the carry mode decides what happens on leaving, not
            // whether the platform's velocity is tracked.
            EXPECT_NEAR(3, motor->platform->platformVelocity.z, 1e-3f);
            // The walk is purely along x and the platform moves purely along z, so a change in z
            // velocity can only come from the platform.
            motor->inputMoveDirection = TE::Vector3(-1, 0, 0);
            int left = 0;
            for (int step = 1; step <= 60 && left == 0; ++step)
            {
                const float before = motor->movement->velocity.z;
                ride(1);
                if (!motor->IsGrounded())
                {
                    left = step;
                    EXPECT_NEAR(c.carried, motor->movement->velocity.z - before, 0.05f) << "added when stepping off";
                }
            }
            ASSERT_GT(left, 0);
            float fastest = 0;
            for (int step = 0; step < 20; ++step)
            {
                ride(1);
                // The platform keeps moving after the character has left it. Adding its velocity a
                // second time would show up here as about 6.
                fastest = std::max(fastest, motor->movement->velocity.z);
            }
            EXPECT_LE(fastest, c.carried + 1e-3f) << "added once";
            x += 20;
        }
    }

    TEST_F(CharacterMotorTest, LandingOnAMovingPlatformTakesItsVelocityOffAfterTheLeaveRoutinesWaits)
    {
        const struct
        {
            PlatformCarryMode mode;
            float takenOff;
        } cases[] = { { PlatformCarryMode::None, 0 }, { PlatformCarryMode::AddOnLeave, 3 } };
        float x = -100;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(int32_t(c.mode));
            Ref<TE::GameObject> deck = MakeGameObject("Platform");
            deck->get_transform()->set_position(TE::Vector3(x, 0.5f, 0));
            deck->AddComponent<TE::BoxCollider>()->set_size(TE::Vector3(6, 1, 10));
            Ref<TE::GameObject> character = MakeGameObject("Faller");
            character->get_transform()->set_position(TE::Vector3(x, 3.5f, 0));
            character->AddComponent<TE::CharacterController>();
            Ref<CharacterMotor> motor = character->AddComponent<CharacterMotor>();
            motor->platform->carryMode = c.mode;
            std::vector<float> velocities;
            int landed = -1;
            for (int step = 0; step < 60 && (landed < 0 || step < landed + 8); ++step)
            {
                deck->get_transform()->set_position(deck->get_transform()->get_position() + TE::Vector3(0, 0, 3 * float(kMotorStep)));
                Steps(1);
                velocities.push_back(motor->movement->velocity.z);
                // The character starts 1.5 above the platform, and the motor's grounded flag is
                // initially true. A landing found at step 0 would be that initial value, which the
                // assertion after the loop rules out.
                if (landed < 0 && motor->IsGrounded())
                    landed = step;
            }
            ASSERT_GT(landed, 0);
            // Two fixed steps go by before the routine takes it off.
            EXPECT_NEAR(0, velocities[size_t(landed)], 0.05f);
            EXPECT_NEAR(0, velocities[size_t(landed + 1)], 0.05f);
            // The character lands with no z velocity, so taking off the platform's 3 leaves -3
            // relative to it. Ground acceleration then works that back towards 0 by up to 0.6 a
            // step, so the lowest of two steps is compared instead of one fixed step. The loop
            // records up to landed + 7, which covers this range.
            EXPECT_NEAR(-c.takenOff, *std::min_element(velocities.begin() + landed + 2, velocities.begin() + landed + 4), 0.05f);
            x -= 20;
        }
    }
}
