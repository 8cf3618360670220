// Quaternion: the angle between rotations, its own two comparisons, rotating
// towards a target, the Euler bookkeeping in degrees and the rotation of a
// vector.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/ValueTypeTestSupport.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Tests/Support/LogSink.h"

namespace QuaternionTests
{
    using namespace TarvoEngine;
    using ValueTypes::Same;

    using ValueTypes::kNaN;
    // Sine and cosine of 45 degrees: a quaternion holds the half angle, so this is the component
    // pair of a 90 degree rotation.
    const float kHalfSqrt2 = 0.70710678f;

    // std::to_string prints six decimals, so two rotations that differ just in their last bits can
    // look alike in a failure message.
    std::string Print(Quaternion q) { return "(" + std::to_string(q.x) + ", " + std::to_string(q.y) + ", " + std::to_string(q.z) + ", " + std::to_string(q.w) + ")"; }
    using ValueTypes::Print;

    // The tolerance is absolute and per component. A NaN in either vector makes a comparison
    // false, so it never counts as near.
    bool Near(Vector3 expected, Vector3 actual, float tolerance)
    {
        return std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance && std::fabs(expected.z - actual.z) <= tolerance;
    }

    // Angle takes the absolute dot product and the comparisons take the signed one, so q and -q
    // are 0 degrees apart yet unequal.
    TEST(Quaternion, AngleIgnoresTheSignWhileEqualityDoesNot)
    {
        const Quaternion identity = Quaternion::get_identity();
        const Quaternion q(0.5f, 0.5f, 0.5f, 0.5f);
        const Quaternion minusQ(-0.5f, -0.5f, -0.5f, -0.5f);
        // The dot product is exactly -1, and the arc cosine of its absolute value is exactly 0, so
        // no tolerance is needed.
        EXPECT_EQ(0, Quaternion::Angle(identity, Quaternion(0, 0, 0, -1)));
        EXPECT_EQ(0, Quaternion::Angle(q, minusQ));
        EXPECT_FALSE(q == minusQ);
        EXPECT_TRUE(q != minusQ);
        EXPECT_NEAR(90, Quaternion::Angle(identity, Quaternion(0, kHalfSqrt2, 0, kHalfSqrt2)), 1e-3f);
        EXPECT_NEAR(90, Quaternion::Angle(identity, Quaternion(kHalfSqrt2, 0, 0, kHalfSqrt2)), 1e-3f);
        // Equal just above the threshold on the dot product, not at it.
        EXPECT_TRUE(identity == Quaternion(0, 0, 0, std::nextafter(0.999998987f, 2.0f)));
        EXPECT_FALSE(identity == Quaternion(0, 0, 0, 0.999998987f));
        EXPECT_TRUE(identity != Quaternion(0, 0, 0, 0.999998987f));
        // A NaN dot product: neither equal nor unequal.
        const Quaternion broken(kNaN, 0, 0, 1);
        EXPECT_FALSE(identity == broken);
        EXPECT_FALSE(identity != broken);
    }

    TEST(Quaternion, RotateTowardsStopsAtTheTargetAndGoesBackwardsForNegativeSteps)
    {
        const Quaternion from = Quaternion::get_identity();
        const Quaternion to = Quaternion::AngleAxis(90, Vector3(0, 1, 0));
        // A step of 90 reaches the target and 1000 is capped at t = 1. The expected value is the
        // slerp at 1, not to itself, because RotateTowards returns its target directly just for a
        // zero angle.
        for (float step : { 90.0f, 1000.0f })
            EXPECT_TRUE(Same(Quaternion::SlerpUnclamped(from, to, 1), Quaternion::RotateTowards(from, to, step))) << step;
        EXPECT_NEAR(30, Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 1e-3f);
        // t = -45 / 90 = -0.5 leaves from on the far side, so the distance to the target grows to
        // 90 + 45 = 135.
        const Quaternion away = Quaternion::RotateTowards(from, to, -45);
        EXPECT_NEAR(45, Quaternion::Angle(from, away), 1e-3f);
        EXPECT_NEAR(135, Quaternion::Angle(to, away), 1e-3f);
        // No angle between them: to itself, unnormalised and with its sign,
        // never an interpolation.
        for (const Quaternion& same : { Quaternion(0, 0, 0, -1), Quaternion(0, 0, 0, 2) })
            EXPECT_TRUE(Same(same, Quaternion::RotateTowards(from, same, 10))) << Print(same);
    }

    TEST(Quaternion, EulerAnglesWrapOncePerComponent)
    {
        // Inputs on both sides of each bound, then two more than a turn out: -400 gets a single
        // +360 and stays negative at -40, and 720 comes down just to 360.
        const struct
        {
            float in, out;
        } wraps[] = { { -0.001f, -0.001f }, { -0.01f, 359.99f }, { 360, 0 }, { 359.99f, 359.99f }, { -400, -40 }, { 720, 360 } };
        for (const auto& c : wraps)
        {
            // The value goes through x and z, the first and last components the loop visits, with
            // y left at 0.
            const Vector3 wrapped = Quaternion::Internal_MakePositive(Vector3(c.in, 0, c.in));
            EXPECT_FLOAT_EQ(c.out, wrapped.x) << c.in;
            EXPECT_FLOAT_EQ(c.out, wrapped.z) << c.in;
        }
        // 359.999 lies above the upper bound, so it becomes a small negative. Floats near 360 are
        // about 0.00003 apart, which the subtraction exposes, hence the wider tolerance.
        EXPECT_NEAR(-0.001f, Quaternion::Internal_MakePositive(Vector3(359.999f, 0, 0)).x, 1e-4f);

        // Each row goes from degrees to a quaternion and back; a negative angle returns as its
        // positive equivalent, such as -45 as 315.
        const struct
        {
            Vector3 euler, readBack;
        } cases[] = {
            { Vector3(0, -90, 0), Vector3(0, 270, 0) },
            { Vector3(10, 20, 30), Vector3(10, 20, 30) },
            { Vector3(-30, 0, -45), Vector3(330, 0, 315) },
            // Gimbal lock: near ±90 about x the read-back drifts slightly.
            { Vector3(90, 0, 0), Vector3(90, 0, 0) },
        };
        // Near knows nothing of full turns: 359.99 against an expected 0 would fail.
        for (const auto& c : cases)
            EXPECT_TRUE(Near(c.readBack, Quaternion::Euler(c.euler).get_eulerAngles(), 0.05f)) << Print(c.euler) << " -> " << Print(Quaternion::Euler(c.euler).get_eulerAngles());
        EXPECT_TRUE(Same(Quaternion::Euler(10, 20, 30), Quaternion::Euler(Vector3(10, 20, 30))));
        // A zero rotation reads as the identity's angles.
        EXPECT_TRUE(Same(Quaternion::Internal_ToEulerRad(Quaternion::get_identity()), Quaternion::Internal_ToEulerRad(Quaternion(0, 0, 0, 0))));
    }

    TEST(Quaternion, ProductsRotateVectorsAndComposeRightFirst)
    {
        const Quaternion aboutY = Quaternion::AngleAxis(90, Vector3(0, 1, 0));
        const Quaternion aboutX = Quaternion::AngleAxis(90, Vector3(1, 0, 0));
        // A quarter turn about y carries +z to +x.
        EXPECT_TRUE(Near(Vector3(1, 0, 0), aboutY * Vector3(0, 0, 1), 1e-6f)) << Print(aboutY * Vector3(0, 0, 1));
        // aboutX first: z -> -y, which aboutY leaves.
        EXPECT_TRUE(Near(Vector3(0, -1, 0), (aboutY * aboutX) * Vector3(0, 0, 1), 1e-6f));
        // Composing first and then rotating has to match rotating by the right factor, then by the
        // left.
        EXPECT_TRUE(Near(aboutY * (aboutX * Vector3(0, 0, 1)), (aboutY * aboutX) * Vector3(0, 0, 1), 1e-6f));
        // Not normalised first: a rotation of other than unit length scales and shears.
        EXPECT_TRUE(Same(Vector3(2, 0, -1), Quaternion(0, 1, 0, 1) * Vector3(0, 0, 1)));
        // The squared length here is 30, and the result is not divided by it: just x, y and z
        // change sign.
        EXPECT_TRUE(Same(Quaternion(-1, -2, -3, 4), Quaternion::Inverse(Quaternion(1, 2, 3, 4))));
        // Undoes the turn checked above, taking +x back to +z.
        EXPECT_TRUE(Near(Vector3(0, 0, 1), Quaternion::Inverse(aboutY) * Vector3(1, 0, 0), 1e-6f));
        // 1 + 4 + 9 + 16.
        EXPECT_EQ(30, Quaternion::Dot(Quaternion(1, 2, 3, 4), Quaternion(1, 2, 3, 4)));
    }

    TEST(Quaternion, RotationsFromDirectionsAndInterpolation)
    {
        // The target has length 3, yet the rotated vector keeps length 1: just the directions
        // count.
        EXPECT_TRUE(Near(Vector3(0, 1, 0), Quaternion::FromToRotation(Vector3(1, 0, 0), Vector3(0, 3, 0)) * Vector3(1, 0, 0), 1e-6f));
        EXPECT_TRUE(Near(Vector3(1, 0, 0), Quaternion::LookRotation(Vector3(5, 0, 0)) * Vector3(0, 0, 1), 1e-6f));
        {
            // The capture has to exist before the call, since the message is logged during it.
            LogCapture log;
            EXPECT_TRUE(Same(Quaternion::get_identity(), Quaternion::LookRotation(Vector3(0, 0, 0))));
            log.ExpectMessage("Look rotation viewing vector is zero", kLogTypeLog);
        }
        const Quaternion a = Quaternion::AngleAxis(20, Vector3(0, 0, 1));
        const Quaternion b = Quaternion::AngleAxis(80, Vector3(0, 0, 1));
        // Both turns share the z axis, so their angles interpolate directly: halfway from 20 to 80
        // is 50.
        EXPECT_NEAR(50, Quaternion::Angle(Quaternion::get_identity(), Quaternion::Lerp(a, b, 0.5f)), 1e-3f);
        // t = 3 is clamped to 1, so both calls give the same result.
        EXPECT_TRUE(Same(Quaternion::Lerp(a, b, 1), Quaternion::Lerp(a, b, 3)));
        // Unclamped, t = 2 runs past b: 20 + 2 * 60 = 140.
        EXPECT_NEAR(140, Quaternion::Angle(Quaternion::get_identity(), Quaternion::SlerpUnclamped(a, b, 2)), 1e-3f);
    }

    TEST(Quaternion, BoxedEqualsIsExactAndHashesAgree)
    {
        ScriptFrameScope frame;
        // Equals takes -0 as equal to +0 and NaN as equal to NaN, so the hashes of the two have to
        // match as well.
        EXPECT_TRUE(Quaternion(0.0f, kNaN, 1, 2).Equals(AsObject(Quaternion(-0.0f, kNaN, 1, 2))));
        EXPECT_EQ(Quaternion(0.0f, kNaN, 1, 2).GetHashCode(), Quaternion(-0.0f, kNaN, 1, 2).GetHashCode());
        // The dot product, about 0.9999999, would pass the threshold of ==, but Equals has no
        // tolerance.
        EXPECT_FALSE(Quaternion(0, 0, 0, 1).Equals(AsObject(Quaternion(0, 0, 0, 0.9999999f))));
        // The same four floats in a box of another type are not equal.
        EXPECT_FALSE(Quaternion(1, 2, 3, 4).Equals(AsObject(Vector4(1, 2, 3, 4))));
        // Both types print the same components as the same text.
        EXPECT_EQ(std::string(ScriptStringToUTF8(Vector4(1, 2, 3, 4).ToString()).c_str()), std::string(ScriptStringToUTF8(Quaternion(1, 2, 3, 4).ToString()).c_str()));
    }
}
