/*
 * Converts between muscle values and bone rotations, measures the body's centre and orientation,
 * and bends, stretches and aims single limbs. A human pose goes through SetSkeletonFromHumanPose
 * to SetBoneRotationFromMuscles, bone by bone, and GetBoneMusclesFromRotation reads muscles back
 * from a rotation. The body measures read global positions, where a node outside the pose counts
 * as the origin. The limb functions measure on the global pose and write the local one, so the
 * globals must be current on entry; StretchLimb and ApplyLimbHint leave globals further down the
 * limb for the caller to recompute.
 */
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"

#include <algorithm>
#include <cmath>

namespace motus
{
namespace
{
    const float kHumanPi = 3.14159265358979f;
    const float4 kZero4 = { 0.0f, 0.0f, 0.0f, 0.0f };

    // Muscle driving x, y, z of each bone; -1 fixes the axis.
    const int8_t kBoneMuscles[kHumanBoneCount][3] = {
        { -1, -1, -1 }, { 23, 22, 21 }, { 31, 30, 29 }, { 25, -1, 24 }, { 33, -1, 32 }, { -1, 27, 26 }, { -1, 35, 34 }, { 2, 1, 0 },
        { 5, 4, 3 }, { 8, 7, 6 }, { 11, 10, 9 }, { 14, 13, 12 }, { -1, 38, 37 }, { -1, 47, 46 }, { 41, 40, 39 }, { 50, 49, 48 },
        { 43, -1, 42 }, { 52, -1, 51 }, { -1, 45, 44 }, { -1, 54, 53 }, { -1, -1, 28 }, { -1, -1, 36 }, { -1, 16, 15 }, { -1, 18, 17 },
        { -1, 20, 19 },
    };

    float BodyLength3(float4 v)
    {
        return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }

    float4 Normalize3(float4 v)
    {
        // A zero vector stays zero instead of being divided by its length.
        const float length = BodyLength3(v);
        return length > 0.0f ? v / length : kZero4;
    }

    // The axis must have unit length, or the result is not a unit quaternion.
    float4 AxisAngle(float4 axis, float angle)
    {
        const float s = std::sin(angle * 0.5f);
        return float4{ axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle * 0.5f) };
    }

    float4 PosePosition(const SkeletonPose& pose, int32_t node)
    {
        // A node of -1 gives the origin, not an error, so callers that average positions must
        // check for absent bones themselves.
        return node >= 0 && uint32_t(node) < pose.m_Count ? pose.m_X.Get()[node].t : kZero4;
    }

    xform* PoseNode(SkeletonPose& pose, int32_t node)
    {
        return node >= 0 && uint32_t(node) < pose.m_Count ? &pose.m_X.Get()[node] : nullptr;
    }

    // A muscle value as an angle by the limits of its side.
    float MuscleAngle(float v, float min, float max)
    {
        // The negative side scales by -min and keeps the sign: -0.5 with min -0.8 gives -0.4
        // radians. A limit of zero locks the side, and one with the wrong sign lets the value
        // through as a plain angle. Values past 1 are not cut, so 2 gives twice the limit.
        if (v < 0.0f)
            return min < 0.0f ? v * -min : (min > 0.0f ? v : 0.0f);
        return max > 0.0f ? v * max : (max < 0.0f ? v : 0.0f);
    }

    // Undoes MuscleAngle: -0.4 radians with min -0.8 gives -0.5. A zero limit returns 0, which
    // also avoids the division.
    float AngleMuscle(float angle, float min, float max)
    {
        if (angle < 0.0f)
            return min < 0.0f ? angle / -min : (min > 0.0f ? angle : 0.0f);
        return max > 0.0f ? angle / max : (max < 0.0f ? angle : 0.0f);
    }

    // Into [-pi, pi), keeping the sign.
    float WrapAngle(float a)
    {
        // fmod works on the magnitude and the sign is put back after: 4 becomes 7.142, then 0.858,
        // then -2.283, which is 4 - 2 pi; -4 gives 2.283.
        const float wrapped = std::fmod(std::fabs(a) + kHumanPi, 2.0f * kHumanPi) - kHumanPi;
        return a < 0.0f ? -wrapped : wrapped;
    }

    float4 EulerZYX(float4 v)
    {
        const float4 rx = AxisAngle(float4{ 1, 0, 0, 0 }, v[0]);
        const float4 ry = AxisAngle(float4{ 0, 1, 0, 0 }, v[1]);
        const float4 rz = AxisAngle(float4{ 0, 0, 1, 0 }, v[2]);
        // The rightmost factor acts first, so the turn about x comes before y and z.
        // EulerAnglesZYX relies on this order.
        return QuatMul(QuatMul(rz, ry), rx);
    }

    // The angles (x, y, z) of q = Rz(z) Ry(y) Rx(x); within about 0.1
    // degree of y = ±90 degrees the roll x and z share goes to x.
    float4 EulerAnglesZYX(float4 q)
    {
        const float x = q[0], y = q[1], z = q[2], w = q[3];
        const float sinY = 2.0f * (w * y - x * z);
        // Rounding can push sinY just past 1, where asin would return NaN.
        const float pitch = std::asin(std::clamp(sinY, -1.0f, 1.0f));
        if (sinY * sinY >= 0.99999595f)
            return float4{ std::atan2(2.0f * (w * x - y * z), w * w - x * x + y * y - z * z), pitch, 0.0f, 0.0f };
        return float4{ std::atan2(2.0f * (y * z + w * x), w * w - x * x - y * y + z * z), pitch,
            std::atan2(2.0f * (x * y + w * z), w * w + x * x - y * y - z * z), 0.0f };
    }

    // The rotation of an orthonormal frame given by its three axes.
    float4 FrameRotation(float4 x, float4 y, float4 z)
    {
        // Each branch divides by four times one quaternion component, so the branch is picked to
        // keep that component away from zero. A half turn about x has trace -1, which would make
        // the first divisor zero; the second branch gives s = 4 and q = (1, 0, 0, 0).
        const float trace = x[0] + y[1] + z[2];
        float4 q;
        if (trace > 0.0f)
        {
            const float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = float4{ (y[2] - z[1]) / s, (z[0] - x[2]) / s, (x[1] - y[0]) / s, 0.25f * s };
        }
        else if (x[0] > y[1] && x[0] > z[2])
        {
            const float s = std::sqrt(1.0f + x[0] - y[1] - z[2]) * 2.0f;
            q = float4{ 0.25f * s, (y[0] + x[1]) / s, (z[0] + x[2]) / s, (y[2] - z[1]) / s };
        }
        else if (y[1] > z[2])
        {
            const float s = std::sqrt(1.0f + y[1] - x[0] - z[2]) * 2.0f;
            q = float4{ (y[0] + x[1]) / s, 0.25f * s, (z[1] + y[2]) / s, (z[0] - x[2]) / s };
        }
        else
        {
            const float s = std::sqrt(1.0f + z[2] - x[0] - y[1]) * 2.0f;
            q = float4{ (z[0] + x[2]) / s, (z[1] + y[2]) / s, 0.25f * s, (x[1] - y[0]) / s };
        }
        return QuatNormalize(q);
    }

    void AddMuscle(HumanPose& pose, int32_t to, int32_t from, float share)
    {
        // The source muscle keeps its value, so a caller that moves a muscle must clear the source
        // afterwards.
        pose.m_DoFArray[to] += share * pose.m_DoFArray[from];
    }

    void ClearMuscles(HumanPose& pose, int32_t first, int32_t count)
    {
        std::fill(pose.m_DoFArray + first, pose.m_DoFArray + first + count, 0.0f);
    }

    bool Present(const Human& human, int32_t bone)
    {
        // The bone index is not range-checked here, unlike in GetHumanBoneNode.
        return human.m_HumanBoneIndex[bone] != -1;
    }

    float4 HumanPosition(const Human& human, const SkeletonPose& global, int32_t bone)
    {
        return PosePosition(global, human.m_HumanBoneIndex[bone]);
    }

    // The node's local rotation recomputed from its and its parent's globals.
    void LocalRotationFromGlobal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node)
    {
        SkeletonRotationGlobalToLocalChain(skeleton, global, local, node, node);
    }

    float4 AlignTo(float4 reference, float4 q)
    {
        // Brings q to the same sign as the reference, so that a linear blend between them takes
        // the short way.
        return Dot(reference, q) < 0.0f ? -q : q;
    }
}

float4 ShortestArcRotation(float4 u, float4 v)
{
    const float4 axis = Cross(u, v);
    // The vector part is |u||v| sin and the scalar |u||v| (1 + cos), which normalise to the half
    // angle without the inputs being unit length. For u = (2, 0, 0) and v = (0, 3, 0) that is (0,
    // 0, 6, 6), a quarter turn about z. Opposite vectors have no single shortest arc and come out
    // as a zero quaternion before normalising.
    return QuatNormalize(float4{ axis[0], axis[1], axis[2], Dot(u * float4{ 1, 1, 1, 0 }, v) + BodyLength3(u) * BodyLength3(v) });
}

const Axes* GetNodeAxes(const Skeleton& skeleton, int32_t node)
{
    if (node < 0 || uint32_t(node) >= skeleton.m_NodeCount)
        return nullptr;
    // The node refers to its axes by index, and an index outside the table counts as no axes.
    // Callers must handle null, and the pointer refers into the skeleton's own table.
    const int32_t index = skeleton.m_Nodes.Get()[node].m_AxesIndex;
    return index >= 0 && uint32_t(index) < skeleton.m_AxesCount ? &skeleton.m_Axes.Get()[index] : nullptr;
}

int32_t GetHumanBoneNode(const Human& human, int32_t bone)
{
    return bone >= 0 && bone < kHumanBoneCount ? human.m_HumanBoneIndex[bone] : -1;
}

void SetBoneRotationFromMuscles(const Skeleton& skeleton, SkeletonPose& local, float4 v, int32_t node)
{
    xform* x = PoseNode(local, node);
    if (x == nullptr)
        return;
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        // Without axes the values are taken directly as tangents of half angles;
        // GetBoneMusclesFromRotation returns the same form for such a node.
        x->q = QuatNormalize(float4{ v[0], v[1], v[2], 1.0f });
        return;
    }
    float4 r;
    // Type 3 takes v as radians, past the limits, signs and wrapping below.
    if (axes->m_Type == 3)
        r = EulerZYX(v);
    else
    {
        float t[3];
        for (int32_t k = 0; k < 3; ++k)
        {
            const float angle = WrapAngle(MuscleAngle(v[k], axes->m_LimitMin[k], axes->m_LimitMax[k]));
            // The bounds sit just inside a quarter turn, so the tangent stays finite when the
            // whole angle is near 180 degrees.
            const float half = std::clamp(angle * 0.5f, -1.5707954f, 1.5707954f);
            t[k] = std::tan(half) * (axes->m_Sgn[k] < 0.0f ? -1.0f : 1.0f);
        }
        // Type 1 is the swing quaternion (0, t1, t2, 1) times the twist (t0, 0, 0, 1), so the
        // twist acts first; type 2 multiplies them the other way round. Tangents (0.5, 0.2, 0.4)
        // give y = 0.4 and z = 0.3 in type 1, and y = 0 and z = 0.5 in type 2. Type 0 adds the
        // three without cross terms.
        if (axes->m_Type == 1)
            r = float4{ t[0], t[1] + t[0] * t[2], t[2] - t[0] * t[1], 1.0f };
        else if (axes->m_Type == 2)
            r = float4{ t[0], t[1] - t[0] * t[2], t[2] + t[0] * t[1], 1.0f };
        else
            r = float4{ t[0], t[1], t[2], 1.0f };
        r = QuatNormalize(r);
    }
    // preQ and postQ place the muscle frame in the bone's local space. Code that reads or solves
    // in that frame has to take them off in the matching order.
    x->q = QuatNormalize(QuatMul(QuatMul(axes->m_PreQ, r), QuatConjugate(axes->m_PostQ)));
}

float4 MusclesToAngles(const Axes& axes, float4 values)
{
    float4 angles = kZero4;
    // Only the limits are applied: the axis signs and the wrapping that SetBoneRotationFromMuscles
    // adds are left out.
    for (int32_t k = 0; k < 3; ++k)
        angles[k] = MuscleAngle(values[k], axes.m_LimitMin[k], axes.m_LimitMax[k]);
    return angles;
}

float4 GetBoneMusclesFromRotation(const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    if (node < 0 || uint32_t(node) >= local.m_Count)
        return kZero4;
    const float4 rotation = local.m_X.Get()[node].q;
    const Axes* axes = GetNodeAxes(skeleton, node);
    // Takes preQ and postQ off again, leaving the rotation that the muscles alone produce.
    const float4 q = axes != nullptr ? QuatMul(QuatMul(QuatConjugate(axes->m_PreQ), rotation), axes->m_PostQ) : rotation;
    if (axes != nullptr && axes->m_Type == 3)
    {
        const float4 angles = EulerAnglesZYX(q);
        float4 values = kZero4;
        for (int32_t k = 0; k < 3; ++k)
            values[k] = AngleMuscle(angles[k], axes->m_LimitMin[k], axes->m_LimitMax[k]);
        return values;
    }
    // Dividing by w gives half-angle tangents and cancels the quaternion's sign, so q and -q give
    // the same muscles. Near a half turn w is replaced by 1e-6 to keep the division finite.
    const float w = std::fabs(q[3]) < 1e-6f ? 1e-6f : q[3];
    const float4 v = float4{ q[0] / w, q[1] / w, q[2] / w, 0.0f };
    if (axes == nullptr)
        return v;
    float4 t = v;
    // Solves the type 1 and 2 products for the swing tangents. With the type 1 result (0.5, 0.4,
    // 0.3), d is 1.25, y is (0.4 - 0.15) / 1.25 = 0.2 and z is (0.3 + 0.2) / 1.25 = 0.4, the
    // values that went in.
    const float d = 1.0f + v[0] * v[0];
    if (axes->m_Type == 1)
        t = float4{ v[0], (v[1] - v[0] * v[2]) / d, (v[2] + v[0] * v[1]) / d, 0.0f };
    else if (axes->m_Type == 2)
        t = float4{ v[0], (v[1] + v[0] * v[2]) / d, (v[2] - v[0] * v[1]) / d, 0.0f };
    float4 values = kZero4;
    for (int32_t k = 0; k < 3; ++k)
    {
        // The sign is taken off before the limits apply, the reverse of the setter. A muscle of
        // 0.5 with limit 0.8 was set as tan(0.2); here it gives 0.4 radians and then 0.5.
        const float angle = 2.0f * std::atan(t[k] * (axes->m_Sgn[k] < 0.0f ? -1.0f : 1.0f));
        values[k] = AngleMuscle(angle, axes->m_LimitMin[k], axes->m_LimitMax[k]);
    }
    return values;
}

void SetBoneFromHumanPose(const Human& human, const HumanPose& pose, SkeletonPose& local, int32_t bone)
{
    const int32_t node = GetHumanBoneNode(human, bone);
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (node == -1 || skeleton == nullptr)
        return;
    // Lanes without a muscle stay zero, so those axes are set to their neutral angle, not left as
    // they were. The row { 25, -1, 24 } fills x and z only.
    float4 v = kZero4;
    for (int32_t k = 0; k < 3; ++k)
        if (kBoneMuscles[bone][k] != -1)
            v[k] = pose.m_DoFArray[kBoneMuscles[bone][k]];
    SetBoneRotationFromMuscles(*skeleton, local, v, node);
}

void SetHandFromHumanPose(const Hand& hand, const Skeleton& skeleton, const float* fingerMuscles, SkeletonPose& local)
{
    for (int32_t f = 0; f < kFingerCount; ++f)
    {
        // Each finger owns one run of kFingerMuscleCount values, in the finger order of the hand's
        // node table. The x lane stays zero throughout, so fingers get no twist.
        const float* m = fingerMuscles + kFingerMuscleCount * f;
        // Proximal: spread and first stretch; the others their stretch.
        const float4 values[kPhalangeCount] = { { 0.0f, m[1], m[0], 0.0f }, { 0.0f, 0.0f, m[2], 0.0f }, { 0.0f, 0.0f, m[3], 0.0f } };
        for (int32_t p = 0; p < kPhalangeCount; ++p)
        {
            const int32_t node = hand.m_HandBoneIndex[kPhalangeCount * f + p];
            if (node != -1)
                SetBoneRotationFromMuscles(skeleton, local, values[p], node);
        }
    }
}

void SetSkeletonFromHumanPose(const Human& human, SkeletonPose& local, const HumanPose& pose)
{
    // Starts at 1 because bone 0 has no muscles in the table, and setting it would overwrite its
    // rotation with the neutral one. Muscles of absent bones are dropped here, so
    // FoldMissingBoneMuscles must run first if they are to count.
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
        SetBoneFromHumanPose(human, pose, local, bone);
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr)
        return;
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        SetHandFromHumanPose(*human.m_LeftHand, *skeleton, pose.m_LeftHandPose.m_DoFArray, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        SetHandFromHumanPose(*human.m_RightHand, *skeleton, pose.m_RightHandPose.m_DoFArray, local);
}

// Hands the muscles of absent bones to a neighbour. Sources are cleared once moved, so folding the
// same pose a second time adds nothing more.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    if (!Present(human, kNeck))
    {
        for (int32_t k = 0; k < 3; ++k)
            AddMuscle(pose, 12 + k, 9 + k, 1.0f);
        ClearMuscles(pose, 9, 3);
    }
    // Must come before the chest step, which passes on what lands here. With both bones absent, a
    // value of 0.8 in muscle 6 adds 0.4 to muscle 3, and that 0.4 then moves on to muscle 0.
    if (!Present(human, kUpperChest))
    {
        for (int32_t k = 0; k < 3; ++k)
            AddMuscle(pose, 3 + k, 6 + k, 0.5f);
        ClearMuscles(pose, 6, 3);
    }
    if (!Present(human, kChest))
    {
        for (int32_t k = 0; k < 3; ++k)
            AddMuscle(pose, k, 3 + k, 1.0f);
        ClearMuscles(pose, 3, 3);
    }
    if (!Present(human, kLeftShoulder))
    {
        // The shoulder's two muscles pass only a part of their value to the upper arm: 1.0 in
        // muscle 37 adds 0.15 to muscle 39.
        AddMuscle(pose, 39, 37, 0.15f);
        AddMuscle(pose, 40, 38, 0.28125f);
        ClearMuscles(pose, 37, 2);
    }
    if (!Present(human, kRightShoulder))
    {
        AddMuscle(pose, 48, 46, 0.15f);
        AddMuscle(pose, 49, 47, 0.28125f);
        ClearMuscles(pose, 46, 2);
    }
}

float4 GetBodyPartPosition(const Human& human, const SkeletonPose& global, int32_t bone)
{
    auto p = [&](int32_t b) { return HumanPosition(human, global, b); };
    // All three must be present, since an absent one would read as the origin and pull the chest
    // average toward it.
    const bool neckAndShoulders = Present(human, kNeck) && Present(human, kLeftShoulder) && Present(human, kRightShoulder);
    switch (bone)
    {
        // The weights of each average add up to 1, so the centre moves with the body when the
        // whole pose is shifted.
        case kHips: return (p(kLeftUpperLeg) + p(kRightUpperLeg) + p(kSpine)) * 0.33333334f;
        case kLeftUpperLeg: return (p(kLeftUpperLeg) + p(kLeftLowerLeg)) * 0.5f;
        case kRightUpperLeg: return (p(kRightUpperLeg) + p(kRightLowerLeg)) * 0.5f;
        case kLeftLowerLeg: return (p(kLeftLowerLeg) + p(kLeftFoot)) * 0.5f;
        case kRightLowerLeg: return (p(kRightLowerLeg) + p(kRightFoot)) * 0.5f;
        case kSpine:
            // Without a chest the spine segment has to stand for the whole trunk, so its centre
            // lies mostly between the upper arms: 0.1 + 2 x 0.45 = 1.
            return Present(human, kChest) ? (p(kSpine) + p(kChest)) * 0.5f : p(kSpine) * 0.1f + (p(kLeftUpperArm) + p(kRightUpperArm)) * 0.45f;
        case kChest:
            if (Present(human, kUpperChest))
                return (p(kChest) + p(kUpperChest)) * 0.5f;
            if (neckAndShoulders)
                return (p(kChest) + p(kNeck) + p(kLeftShoulder) + p(kRightShoulder)) * 0.25f;
            return (p(kChest) + p(kLeftUpperArm) + p(kRightUpperArm)) * 0.33333334f;
        case kUpperChest:
            if (neckAndShoulders)
                return (p(kUpperChest) + p(kNeck) + p(kLeftShoulder) + p(kRightShoulder)) * 0.25f;
            return (p(kUpperChest) + p(kLeftUpperArm) + p(kRightUpperArm)) * 0.33333334f;
        case kNeck: return (p(kNeck) + p(kHead)) * 0.5f;
        case kLeftShoulder: return (p(kLeftShoulder) + p(kLeftUpperArm)) * 0.5f;
        case kRightShoulder: return (p(kRightShoulder) + p(kRightUpperArm)) * 0.5f;
        case kLeftUpperArm: return (p(kLeftUpperArm) + p(kLeftLowerArm)) * 0.5f;
        case kRightUpperArm: return (p(kRightUpperArm) + p(kRightLowerArm)) * 0.5f;
        // The left forearm stands between the upper arm and the hand.
        case kLeftLowerArm: return (p(kLeftUpperArm) + p(kLeftHand)) * 0.5f;
        case kRightLowerArm: return (p(kRightLowerArm) + p(kRightHand)) * 0.5f;
        default: return p(bone);
    }
}

float4 GetBodyOrientation(const Human& human, const SkeletonPose& global)
{
    auto p = [&](int32_t b) { return HumanPosition(human, global, b); };
    // Up runs from the middle of the upper legs to the middle of the upper arms. Right adds the
    // hip and shoulder lines, so a twisted trunk gives a direction between the two.
    const float4 up = Normalize3((p(kLeftUpperArm) + p(kRightUpperArm)) * 0.5f - (p(kLeftUpperLeg) + p(kRightUpperLeg)) * 0.5f);
    const float4 right = Normalize3((p(kRightUpperLeg) - p(kLeftUpperLeg)) + (p(kRightUpperArm) - p(kLeftUpperArm)));
    // Right need not be square to up, so z comes from their cross product and x is rebuilt from up
    // and z. Up is kept exactly, and x needs no normalising because the other two are unit and
    // perpendicular.
    const float4 z = Normalize3(Cross(right, up));
    const float4 x = Cross(up, z);
    const float4 frame = FrameRotation(x, up, z);
    // Measured against the reference body: a pose whose frame equals m_RootX.q gives the identity.
    return QuatNormalize(QuatMul(frame, QuatConjugate(human.m_RootX.q)));
}

xform GetBodyTransform(const Human& human, const SkeletonPose& global)
{
    float4 sum = kZero4;
    float mass = 0.0f;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        // An absent bone adds neither position nor mass, so the mean covers the bones that exist.
        // Masses 1 and 3 at heights 1 and 2 give 7 / 4 = 1.75.
        if (!Present(human, bone))
            continue;
        sum += GetBodyPartPosition(human, global, bone) * human.m_HumanBoneMass[bone];
        mass += human.m_HumanBoneMass[bone];
    }
    xform body;
    body.t = mass > 0.0f ? sum / mass : kZero4;
    // The sum may carry something in the fourth lane, which is not part of a position.
    body.t[3] = 0.0f;
    body.q = GetBodyOrientation(human, global);
    return body;
}

float4 GetGoalAxesRotation(int32_t goal)
{
    switch (goal)
    {
        case kLeftHandGoal: return float4{ 0.70710677f, 0.0f, 0.70710677f, 0.0f };
        case kRightHandGoal: return float4{ 0.0f, 0.70710677f, 0.0f, 0.70710677f };
        // Both feet share this rotation, as does a goal index outside the known ones.
        default: return float4{ 0.5f, -0.5f, 0.5f, 0.5f };
    }
}

void GetGoalBones(int32_t goal, int32_t& end, int32_t& top, int32_t& middle)
{
    // Rows must follow the goal numbering: left foot, right foot, left hand, right hand. The
    // columns are end, top, middle, not the order along the limb. An index out of range falls back
    // to the left foot.
    static const int32_t kGoalBones[kHumanGoalCount][3] = { { kLeftFoot, kLeftUpperLeg, kLeftLowerLeg }, { kRightFoot, kRightUpperLeg, kRightLowerLeg },
        { kLeftHand, kLeftUpperArm, kLeftLowerArm }, { kRightHand, kRightUpperArm, kRightLowerArm } };
    const int32_t* bones = kGoalBones[goal >= 0 && goal < kHumanGoalCount ? goal : 0];
    end = bones[0];
    top = bones[1];
    middle = bones[2];
}

float4 GetLimbHintPosition(const Human& human, const SkeletonPose& global, int32_t goal)
{
    int32_t end = 0, top = 0, middle = 0;
    GetGoalBones(goal, end, top, middle);
    const float4 knee = HumanPosition(human, global, middle);
    if (goal == kLeftHandGoal || goal == kRightHandGoal)
        return knee;
    // For a leg the hint is moved off the knee by half the human's scale against the y axis of the
    // foot's frame, so it follows where the foot points. With an identity frame and scale 1 it
    // lies 0.5 below the knee in y.
    const int32_t foot = human.m_HumanBoneIndex[end];
    const Skeleton* skeleton = human.m_Skeleton.Get();
    const Axes* axes = skeleton != nullptr ? GetNodeAxes(*skeleton, foot) : nullptr;
    const float4 footRotation = foot >= 0 && uint32_t(foot) < global.m_Count ? global.m_X.Get()[foot].q : QuatIdentity();
    const float4 m = QuatNormalize(QuatMul(footRotation, axes != nullptr ? axes->m_PostQ : QuatIdentity()));
    const float x = m[0], y = m[1], z = m[2], w = m[3];
    // The second column of m's rotation matrix, that is the y axis turned by m.
    const float4 yAxis = { 2.0f * (x * y - z * w), 2.0f * (y * y + w * w) - 1.0f, 2.0f * (y * z + x * w), 0.0f };
    return knee - yAxis * (0.5f * human.m_Scale);
}

void StretchLimb(int32_t top, int32_t middle, int32_t end, float4 goal, float stretch, SkeletonPose& local, const SkeletonPose& global)
{
    const float4 t = PosePosition(global, top);
    const float4 m = PosePosition(global, middle);
    const float4 e = PosePosition(global, end);
    const float reach = BodyLength3(m - t) + BodyLength3(e - m);
    xform* middleLocal = PoseNode(local, middle);
    xform* endLocal = PoseNode(local, end);
    if (reach <= 0.0f || middleLocal == nullptr || endLocal == nullptr)
        return;
    const float u = BodyLength3(goal - t) / reach;
    // Stretching starts shortly before the limb is straight. The test on stretch also protects the
    // division by 2 * stretch below.
    if (!(u > 1.0f - stretch) || stretch <= 0.0f)
        return;
    // The share runs from 0 at 1 - stretch to 1 at 1 + stretch, and squaring it lets the
    // lengthening start smoothly. With stretch 0.05 a goal at exactly full reach gives share 0.5
    // and factor 1.0125; from 1.05 on the factor stays 1.05.
    const float share = std::clamp((u - (1.0f - stretch)) / (2.0f * stretch), 0.0f, 1.0f);
    const float factor = 1.0f + stretch * share * share;
    // Scaling both child offsets lengthens both bones alike. It multiplies whatever is there, so
    // running it again on an unreset pose can stretch further.
    middleLocal->t = middleLocal->t * factor;
    endLocal->t = endLocal->t * factor;
}

void SolveTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 goal, SkeletonPose& local, SkeletonPose& global,
    float weight)
{
    xform* topLocal = PoseNode(local, top);
    xform* middleLocal = PoseNode(local, middle);
    if (topLocal == nullptr || middleLocal == nullptr || PoseNode(global, end) == nullptr || PoseNode(global, top) == nullptr)
        return;
    // Saved before anything is changed, because both blends by weight below start from the
    // incoming pose.
    const float4 oldTop = topLocal->q;
    const float4 oldMiddle = middleLocal->q;

    // The middle joint as a hinge: twist kept, side swing gone, bend eased.
    SetBoneRotationFromMuscles(skeleton, local, GetBoneMusclesFromRotation(skeleton, local, middle) * float4{ 1.0f, 0.0f, 0.9f, 0.0f }, middle);
    // The hinge step moved the end bone, so the lengths and angles below must be measured on
    // rebuilt globals.
    SkeletonPoseLocalToGlobalChain(skeleton, local, global, end, middle);

    const float4 t = PosePosition(global, top);
    const float4 m = PosePosition(global, middle);
    const float4 e = PosePosition(global, end);
    const float l1 = BodyLength3(m - t);
    const float l2 = BodyLength3(e - m);
    const float d = BodyLength3(e - t);
    const float g = BodyLength3(goal - t);
    if (l1 > 0.0f && l2 > 0.0f)
    {
        // The law of cosines gives the inner angle at the middle joint, now and for the goal
        // distance. With both bones 1 long, d = 1.732 is 120 degrees and g = 1 is 60. The clamps
        // turn a goal out of reach into a straight limb and one too close into a folded one.
        const float current = std::acos(std::clamp((l1 * l1 + l2 * l2 - d * d) / (2.0f * l1 * l2), -1.0f, 1.0f));
        const float wanted = std::acos(std::clamp((l1 * l1 + l2 * l2 - g * g) / (2.0f * l1 * l2), -1.0f, 1.0f));
        const float4 axis = Cross(m - t, e - m);
        // A straight limb has no plane to bend in; it only turns below.
        if (BodyLength3(axis) > 0.0f)
        {
            xform& middleGlobal = global.m_X.Get()[middle];
            // A positive turn about this axis bends the joint further, so the inner angle shrinks
            // by current - wanted, 60 degrees in that case.
            middleGlobal.q = QuatNormalize(QuatMul(AxisAngle(Normalize3(axis), current - wanted), middleGlobal.q));
            LocalRotationFromGlobal(skeleton, global, local, middle);
        }
    }
    // The bend is blended before the top bone aims, so the aim below starts from where the end
    // bone really is.
    middleLocal->q = QuatNormalize(oldMiddle + (AlignTo(oldMiddle, middleLocal->q) - oldMiddle) * weight);
    SkeletonPoseLocalToGlobalChain(skeleton, local, global, end, middle);

    xform& topGlobal = global.m_X.Get()[top];
    // The top joint has not moved, so t is still valid. Swinging about it puts the end on the line
    // to the goal, and at full weight the matching bend also gives the right distance.
    topGlobal.q = QuatNormalize(QuatMul(ShortestArcRotation(PosePosition(global, end) - t, goal - t), topGlobal.q));
    LocalRotationFromGlobal(skeleton, global, local, top);
    // The old top rotation fades out much faster than the old bend: at weight 0.5 only 0.0625 of
    // it is kept, while the middle joint is halfway. At weight 0 it is kept whole.
    const float keep = std::pow(1.0f - weight, 4.0f);
    topLocal->q = QuatNormalize(topLocal->q + (AlignTo(topLocal->q, oldTop) - topLocal->q) * keep);
    SkeletonPoseLocalToGlobalChain(skeleton, local, global, end, top);
}

void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 hint, SkeletonPose& local, SkeletonPose& global,
    float hintWeight, float threshold)
{
    xform* topGlobal = PoseNode(global, top);
    if (topGlobal == nullptr || PoseNode(local, top) == nullptr)
        return;
    const float4 t = PosePosition(global, top);
    const float4 m = PosePosition(global, middle);
    const float4 e = PosePosition(global, end);
    const float4 a = e - t;
    if (BodyLength3(a) == 0.0f)
        return;
    const float4 u = a / BodyLength3(a);
    // The part of the middle joint's offset that is square to the line from top to end; nOffset is
    // the same for the hint. The turn between them is about that line, so the end bone's position
    // stays put.
    const float4 gOffset = (m - t) - u * Dot(u * float4{ 1, 1, 1, 0 }, m - t);
    const float gLength = BodyLength3(gOffset);
    if (gLength == 0.0f)
        return;
    const float4 nOffset = (hint - t) - u * Dot(u * float4{ 1, 1, 1, 0 }, hint - t);
    const float nLength = BodyLength3(nOffset);
    if (nLength == 0.0f)
        return;
    // A nearly straight limb has no reliable bend direction, and a small change could spin it, so
    // the hint is ignored below this limit.
    const float limit = threshold * (BodyLength3(m - t) + BodyLength3(e - m));
    if (!(gLength > limit))
        return;
    // Fades the hint in between one and two limits. For a limb of length 1 and threshold 0.05, an
    // offset of 0.075 gives f = 0.5, and 0.1 or more gives 1.
    const float f = gLength > 2.0f * limit ? 1.0f : 1.0f - (2.0f * limit - gLength) / limit;
    const float4 axis = Cross(gOffset, nOffset) * (f * hintWeight);
    // A hint straight opposite the bend gives no turn (a zero quaternion
    // normalises to the identity).
    const float4 r = QuatNormalize(float4{ axis[0], axis[1], axis[2], Dot(gOffset * float4{ 1, 1, 1, 0 }, nOffset) + gLength * nLength });
    topGlobal->q = QuatNormalize(QuatMul(r, topGlobal->q));
    // Only the top bone is updated; the globals of the middle and end still show the limb before
    // the turn.
    LocalRotationFromGlobal(skeleton, global, local, top);
}

float4 AimBoneAxis(const Skeleton& skeleton, float4 a, float4& b, int32_t node, float4 defaultValue)
{
    const Axes* axes = GetNodeAxes(skeleton, node);
    // The early return leaves b untouched, while the normal path writes the turned rotation to b
    // as well as returning it.
    if (axes == nullptr)
        return defaultValue;
    const float4 unitX = { 1.0f, 0.0f, 0.0f, 0.0f };
    const float4 xa = QuatRotate(QuatMul(a, axes->m_PostQ), unitX);
    const float4 xb = QuatRotate(QuatMul(b, axes->m_PostQ), unitX);
    // The shortest arc brings b's twist axis onto a's and adds no other turn, so b is unchanged
    // when the two axes already agree.
    b = QuatNormalize(QuatMul(ShortestArcRotation(xb, xa), b));
    return b;
}
}
