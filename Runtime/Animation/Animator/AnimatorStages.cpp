// The Animator's two frame stages. The prepare stage makes sure the
// animator is bound, evaluates the playables of its outputs into its pose
// buffer (several outputs laid over each other at their weights), fires the
// animation events its clips passed, sends the state messages and applies
// the frame's root motion (not while it is unseen in culling mode 2); the
// process stage, only while it is seen, writes the evaluated pose to the
// bound transforms and properties (a human's through its skeleton and the
// IK passes first), the transform changes dispatched in one
// pass. A recording animator records each written frame, and a replaying one
// evaluates a recorded frame instead of stepping its live state.
#include "Runtime/Animation/Animator/Animator.h"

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
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Player/Time/TimeManager.h"

void Animator::RunUpdatePass(int32_t pass)
{
    if (!GetEnabled() || !IsActive())
        return;
    if (pass == 0)
        PrepareStage();
    else
        ProcessStage();
}

float Animator::FrameDeltaTime(AnimationPlayable** source) const
{
    for (AnimationPlayableOutput* output : m_TargetOutputs)
        if (AnimationPlayable* root = output->FindRootAnimationPlayable())
        {
            if (source != nullptr)
                *source = root;
            PlayableGraph* graph = output->GetGraph();
            return graph != nullptr ? float(graph->GetLastDeltaTime()) : 0.0f;
        }
    if (source != nullptr)
        *source = nullptr;
    return 0.0f;
}

void Animator::PrepareStage()
{
    if (!EnsureInitialized() || (m_StateFlags & kSendingEvents) != 0)
        return;
    // Culled completely: nothing advances while unseen, unless the animator
    // still owes its first evaluation.
    if (!m_FirstEval && !IsVisible() && m_CullingMode == kCullingCompletely)
        return;
    EvaluateFrame();
    dynamic_array<ClipEventWindow> windows(kMemTempAlloc);
    for (AnimationPlayableOutput* output : m_TargetOutputs)
        if (AnimationPlayable* source = output->FindRootAnimationPlayable())
            source->CollectEventWindows(windows, 1.0f);
    // An event or a behaviour may unbind, disable or destroy the animator:
    // it stays until the scope ends, and the loops stop once it is unbound.
    DisallowImmediateDestroyScope keepObjects;
    m_StateFlags |= kSendingEvents;
    for (const ClipEventWindow& window : windows)
    {
        if (!IsInitialized())
            break;
        AnimationClip::FireAnimationEvents(window, *this);
    }
    m_StateFlags &= ~uint32_t(kSendingEvents);
    SendStateMessages(*this, kStateTransitionMessages);
    if (!IsInitialized())
        return;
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
        PrepareStage();
    ProcessStage();
}

void Animator::EvaluateOutputs(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output)
{
    dynamic_array<AnimationPlayable*> sources(kMemTempAlloc);
    dynamic_array<float> weights(kMemTempAlloc);
    for (AnimationPlayableOutput* target : m_TargetOutputs)
        if (AnimationPlayable* source = target->FindRootAnimationPlayable())
        {
            sources.push_back(source);
            weights.push_back(target->GetWeight());
        }
    if (sources.size() == 1)
    {
        sources[0]->EvaluatePose(settings, input, output);
        return;
    }
    // Several outputs: each pose is laid over the ones before at its
    // output's weight, as layers are.
    motus::PlayableEvalOutput& pose = *output.pose;
    SetValueArrayMask(*pose.m_ValuesMask, 1);
    const motus::HumanPoseMask fullBody = motus::GetFullBodyMask();
    for (size_t i = 0; i < sources.size(); ++i)
    {
        if (!(weights[i] > 0.0f))
            continue;
        ClearPoseBuffer(settings, *m_ClipBinding.outputPose);
        PlayableEvaluationOutput layer{ m_ClipBinding.outputPose, false };
        sources[i]->EvaluatePose(settings, input, layer);
        BlendLayerPose(settings, input, output, layer, false, m_ClipBinding.outputPose->m_FirstWord != 0, &fullBody, weights[i]);
        output.footIK = output.footIK || layer.footIK;
        pose.m_FirstWord |= m_ClipBinding.outputPose->m_FirstWord;
        pose.m_SecondWord |= m_ClipBinding.outputPose->m_SecondWord;
    }
    InvertValueArrayMask(*pose.m_ValuesMask);
}

void Animator::EvaluateFrame()
{
    AnimationPlayable* source = nullptr;
    m_EvaluationState.deltaTime = FrameDeltaTime(&source);
    m_PoseEvaluated = false;
    m_SkeletonPoseOutputReady = false;
    m_RootMotion = RootMotionValues();
    if (source == nullptr)
        return;
    const bool replaying = IsReplaying();
    if (replaying)
        m_EvaluationState.deltaTime = StepReplay(m_EvaluationState.deltaTime);
    RebindPlayables(false);
    const PlayableEvaluationSettings& settings = m_ClipBinding.settings;
    PlayableEvaluationInput input;
    input.state = &m_EvaluationState;
    PlayableEvaluationOutput output{ m_ClipBinding.pose, false };
    PreparePoseBuffer(settings, input, output);
    EvaluateOutputs(settings, input, output);
    FinalizePoseBuffer(settings, input, output);
    m_PoseEvaluated = true;
    m_FootIK = output.footIK;
    // A replayed frame keeps the recorded root placement.
    if (!replaying)
        DeriveRootMotion();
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

void Animator::ProcessStage()
{
    // Unseen animators in either culling mode write nothing.
    if (!IsInitialized() || !IsVisible() || !m_PoseEvaluated)
        return;
    Transform* root = GetGameObject()->FindTransform();
    const motus::ValueArray& values = *m_ClipBinding.pose->m_Values;
    m_StateFlags |= kWritingValues;
    WriteHumanPose();
    // The root's own curves were written with the root motion.
    if (m_HasTransformHierarchy)
        WriteTransformBindings(*m_ClipBinding.bound, values, root);
    else
        WriteExposedTransforms(values);
    root->SendPendingChanges(m_UpdateMode == kAnimationUpdatePhysics ? uint32_t(kChangedByAnimation) : 0u);
    WriteFloatCurves(*m_ClipBinding.bound, values);
    WritePPtrCurves(*m_ClipBinding.bound, values);
    m_StateFlags &= ~uint32_t(kWritingValues);
    if (m_RecorderMode == kRecorderRecord && m_Speed >= 0.0f)
        RecordFrame(m_EvaluationState.deltaTime);
    // A paused frame keeps the evaluation owed.
    if (m_EvaluationState.deltaTime != 0.0f)
        m_FirstEval = false;
}
