/*
 * Carries an evaluated human pose onto the avatar's skeleton, and moves transforms between
 * skeleton poses and value arrays. The human steps build on each other: EvaluateHumanSkeleton
 * fills the workspace poses and requests the foot goals, EvaluateAvatarIK solves what is
 * requested, and WriteHumanToAvatarSkeleton copies the result out. They share the workspace's
 * human poses and output.m_HumanPose, while AvatarMemory keeps the feet for the next evaluation.
 * The transfers at the end stand apart from these steps and skip any component without a valid
 * binding.
 */
#include "Runtime/Animation/Motus/Avatar/AvatarSteps.h"

#include <cmath>
#include "Runtime/Animation/Motus/Avatar/HumanIK.h"
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/Avatar/LimbTwist.h"
#include "Runtime/Animation/Motus/Avatar/Retarget.h"

namespace motus
{
namespace
{
    float StepLength3(float4 v)
    {
        return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }

    // What the human steps share: the human and the workspace's poses.
    bool HumanPoses(const AvatarConstant& constant, const AvatarEvalWorkspace& workspace, const AvatarEvalOutput& output)
    {
        // In the IK step pose 0 holds local transforms and pose 1 the global ones. The write step
        // then reuses pose 1 as its working copy. Pose 2 is handed to the IK solver and the twist
        // step.
        return AvatarHasHuman(constant) && workspace.m_HumanPoses[0] != nullptr && workspace.m_HumanPoses[1] != nullptr
            && workspace.m_HumanPoses[2] != nullptr && output.m_HumanPose != nullptr && output.m_RetargetPose != nullptr;
    }

    // Only the weights are cleared. Goal transforms and hint positions stay, so FootGoalStep can
    // still read the animated goal and switch it on by its weights.
    void ClearIKRequests(HumanPose& pose)
    {
        pose.m_LookAtWeight = float4{ 0.0f, 0.0f, 0.0f, 0.0f };
        for (HumanGoal& goal : pose.m_GoalArray)
        {
            goal.m_WeightT = 0.0f;
            goal.m_WeightR = 0.0f;
            goal.m_HintWeightT = 0.0f;
        }
    }

    bool IKRequested(const HumanPose& pose)
    {
        for (int32_t k = 0; k < 4; ++k)
            if (pose.m_LookAtWeight[k] > 0.0f)
                return true;
        for (const HumanGoal& goal : pose.m_GoalArray)
            if (goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f || goal.m_HintWeightT > 0.0f)
                return true;
        return false;
    }

    // A speed limit of at most low holds still, above high it doubles.
    float FootLimit(float limit, float low, float high)
    {
        if (limit <= low)
            return 0.0f;
        // With low 0.1 and high 1.0, a limit of 0.05 gives 0, 0.3 stays 0.3, 1.0 stays 1.0 and 1.2
        // becomes 2.4.
        return limit > high ? 2.0f * limit : limit;
    }

    // Where a limited foot may get to: from the stored foot toward the
    // animated goal at no more than the foot's and the root's speeds.
    xform LimitedFoot(const xform& stored, const xform& goal, const xform& root, const AvatarMemory& memory, float dt, float linearSpeed,
        float angularSpeed)
    {
        xform next = goal;
        const float4 move = goal.t - stored.t;
        const float distance = StepLength3(move);
        next.t = stored.t;
        // A foot already at its goal needs a speed of zero, and dividing by that below would give
        // NaN.
        if (distance > 0.0f)
        {
            // Requires dt above zero, which FootGoalStep checks before the call. For a distance of
            // 0.05, dt 0.1 and a limit of 0.3 the needed speed is 0.5, so the foot covers 0.3 /
            // 0.5 of the way, 0.03. A limit above the needed speed gives a factor of 1, so the
            // foot cannot overshoot.
            const float needed = distance / dt;
            // The root's speed is added so that a foot keeps up with a moving body. With both
            // nearly at rest the sum stays at or below 0.1 and the foot does not move at all.
            const float limit = FootLimit(StepLength3(root.t - memory.m_AvatarX.t) / dt + linearSpeed, 0.1f, 1.0f);
            next.t = stored.t + move * (std::fmin(needed, limit) / needed);
        }
        // The turn is measured from the stored rotation, so the shortened turn must be multiplied
        // onto the right of stored.q.
        const float4 turn = RootMotionRotationVector(QuatMul(QuatConjugate(stored.q), goal.q));
        const float angle = StepLength3(turn);
        next.q = stored.q;
        if (angle > 0.0f)
        {
            const float needed = angle / dt;
            const float rootTurn = StepLength3(RootMotionRotationVector(QuatMul(QuatConjugate(memory.m_AvatarX.q), root.q)));
            // The bounds are 10 and 100 degrees per second in radians.
            const float limit = FootLimit(rootTurn / dt + angularSpeed, 0.17453292f, 1.7453293f);
            const float4 v = turn * (std::fmin(needed, limit) / needed);
            // For a turn v about one axis, (tan(v/2), 1) normalizes to (sin(v/2), cos(v/2)), the
            // unit quaternion of that turn.
            const float4 u = QuatNormalize(float4{ std::tan(v[0] * 0.5f), std::tan(v[1] * 0.5f), std::tan(v[2] * 0.5f), 1.0f });
            next.q = QuatMul(stored.q, u);
        }
        next.s = goal.s;
        return next;
    }


    bool BindingIn(const SkeletonValueBindings& bindings, int32_t binding)
    {
        return binding >= 0 && uint32_t(binding) < bindings.m_Count;
    }

    // The node's transform from the values where bound, else fallback.
    xform TransformFromValues(const ValueArray& values, const SkeletonValueBinding& binding, const xform& fallback)
    {
        // Each component is decided on its own: a binding of { 2, -1, -1 } takes the position from
        // entry 2 and leaves the other two as in the fallback.
        xform x = fallback;
        if (binding.m_Position >= 0 && uint32_t(binding.m_Position) < values.m_PositionCount)
            x.t = values.m_PositionValues.Get()[binding.m_Position];
        if (binding.m_Quaternion >= 0 && uint32_t(binding.m_Quaternion) < values.m_QuaternionCount)
            x.q = values.m_QuaternionValues.Get()[binding.m_Quaternion];
        if (binding.m_Scale >= 0 && uint32_t(binding.m_Scale) < values.m_ScaleCount)
            x.s = values.m_ScaleValues.Get()[binding.m_Scale];
        return x;
    }

    void TransformToValues(const xform& x, const SkeletonValueBinding& binding, ValueArray& values)
    {
        if (binding.m_Position >= 0 && uint32_t(binding.m_Position) < values.m_PositionCount)
            values.m_PositionValues.Get()[binding.m_Position] = x.t;
        if (binding.m_Quaternion >= 0 && uint32_t(binding.m_Quaternion) < values.m_QuaternionCount)
            values.m_QuaternionValues.Get()[binding.m_Quaternion] = x.q;
        if (binding.m_Scale >= 0 && uint32_t(binding.m_Scale) < values.m_ScaleCount)
            values.m_ScaleValues.Get()[binding.m_Scale] = x.s;
    }

    // Visits node and its ancestors below stopNode (or up to the root),
    // ancestors first. Parents come before their children, so a chain is
    // never longer than the node count.
    template<class Visit>
    void ForChainTopDown(const Skeleton& skeleton, int32_t node, int32_t stopNode, Visit visit)
    {
        const uint32_t count = skeleton.m_NodeCount;
        uint32_t depth = 0;
        // Counts the nodes to visit. The bound on depth ends the walk even if the parent links
        // never reach a root. A negative node, or one equal to stopNode, gives depth 0 and no
        // visit.
        for (int32_t n = node; n >= 0 && uint32_t(n) < count && n != stopNode && depth <= count; n = skeleton.m_Nodes.Get()[n].m_ParentIndex)
            ++depth;
        for (uint32_t d = depth; d-- > 0;)
        {
            int32_t n = node;
            // Walks up again from node for each visit, which needs no buffer but takes quadratic
            // time in the depth. With parents { -1, 0, 1, 2 }, node 3 and stop 1, depth is 2: one
            // step up visits node 2, then none visits node 3.
            for (uint32_t k = 0; k < d; ++k)
                n = skeleton.m_Nodes.Get()[n].m_ParentIndex;
            visit(n);
        }
    }
}

void EvaluateHumanSkeleton(const AvatarConstant& constant, const AvatarInputState& input, AvatarEvalOutput& output, AvatarMemory& memory,
    AvatarEvalWorkspace& workspace, bool retargetCopy)
{
    if (!HumanPoses(constant, workspace, output))
        return;
    const xform root = memory.m_AvatarX;
    HumanPose musclePose;
    ConstructHumanPose(musclePose);
    // With retargetCopy the human pose becomes the retarget pose and no muscle pose is passed.
    // Otherwise the retarget pose is used as it already stands, and the human pose is copied aside
    // because the call below also receives the original.
    if (retargetCopy)
        *output.m_RetargetPose = *output.m_HumanPose;
    else
        musclePose = *output.m_HumanPose;
    ApplyHumanPoseToSkeleton(*constant.m_Human, *output.m_RetargetPose, retargetCopy ? nullptr : &musclePose, root, *output.m_HumanPose,
        *workspace.m_HumanPoses[0], *workspace.m_HumanPoses[1]);
    // Must come before the foot goals, whose weights it would otherwise reset to zero.
    ClearIKRequests(*output.m_HumanPose);
    if (input.m_FootGoals)
    {
        FootGoalStep(kLeftFootGoal, constant, input, memory, workspace, output);
        FootGoalStep(kRightFootGoal, constant, input, memory, workspace, output);
    }
}

void FootGoalStep(int32_t side, const AvatarConstant& constant, const AvatarInputState& input, AvatarMemory& memory,
    const AvatarEvalWorkspace& workspace, AvatarEvalOutput& output)
{
    if (!AvatarHasHuman(constant) || output.m_HumanPose == nullptr || (side != kLeftFootGoal && side != kRightFootGoal))
        return;
    const bool left = side == kLeftFootGoal;
    HumanGoal& goal = output.m_HumanPose->m_GoalArray[side];
    // A reference, so the limited foot written below goes straight into the memory that the next
    // evaluation starts from.
    xform& stored = left ? memory.m_LeftFootX : memory.m_RightFootX;
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    // A paused evaluation (no time) has no speed to limit by: the goal
    // keeps its animated transform, as on the first evaluation.
    const float dt = input.m_DeltaTime;
    if (input.m_FootHold && !memory.m_FirstEval && dt > 0.0f)
    {
        const RootMotionFrame* frame = output.m_RootMotion;
        // Without a root motion frame both foot speeds count as zero, and only the root's movement
        // lets the foot move.
        const float linear = frame != nullptr ? (left ? frame->m_LeftFootLinearSpeed : frame->m_RightFootLinearSpeed) : 0.0f;
        const float angular = frame != nullptr ? (left ? frame->m_LeftFootAngularSpeed : frame->m_RightFootAngularSpeed) : 0.0f;
        const xform next = LimitedFoot(stored, goal.m_X, workspace.m_RootX, memory, dt, linear, angular);
        stored = next;
        goal.m_X = next;
    }
    const Human& human = *constant.m_Human;
    // The left foot goes toward negative z and the right toward positive. A scale of 2 and a
    // spacing of 0.1 give -0.2 and 0.2, turned by the goal's rotation after any limiting and
    // scaled by the avatar.
    const float k = (left ? -1.0f : 1.0f) * human.m_Scale * human.m_FeetSpacing;
    goal.m_X.t += memory.m_AvatarX.s * QuatRotate(goal.m_X.q, float4{ 0.0f, 0.0f, k, 0.0f });
}

void EvaluateAvatarIK(const AvatarConstant& constant, AvatarEvalOutput& output, AvatarMemory& memory, AvatarEvalWorkspace& workspace,
    bool recomputeHints)
{
    if (!HumanPoses(constant, workspace, output))
        return;
    HumanPose& pose = *output.m_HumanPose;
    const Human& human = *constant.m_Human;
    const bool ik = IKRequested(pose);
    SkeletonPose& local = *workspace.m_HumanPoses[0];
    SkeletonPose& global = *workspace.m_HumanPoses[1];
    // The root is replaced before the conversion to global, so that the hints and the solver work
    // from the pose's current root.
    if (local.m_Count != 0)
        local.m_X.Get()[0] = pose.m_RootX;
    if (ik || recomputeHints)
    {
        SkeletonPoseLocalToGlobal(*human.m_Skeleton, local, global);
        // Hints are taken from the pose before it is solved, and are in place when the solver
        // receives the goals.
        if (recomputeHints)
            for (int32_t g = 0; g < kHumanGoalCount; ++g)
                pose.m_GoalArray[g].m_HintT = GetLimbHintPosition(human, global, g);
        if (ik)
            SolveHumanIK(human, pose, local, global, *workspace.m_HumanPoses[2]);
    }
    // Stored even when nothing was solved, since the next limited FootGoalStep measures its
    // movement from these transforms.
    memory.m_LeftFootX = pose.m_GoalArray[kLeftFootGoal].m_X;
    memory.m_RightFootX = pose.m_GoalArray[kRightFootGoal].m_X;
    // Requests last for one solve, so a repeated call without new weights solves nothing.
    ClearIKRequests(pose);
}

void WriteHumanToAvatarSkeleton(const AvatarConstant& constant, AvatarEvalOutput& output, const AvatarMemory& memory,
    AvatarEvalWorkspace& workspace)
{
    if (!HumanPoses(constant, workspace, output) || output.m_SkeletonPose == nullptr)
        return;
    const Human& human = *constant.m_Human;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton* avatarSkeleton = constant.m_AvatarSkeleton.Get();
    SkeletonPose& solved = *workspace.m_HumanPoses[1];
    // The twist and the space changes below work on this copy, which leaves the local pose in
    // workspace pose 0 as the IK step left it.
    CopySkeletonPose(*workspace.m_HumanPoses[0], solved);
    DistributeLimbTwist(human, solved, *workspace.m_HumanPoses[2]);
    SkeletonPose& avatar = *output.m_SkeletonPose;
    // Avatar nodes that no human node maps to keep this pose, and it is also what remains when the
    // check below returns early.
    if (const SkeletonPose* avatarPose = constant.m_AvatarSkeletonPose.Get())
        CopySkeletonPose(*avatarPose, avatar);
    const int32_t root = constant.m_HumanToAvatarCount != 0 ? constant.m_HumanToAvatar.Get()[0] : -1;
    if (avatarSkeleton == nullptr || !PoseHasNode(avatar, root) || solved.m_Count < 2 || uint32_t(root) >= avatarSkeleton->m_NodeCount)
        return;
    avatar.m_X.Get()[root] = memory.m_AvatarX;
    // Node 1 of the human (its hips' parent chain) and avatar node r in one
    // space, the human root copied across, back to local and copied again.
    SkeletonPoseLocalToGlobalChain(humanSkeleton, solved, solved, 1, 0);
    SkeletonPoseLocalToGlobalChain(*avatarSkeleton, avatar, avatar, root, 0);
    avatar.m_X.Get()[root] = solved.m_X.Get()[0];
    SkeletonPoseGlobalToLocalChain(humanSkeleton, solved, solved, 1, 0);
    SkeletonPoseGlobalToLocalChain(*avatarSkeleton, avatar, avatar, root, 0);
    avatar.m_X.Get()[root] = solved.m_X.Get()[0];
    // Comes last because the avatar root chain had to be settled first. The map gives the avatar
    // node for each human node.
    ScatterSkeletonPose(solved, avatar, constant.m_HumanToAvatarCount, constant.m_HumanToAvatar.Get());
}

void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
    const SkeletonValueBindings& bindings, SkeletonPose& pose, const int32_t* skip, int32_t firstNode)
{
    for (uint32_t n = firstNode > 0 ? uint32_t(firstNode) : 0; n < skeleton.m_NodeCount && n < pose.m_Count && n < defaultPose.m_Count; ++n)
    {
        // A skipped or unbound node keeps what the pose already held; it is not reset to the
        // default. The skip table needs an entry for every node visited.
        if ((skip != nullptr && skip[n] != -1) || n >= bindings.m_Count)
            continue;
        pose.m_X.Get()[n] = TransformFromValues(values, bindings.m_Bindings[n], defaultPose.m_X.Get()[n]);
    }
}

void SkeletonPoseFromValuesAlongChain(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
    const SkeletonValueBindings& bindings, const int32_t* nodeToBinding, SkeletonPose& pose, int32_t node, int32_t stopNode)
{
    ForChainTopDown(skeleton, node, stopNode, [&](int32_t n) {
        // The map is read without a bounds check, so it must cover every node of the chain. Here
        // the default pose is indexed by binding, while SkeletonPoseFromValues indexes it by node.
        const int32_t binding = nodeToBinding[n];
        if (!BindingIn(bindings, binding) || !PoseHasNode(pose, n) || !PoseHasNode(defaultPose, binding))
            return;
        pose.m_X.Get()[n] = TransformFromValues(values, bindings.m_Bindings[binding], defaultPose.m_X.Get()[binding]);
    });
}

void ValuesFromSkeletonPoseAlongChain(const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonValueBindings& bindings,
    const int32_t* nodeToBinding, ValueArray& values, int32_t node, int32_t stopNode)
{
    ForChainTopDown(skeleton, node, stopNode, [&](int32_t n) {
        const int32_t binding = nodeToBinding[n];
        // Nodes without a binding leave the values alone, as do single components bound to -1.
        if (BindingIn(bindings, binding) && PoseHasNode(pose, n))
            TransformToValues(pose.m_X.Get()[n], bindings.m_Bindings[binding], values);
    });
}

void ValuesFromSkeletonPose(uint32_t count, const SkeletonPose& pose, const SkeletonValueBindings& bindings, ValueArray& values)
{
    for (uint32_t n = 0; n < count && n < pose.m_Count && n < bindings.m_Count; ++n)
        TransformToValues(pose.m_X.Get()[n], bindings.m_Bindings[n], values);
}
}
