/*
 * Moves twist between two neighbouring limb bones a and b while b's rotation relative to a's
 * parent stays the same. Both operations compose the chain into the scratch pose, save b's
 * composed rotation, rewrite a in the local pose, aim a's axis again and finally solve b from the
 * saved rotation. The saved values must be read before a is changed. The scratch rotations along
 * the chain are overwritten and carry nothing between calls.
 */
#include "Runtime/Animation/Motus/Avatar/LimbTwist.h"

#include <cmath>
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"

namespace motus
{
namespace
{
    // The nodes of a pair, the skeleton and a's parent; false when either
    // bone is absent or outside the poses.
    struct TwistPair
    {
        const Skeleton* skeleton = nullptr;
        int32_t a = -1;
        int32_t b = -1;
        int32_t parent = -1;

        // The nodes are checked against both the skeleton and the local pose. Equal pose counts
        // then make the same indices valid in scratch.
        bool Find(const Human& human, const SkeletonPose& local, const SkeletonPose& scratch, int32_t boneA, int32_t boneB)
        {
            skeleton = human.m_Skeleton.Get();
            a = GetHumanBoneNode(human, boneA);
            b = GetHumanBoneNode(human, boneB);
            if (skeleton == nullptr || a < 0 || b < 0)
                return false;
            const uint32_t count = skeleton->m_NodeCount;
            if (uint32_t(a) >= count || uint32_t(b) >= count || uint32_t(a) >= local.m_Count || uint32_t(b) >= local.m_Count
                || local.m_Count != scratch.m_Count)
                return false;
            parent = skeleton->m_Nodes.Get()[a].m_ParentIndex;
            return true;
        }

        // The rotations from a down to b relative to a's parent.
        void Compose(const SkeletonPose& local, SkeletonPose& scratch) const
        {
            // With identity at the parent, the chain starts as if a's parent were unrotated, which
            // keeps the rest of the body out of the result. A root bone has no parent slot to set.
            if (parent >= 0)
                scratch.m_X.Get()[parent].q = QuatIdentity();
            SkeletonRotationLocalToGlobalChain(*skeleton, local, scratch, b, a);
        }

        // b back at rotation s relative to a's parent.
        void RestoreB(SkeletonPose& local, SkeletonPose& scratch, float4 s) const
        {
            // Composed anew because a has changed since s was taken. Only b is then converted
            // back, against the new a: if a went from 0.6 to 0.3 rad of twist and s is 0.6, b gets
            // 0.3.
            Compose(local, scratch);
            scratch.m_X.Get()[b].q = s;
            SkeletonRotationGlobalToLocalChain(*skeleton, scratch, local, b, b);
        }
    };

    float4 NeutralRotation(const Axes* axes)
    {
        // The rotation that is identity in axes space: conj(PreQ) x (PreQ x conj(PostQ)) x PostQ
        // cancels out. A bone without axes uses plain identity.
        return axes != nullptr ? QuatNormalize(QuatMul(axes->m_PreQ, QuatConjugate(axes->m_PostQ))) : QuatIdentity();
    }
}

void ScaleBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t boneA, int32_t boneB, float share)
{
    TwistPair pair;
    if (!pair.Find(human, local, scratch, boneA, boneB))
        return;
    const Axes* axes = GetNodeAxes(*pair.skeleton, pair.a);
    if (axes == nullptr)
        return;
    pair.Compose(local, scratch);
    // Read before a is rewritten; it is the orientation RestoreB gives back to b.
    const float4 s = scratch.m_X.Get()[pair.b].q;
    // A copy, not a reference, because the aim below needs the old rotation after the slot has
    // been overwritten.
    const float4 old = local.m_X.Get()[pair.a].q;
    float4 muscles = GetBoneMusclesFromRotation(*pair.skeleton, local, pair.a);
    // Lane 0 is the twist: share 1 keeps all of it, share 0 removes it, and the other lanes stay.
    muscles[0] *= share;
    // A type-3 bone is rebuilt from its angles, the others from muscles.
    SetBoneRotationFromMuscles(*pair.skeleton, local, axes->m_Type == 3 ? MusclesToAngles(*axes, muscles) : muscles, pair.a);
    float4& rotation = local.m_X.Get()[pair.a].q;
    AimBoneAxis(*pair.skeleton, old, rotation, pair.a, rotation);
    pair.RestoreB(local, scratch, s);
}

void DistributeLimbTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    struct TwistCall
    {
        int32_t a;
        int32_t b;
        float Human::*share;
    };
    // Lower pairs come first, so twist that the upper arm passes to the forearm is not passed on
    // to the hand in the same call. Both sides read the same share through the member pointer.
    static const TwistCall kCalls[] = {
        { kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist },
        { kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist },
        { kRightLowerArm, kRightHand, &Human::m_ForeArmTwist },
        { kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist },
        { kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist },
        { kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist },
        { kRightLowerLeg, kRightFoot, &Human::m_LegTwist },
        { kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist },
    };
    for (const TwistCall& call : kCalls)
        ScaleBoneTwist(human, local, scratch, call.a, call.b, human.*call.share);
}

void MoveEndBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t boneA, int32_t boneB, float toleranceDegrees)
{
    TwistPair pair;
    if (!pair.Find(human, local, scratch, boneA, boneB))
        return;
    const Axes* endAxes = GetNodeAxes(*pair.skeleton, pair.b);
    if (endAxes == nullptr)
        return;
    // b's rotation in its axes space, identity when the bone is neutral, so that r[0] and r[3]
    // describe the twist alone.
    const float4 r = QuatNormalize(QuatMul(QuatMul(QuatConjugate(endAxes->m_PreQ), local.m_X.Get()[pair.b].q), endAxes->m_PostQ));
    const float w = std::fabs(r[3]) < 1e-6f ? 1e-6f : r[3];
    // The angle is 2 atan(x / w), turned into degrees. A 30 degree twist has x / w = tan 15 =
    // 0.268. Below the tolerance neither pose has been written yet.
    if (std::fabs(2.0f * std::atan(r[0] / w)) * 57.29578f < toleranceDegrees)
        return;
    pair.Compose(local, scratch);
    const float4 s = scratch.m_X.Get()[pair.b].q;
    const float4 old = local.m_X.Get()[pair.a].q;
    const float4 neutralA = NeutralRotation(GetNodeAxes(*pair.skeleton, pair.a));
    // Both bones are set neutral for a moment to measure the composed rotation of an untwisted
    // pair; both slots are rewritten below.
    local.m_X.Get()[pair.a].q = neutralA;
    local.m_X.Get()[pair.b].q = NeutralRotation(endAxes);
    pair.Compose(local, scratch);
    const float4 neutralS = scratch.m_X.Get()[pair.b].q;
    float4& rotation = local.m_X.Get()[pair.a].q;
    // Gives a the rotation that would bring a neutral b to s, so a takes over all of b's turn.
    // With identity neutrals and 30 degrees of twist on b, a becomes 30 degrees and RestoreB
    // leaves b at identity.
    rotation = QuatNormalize(QuatMul(QuatMul(s, QuatConjugate(neutralS)), neutralA));
    AimBoneAxis(*pair.skeleton, old, rotation, pair.a, rotation);
    pair.RestoreB(local, scratch, s);
}
}
