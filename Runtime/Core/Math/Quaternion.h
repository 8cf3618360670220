#pragma once

#include <cmath>

#include "Runtime/Core/Math/Vector3.h"

class Matrix3x3f;
class Matrix4x4f;

// Rotation as a unit quaternion (x, y, z, w); the product is the Hamilton
// product and the right-hand factor acts first.
struct Quaternionf
{
    float x, y, z, w;

    // Default construction gives the identity rotation.
    constexpr Quaternionf() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Quaternionf& operator+=(const Quaternionf& q) { x += q.x; y += q.y; z += q.z; w += q.w; return *this; }
    Quaternionf& operator-=(const Quaternionf& q) { x -= q.x; y -= q.y; z -= q.z; w -= q.w; return *this; }
    Quaternionf& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    Quaternionf& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    friend constexpr bool operator==(const Quaternionf&, const Quaternionf&) = default;
};

constexpr Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
constexpr Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
constexpr Quaternionf operator-(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, -q.w); }
constexpr Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
constexpr Quaternionf operator*(float s, const Quaternionf& q) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
constexpr Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }

// Hamilton product: (a * b) applied to a vector rotates by b first, then by a.
constexpr Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

constexpr float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }

// Euler rotation orders, named by the axis applied first (XYZ turns about X,
// then Y, then Z). The script API uses kRotationOrderZXY.
enum RotationOrder
{
    kRotationOrderXYZ = 0,
    kRotationOrderXZY = 1,
    kRotationOrderYZX = 2,
    kRotationOrderYXZ = 3,
    kRotationOrderZXY = 4,
    kRotationOrderZYX = 5,
    kRotationOrderCount
};

// Euler angles (radians) to a rotation; an order outside 0-5 gives (0, 0, 0, 0).
Quaternionf EulerToQuaternion(const Vector3f& euler, RotationOrder order);

// Rotation to Euler angles (radians) in the given order; near gimbal lock the
// first angle of the lock pair is 0 and the other takes the whole turn. An order
// outside 0-5 gives (0, 0, 0).
Vector3f QuaternionToEuler(const Quaternionf& q, RotationOrder order);

// Spherical interpolation along the shorter arc; t is not clamped, so values
// outside [0, 1] extrapolate. Close rotations (dot >= 0.95) interpolate linearly
// and renormalize.
Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t);

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);

// Rotation whose forward (+Z) is view and whose up lies in the plane of view
// and up. Returns false and leaves out unchanged when none can be built.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out);

// Shortest rotation taking the direction of from onto the direction of to;
// the identity when either is shorter than 1e-5.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
