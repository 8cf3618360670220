/*
 * Converts rotations between Euler angles, quaternions and matrices, and interpolates between
 * quaternions. The matrix built from a quaternion and the one read back share one convention,
 * column vectors with the right-hand factor acting first, so a sign changed in one conversion must
 * be changed in the others. The look and from-to rotations are first built as 3x3 matrices and
 * then go through MatrixToQuaternion. Apart from that function, which normalizes its result, the
 * conversions expect unit quaternions and do not check for them.
 */
#include "Runtime/Core/Math/Quaternion.h"

#include <algorithm>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"

// Builds one quaternion per axis from the half angle and multiplies the three in the requested
// order. With only euler.y = pi / 2, qx and qz are the identity and every valid order gives about
// (0, 0.707, 0, 0.707).
Quaternionf EulerToQuaternion(const Vector3f& euler, RotationOrder order)
{
    const float hx = euler.x * 0.5f;
    const float hy = euler.y * 0.5f;
    const float hz = euler.z * 0.5f;
    const Quaternionf qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternionf qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternionf qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));

    // The rightmost factor acts first, so the first axis of the order is last.
    switch (order)
    {
        case kRotationOrderXYZ: return qz * qy * qx;
        case kRotationOrderXZY: return qy * qz * qx;
        case kRotationOrderYZX: return qx * qz * qy;
        case kRotationOrderYXZ: return qz * qx * qy;
        case kRotationOrderZXY: return qy * qx * qz;
        case kRotationOrderZYX: return qx * qy * qz;
        // This value is not a rotation: Normalize would divide it by zero, while
        // QuaternionToMatrix turns it into the identity matrix.
        default: return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

namespace
{
// The half sine of the middle angle at and beyond which the decomposition is
// treated as gimbal locked.
constexpr float kEulerLockThreshold = 0.499999f;

// asin(2s), clamped and evaluated in double so that angles near +-90 degrees
// keep their precision.
float ArcSineOfTwice(float s)
{
    // Rounding can push 2s slightly past 1, where asin would return NaN, hence the clamp.
    const double argument = std::clamp(2.0 * static_cast<double>(s), -1.0, 1.0);
    return static_cast<float>(std::asin(argument));
}

// A half sine of 0.499999 is a sine of 0.999998, so the lock begins about 0.11 degrees before
// +-90.
bool IsEulerLocked(float s)
{
    return std::fabs(s) >= kEulerLockThreshold;
}
}

// Reads the angles from elements of the equivalent rotation matrix, written as quaternion
// products. In each order one element depends on the middle angle alone; s is half of it, up to
// sign. The outer angles come from atan2 on two element pairs that share the cosine of the middle
// angle as a factor. That cosine is not negative in [-90, 90] degrees, so it cancels.
Vector3f QuaternionToEuler(const Quaternionf& q, RotationOrder order)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z, ww = w * w;
    const float xy = x * y, xz = x * z, xw = x * w, yz = y * z, yw = y * w, zw = z * w;

    Vector3f e;
    switch (order)
    {
        case kRotationOrderXYZ:
        {
            const float s = xz - yw;
            e.y = -ArcSineOfTwice(s);
            if (IsEulerLocked(s))
            {
                // At lock the two outer axes coincide and only their combined turn is defined, so
                // the axis applied first gets 0 and the last one carries the turn. The unlocked
                // formulas would call atan2 with both arguments near zero, where rounding decides
                // the angle. The other orders follow the same scheme.
                e.x = 0.0f;
                e.z = std::atan2((xz - yw) * (xw - yz) + (yz + xw) * (xz + yw), (yz + xw) * (xw - yz) - (xz - yw) * (xz + yw));
            }
            else
            {
                e.x = std::atan2(2.0f * (yz + xw), ww - xx - yy + zz);
                e.z = std::atan2(2.0f * (xy + zw), ww + xx - yy - zz);
            }
            break;
        }
        case kRotationOrderXZY:
        {
            const float s = xy + zw;
            e.z = ArcSineOfTwice(s);
            if (IsEulerLocked(s))
            {
                e.x = 0.0f;
                e.y = std::atan2((xy + zw) * (yz + xw) + (xw - yz) * (xy - zw), (xw - yz) * (yz + xw) - (xy + zw) * (xy - zw));
            }
            else
            {
                e.x = std::atan2(2.0f * (xw - yz), ww - xx + yy - zz);
                e.y = std::atan2(2.0f * (yw - xz), ww + xx - yy - zz);
            }
            break;
        }
        case kRotationOrderYZX:
        {
            const float s = xy - zw;
            e.z = -ArcSineOfTwice(s);
            if (IsEulerLocked(s))
            {
                e.y = 0.0f;
                e.x = std::atan2((xy - zw) * (yw - xz) + (xz + yw) * (xy + zw), (xz + yw) * (yw - xz) - (xy - zw) * (xy + zw));
            }
            else
            {
                e.x = std::atan2(2.0f * (yz + xw), ww - xx + yy - zz);
                e.y = std::atan2(2.0f * (xz + yw), ww + xx - yy - zz);
            }
            break;
        }
        case kRotationOrderYXZ:
        {
            const float s = yz + xw;
            e.x = ArcSineOfTwice(s);
            if (IsEulerLocked(s))
            {
                e.y = 0.0f;
                e.z = std::atan2((yz + xw) * (xz + yw) + (yw - xz) * (yz - xw), (yw - xz) * (xz + yw) - (yz + xw) * (yz - xw));
            }
            else
            {
                e.y = std::atan2(2.0f * (yw - xz), ww - xx - yy + zz);
                e.z = std::atan2(2.0f * (zw - xy), ww - xx + yy - zz);
            }
            break;
        }
        case kRotationOrderZXY:
        {
            // Here s is half of element (1, 2), which is minus the sine of the X angle, hence the
            // negation below. Orders whose element carries a plus sign skip it.
            const float s = yz - xw;
            e.x = -ArcSineOfTwice(s);
            if (IsEulerLocked(s))
            {
                e.z = 0.0f;
                e.y = std::atan2((xy + zw) * (yz + xw) + (xw - yz) * (xy - zw), (xw - yz) * (yz + xw) - (xy + zw) * (xy - zw));
            }
            else
            {
                e.y = std::atan2(2.0f * (xz + yw), ww - xx - yy + zz);
                e.z = std::atan2(2.0f * (xy + zw), ww - xx + yy - zz);
            }
            break;
        }
        case kRotationOrderZYX:
        {
            const float s = xz + yw;
            e.y = ArcSineOfTwice(s);
            if (IsEulerLocked(s))
            {
                e.z = 0.0f;
                e.x = std::atan2((xz + yw) * (xy + zw) + (zw - xy) * (xz - yw), (zw - xy) * (xy + zw) - (xz + yw) * (xz - yw));
            }
            else
            {
                e.x = std::atan2(2.0f * (xw - yz), ww - xx - yy + zz);
                e.z = std::atan2(2.0f * (zw - xy), ww + xx - yy - zz);
            }
            break;
        }
        default:
            break;
    }
    return e;
}

// Expects unit inputs. At t = 1 the result may be -b rather than b, which is the same rotation but
// fails a component-wise comparison.
Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    // Take the shorter arc: q and -q are the same rotation.
    float d = Dot(a, b);
    Quaternionf target = b;
    if (d < 0.0f)
    {
        d = -d;
        target = -b;
    }

    // Close rotations interpolate linearly: sin(angle) would lose precision.
    if (d < 0.95f)
    {
        // With d in [0, 0.95) the angle lies between about 18 and 90 degrees, so the sine divided
        // by is never near zero. For d = 0 and t = 0.5 both weights are sin(45) / sin(90), about
        // 0.707.
        const float angle = std::acos(d);
        return (a * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / std::sin(angle);
    }
    // A straight blend cuts inside the unit sphere, so its length has to be restored.
    return Normalize(a + (target - a) * t);
}

// Uses no square root or division, so a quaternion that is not of unit length gives a matrix that
// is not a pure rotation.
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
    const float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
    const float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;

    // The three vectors are columns, the images of the X, Y and Z axes.
    out = Matrix3x3f(
        Vector3f(1.0f - (yy2 + zz2), xy2 + wz2, xz2 - wy2),
        Vector3f(xy2 - wz2, 1.0f - (xx2 + zz2), yz2 + wx2),
        Vector3f(xz2 + wy2, yz2 - wx2, 1.0f - (xx2 + yy2)));
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out)
{
    Matrix3x3f rotation;
    QuaternionToMatrix(q, rotation);
    out = Matrix4x4f(rotation);
}

// Expects a pure rotation; scale or mirroring in m would distort the square roots below. For a
// unit quaternion the trace is 4w^2 - 1, so a positive trace means |w| > 0.5 and dividing by w is
// well conditioned.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        // s is 2w here and becomes 1 / (4w) below. For 90 degrees about Y the trace is 1, s is
        // 1.414, w is 0.707, and y is (1 - -1) * 0.354 = 0.707.
        float s = std::sqrt(trace + 1.0f);
        out.w = s * 0.5f;
        s = 0.5f / s;
        out.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        out.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        out.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Build from the largest diagonal element for precision.
        static const int kNext[3] = {1, 2, 0};
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        // i, j, k stay in cyclic order; swapping j and k would flip the sign of w and so reverse
        // the rotation.
        const int j = kNext[i];
        const int k = kNext[j];

        // The root is twice the size of component i, the largest of x, y and z. For 180 degrees
        // about Z the diagonal is (-1, -1, 1), so i = 2, s = 2, z = 1 and w = 0.
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        out[i] = s * 0.5f;
        s = 0.5f / s;
        out.w = (m.Get(k, j) - m.Get(j, k)) * s;
        out[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        out[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    // Removes the length error left by a matrix that is only nearly orthonormal.
    out = Normalize(out);
}

// Builds into a local matrix and writes out only after success, so a caller can keep its previous
// rotation on failure.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    // Returning early also keeps the divisions below away from zero lengths.
    if (fromLength < 1e-5f || toLength < 1e-5f)
        return Quaternionf();

    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}
