/*
 * Checks the quaternion conversions, slerp and look rotations, mostly by where a rotation sends a
 * vector or by whether two quaternions turn alike. Expected values come from one-axis matrices,
 * from AxisAngle or from a second trip through the converter. The angle tables are in degrees and
 * are scaled to radians on the way in; Degrees scales results back before angles are compared.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace
{
// Goes through QuaternionToMatrix, so an error there also shows up in the Euler, look and from-to
// tests that compare rotated vectors.
Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return m.MultiplyVector3(v);
}

Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    const Vector3f a = Normalize(axis);
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(a.x * s, a.y * s, a.z * s, std::cos(angle * 0.5f));
}

Vector3f Degrees(const Vector3f& radians) { return radians / kDegreesToRadians; }

// The axes of each order, first applied first.
const int kOrderAxes[kRotationOrderCount][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};

// Rows such as {200, -300, 720} have a smaller triple for the same rotation, and {90, 0, 0} is a
// gimbal lock for the orders with X in the middle. The round trip below therefore compares
// rotations, not angles.
const Vector3f kEulerTriplesDegrees[] = {
    {0, 0, 0}, {10, 20, 30}, {-45, 60, -120}, {170, -80, 95}, {89, 179, -179},
    {-30, 150, 45}, {200, -300, 720}, {0, 0, 90}, {90, 0, 0}, {0, -90, 0},
};
}

TEST(Quaternion, EulerToQuaternionAppliesTheFirstAxisOfTheOrderFirst)
{
    const Vector3f probe(0.3f, -0.5f, 0.8f);
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        for (const Vector3f& degrees : kEulerTriplesDegrees)
        {
            const Vector3f euler = degrees * kDegreesToRadians;
            Vector3f expected = probe;
            // Turns the probe about fixed axes with no quaternion involved. For row {2, 0, 1} it
            // is turned about Z, then X, then Y.
            for (int axis : kOrderAxes[order])
            {
                Vector3f unit;
                unit[axis] = 1.0f;
                Matrix3x3f turn;
                turn.SetAxisAngle(unit, euler[axis]);
                expected = turn.MultiplyVector3(expected);
            }
            EXPECT_TRUE(VectorsNear(expected, Rotate(EulerToQuaternion(euler, RotationOrder(order)), probe), 1e-5f))
                << "order " << order << " angles " << ::testing::PrintToString(degrees);
        }
    }
    // Values just outside the six orders give an all-zero quaternion, which is no rotation, rather
    // than the identity.
    EXPECT_EQ(Quaternionf(0, 0, 0, 0), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f), RotationOrder(6)));
    EXPECT_EQ(Quaternionf(0, 0, 0, 0), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f), RotationOrder(-1)));
}

TEST(Quaternion, EulerRoundTripGivesTheSameRotationInEveryOrder)
{
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        // The general table, plus the middle axis of the order at +-90 degrees
        // (gimbal lock) with the other two turned.
        std::vector<Vector3f> triples(std::begin(kEulerTriplesDegrees), std::end(kEulerTriplesDegrees));
        for (float lockAngle : {90.0f, -90.0f})
        {
            Vector3f locked(30, 20, -50);
            // Row {0, 1, 2} has Y in the middle, so its extra triples are (30, 90, -50) and (30,
            // -90, -50).
            locked[kOrderAxes[order][1]] = lockAngle;
            triples.push_back(locked);
        }
        for (const Vector3f& degrees : triples)
        {
            const Quaternionf q = EulerToQuaternion(degrees * kDegreesToRadians, RotationOrder(order));
            const Vector3f back = QuaternionToEuler(q, RotationOrder(order));
            EXPECT_TRUE(SameRotation(q, EulerToQuaternion(back, RotationOrder(order)), 1e-5f))
                << "order " << order << " angles " << ::testing::PrintToString(degrees) << " came back as " << ::testing::PrintToString(Degrees(back));
        }
    }
    EXPECT_EQ(Vector3f(), QuaternionToEuler(AxisAngle(Vector3f(1, 2, 3), 1.0f), RotationOrder(6)));
}

TEST(Quaternion, EulerOrderZXYReturnsTheAnglesInItsRange)
{
    // X in (-90, 90), Y and Z in (-180, 180]. Exactly 180 is left out: in float
    // it lies a hair beyond pi and may come back as -180, the same angle.
    const Vector3f cases[] = {{10, 20, 30}, {-89, 179.9f, -179.9f}, {45, -135, 179.5f}, {0, 179.9f, 90}, {-60, -1, 0.5f}, {89.5f, 0, 0}};
    // Inside this range a rotation has a single triple, so the angles themselves can be compared.
    for (const Vector3f& degrees : cases)
    {
        const Vector3f back = Degrees(QuaternionToEuler(EulerToQuaternion(degrees * kDegreesToRadians, kRotationOrderZXY), kRotationOrderZXY));
        EXPECT_TRUE(VectorsNear(degrees, back, 2e-3f)) << ::testing::PrintToString(degrees);
    }
}

TEST(Quaternion, EulerOrderZXYGimbalLockPutsTheTurnIntoY)
{
    // Only y - z matters at X = +90 and only y + z at -90: 30 - 20 = 10, 0 - 45 = -45 and 30 + 20
    // = 50.
    struct Case { Vector3f in, out; };
    // With X = +90 degrees a turn about Z acts as a turn about -Y; with -90 about +Y.
    const Case cases[] = {
        {{90, 30, 20}, {90, 10, 0}},
        {{90, 0, 45}, {90, -45, 0}},
        {{-90, 30, 20}, {-90, 50, 0}},
    };
    for (const Case& c : cases)
    {
        const Vector3f back = Degrees(QuaternionToEuler(EulerToQuaternion(c.in * kDegreesToRadians, kRotationOrderZXY), kRotationOrderZXY));
        // X comes from the arcsine of a value within float rounding of 1,
        // which is only good to a few hundredths of a degree.
        EXPECT_NEAR(c.out.x, back.x, 0.05f) << ::testing::PrintToString(c.in);
        EXPECT_NEAR(c.out.y, back.y, 2e-3f) << ::testing::PrintToString(c.in);
        // Z has to be exactly 0, not a rounding residue, since Y carries the whole turn.
        EXPECT_EQ(0.0f, back.z);
    }
}

TEST(Quaternion, SlerpPathsAndExtrapolation)
{
    const Quaternionf identity;
    const Quaternionf turn60 = AxisAngle(Vector3f(0, 1, 0), 60 * kDegreesToRadians);
    struct Case { float t, expectedDegrees; };
    // t is not clamped: 2 carries the 60-degree turn on to 120, and -0.5 runs it back to -30.
    const Case cases[] = {{0, 0}, {0.5f, 30}, {1, 60}, {2, 120}, {-0.5f, -30}};
    for (const Case& c : cases)
    {
        const Quaternionf expected = AxisAngle(Vector3f(0, 1, 0), c.expectedDegrees * kDegreesToRadians);
        EXPECT_TRUE(SameRotation(expected, QuaternionSlerp(identity, turn60, c.t), 1e-6f)) << c.t;
        // -q is the same rotation: the shorter arc is taken either way.
        EXPECT_TRUE(SameRotation(expected, QuaternionSlerp(identity, -turn60, c.t), 1e-6f)) << c.t;
    }

    // A dot of exactly 0.95 takes the normalized linear path.
    const Quaternionf close(std::sqrt(1.0f - 0.95f * 0.95f), 0, 0, 0.95f);
    // Stops the test if rounding moves the dot off 0.95, as the exact checks below hold for the
    // linear path only.
    ASSERT_EQ(0.95f, Dot(identity, close));
    EXPECT_EQ(Normalize(identity + (close - identity) * 0.3f), QuaternionSlerp(identity, close, 0.3f));
    // With -close the dot is -0.95, so the sign has to be flipped before blending to reach the
    // same result.
    EXPECT_EQ(Normalize(identity + (close - identity) * 0.3f), QuaternionSlerp(identity, -close, 0.3f));
}

TEST(Quaternion, MatrixConversionsRoundTripThroughEveryBranch)
{
    // The trace is 1 + 2 cos(angle): about 2.5 for the turn by 0.7, but about -0.98, -0.60 and
    // -0.88 for those by 3.0, 2.5 and -2.8. Among these last three, X and Y tie for the largest
    // diagonal element, then Z leads, then Y.
    const Quaternionf cases[] = {
        Quaternionf(),
        AxisAngle(Vector3f(1, 2, 3), 0.7f),
        // Half turns have trace -1 and go through the largest diagonal element.
        AxisAngle(Vector3f(1, 0, 0), kPI), AxisAngle(Vector3f(0, 1, 0), kPI), AxisAngle(Vector3f(0, 0, 1), kPI),
        AxisAngle(Vector3f(1, 1, 0), 3.0f), AxisAngle(Vector3f(-1, 0.2f, 2), 2.5f), AxisAngle(Vector3f(0.1f, -3, 1), -2.8f),
    };
    for (const Quaternionf& q : cases)
    {
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        // Far from a unit quaternion, so a component the conversion fails to write spoils the
        // checks below.
        Quaternionf back(9, 9, 9, 9);
        MatrixToQuaternion(m, back);
        EXPECT_TRUE(SameRotation(q, back, 1e-6f));
        EXPECT_NEAR(1.0f, Magnitude(back), 1e-6f);

        Matrix4x4f m4;
        QuaternionToMatrix(q, m4);
        EXPECT_TRUE(MatricesNear(Matrix4x4f(m), m4, 0.0f));
    }
}

TEST(Quaternion, LookAndFromToRotations)
{
    Quaternionf q;
    // Forward is neither unit length nor perpendicular to up. Z lands on its direction and X on up
    // cross forward: (0, 1, 0) x (1, 1, 0) = (0, 0, -1).
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 1, 0), Vector3f(0, 1, 0), q));
    EXPECT_TRUE(VectorsNear(Normalize(Vector3f(1, 1, 0)), Rotate(q, Vector3f(0, 0, 1)), 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, -1), Rotate(q, Vector3f(1, 0, 0)), 1e-6f));

    const Quaternionf untouched(0.1f, 0.2f, 0.3f, 0.4f);
    q = untouched;
    // Forward parallel to up leaves the sideways axis undefined, so the call returns false and q
    // must keep its old value.
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 2, 0), Vector3f(0, 1, 0), q));
    EXPECT_EQ(untouched, q);

    struct Case { Vector3f from, to; };
    // The third pair is opposite and the fourth parallel. The cross product is zero in both, so it
    // gives no axis to turn about.
    const Case cases[] = {
        {Vector3f(2, 0, 0), Vector3f(0, 0, 5)},
        {Vector3f(1, 2, 3), Vector3f(-3, 1, 0.5f)},
        {Vector3f(0, 3, 0), Vector3f(0, -1, 0)},
        {Vector3f(1, 1, 1), Vector3f(2, 2, 2)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(VectorsNear(Normalize(c.to), Rotate(FromToQuaternion(c.from, c.to), Normalize(c.from)), 1e-5f)) << ::testing::PrintToString(c.to);

    EXPECT_EQ(Quaternionf(), FromToQuaternion(Vector3f(1e-6f, 0, 0), Vector3f(0, 1, 0)));
    EXPECT_EQ(Quaternionf(), FromToQuaternion(Vector3f(0, 1, 0), Vector3f()));
}
