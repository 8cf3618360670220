/*
 * Turns a HumanPose into the local transforms of a skeleton. The root and goals are placed first,
 * then the placement pose's muscles turn the local pose, whose globals give the body transform
 * that the hips are measured against. A separate muscle pose, if given, turns the skeleton a
 * second time, translation offsets follow, and node 0 receives the root last. The global pose
 * passes data between these steps and does not match the final locals on return.
 */
#include "Runtime/Animation/Motus/Avatar/Retarget.h"

#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"

namespace motus
{
namespace
{
    // The bone each translation offset is measured in.
    const int32_t kTDoFReferenceBones[kHumanTDoFCount] = { kHips, kSpine, kChest, kUpperChest, kHips, kHips, kUpperChest, kUpperChest };


    // t scaled by the human, then under the avatar transform.
    xform PlaceInAvatar(xform x, float scale, const xform& avatarX)
    {
        // The human's scale touches the translation alone; rotation and x.s reach the product
        // unchanged.
        x.t = x.t * scale;
        return XformMul(avatarX, x);
    }

    // The muscles of missing bones folded, then all of them as rotations.
    void PoseSkeleton(const Human& human, HumanPose& pose, SkeletonPose& local)
    {
        // Folding has to come first, so that the skeleton is set from the folded values.
        FoldMissingBoneMuscles(human, pose);
        SetSkeletonFromHumanPose(human, local, pose);
    }
}

void ApplyHumanPoseToSkeleton(const Human& human, const HumanPose& placementPose, const HumanPose* musclePose, const xform& avatarX,
    HumanPose& output, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    // Without a skeleton, output, local and global keep what they held.
    if (skeleton == nullptr)
        return;
    // The muscle pose may be the caller's copy of the output: its goals are
    // taken before the output changes.
    HumanGoal goals[kHumanGoalCount];
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
        goals[g] = (musclePose != nullptr ? *musclePose : placementPose).m_GoalArray[g];
    CopyHumanPose(output, placementPose, false);
    const float scale = human.m_Scale;
    output.m_RootX = PlaceInAvatar(output.m_RootX, scale, avatarX);
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        xform& goal = output.m_GoalArray[g].m_X;
        goal = PlaceInAvatar(goals[g].m_X, scale, avatarX);
        if (g != kLeftFootGoal && g != kRightFootGoal)
            continue;
        // A foot without axes gets length 0, so its goal stays where it was placed.
        const Axes* axes = GetNodeAxes(*skeleton, GetHumanBoneNode(human, g == kLeftFootGoal ? kLeftFoot : kRightFoot));
        const float length = axes != nullptr ? axes->m_Length : 0.0f;
        goal.t += QuatRotate(goal.q, float4{ -length * avatarX.s[0] * goal.s[0], 0.0f, 0.0f, 0.0f });
    }
    // Without a reference pose the muscles are applied over whatever the caller left in local.
    if (const SkeletonPose* reference = human.m_SkeletonPose.Get())
        CopySkeletonPose(*reference, local);
    PoseSkeleton(human, output, local);
    SkeletonPoseLocalToGlobal(*skeleton, local, global);
    const xform body = GetBodyTransform(human, global);
    const int32_t hips = GetHumanBoneNode(human, kHips);
    if (PoseHasNode(local, hips) && PoseHasNode(global, hips))
    {
        // This is the hips' global transform seen from the body, so composing the root with it
        // brings the body, not the hips, onto the root. With unrotated bodies, a body at height
        // 1.0 and hips at 0.9 give a local height of -0.1.
        const xform& hipsGlobal = global.m_X.Get()[hips];
        xform& hipsLocal = local.m_X.Get()[hips];
        const float4 inverseBody = QuatConjugate(body.q);
        hipsLocal.t = QuatRotate(inverseBody, hipsGlobal.t - body.t);
        hipsLocal.q = QuatMul(inverseBody, hipsGlobal.q);
        hipsLocal.s = hipsGlobal.s;
    }
    if (musclePose != nullptr)
    {
        // This copy must leave the root and goals placed above as they are, because output.m_RootX
        // is still read below. The hips offset is not computed again after it.
        CopyHumanPose(output, *musclePose, true);
        PoseSkeleton(human, output, local);
    }
    if (human.m_HasTDoF)
        ApplyTranslationDoF(human, output, local, global);
    if (local.m_Count != 0)
        local.m_X.Get()[0] = output.m_RootX;
}

void ApplyTranslationDoF(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr)
        return;
    for (int32_t i = 0; i < kHumanTDoFCount; ++i)
    {
        const int32_t a = GetHumanBoneNode(human, GetTDoFBone(i));
        const int32_t b = GetHumanBoneNode(human, kTDoFReferenceBones[i]);
        // The last test guards m_Nodes, which is indexed by b below and has its own count.
        if (!PoseHasNode(local, a) || !PoseHasNode(local, b) || !PoseHasNode(global, a) || !PoseHasNode(global, b) || uint32_t(b) >= skeleton->m_NodeCount)
            continue;
        // Compose from b down to a in the space of b's parent.
        const int32_t parent = skeleton->m_Nodes.Get()[b].m_ParentIndex;
        // An identity parent makes the chain's results relative to b's parent, so the globals
        // above b need not be current.
        if (PoseHasNode(global, parent))
            global.m_X.Get()[parent] = xform();
        global.m_X.Get()[b] = local.m_X.Get()[b];
        SkeletonPoseLocalToGlobalChain(*skeleton, local, global, a, b);
        const xform& reference = global.m_X.Get()[b];
        const Axes* axes = GetNodeAxes(*skeleton, b);
        const float4 frame = QuatNormalize(QuatMul(reference.q, axes != nullptr ? axes->m_PostQ : QuatIdentity()));
        xform& moved = global.m_X.Get()[a];
        // The offset is scaled lane by lane before it is turned: 0.1 along x with human scale 2
        // and a reference scale of 1 moves the bone 0.2 along the frame's x axis.
        moved.t += QuatRotate(frame, pose.m_TDoFArray[i] * human.m_Scale * reference.s);
        // Passing a as both ends rewrites the local of a alone. The next entry rebuilds its chain
        // from local, so it sees this move.
        SkeletonPoseGlobalToLocalChain(*skeleton, global, local, a, a);
    }
}
}
