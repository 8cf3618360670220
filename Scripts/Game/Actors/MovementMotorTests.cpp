// The movement motor's operations and physics step on both body kinds, the
// shared animator ids, the tile presets and the motor tester.
#include "Runtime/Core/Utilities/CRC32.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/MovementMotorTester.h"
#include "Scripts/Game/Actors/MovementPreset.h"
#include "Scripts/Game/Actors/TileMovementPresets.h"
#include "Scripts/Game/Pathfinding/PathfindingTestSupport.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Allows for float rounding in normalized vectors such as (0.6, 0.8, 0).
    constexpr float kMotorTolerance = 1e-5f;

    TEST(AnimatorParameterIds, EachIdIsTheCrc32OfItsNameAndTheHashStopsAtNul)
    {
        ScriptFrameScope frame;
        // The id is a signed integer, so the unsigned checksum is cast to compare the same 32
        // bits.
        EXPECT_EQ(static_cast<int32_t>(0xCBF43926u), TE::Animator::StringToHash(Text("123456789"))) << "the IEEE check value";
        EXPECT_EQ(0, TE::Animator::StringToHash(Text("")));
        EXPECT_EQ(0, TE::Animator::StringToHash(Ref<String>()));
        // The explicit length of 5 keeps the NUL and the 4 inside the string; matching the hash of
        // 123 shows that both are left out.
        const uint16_t withNul[] = { u'1', u'2', u'3', 0, u'4' };
        EXPECT_EQ(TE::Animator::StringToHash(Text("123")), TE::Animator::StringToHash(String::NewFromUTF16(withNul, 5)));
        // Recomputes each checksum from the name table with the runtime's own CRC, so an id out of
        // step with its name's position fails.
        for (int32_t i = 0; i < AnimatorParameterIds::kCount; ++i)
        {
            const char* name = GameTexts::kAnimatorParameterNames[i];
            EXPECT_EQ(static_cast<int32_t>(CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name)))), AnimatorParameterIds::Get(i)) << name;
        }
    }

    class MovementMotorTest : public ActorTest
    {
    protected:
        // A motor awake on a weightless body of the kind.
        Ref<MovementMotor> MakeMotor(bool twoD = false)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Walker");
            // The holder stays inactive while it is put together, so the motor's Awake runs at the
            // later SetActive(true), when the body it looks for is there.
            holder->SetActive(false);
            if (twoD)
                AddBody2D(holder);
            else
                AddBody(holder);
            Ref<MovementMotor> motor = holder->AddComponent<MovementMotor>();
            holder->SetActive(true);
            return motor;
        }
    };

    TEST_F(MovementMotorTest, SpeedsAreCappedByTheMaximumAndTheSettingTakesTheDefaults)
    {
        Ref<MovementMotor> motor = MakeMotor();
        EXPECT_TRUE(motor->is3D);
        EXPECT_EQ(100.0f, motor->maxSpeed);
        EXPECT_EQ(10.0f, motor->acceleration);
        EXPECT_FALSE(motor->useDeceleration);

        // In the capped case |(3, 4, 0)| = 5 is cut to 4 while the direction stays whole, so the
        // desired velocity is (2.4, 3.2, 0).
        struct Case { const char* name; float maxSpeed; Vector3 move; Vector3 direction; float speed; } cases[] = {
            { "3-4-5", 100.0f, Vector3(3, 4, 0), Vector3(0.6f, 0.8f, 0), 5.0f },
            { "capped", 4.0f, Vector3(3, 4, 0), Vector3(0.6f, 0.8f, 0), 4.0f },
            { "zero", 100.0f, Vector3(0, 0, 0), Vector3(0, 0, 0), 0.0f },
        };
        for (const Case& c : cases)
        {
            // The maximum has to be set before Move, because the cap is applied when the speed is
            // stored and not when it is read.
            motor->maxSpeed = c.maxSpeed;
            motor->Move(c.move);
            EXPECT_NEAR(0.0f, (motor->get_Direction() - c.direction).get_magnitude(), kMotorTolerance) << c.name;
            EXPECT_EQ(c.speed, motor->get_Speed()) << c.name;
            EXPECT_NEAR(0.0f, (motor->GetDesiredVelocity() - c.direction * c.speed).get_magnitude(), kMotorTolerance) << c.name;
        }

        motor->maxSpeed = 100.0f;
        motor->SetSpeed(5.0f);
        motor->set_MaxSpeed(2.0f);
        EXPECT_EQ(5.0f, motor->get_Speed()) << "the property stores the maximum only";
        motor->SetVelocity(Vector3(0, 9, 0));
        EXPECT_NEAR(2.0f, motor->GetCurrentSpeed(), kMotorTolerance) << "yet the velocity is clamped to it";
        motor->SetMaxSpeed(2.0f);
        EXPECT_EQ(2.0f, motor->get_Speed()) << "SetMaxSpeed lowers the speed";

        // The body moves at (0, 2, 0) from the clamped write above, so this shortens it to (0, 1,
        // 0); the next call keeps that length of 1 and turns it to x.
        motor->SetVelocityMagnitude(1.0f);
        EXPECT_NEAR(0.0f, (motor->GetVelocity() - Vector3(0, 1, 0)).get_magnitude(), kMotorTolerance);
        motor->SetVelocityDirection(Vector3(1, 0, 0));
        EXPECT_NEAR(0.0f, (motor->GetVelocity() - Vector3(1, 0, 0)).get_magnitude(), kMotorTolerance);
        // The wanted speed is still 2 from SetMaxSpeed and the body moves at 1.
        EXPECT_TRUE(motor->IsAccelerating());
        // Sits right on the threshold, which the strict comparison leaves out.
        motor->SetVelocity(Vector3(0.001f, 0, 0));
        EXPECT_FALSE(motor->IsMoving()) << "exactly 0.001 is not moving";
        motor->SetVelocity(Vector3(0.0011f, 0, 0));
        EXPECT_TRUE(motor->IsMoving());
        EXPECT_NEAR(0.0f, (MovementMotor::ClampMagnitude(Vector3(0, 0, 6), 3) - Vector3(0, 0, 3)).get_magnitude(), kMotorTolerance);
    }

    TEST_F(MovementMotorTest, APhysicsStepDrivesTheVelocityWithinTheLimits)
    {
        const float dt = TE::Time::get_fixedDeltaTime();
        // The expected velocities below are worked out for a step of 0.02 s, so another step
        // length ends the test here.
        ASSERT_NEAR(0.02f, dt, kMotorTolerance);
        // With a limit of 10, one step changes the speed by 10 x 0.02 = 0.2: 8 falls to 7.8 and
        // rest rises to 0.2. Without one, the push is 2,000,000 long and the clamp cuts it to the
        // wanted speed. In the 2D case that speed is 13, the length of (3, 4, 12), and z is lost
        // on writing.
        struct Case { const char* name; bool twoD; Vector3 start; Vector3 move; bool limitUp; bool limitDown; Vector3 after; } cases[] = {
            { "unlimited: the target at once", false, Vector3(0, -3, 0), Vector3(4, 0, 0), false, false, Vector3(4, 0, 0) },
            { "unlimited stop", false, Vector3(0, 7, 0), Vector3(0, 0, 0), false, false, Vector3(0, 0, 0) },
            { "deceleration 10 from 8", false, Vector3(8, 0, 0), Vector3(0, 0, 0), false, true, Vector3(7.8f, 0, 0) },
            { "acceleration 10 from rest", false, Vector3(0, 0, 0), Vector3(0, 5, 0), true, false, Vector3(0, 0.2f, 0) },
            { "2D body: x and y only", true, Vector3(0, 0, 0), Vector3(3, 4, 12), false, false, Vector3(3, 4, 0) },
        };
        for (const Case& c : cases)
        {
            // A new motor for each case keeps velocity and settings from carrying over.
            Ref<MovementMotor> motor = MakeMotor(c.twoD);
            EXPECT_EQ(!c.twoD, motor->is3D) << c.name;
            motor->useAcceleration = c.limitUp;
            motor->useDeceleration = c.limitDown;
            motor->SetVelocity(c.start);
            motor->Move(c.move);
            // The step is called directly, so exactly one is measured.
            motor->FixedUpdate();
            // The tolerance is wider than elsewhere because an unlimited push leaves a trace of
            // the old velocity: in the first case y ends near -3 x 4 / 2,000,000 = -0.000006.
            EXPECT_NEAR(0.0f, (motor->GetVelocity() - c.after).get_magnitude(), 1e-4f) << c.name << ": " << Describe(motor->GetVelocity());
        }
    }

    class TileMovementPresetsTest : public PathfindingTests::PathfindingTest
    {
    protected:
        // The motor is on a 2D body; the presets apply on their first Update.
        Ref<TileMovementPresets> MakePresets(const Ref<Array<TileMovementPresets::Entry>>& entries)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Walker");
            holder->SetActive(false);
            holder->AddComponent<TE::Rigidbody2D>();
            holder->AddComponent<MovementMotor>();
            Ref<TileMovementPresets> presets = holder->AddComponent<TileMovementPresets>();
            // Assigned while the holder is inactive, so the entries are in place when the
            // components awake.
            presets->entries = entries;
            holder->SetActive(true);
            return presets;
        }

        static Ref<MovementPreset> Preset(float maxSpeed, bool useDeceleration)
        {
            Ref<MovementPreset> preset = TE::ScriptableObject::CreateInstance<MovementPreset>();
            preset->settings.maxSpeed = maxSpeed;
            preset->settings.useDeceleration = useDeceleration;
            // Differs from the default of 10, so a check on deceleration can tell an applied
            // preset from the defaults.
            preset->settings.deceleration = 3.0f;
            return preset;
        }

        static Ref<Array<TileMovementPresets::Entry>> Entries(std::initializer_list<std::pair<int32_t, Ref<MovementPreset>>> list)
        {
            // The array is made at its full length and then filled in the order of the list, so a
            // test can address an entry by its position.
            Ref<Array<TileMovementPresets::Entry>> entries = Array<TileMovementPresets::Entry>::New(static_cast<int64_t>(list.size()));
            int32_t i = 0;
            for (const auto& entry : list)
            {
                (*entries)[i].tileValue = entry.first;
                (*entries)[i++].PresetAsset = entry.second;
            }
            return entries;
        }
    };

    // Tile (r, c)'s centre is (c + 0.5, -(r + 0.5)).
    TEST_F(TileMovementPresetsTest, TheTileUnderTheObjectPicksTheEntryOnceEachTimeItChanges)
    {
        Ref<TileMapKit::TileSystem> system = MakeMap({ "...." });
        PathfindingTests::Paint(system, TileMapKit::TileIndex(0, 1), 1 << 1); // cell value 2
        PathfindingTests::Paint(system, TileMapKit::TileIndex(0, 2), 1 << 4); // cell value 5, listed nowhere
        AddGrid(system);
        system->get_gameObject()->AddComponent<TilePathService>();

        // The third entry has no preset and its value 7 is not painted on the map; it is there for
        // the ApplyEntry call further down.
        Ref<TileMovementPresets> presets = MakePresets(Entries({ { 0, Preset(6, true) }, { 2, Preset(3, false) }, { 7, Ref<MovementPreset>() } }));
        Ref<MovementMotor> motor = presets->motor;
        Ref<TE::Transform> walker = presets->get_transform();
        EXPECT_EQ(3, presets->lookup->get_Count());

        // The order matters: the unlisted tile follows entry 1, so a maximum of 6 there proves
        // that entry 0 was applied again and is not just left over from the first step.
        struct Step { const char* name; float x; float maxSpeed; bool useDeceleration; } steps[] = {
            { "value 0: entry 0", 0.5f, 6, true },
            { "value 2: entry 1", 1.5f, 3, false },
            { "value 5, unlisted: entry 0", 2.5f, 6, true },
        };
        for (const Step& step : steps)
        {
            // The x values are the centres of columns 0, 1 and 2 in row 0.
            walker->set_position(Vector3(step.x, -0.5f, 0));
            presets->Update();
            EXPECT_EQ(step.maxSpeed, motor->maxSpeed) << step.name;
            EXPECT_EQ(step.useDeceleration, motor->useDeceleration) << step.name;
            EXPECT_EQ(3.0f, motor->deceleration) << step.name;
        }
        // No preset here holds 50, so applying entry 0 again would show up as 6.
        motor->maxSpeed = 50.0f;
        presets->Update();
        EXPECT_EQ(50.0f, motor->maxSpeed) << "the same tile applies nothing again";

        // The argument is a position in the entries, not a tile value: position 2 is the entry for
        // value 7.
        presets->ApplyEntry(2);
        EXPECT_EQ(100.0f, motor->maxSpeed) << "an entry without a preset applies the defaults";
        EXPECT_EQ(10.0f, motor->deceleration);

        // Reset replaces the three entries with a single one for tile value 0 that has no preset.
        presets->Reset();
        ASSERT_EQ(1, presets->entries->GetLength());
        EXPECT_EQ(0, (*presets->entries)[0].tileValue);
        EXPECT_TRUE((*presets->entries)[0].PresetAsset.IsNull());
    }

    TEST_F(TileMovementPresetsTest, ARepeatedTileValueLogsOneErrorAndLeavesTheLookupEmpty)
    {
        LogCapture log; // a second error fails the case
        // Both 4 and 1 occur twice, and 4 is the first to repeat in list order. The second 1 is
        // there to show that a further repeat adds no error of its own.
        Ref<TileMovementPresets> presets = MakePresets(Entries({ { 4, Preset(6, true) }, { 1, Preset(3, false) }, { 4, Preset(2, false) }, { 1, Preset(1, false) } }));
        // Not even the values met before the repeat stay in the lookup.
        EXPECT_EQ(0, presets->lookup->get_Count());
        EXPECT_TRUE(log.ExpectMessage("TileMovementPresets: tile value 4 is listed twice; no entry is looked up by tile.", kLogTypeError));
    }

    TEST_F(MovementMotorTest, TheTesterCopiesTheMotorsSettingsAndReturnsFromFarAway)
    {
        Ref<MovementMotor> motor = MakeMotor();
        // These values differ from the motor's defaults of 100, false and 10, so the checks below
        // can only pass if they were copied. They are set before the tester exists because it
        // reads them just once.
        motor->maxSpeed = 7.0f;
        motor->useDeceleration = true;
        motor->deceleration = 2.5f;
        Ref<MovementMotorTester> tester = motor->get_gameObject()->AddComponent<MovementMotorTester>();
        // Checked before a frame has run, so these are the tester's own starting values and not
        // copies from the motor.
        EXPECT_EQ(10.0f, tester->targetSpeed);
        EXPECT_EQ(10.0f, tester->randomMax);
        // Start needs a frame to run; until then the copies are still zero and false.
        RunFrames(1);
        EXPECT_EQ(7.0f, tester->maxSpeed);
        EXPECT_TRUE(tester->useDeceleration);
        EXPECT_EQ(2.5f, tester->deceleration);
        EXPECT_FALSE(tester->useAcceleration);

        Ref<TE::Transform> transform = motor->get_transform();
        // The limit itself must stay put: 70 is kept, and 70.5 sends the object back to the
        // origin.
        for (float z : { 70.0f, 70.5f })
        {
            transform->set_position(Vector3(1, 2, z));
            tester->Update();
            EXPECT_EQ(z > 70.0f ? 0.0f : z, transform->get_position().z) << z;
        }
    }
}
