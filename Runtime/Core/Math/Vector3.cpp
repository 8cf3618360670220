/*
 * Steps, turns and blends vectors, and normalizes them over a wide range of magnitudes. The two
 * turning functions split each input into length and direction, rotate the direction about an axis
 * through a shared matrix helper, then scale by a separately computed length. Where a direction is
 * undefined or the two nearly coincide, they fall back to straight-line motion. Nothing is kept
 * between calls.
 */
#include "Runtime/Core/Math/Vector3.h"

#include <algorithm>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Matrix3x3.h"

namespace
{
// Both callers pass a unit axis and a unit v, so the result keeps length 1 and can be scaled
// directly.
Vector3f RotateAboutAxis(const Vector3f& v, const Vector3f& axis, float angle)
{
    Matrix3x3f rotation;
    rotation.SetAxisAngle(axis, angle);
    return rotation.MultiplyVector3(v);
}
}

Vector3f OrthoNormalVector(const Vector3f& v)
{
    // Drop the smaller of the two candidate planes to stay away from zero length.
    if (std::fabs(v.z) > 0.70710677f)
        return Vector3f(0.0f, -v.z, v.y) / std::sqrt(v.y * v.y + v.z * v.z);
    // For a unit v the threshold is sqrt(0.5), so the sum under the root is at least about 0.5 in
    // either branch.
    return Vector3f(-v.y, v.x, 0.0f) / std::sqrt(v.x * v.x + v.y * v.y);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDelta)
{
    const Vector3f delta = target - current;
    const float sqrDistance = SqrMagnitude(delta);
    // Comparing squares settles arrival without a root. Returning target itself prevents
    // overshoot, and a zero gap ends here before any division.
    if (sqrDistance <= maxDelta * maxDelta)
        return target;
    const float distance = std::sqrt(sqrDistance);
    if (distance <= 1e-5f)
        return current;
    return current + delta / distance * maxDelta;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta)
{
    const float currentLength = Magnitude(current);
    const float targetLength = Magnitude(target);
    if (currentLength <= 1e-5f || targetLength <= 1e-5f)
        return MoveTowards(current, target, maxMagnitudeDelta);

    const Vector3f currentDirection = current / currentLength;
    const Vector3f targetDirection = target / targetLength;
    const float d = Dot(currentDirection, targetDirection);
    // Nearly parallel directions have a cross product close to zero, which cannot be normalized
    // into an axis. Leaving here also keeps a d rounded above 1 away from acos.
    if (d > 0.99999f)
        return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3f axis;
    float angle;
    if (d < -0.99999f)
    {
        // Opposite directions: any perpendicular axis turns one towards the other.
        axis = OrthoNormalVector(currentDirection);
        angle = maxRadiansDelta;
    }
    else
    {
        // Capping at the full angle between the directions stops the turn at target.
        angle = std::min(std::acos(d), maxRadiansDelta);
        axis = Normalize(Cross(currentDirection, targetDirection));
    }

    const Vector3f direction = RotateAboutAxis(currentDirection, axis, angle);
    // The length closes its gap by at most maxMagnitudeDelta: 1 towards 3 by 0.5 gives 1.5, and 5
    // towards 1 by 1 gives 4.
    const float length = targetLength > currentLength
        ? currentLength + std::min(maxMagnitudeDelta, targetLength - currentLength)
        : currentLength - std::min(maxMagnitudeDelta, currentLength - targetLength);
    return direction * length;
}

Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    if (lengthA < 1e-5f || lengthB < 1e-5f)
        return a * (1.0f - t) + b * t;

    const float d = Dot(a, b) / (lengthA * lengthB);
    if (d > 0.99999f)
        return a * (1.0f - t) + b * t;

    const Vector3f directionA = a / lengthA;
    Vector3f axis;
    float angle;
    if (d < -0.99999f)
    {
        axis = OrthoNormalVector(directionA);
        // Opposite directions are half a turn apart, so t scales kPI.
        angle = t * kPI;
    }
    else
    {
        axis = Normalize(Cross(a, b));
        angle = std::acos(d) * t;
    }
    // From (1, 0, 0) to (0, 0, 3), t = 0.5 turns 45 degrees at length 2; t = 2 turns 180 degrees
    // at length 5.
    return RotateAboutAxis(directionA, axis, angle) * (lengthA * (1.0f - t) + lengthB * t);
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength)
{
    Vector3f c = v;
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(c[i]) <= 1e-5f)
            c[i] = 0.0f;
    }
    if (c == Vector3f())
    {
        invLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    const float ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
    int dominant;
    // On ties x wins over both others and y over z; the chosen component is nonzero, so it can
    // divide.
    if (ay > ax && ay >= az)
        dominant = 1;
    else if (ax >= az)
        dominant = 0;
    else
        dominant = 2;

    // Dividing by the dominant magnitude first keeps the squares in range
    // for tiny and huge vectors alike.
    const int first = (dominant + 1) % 3;
    const int second = (dominant + 2) % 3;
    const double m = std::fabs(c[dominant]);
    // Both ratios lie in [-1, 1], so l stays between 1/sqrt(3) and 1. For (0, 3, 4), m = 4, a = 0,
    // b = 0.75 and l = 0.8, giving (0, 0.6, 0.8) and invLength 0.2.
    const double a = c[first] / m;
    const double b = c[second] / m;
    const double l = 1.0 / std::sqrt(a * a + b * b + 1.0);

    Vector3f result;
    // m is an absolute value, so the dominant sign is restored here; a and b already carry theirs.
    result[dominant] = static_cast<float>(c[dominant] < 0.0f ? -l : l);
    result[first] = static_cast<float>(a * l);
    result[second] = static_cast<float>(b * l);
    invLength = static_cast<float>(l / m);
    return result;
}
