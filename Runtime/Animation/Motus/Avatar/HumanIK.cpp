/*
 * Turns and bends an already posed skeleton so that it looks at a target and its limbs meet their
 * goals. SolveHumanIK runs the look stages from spine to eyes, then the limb positions, then the
 * end rotations, because the earlier turns move the bones the later ones start from. IKPass refers
 * to the caller's local and global poses, which the stages share and edit in place. A look turn is
 * made on a bone's global rotation and written back to its local one, and the globals below it
 * stay old until a chain is recomputed, so the order of these calls matters.
 */
#include "Runtime/Animation/Motus/Avatar/HumanIK.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Animation/Motus/Avatar/LimbTwist.h"

namespace motus
{
namespace
{
    const float4 kIKXYZ = { 1.0f, 1.0f, 1.0f, 0.0f };
    // LookAtRotation subtracts the turned axis, so the head's look ray runs along -y of its frame
    // and the eyes' along +x.
    const float4 kHeadForward = { 0.0f, 1.0f, 0.0f, 0.0f };
    const float4 kEyeForward = { -1.0f, 0.0f, 0.0f, 0.0f };

    float IKLength3(float4 v)
    {
        return std::sqrt(Dot(v * kIKXYZ, v));
    }

    // The pass's view of one human's skeleton and poses.
    struct IKPass
    {
        const Human& human;
        const Skeleton& skeleton;
        SkeletonPose& local;
        SkeletonPose& global;

        // A node must fit the skeleton and both poses, or the bone counts as unmapped. Global,
        // PositionOf and Frame index without a check, so test a bone with Mapped or NodeOf before
        // calling them.
        int32_t NodeOf(int32_t bone) const
        {
            const int32_t node = GetHumanBoneNode(human, bone);
            return node >= 0 && uint32_t(node) < global.m_Count && uint32_t(node) < local.m_Count && uint32_t(node) < skeleton.m_NodeCount ? node
                                                                                                                                            : -1;
        }
        bool Mapped(int32_t bone) const { return NodeOf(bone) != -1; }
        xform& Global(int32_t node) { return global.m_X.Get()[node]; }
        float4 PositionOf(int32_t bone) { return Global(NodeOf(bone)).t; }

        // normalize(global q x postQ).
        float4 Frame(int32_t bone)
        {
            // SetBoneRotationFromMuscles ends with the conjugate of postQ; multiplying by postQ
            // cancels it and leaves the frame the muscles turn.
            const int32_t node = NodeOf(bone);
            const Axes* axes = GetNodeAxes(skeleton, node);
            return QuatNormalize(QuatMul(Global(node).q, axes != nullptr ? axes->m_PostQ : QuatIdentity()));
        }

        void Recompute(int32_t fromBone, int32_t toBone)
        {
            const int32_t from = NodeOf(fromBone);
            const int32_t to = NodeOf(toBone);
            if (from != -1 && to != -1)
                SkeletonPoseLocalToGlobalChain(skeleton, local, global, to, from);
        }

        void ApplyDelta(int32_t bone, float4 delta)
        {
            const int32_t node = NodeOf(bone);
            if (node == -1)
                return;
            // The delta is a global turn, so it multiplies from the left. Only this node's global
            // changes, and its local rotation is then derived from it; the bones below need a
            // Recompute before their globals are read.
            Global(node).q = QuatNormalize(QuatMul(delta, Global(node).q));
            SkeletonRotationGlobalToLocalChain(skeleton, global, local, node, node);
        }

        // The head's position, moved to between the eyes when both are
        // mapped.
        float4 LookOrigin()
        {
            const int32_t head = NodeOf(kHead);
            const xform& headX = Global(head);
            const SkeletonPose* reference = human.m_SkeletonPose.Get();
            const int32_t left = NodeOf(kLeftEye);
            const int32_t right = NodeOf(kRightEye);
            if (left == -1 || right == -1 || reference == nullptr || uint32_t(left) >= reference->m_Count || uint32_t(right) >= reference->m_Count)
                return headX.t;
            // The reference pose is local, so the eyes' mean translation serves as an offset in
            // the head's space, which the head's scale and rotation carry to global space.
            const float4 between = (reference->m_X.Get()[left].t + reference->m_X.Get()[right].t) * 0.5f;
            return headX.t + QuatRotate(headX.q, headX.s * between);
        }

        float4 BodyDelta(int32_t bone, float4 target, float weight)
        {
            // The pivot is the given bone but the ray is the head's, so the bone turns by what
            // brings the head's look toward the target.
            return LookAtRotation(PositionOf(bone), PositionOf(kHead), Frame(kHead), kHeadForward, target, float4{ weight, weight, weight, weight });
        }
    };

    void LookWithBody(IKPass& pass, float4 target, float w)
    {
        const bool chest = pass.Mapped(kChest);
        const bool upperChest = pass.Mapped(kUpperChest);
        // The spine halves its weight when the chest is mapped, and the chest when the upper chest
        // is. With both mapped and w = 0.8 the weights are 0.4, 0.4 and 0.8, and the later bones
        // work on the turn still left after a Recompute.
        pass.ApplyDelta(kSpine, pass.BodyDelta(kSpine, target, chest ? w * 0.5f : w));
        if (chest)
        {
            pass.Recompute(kSpine, kHead);
            pass.ApplyDelta(kChest, pass.BodyDelta(kChest, target, upperChest ? w * 0.5f : w));
        }
        if (upperChest)
        {
            pass.Recompute(kSpine, kHead);
            pass.ApplyDelta(kUpperChest, pass.BodyDelta(kUpperChest, target, w));
        }
    }

    void LookWithHead(IKPass& pass, float4 target, float w)
    {
        pass.Recompute(kSpine, kHead);
        if (pass.Mapped(kNeck))
        {
            const float4 weight = { w * 0.5f, 0.0f, 0.0f, 0.0f };
            pass.ApplyDelta(kNeck, LookAtRotation(pass.PositionOf(kNeck), pass.LookOrigin(), pass.Frame(kHead), kHeadForward, target, weight));
        }
        const int32_t head = pass.NodeOf(kHead);
        // Turning the head also moves the point between the eyes, so the aim is solved three
        // times, with the head's globals refreshed after each turn. At w = 0.5 a pass has weight
        // 0.25; for small turns that leaves about 0.75 cubed, or 0.42, of the angle.
        for (int32_t i = 0; i < 3; ++i)
        {
            const float4 weight = { w * w, 0.0f, 0.0f, 0.0f };
            pass.ApplyDelta(kHead, LookAtRotation(pass.PositionOf(kHead), pass.LookOrigin(), pass.Frame(kHead), kHeadForward, target, weight));
            SkeletonPoseLocalToGlobalChain(pass.skeleton, pass.local, pass.global, head, head);
        }
    }

    void LookWithEyes(IKPass& pass, float4 target, float w)
    {
        for (int32_t eye : { kLeftEye, kRightEye })
        {
            if (!pass.Mapped(eye))
                continue;
            pass.Recompute(kSpine, eye);
            // The ray starts at the pivot itself, so turning the eye does not move its origin and
            // one step is enough.
            const float4 position = pass.PositionOf(eye);
            pass.ApplyDelta(eye, LookAtRotation(position, position, pass.Frame(eye), kEyeForward, target, float4{ w, 0.0f, 0.0f, 0.0f }));
        }
    }

    void ReachGoalPosition(IKPass& pass, const HumanGoal& goal, int32_t g)
    {
        int32_t end = 0, top = 0, middle = 0;
        GetGoalBones(g, end, top, middle);
        const int32_t topNode = pass.NodeOf(top), middleNode = pass.NodeOf(middle), endNode = pass.NodeOf(end);
        if (topNode == -1 || middleNode == -1 || endNode == -1)
            return;
        const float stretch = g == kLeftFootGoal || g == kRightFootGoal ? pass.human.m_LegStretch : pass.human.m_ArmStretch;
        if (goal.m_WeightT > 0.0f)
        {
            const float w = std::min(goal.m_WeightT, 1.0f);
            // The look stages may have turned the spine, so the limb's globals are rebuilt from
            // the hips before its end is measured.
            pass.Recompute(kHips, end);
            const float4 endPosition = pass.PositionOf(end);
            // StretchLimb has no weight of its own, so it gets a goal and a stretch already scaled
            // by w. SolveTwoBoneIK blends by itself and gets the full goal.
            const float4 target = endPosition + w * (goal.m_X.t - endPosition);
            StretchLimb(topNode, middleNode, endNode, target, stretch * w, pass.local, pass.global);
            // StretchLimb lengthens local translations only; without this the solver would measure
            // the old bone lengths.
            pass.Recompute(top, end);
            SolveTwoBoneIK(pass.skeleton, topNode, middleNode, endNode, goal.m_X.t, pass.local, pass.global, w);
        }
        if (goal.m_HintWeightT > 0.0f)
        {
            pass.Recompute(top, end);
            ApplyLimbHint(pass.skeleton, topNode, middleNode, endNode, goal.m_HintT, pass.local, pass.global, std::min(goal.m_HintWeightT, 1.0f), 0.05f);
        }
    }
}

float4 LookAtRotation(float4 position, float4 origin, float4 frame, float4 axis, float4 target, float4 weight)
{
    const float d = IKLength3(target - origin);
    const float4 look = origin - QuatRotate(frame, axis * d);
    const float4 r = ShortestArcRotation(look - position, target - position);
    // Scaling only the vector part scales the tangent of the half angle, not the angle: a 90
    // degree turn at weight 0.5 becomes 2 atan(0.5), about 53 degrees. Weight 1 gives the full
    // turn.
    const float w = weight[0];
    return QuatNormalize(float4{ w * r[0], w * r[1], w * r[2], r[3] });
}

float4 ClampLookAtPosition(const Human& human, SkeletonPose& local, SkeletonPose& global, float4 target, float clampWeight)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr)
        return target;
    IKPass pass{ human, *skeleton, local, global };
    if (!pass.Mapped(kHead))
        return target;
    const float4 origin = pass.LookOrigin();
    const float4 direction = target - origin;
    const float4 forward = QuatRotate(pass.Frame(kHead), float4{ 0.0f, -IKLength3(direction), 0.0f, 0.0f });
    float4 r = ShortestArcRotation(forward, direction);
    if (r[3] < 0.0f)
        r = -r;
    // Both c and r[3] are cosines of half a turn. Weight 0.5 gives c = 0.707, so turns up to 90
    // degrees pass unchanged. At weight 0 c is about zero and no turn is reduced.
    const float c = std::cos((1.0f - clampWeight) * 1.5707964f);
    if (c > r[3])
    {
        // A 150 degree turn at weight 0.5 has r[3] = 0.259, so k = 0.634 and the result turns only
        // about 40 degrees. The further past the limit, the more is taken off.
        const float k = (c - r[3]) / c;
        r = float4{ r[0] * (1.0f - k), r[1] * (1.0f - k), r[2] * (1.0f - k), c + (1.0f - c) * k };
    }
    // forward turned by r as it stands (not renormalised).
    const float4 axis = r * kIKXYZ;
    const float4 turn = Cross(axis, forward);
    return origin + forward + 2.0f * (r[3] * turn + Cross(axis, turn));
}

void ApplyGoalRotation(const Human& human, float4 target, int32_t goal, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    int32_t end = 0, top = 0, middle = 0;
    GetGoalBones(goal, end, top, middle);
    const int32_t node = GetHumanBoneNode(human, end);
    if (skeleton == nullptr || node < 0 || uint32_t(node) >= local.m_Count || uint32_t(node) >= skeleton->m_NodeCount)
        return;
    const int32_t parent = skeleton->m_Nodes.Get()[node].m_ParentIndex;
    const float4 parentRotation = parent >= 0 && uint32_t(parent) < global.m_Count ? global.m_X.Get()[parent].q : QuatIdentity();
    // The parent's global rotation must be current here, since dividing it out makes the target
    // local. The end bone's own global is not written.
    local.m_X.Get()[node].q = QuatNormalize(QuatMul(QuatConjugate(parentRotation), target));
    MoveEndBoneTwist(human, local, scratch, middle, end, 0.05f);
}

void SolveHumanIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr)
        return;
    IKPass pass{ human, *skeleton, local, global };
    float w[4];
    // The solvers blend by these weights, and values outside 0 to 1 would overshoot.
    for (int32_t k = 0; k < 4; ++k)
        w[k] = std::clamp(pose.m_LookAtWeight[k], 0.0f, 1.0f);
    float4 target = pose.m_LookAtPosition;
    if (pass.Mapped(kHead) && pass.Mapped(kSpine))
    {
        if (w[0] > 0.0f)
            target = ClampLookAtPosition(human, local, global, target, w[0]);
        if (w[1] > 0.0f)
            LookWithBody(pass, target, w[1]);
        if (w[2] > 0.0f)
            LookWithHead(pass, target, w[2]);
        if (w[3] > 0.0f)
            LookWithEyes(pass, target, w[3]);
    }
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
        ReachGoalPosition(pass, pose.m_GoalArray[g], g);
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        if (!(goal.m_WeightR > 0.0f))
            continue;
        int32_t end = 0, top = 0, middle = 0;
        GetGoalBones(g, end, top, middle);
        if (!pass.Mapped(end))
            continue;
        const float wR = std::min(goal.m_WeightR, 1.0f);
        pass.Recompute(kHips, end);
        const float4 frame = pass.Frame(end);
        // A quaternion and its negation are the same rotation; taking the one nearer the current
        // frame keeps the blend on the short way round.
        const float4 wanted = Dot(goal.m_X.q, frame) < 0.0f ? -goal.m_X.q : goal.m_X.q;
        const float4 blended = QuatNormalize(frame + wR * (wanted - frame));
        const Axes* axes = GetNodeAxes(*skeleton, pass.NodeOf(end));
        // The goal rotation is given in the axes frame, so postQ is taken off again to get the
        // bone's own global rotation.
        ApplyGoalRotation(human, QuatNormalize(QuatMul(blended, QuatConjugate(axes != nullptr ? axes->m_PostQ : QuatIdentity()))), g, local, global, scratch);
    }
}
}
