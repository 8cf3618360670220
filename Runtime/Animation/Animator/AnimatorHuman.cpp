/*
 * Carries a human avatar's evaluated pose onto its skeleton and from there to the bone transforms.
 * The records are created once per avatar; then each frame poses, solves and writes in that order,
 * every step reading what the former left in the output, memory and workspace. The workspace's IK
 * flag links the steps: posing sets it, and while it is off both solving and writing do nothing.
 * With unbound records, as a generic avatar has, all three steps return at once.
 */
#include "Runtime/Animation/Animator/AnimatorHuman.h"

#include "Runtime/Animation/Binding/SkeletonBindings.h"
#include "Runtime/Animation/Motus/Avatar/AvatarSteps.h"
#include "Runtime/Animation/Motus/Math/Xform.h"

bool CreateAnimatorHumanRecords(AnimatorHumanRecords& records, const motus::AvatarConstant& avatar, Transform* bonesRoot,
    motus::memory::Allocator& allocator)
{
    DestroyAnimatorHumanRecords(records, allocator);
    // Success with empty records: callers must ask IsBound, not the return value, whether there is
    // a human to pose.
    if (!motus::AvatarHasHuman(avatar))
        return true;
    records.input = motus::CreateAvatarInputState(allocator);
    records.memory = motus::CreateAvatarMemory(allocator);
    records.output = motus::CreateAvatarEvalOutput(avatar, true, allocator);
    records.workspace = motus::CreateAvatarEvalWorkspace(avatar, allocator);
    if (bonesRoot != nullptr)
        records.bones = CreateSkeletonBindings(*bonesRoot, avatar, allocator);
    // Missing bones count as a failure only when a root was given; without one, null bones are the
    // expected result.
    if (records.input == nullptr || records.memory == nullptr || records.output == nullptr || records.workspace == nullptr ||
        (bonesRoot != nullptr && records.bones == nullptr))
    {
        DestroyAnimatorHumanRecords(records, allocator);
        return false;
    }
    return true;
}

void DestroyAnimatorHumanRecords(AnimatorHumanRecords& records, motus::memory::Allocator& allocator)
{
    DestroySkeletonBindings(records.bones, allocator);
    motus::DestroyAvatarEvalWorkspace(records.workspace, allocator);
    motus::DestroyAvatarEvalOutput(records.output, allocator);
    motus::DestroyAvatarMemory(records.memory, allocator);
    motus::DestroyAvatarInputState(records.input, allocator);
    // Clearing the pointers makes IsBound false and a repeated release harmless to the records
    // already freed.
    records = AnimatorHumanRecords();
}

// The evaluated pose is copied into the output's own pose, so goals set there later during an IK
// pass do not alter the source.
void PoseHumanSkeleton(const motus::AvatarConstant& avatar, AnimatorHumanRecords& records, const motus::HumanPose& evaluated,
    const motus::xform& avatarX, float deltaTime, bool firstEvaluation, bool retargetCopy)
{
    if (!records.IsBound() || records.output->m_HumanPose == nullptr)
        return;
    *records.output->m_HumanPose = evaluated;
    // The step below takes its time, placement and first-evaluation state from the records, so
    // these must be stored before the call.
    records.input->m_DeltaTime = deltaTime;
    records.memory->m_AvatarX = avatarX;
    records.memory->m_FirstEval = firstEvaluation;
    records.workspace->m_RootX = avatarX;
    // Every human animator solves and writes its skeleton, whatever number
    // of outputs feeds it: without the step its bones would never move.
    records.workspace->m_IKEnabled = true;
    motus::EvaluateHumanSkeleton(avatar, *records.input, *records.output, *records.memory, *records.workspace, retargetCopy);
}

// May run several times in a frame, once after posing and again after an IK pass has changed the
// goals.
void SolveHumanSkeleton(const motus::AvatarConstant& avatar, AnimatorHumanRecords& records)
{
    if (!records.IsBound() || !records.workspace->m_IKEnabled)
        return;
    // The goals are solved on the human skeleton first, because the next call carries that result
    // over to the avatar's skeleton.
    motus::EvaluateAvatarIK(avatar, *records.output, *records.memory, *records.workspace, records.workspace->m_RecomputeGoals);
    motus::WriteHumanToAvatarSkeleton(avatar, *records.output, *records.memory, *records.workspace);
    motus::SkeletonPose* pose = records.output->m_SkeletonPose;
    const motus::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // Without bone transforms the pose is left as solved, and the shift of the root's children
    // below is skipped.
    if (records.bones == nullptr || pose == nullptr || skeleton == nullptr || pose->m_Count == 0)
        return;
    // The node the human's root maps to takes the body's placement. When
    // that is the avatar's root, whose transform keeps its own placement
    // (only root motion moves it), the root's children take the body into
    // their local placement instead.
    if (avatar.m_HumanToAvatarCount != 0 && avatar.m_HumanToAvatar.Get()[0] == 0)
    {
        // The body's offset from the avatar's root: without rotation or scale, a root at (10, 0,
        // 0) and a body at (10, 1, 0) give (0, 1, 0).
        const motus::xform body = motus::XformRelativeTo(records.memory->m_AvatarX, pose->m_X.Get()[0]);
        for (uint32_t node = 1; node < pose->m_Count && node < skeleton->m_NodeCount; ++node)
            if (skeleton->m_Nodes.Get()[node].m_ParentIndex == 0)
                pose->m_X.Get()[node] = motus::XformMul(body, pose->m_X.Get()[node]);
    }
}

void WriteHumanSkeleton(const AnimatorHumanRecords& records)
{
    // The flag is tested only after IsBound, since unbound records have no workspace to read.
    const motus::SkeletonPose* pose = records.IsBound() && records.workspace->m_IKEnabled ? records.output->m_SkeletonPose : nullptr;
    // Starting at node 1 leaves the root's transform alone; if the body maps to that node, its
    // placement already sits in the children.
    if (records.bones != nullptr && pose != nullptr && pose->m_Count != 0)
        WriteSkeletonPose(*records.bones, *pose, 1);
}
