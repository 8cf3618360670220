/*
 * Keeps a private copy of a pose and hands it out again on later evaluations. AllocateBindings
 * creates the buffer, CapturePose fills it when m_CaptureRequested is set, and EvaluatePose copies
 * it to the output until the next requested capture overwrites it. The buffer exists only while
 * the node is bound, so capture and evaluation both check m_Pose first.
 */
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"

using namespace motus;

AnimationPosePlayable::~AnimationPosePlayable()
{
    // A virtual call made here resolves to this class's own override, and the base destructor
    // could no longer reach it, so the buffer must be released at this point.
    DeallocateBindings();
}

void AnimationPosePlayable::AllocateBindings(const PlayableEvaluationSettings& settings)
{
    if (IsBound())
        return;
    m_Pose = CreatePoseBuffer(settings, GetAllocator());
    MarkBound();
}

void AnimationPosePlayable::DeallocateBindings()
{
    DestroyPlayableEvalOutput(m_Pose, GetAllocator());
    // The destructor runs this method again after an earlier unbind, so a pointer left set would
    // free the buffer twice.
    m_Pose = nullptr;
    AnimationPlayable::DeallocateBindings();
}

void AnimationPosePlayable::CapturePose(const PlayableEvaluationSettings& settings, const PlayableEvalOutput* pose)
{
    // The request is one-shot, but it is used up only by a real copy: with no pose or no buffer
    // yet it stays pending for a later pass.
    if (m_CaptureRequested && pose != nullptr && m_Pose != nullptr)
    {
        CopyPlayableEvalOutput(*pose, *m_Pose, settings.rootMotion, settings.humanoid, GetFullBodyMask());
        m_CaptureRequested = false;
    }
    AnimationPlayable::CapturePose(settings, pose);
}

void AnimationPosePlayable::EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output)
{
    PlayableEvalOutput& pose = *output.pose;
    if (m_Pose != nullptr)
    {
        const HumanPoseMask full = GetFullBodyMask();
        // Capture stores the full body, and the caller's human mask narrows the copy only on the
        // way out.
        CopyPlayableEvalOutput(*m_Pose, pose, settings.rootMotion, settings.humanoid, input.humanMask != nullptr ? *input.humanMask : full);
    }
    pose.m_FirstWord = settings.rootMotion ? 1 : 0;
    pose.m_SecondWord = settings.humanoid ? 1 : 0;
    // For a humanoid this replaces whatever foot-IK value the output held; otherwise the output's
    // value is left alone.
    if (settings.humanoid)
        output.footIK = m_FootIK;
}
