// The rotation and rotation-by-speed modules: angular velocity over age and
// over speed, the birth direction shared with the start rotation, the
// speed range's guard, and the rotation of particles born with an age.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"

namespace
{
    // π/4 radians a second, which is 45°.
    constexpr float kQuarterTurnPerSecond = 0.7853982f;

    // n particles of seeds 1.. at half their 2 s life, with rotation speed
    // streams (and 3D ones on request) and the given speed along x.
    ParticleStorage* SpinningParticles(size_t n, float speed = 0.0f, bool rotation3D = false)
    {
        // The caller owns the storage and must release it.
        ParticleStorage* p = ParticleStorage::Create();
        if (rotation3D)
            p->Set3DRotation(true);
        p->EnableRotationSpeed();
        p->Resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            // Known seeds let a test work out the expected sign with ParticleRotationSign.
            p->randomSeed[i] = uint32_t(i + 1);
            p->agePercent[i] = 50.0f;
            p->inverseStartLifetime[i] = 0.5f;
            p->velocityX[i] = speed;
        }
        return p;
    }

    // Runs both modules on nine particles, which makes two full groups of four and a last group
    // with a single lane, so the handling of a short group is covered too. The by-speed particles
    // move at 3, beyond the default range of (0, 1); with a constant curve that makes no
    // difference.
    TEST(RotationModules, TheDefaultTurnsAQuarterASecondInTheBirthDirection)
    {
        for (float threshold : { 0.0f, 0.5f, 1.0f })
        {
            RotationModule rotation;
            RotationBySpeedModule bySpeed;
            ParticleStorage* a = SpinningParticles(9);
            ParticleStorage* b = SpinningParticles(9, 3.0f);
            rotation.Update(*a, threshold, 0, 9);
            bySpeed.Update(*b, threshold, 0, 9);
            int negative = 0;
            for (size_t i = 0; i < 9; ++i)
            {
                const float sign = ParticleRotationSign(uint32_t(i + 1), threshold);
                // Exact comparison works because the constant is only multiplied by 1 or −1 and
                // added to a speed of zero.
                EXPECT_EQ(sign * kQuarterTurnPerSecond, a->rotationSpeedZ[i]) << threshold;
                EXPECT_EQ(sign * kQuarterTurnPerSecond, b->rotationSpeedZ[i]) << threshold;
                negative += sign < 0.0f ? 1 : 0;
            }
            // At 0.5 the count of negative signs depends on the seeds, so only the two ends are
            // checked.
            if (threshold != 0.5f)
            {
                EXPECT_EQ(threshold == 1.0f ? 9 : 0, negative) << "a threshold of 1 turns every particle the other way";
            }
            ParticleStorage::Release(a);
            ParticleStorage::Release(b);
        }

        // The start rotation takes the same sign.
        InitialModule initial;
        initial.startRotation.Reset(MinMaxCurve::ModeConstant, 1.0f);
        // A threshold of 1 gives the negative sign, so a start rotation of 1 must come out as −1.
        initial.randomizeRotationDirection = 1.0f;
        ParticleSystemMainSettings settings;
        ParticleStorage* born = ParticleStorage::Create();
        born->Resize(4);
        Matrix4x4f frame;
        frame.SetIdentity();
        initial.Start(settings, *born, frame, 0, 0.0f);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(-1.0f, born->rotationZ[i]);
        ParticleStorage::Release(born);
    }

    // The same module runs on storage without and with 3D rotation. Without it, z must still get
    // its default speed although separateAxes is set.
    TEST(RotationModules, SeparateAxesDriveXAndYOnlyWith3DStreams)
    {
        RotationModule rotation;
        rotation.separateAxes = true;
        rotation.x.Reset(MinMaxCurve::ModeConstant, 2.0f);
        rotation.y.Reset(MinMaxCurve::ModeConstant, 3.0f);
        ParticleStorage* flat = SpinningParticles(1);
        ParticleStorage* full = SpinningParticles(1, 0.0f, true);
        rotation.Update(*flat, 0.0f, 0, 1);
        rotation.Update(*full, 0.0f, 0, 1);
        // Update must not switch the 3D streams on by itself.
        EXPECT_FALSE(flat->has3DRotation);
        EXPECT_EQ(kQuarterTurnPerSecond, flat->rotationSpeedZ[0]);
        const float sign = ParticleRotationSign(1, 0.0f);
        EXPECT_EQ(sign * 2.0f, full->rotationSpeedX[0]);
        EXPECT_EQ(sign * 3.0f, full->rotationSpeedY[0]);
        ParticleStorage::Release(flat);
        ParticleStorage::Release(full);
    }

    // Sets ranges directly, without CheckConsistency, so Update itself has to cope with empty and
    // NaN ones. In the plain case a speed of 5 in (0, 10) is time 0.5, and the ramp gives 0.5 × 4
    // = 2.
    TEST(RotationModules, BySpeedMapsTheRangeAndGuardsIt)
    {
        struct Case
        {
            const char* name;
            Vector2f range;
            float speed, expected;
        };
        // The ramp 0 → 1 times 4 over the mapped speed.
        const Case cases[] = {
            { "at rest", Vector2f(0.0f, 10.0f), 0.0f, 0.0f },
            { "half way", Vector2f(0.0f, 10.0f), 5.0f, 2.0f },
            { "at the top", Vector2f(0.0f, 10.0f), 10.0f, 4.0f },
            { "beyond the top", Vector2f(0.0f, 10.0f), 25.0f, 4.0f },
            { "an empty range written unrepaired", Vector2f(5.0f, 5.0f), 6.0f, 4.0f },
            { "a range past float steps", Vector2f(20000.0f, 20000.0f), 19999.0f, 0.0f },
            { "a NaN range maps as (0, 1)", Vector2f(NAN, 1.0f), 0.5f, 2.0f },
        };
        for (const Case& c : cases)
        {
            RotationBySpeedModule module;
            module.curve.Reset(MinMaxCurve::ModeCurve, 4.0f);
            // The curve is set up in code, so its two-segment forms are built here and the flag
            // records whether that worked.
            module.curve.twoSegmentFormsValid = module.curve.BuildTwoSegmentForms() ? 1 : 0;
            module.range = c.range;
            ParticleStorage* p = SpinningParticles(1, c.speed);
            module.Update(*p, 0.0f, 0, 1);
            EXPECT_NEAR(ParticleRotationSign(1, 0.0f) * c.expected, p->rotationSpeedZ[0], 1e-4f) << c.name;
            // A division by an empty range's zero width would show up here as infinity or NaN.
            EXPECT_TRUE(std::isfinite(p->rotationSpeedZ[0])) << c.name;
            ParticleStorage::Release(p);
        }

        // Second half: a range stored empty is read back and then repaired by an explicit
        // CheckConsistency, which keeps the bottom and lifts the top by 0.001.
        RotationBySpeedModule stored;
        stored.range = Vector2f(5.0f, 5.0f);
        RotationBySpeedModule read;
        SafeReadObject(StoredTreeOf(stored, "RotationBySpeedModule"), WriteValue(stored), read, "RotationBySpeedModule");
        read.CheckConsistency();
        EXPECT_EQ(5.0f, read.range.x);
        EXPECT_FLOAT_EQ(5.001f, read.range.y);
    }

    // Checks the integral against the time lived: the first two particles are halfway through 2 s
    // and the third is at its end. Three particles also make a group with one filler lane.
    TEST(RotationModules, ParticlesBornWithAnAgeHaveTurnedAlready)
    {
        RotationModule rotation;
        rotation.curve.Reset(MinMaxCurve::ModeConstant, 1.0f);
        ParticleStorage* p = SpinningParticles(3);
        // Half of a 2 s life: 1 s at 1 rad/s.
        p->agePercent[2] = 100.0f;
        // The threshold of 0.5 leaves the sign to each seed, so the expected value takes it from
        // the same function.
        rotation.IntegrateEmitted(*p, 0.5f, 0, 3);
        for (size_t i = 0; i < 3; ++i)
        {
            // At 1 rad/s the seconds lived are also the radians turned.
            const float seconds = i == 2 ? 2.0f : 1.0f;
            EXPECT_FLOAT_EQ(ParticleRotationSign(uint32_t(i + 1), 0.5f) * seconds, p->rotationZ[i]) << i;
        }
        ParticleStorage::Release(p);
    }
}
