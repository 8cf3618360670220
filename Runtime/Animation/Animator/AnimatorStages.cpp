// The Animator's two frame stages over every animator of a phase. The
// prepare stage makes sure each animator is bound, then one job per
// animator evaluates the playables of its outputs into its pose buffer
// (several outputs laid over each other at their weights), derives the root
// motion and collects the animation events its clips passed; on the main
// thread the events fire, the state messages go out and the root motion is
// applied (not while it is unseen in culling mode 2). The process stage,
// only for the animators seen, puts a human's pose onto its skeleton and
// solves it (jobs), runs the IK passes (main thread), writes the poses to
// the bound transforms (one job per transform hierarchy, so no two jobs
// write one hierarchy), then the properties, and dispatches the transform
// changes in one pass per animator. A recording animator records each
// written frame, and a replaying one evaluates a recorded frame instead of
// stepping its live state.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include "Runtime/Animation/Animator/AnimatorStageJobs.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/Avatar/AvatarSteps.h"
#include "Runtime/Animation/Motus/Math/CoreMathConversions.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayMask.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
Animator* StageTarget(const AnimationPlayableOutput& output)
{
    return static_cast<Animator*>(output.GetTargetAnimator());
}

// The delta time of the first output's graph frame; 0 for none.
float StageDeltaTime(const dynamic_array<AnimationPlayableOutput*>& outputs)
{
    const PlayableGraph* graph = outputs.empty() ? nullptr : outputs[0]->GetGraph();
    return graph != nullptr ? float(graph->GetLastDeltaTime()) : 0.0f;
}

// A grouped write: the list and where each of its groups starts.
struct AnimatorGroupedWrite
{
    const AnimatorStageJobList* list;
    dynamic_array<uint32_t> groupStarts{ kMemTempAlloc };
};

void RunGroupedWrite(AnimatorGroupedWrite& write, void (*function)(void*, uint32_t))
{
    RunStageJobs(*write.list, uint32_t(write.groupStarts.size() - 1), function, &write);
}
}

void Animator::RunUpdatePass(int32_t pass)
{
    // The animator's outputs with a source are the stage's list, copied:
    // binding may add its own output to it. It binds first, as the prepare
    // stage binds the targets of outputs without a source.
    if (pass == 0 && GetEnabled() && IsActive())
        EnsureInitialized();
    const dynamic_array<AnimationPlayableOutput*> outputs(m_TargetOutputs);
    if (pass == 0)
        FirstUpdatePass(outputs);
    else
        SecondUpdatePass(outputs);
}

AnimationOutputStage Animator::GetUpdateStage(int32_t pass) const
{
    return pass == 0 ? &Animator::FirstUpdatePass : &Animator::SecondUpdatePass;
}

bool Animator::TakesPartInStage(bool process)
{
    if (!GetEnabled() || !IsActive() || !EnsureInitialized())
        return false;
    // Unseen animators in either culling mode write nothing; culled
    // completely, nothing advances while unseen, unless the animator still
    // owes its first evaluation.
    if (process)
        return IsVisible() && m_PoseEvaluated;
    return m_FirstEval || IsVisible() || m_CullingMode != kCullingCompletely;
}

void Animator::BuildStageJobs(const dynamic_array<AnimationPlayableOutput*>& outputs, bool process, AnimatorStageJobList& list)
{
    for (AnimationPlayableOutput* output : outputs)
    {
        Animator* animator = StageTarget(*output);
        AnimationPlayable* source = output->FindRootAnimationPlayable();
        if (animator == nullptr || source == nullptr || !animator->TakesPartInStage(process))
            continue;
        Transform* root = animator->GetGameObject()->FindTransform();
        if (root == nullptr)
            continue;
        // The jobs only read and write the hierarchy: it is there first.
        root->EnsureHierarchy();
        list.Add(*animator, root->GetHierarchyInternal(), animator->m_TargetOutputs.size() > 1, AnimatorOutputPair{ output->GetWeight(), source }, !process);
    }
}

void Animator::FirstUpdatePass(const dynamic_array<AnimationPlayableOutput*>& outputs)
{
    const float deltaTime = StageDeltaTime(outputs);
    const TimeManager* time = GetTimeManager();
    const float unscaledDeltaTime = time != nullptr ? time->GetUnscaledDeltaTime() : deltaTime;
    for (AnimationPlayableOutput* output : outputs)
        if (Animator* animator = StageTarget(*output); animator != nullptr && output->FindRootAnimationPlayable() == nullptr)
            animator->EnsureInitialized();
    AnimatorStageJobList list;
    BuildStageJobs(outputs, false, list);
    for (const AnimatorStageJob& job : list.jobs)
        job.animator->BeginPrepareJob(deltaTime, unscaledDeltaTime);
    RunStageJobs(list, uint32_t(list.jobs.size()), &Animator::PrepareJob, &list);
    // The playables the jobs bound again get their senders.
    for (const AnimatorStageJob& job : list.jobs)
        job.animator->AttachBehaviourSenders();
    // An event, a message or a move may unbind, disable or destroy an
    // animator: it stays until the scope ends, and each step skips an
    // animator once it is unbound.
    DisallowImmediateDestroyScope keepObjects;
    for (const AnimatorStageJob& job : list.jobs)
        if (job.animator->IsInitialized())
            job.animator->SendPrepareMessages(job);
    for (const AnimatorStageJob& job : list.jobs)
        if (job.animator->IsInitialized())
            job.animator->FinishPrepare();
}

void Animator::BeginPrepareJob(float deltaTime, float unscaledDeltaTime)
{
    m_EvaluationState.deltaTime = m_UpdateMode == kAnimationUpdateUnscaledTime ? unscaledDeltaTime : deltaTime;
    m_PoseEvaluated = false;
    m_SkeletonPoseOutputReady = false;
    m_RootMotion = RootMotionValues();
    // A skinned mesh may still read the last pose.
    if (!m_JobFence.IsEmpty())
        WaitForJobFence(m_JobFence);
    if (m_Human.memory != nullptr)
        m_Human.memory->m_SkeletonPoseOutputReady = false;
    if (IsReplaying())
        m_EvaluationState.deltaTime = StepReplay(m_EvaluationState.deltaTime);
}

void Animator::PrepareJob(void* list, uint32_t index)
{
    const AnimatorStageJob& job = static_cast<AnimatorStageJobList*>(list)->jobs[index];
    job.animator->EvaluatePrepareJob(job);
}

void Animator::EvaluatePrepareJob(const AnimatorStageJob& job)
{
    // Dirty or unbound playables bind again first.
    BindPlayableTrees(false);
    const PlayableEvaluationSettings& settings = m_ClipBinding.settings;
    PlayableEvaluationInput input;
    input.state = &m_EvaluationState;
    PlayableEvaluationOutput output{ m_ClipBinding.pose, false };
    PreparePoseBuffer(settings, input, output);
    EvaluatePairs(job, settings, input, output);
    FinalizePoseBuffer(settings, input, output);
    m_PoseEvaluated = true;
    m_FootIK = output.footIK;
    // A replayed frame keeps the recorded root placement.
    if (!IsReplaying())
        DeriveRootMotion();
    if ((m_StateFlags & kSendingEvents) == 0)
        for (const AnimatorOutputPair& pair : *job.pairs)
            pair.source->CollectEventWindows(*job.events, 1.0f);
}

void Animator::EvaluatePairs(const AnimatorStageJob& job, const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input,
    PlayableEvaluationOutput& output)
{
    const dynamic_array<AnimatorOutputPair>& pairs = *job.pairs;
    if (pairs.size() == 1)
    {
        pairs[0].source->EvaluatePose(settings, input, output);
        return;
    }
    // Several outputs: each pose is laid over the ones before at its
    // output's weight, as layers are.
    motus::PlayableEvalOutput& pose = *output.pose;
    SetValueArrayMask(*pose.m_ValuesMask, 1);
    const motus::HumanPoseMask fullBody = motus::GetFullBodyMask();
    for (const AnimatorOutputPair& pair : pairs)
    {
        if (!(pair.weight > 0.0f))
            continue;
        ClearPoseBuffer(settings, *m_ClipBinding.outputPose);
        PlayableEvaluationOutput layer{ m_ClipBinding.outputPose, false };
        pair.source->EvaluatePose(settings, input, layer);
        BlendLayerPose(settings, input, output, layer, false, m_ClipBinding.outputPose->m_FirstWord != 0, &fullBody, pair.weight);
        output.footIK = output.footIK || layer.footIK;
        pose.m_FirstWord |= m_ClipBinding.outputPose->m_FirstWord;
        pose.m_SecondWord |= m_ClipBinding.outputPose->m_SecondWord;
    }
    InvertValueArrayMask(*pose.m_ValuesMask);
}

void Animator::SendPrepareMessages(const AnimatorStageJob& job)
{
    m_StateFlags |= kSendingEvents;
    for (const ClipEventWindow& window : *job.events)
    {
        if (!IsInitialized())
            break;
        AnimationClip::FireAnimationEvents(window, *this);
    }
    m_StateFlags &= ~uint32_t(kSendingEvents);
    SendStateMessages(*this, kStateTransitionMessages);
}

void Animator::FinishPrepare()
{
    ApplyRootMotion();
    // The frame's messages are out: a state entered on the first evaluated
    // frame is only updated from now on.
    for (const std::unique_ptr<AnimatorBehaviourSender>& sender : m_BehaviourSenders)
        if (AnimatorControllerPlayable* playable = sender->GetPlayable(); playable != nullptr && IsInitialized())
            playable->MarkFirstEvalSeen();
    if (!IsVisible() && m_EvaluationState.deltaTime != 0.0f)
        m_FirstEval = false;
}

void Animator::CatchUpOnceSeen(bool owed)
{
    const TimeManager* time = GetTimeManager();
    if (!IsAddedToManager() || time == nullptr || time->GetDeltaTime() == 0.0f || !m_Graph.IsValid() || !EnsureInitialized() ||
        m_ControllerPlayable == nullptr)
        return;
    // Culled completely, it has not prepared while unseen either.
    if (m_CullingMode == kCullingCompletely || owed)
        RunUpdatePass(0);
    RunUpdatePass(1);
}

void Animator::SecondUpdatePass(const dynamic_array<AnimationPlayableOutput*>& outputs)
{
    AnimatorStageJobList all;
    BuildStageJobs(outputs, true, all);
    AnimatorStageJobList human;
    int32_t passes = 0;
    for (const AnimatorStageJob& job : all.jobs)
    {
        job.animator->m_TransformsNeedWriting = true;
        passes = std::max(passes, job.animator->IKPassCount());
        if (job.animator->HasHumanPose())
            human.jobs.push_back(job);
    }
    all.SortByHierarchy();
    human.SortByHierarchy();
    AnimatorGroupedWrite allWrite{ &all };
    AnimatorGroupedWrite humanWrite{ &human };
    all.FindGroups(allWrite.groupStarts);
    human.FindGroups(humanWrite.groupStarts);
    const uint32_t humans = uint32_t(human.jobs.size());
    RunStageJobs(human, humans, &Animator::PoseHumanJob, &human);
    RunStageJobs(human, humans, &Animator::SolveHumanJob, &human);
    RunGroupedWrite(humanWrite, &Animator::WriteGroupJob);
    // A script or a behaviour may unbind, disable or destroy an animator:
    // it stays until the scope ends.
    DisallowImmediateDestroyScope keepObjects;
    for (int32_t pass = 0; pass < passes && humans != 0; ++pass)
    {
        for (const AnimatorStageJob& job : human.jobs)
            job.animator->StepIKPass(pass);
        RunStageJobs(human, humans, &Animator::SolveHumanJob, &human);
        RunGroupedWrite(humanWrite, &Animator::WriteGroupJob);
    }
    RunGroupedWrite(allWrite, &Animator::WriteGroupJob);
    for (const AnimatorStageJob& job : all.jobs)
        job.animator->FinishProcess();
}

void Animator::PoseHumanJob(void* list, uint32_t index)
{
    static_cast<AnimatorStageJobList*>(list)->jobs[index].animator->PoseHuman();
}

void Animator::SolveHumanJob(void* list, uint32_t index)
{
    static_cast<AnimatorStageJobList*>(list)->jobs[index].animator->SolveHuman();
}

void Animator::WriteGroupJob(void* write, uint32_t group)
{
    const AnimatorGroupedWrite& grouped = *static_cast<AnimatorGroupedWrite*>(write);
    for (uint32_t i = grouped.groupStarts[group]; i < grouped.groupStarts[group + 1]; ++i)
        grouped.list->jobs[i].animator->WriteTransforms();
}

void Animator::WriteTransforms()
{
    if (!m_TransformsNeedWriting || !IsInitialized() || !m_PoseEvaluated)
        return;
    m_TransformsNeedWriting = false;
    const motus::ValueArray& values = *m_ClipBinding.pose->m_Values;
    if (m_HasTransformHierarchy)
    {
        if (HasHumanPose())
            WriteHumanSkeleton(m_Human);
        // The root's own curves were written with the root motion.
        WriteTransformBindings(*m_ClipBinding.bound, values, GetGameObject()->FindTransform());
    }
    else
        WriteExposedTransforms(values);
    if (m_Human.memory != nullptr)
        m_Human.memory->m_SkeletonPoseOutputReady = true;
}

void Animator::WriteExposedTransforms(const motus::ValueArray& values, bool solvedHuman)
{
    const motus::Skeleton* skeleton = m_AvatarConstant != nullptr ? m_AvatarConstant->m_AvatarSkeleton.Get() : nullptr;
    const motus::SkeletonPose* defaultPose = m_AvatarConstant != nullptr ? m_AvatarConstant->m_AvatarSkeletonPose.Get() : nullptr;
    const AnimatorBindings* bound = m_ClipBinding.bound;
    if (m_Exposed == nullptr || m_ExposedLocalPose == nullptr || m_ExposedGlobalPose == nullptr || skeleton == nullptr || defaultPose == nullptr ||
        bound == nullptr || bound->valueBinding == nullptr)
        return;
    motus::SkeletonPose& local = *m_ExposedLocalPose;
    motus::SkeletonPose& global = *m_ExposedGlobalPose;
    // The nodes a human drives stand as its solved skeleton has them; the
    // values fill the others.
    const motus::SkeletonPose* solved = solvedHuman && m_Human.IsBound() ? m_Human.output->m_SkeletonPose : nullptr;
    motus::CopySkeletonPose(solved != nullptr ? *solved : *defaultPose, local);
    const motus::SkeletonValueBindings slots{ bound->valueBinding->nodeSlots, bound->valueBinding->nodeCount };
    motus::SkeletonPoseFromValues(*skeleton, *defaultPose, values, slots, local, solved != nullptr ? m_AvatarConstant->m_AvatarToHuman.Get() : nullptr, 0);
    // Otherwise the root is where the animator stands.
    if (local.m_Count > 0 && solved == nullptr)
        local.m_X.Get()[0] = m_AvatarX;
    // The global pose is in world space: each exposed child is placed
    // relative to the animator's own placement.
    motus::SkeletonPoseLocalToGlobal(*skeleton, local, global);
    for (uint32_t i = 0; i < m_Exposed->count; ++i)
    {
        const ExposedTransform& entry = m_Exposed->entries[i];
        if (entry.transform == nullptr || !motus::PoseHasNode(global, entry.avatarIndex))
            continue;
        const motus::xform x = motus::XformRelativeTo(m_AvatarX, global.m_X.Get()[entry.avatarIndex]);
        entry.transform->SetLocalPositionWithoutNotification(motus::ToVector3(x.t));
        entry.transform->SetLocalRotationWithoutNotification(motus::ToQuaternion(motus::QuatNormalize(x.q)));
        if (bound->exposedScaleFlags != nullptr && i < bound->exposedCount && bound->exposedScaleFlags[i] != 0)
            entry.transform->SetLocalScaleWithoutNotification(motus::ToVector3(x.s));
    }
    m_SkeletonPoseOutputReady = true;
}

void Animator::FinishProcess()
{
    GameObject& gameObject = *GetGameObject();
    if (!gameObject.IsActive())
        return;
    m_StateFlags |= kWritingValues;
    if (IsInitialized() && m_PoseEvaluated)
    {
        WriteFloatCurves(*m_ClipBinding.bound, *m_ClipBinding.pose->m_Values);
        WritePPtrCurves(*m_ClipBinding.bound, *m_ClipBinding.pose->m_Values);
    }
    if (Transform* root = gameObject.FindTransform())
        root->SendPendingChanges(m_UpdateMode == kAnimationUpdatePhysics ? uint32_t(kChangedByAnimation) : 0u);
    if (m_RecorderMode == kRecorderRecord && m_Speed >= 0.0f && IsInitialized())
        RecordFrame(m_EvaluationState.deltaTime);
    m_StateFlags &= ~uint32_t(kWritingValues);
    // A paused frame keeps the evaluation owed.
    if (m_EvaluationState.deltaTime != 0.0f)
        m_FirstEval = false;
}
