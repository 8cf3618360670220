// The clip playable's evaluation: the clip sampled at the playable's time
// (and at the previous time when the pose carries motion), the samples
// written into the pose's values, the motion between the two samples, the
// human pose, and the additive and loop-blend corrections. Scratch lives in
// "TempJobAlloc" memory for one evaluation, so a worker job may run it.
#include <cstring>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/Evaluation/ClipRootMotion.h"
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTime.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTransforms.h"
#include "Runtime/Animation/Clips/Evaluation/ClipValues.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayBlend.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/GenericRootMotion.h"
#include "Runtime/Animation/Playables/PoseBuffer.h"

using namespace motus;

// One evaluation's sampling: the normalised times, the motion input, the
// cycle position of the current sample and the two sample buffers.
struct ClipSampleStep
{
    ClipMotionInput motion;
    float cyclePosition = 0.0f;
    ClipValueBuffer* current = nullptr;
    ClipValueBuffer* previous = nullptr;
    // The loop start and stop values, when the evaluation made them.
    ValueArray* loopStart = nullptr;
    ValueArray* loopStop = nullptr;
    // The evaluation's scratch memory.
    memory::Allocator* scratch = nullptr;
};

namespace
{
// Loop start, loop stop and reference values of one evaluation.
struct ClipReferenceArrays
{
    ValueArray* start = nullptr;
    ValueArray* stop = nullptr;
    ValueArray* reference = nullptr;

    bool Create(const ValueArrayConstant* constant, memory::Allocator& allocator)
    {
        start = CreateValueArray(constant, allocator);
        stop = CreateValueArray(constant, allocator);
        reference = CreateValueArray(constant, allocator);
        return start != nullptr && stop != nullptr && reference != nullptr;
    }
    void Destroy(memory::Allocator& allocator)
    {
        DestroyValueArray(start, allocator);
        DestroyValueArray(stop, allocator);
        DestroyValueArray(reference, allocator);
    }
};

float ClipTimeAt(const ClipMuscleConstant& constant, float normalized, bool negative, float cycleOffset, float speed, float& cyclePosition)
{
    float cycleCount = 0.0f;
    return NormalizeClipTime(constant.m_LoopTime, cyclePosition, cycleCount, negative, normalized, constant.m_StartTime, constant.m_StopTime,
        constant.m_CycleOffset + cycleOffset, speed);
}

// The reference human pose of an additive clip: its reference pose values
// when it has them, else its start values; mirrored with the clip.
void AdditiveReferenceHumanPose(const ClipMuscleConstant& constant, HumanPose& reference)
{
    if (constant.m_ValueArrayReferencePoseCount != 0 && !constant.m_ValueArrayReferencePose.IsNull())
    {
        ClipValueBuffer values;
        values.m_Values = const_cast<float*>(constant.m_ValueArrayReferencePose.Get());
        values.m_Count = constant.m_ValueArrayReferencePoseCount;
        HumanPoseFromClipValues(constant, values, reference);
    }
    else
        HumanPoseFromClipStart(constant, constant.m_ValueArrayDelta.Get(), constant.m_ValueArrayDeltaCount, reference);
    if (constant.m_Mirror)
        MirrorHumanPose(reference);
}

void ComposeWithReference(HumanPose& pose, const xform& referenceX)
{
    xform& root = pose.m_RootX;
    root.t = referenceX.t + QuatRotate(referenceX.q, root.t * referenceX.s);
    root.q = QuatMul(referenceX.q, root.q);
    root.s = referenceX.s * root.s;
}

// The frame's motion transform with the whole cycles of its time counted,
// as a match target's are: a target past a loop's end lies that many
// cycles of motion ahead, not back at the loop's start.
xform MotionWithCycles(const ClipMuscleConstant& constant, const ClipMotionInput& input, const RootMotionFrame& frame)
{
    if (!constant.m_LoopTime || input.m_AccumulateCycles)
        return frame.m_MotionX;
    const ClipCycle cycle =
        NormalizedClipCycle(true, input.m_Time < 0.0f, input.m_Time, constant.m_CycleOffset + input.m_CycleOffset, input.m_Speed);
    return AdvanceByCycles(frame.m_MotionX, frame.m_StartX, frame.m_StopX, WholeCycles(cycle.m_Count), 0.0f);
}

// Where the clip carries the matched part by the match's target time,
// relative to where the frame leaves the motion transform: the motion
// transform itself, or for a human (targets 1 to 5) the body or one of the
// four goals of the pose the clip gives at that time, carried by it.
xform MatchTargetX(const ClipMuscleConstant& constant, ClipSamplingMemory& sampling, const ClipSampleStep& step, const PlayableEvaluationState& state,
    const RootMotionFrame& frame, bool human)
{
    const float targetTime = state.targetNormalizedTime;
    const bool negative = step.motion.m_Time < 0.0f;
    memory::Allocator& allocator = *step.scratch;
    // The motion transform at the target time, sampled as the current time
    // is, in a frame of its own that moves no further.
    ClipMotionInput at = step.motion;
    at.m_Time = at.m_PreviousTime = negative ? -targetTime : targetTime;
    at.m_AccumulateCycles = true;
    float position = 0.0f;
    const float time = ClipTimeAt(constant, at.m_Time, negative, at.m_CycleOffset, at.m_Speed, position);
    ClipValueBuffer* values = CreateClipValueBuffer(*constant.m_Clip, allocator);
    if (values == nullptr)
        return xform();
    SampleClipValues(*constant.m_Clip, time, sampling, *values);
    RootMotionFrame target;
    InitRootMotionFrame(target);
    ExtractClipRootMotion(constant, at, *values, *values, target, human);
    xform targetX = target.m_MotionX;
    if (human && state.targetIndex >= kMatchBodyTarget && state.targetIndex < kMatchFirstGoalTarget + kHumanGoalCount)
    {
        HumanPose pose;
        HumanPoseFromClip(constant, at, *values, target, pose);
        const int32_t goal = state.targetIndex - kMatchFirstGoalTarget;
        targetX = XformMul(targetX, goal < 0 ? pose.m_RootX : pose.m_GoalArray[goal].m_X);
    }
    DestroyClipValueBuffer(values, allocator);
    return XformRelativeTo(MotionWithCycles(constant, step.motion, frame), targetX);
}
}

void AnimationClipPlayable::EvaluateUnbound(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input,
    PlayableEvaluationOutput& output) const
{
    PlayableEvalOutput& pose = *output.pose;
    if (pose.m_ValuesMask != nullptr)
        SetValueArrayMask(*pose.m_ValuesMask, m_WriteDefaults ? 0 : 1);
    if (!m_WriteDefaults && input.writeDefaultsSource != nullptr && pose.m_Values != nullptr)
        CopyValueArray(*input.writeDefaultsSource, *pose.m_Values);
    if (HasMotion(settings))
        ResetPlayableEvalOutput(pose, settings.humanoid);
}

void AnimationClipPlayable::EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output)
{
    PlayableEvalOutput& pose = *output.pose;
    pose.m_SecondWord |= m_ClipWritesHuman ? 1 : 0;
    pose.m_FirstWord |= m_ClipWritesRoot ? 1 : 0;
    output.footIK = output.footIK || m_ApplyFootIK;
    if (m_Memory.constant == nullptr || pose.m_Values == nullptr || pose.m_ValuesMask == nullptr)
    {
        EvaluateUnbound(settings, input, output);
        return;
    }
    const ClipMuscleConstant& constant = *m_Memory.constant;
    const Clip& clip = *constant.m_Clip;
    const bool motion = HasMotion(settings) && pose.m_RootMotion != nullptr;
    const double length = m_Clip->GetLength();

    ClipSampleStep step;
    step.motion.m_Time = length != 0.0 ? float(GetTime() / length) : 0.0f;
    step.motion.m_PreviousTime = length != 0.0 ? float(double(m_PreviousTime) / length) : 0.0f;
    step.motion.m_Speed = m_SpeedMultiplier;
    step.motion.m_Mirror = m_Mirror;
    step.motion.m_CycleOffset = m_CycleOffset;
    step.motion.m_AccumulateCycles = input.accumulateCycles;
    step.motion.m_RemoveStartOffset = true;
    const bool negative = step.motion.m_Time < 0.0f;

    memory::MotusAllocator temp(kMemTempJobAlloc);
    step.scratch = &temp;
    step.current = CreateClipValueBuffer(clip, temp);
    if (motion)
    {
        step.previous = CreateClipValueBuffer(clip, temp);
        float previousPosition = 0.0f;
        const float previousTime = ClipTimeAt(constant, step.motion.m_PreviousTime, negative, m_CycleOffset, m_SpeedMultiplier, previousPosition);
        if (step.previous != nullptr)
            SampleClipValues(clip, previousTime, *m_Memory.clipMemory, *step.previous);
    }
    const float currentTime = ClipTimeAt(constant, step.motion.m_Time, negative, m_CycleOffset, m_SpeedMultiplier, step.cyclePosition);
    if (step.current == nullptr || (motion && step.previous == nullptr))
    {
        DestroyClipValueBuffer(step.current, temp);
        DestroyClipValueBuffer(step.previous, temp);
        EvaluateUnbound(settings, input, output);
        return;
    }
    SampleClipValues(clip, currentTime, *m_Memory.clipMemory, *step.current);
    if (motion)
    {
        step.motion.m_RemoveStartOffset = m_RemoveStartOffset;
        ExtractClipRootMotion(constant, step.motion, *step.previous, *step.current, *pose.m_RootMotion, settings.humanoid);
    }

    const bool fromLowerLayers = !m_WriteDefaults && !input.additive && input.writeDefaultsSource != nullptr;
    const ValueArray* defaults = fromLowerLayers ? input.writeDefaultsSource : EffectiveDefaultValues(settings, input);
    if (defaults != nullptr)
        ClipValuesToValueArray(*defaults, constant, *step.current, *m_Memory.binding, settings.intTableStride, *pose.m_Values, *pose.m_ValuesMask,
            m_WriteDefaults ? 0 : 1);

    const bool loopBlend = constant.m_LoopTime && constant.m_LoopBlend;
    ClipReferenceArrays references;
    const bool haveReferences = (input.additive || loopBlend) && references.Create(settings.valueConstant, temp);
    if (haveReferences)
        ClipStartStopReferenceValues(constant, *m_Memory.binding, *pose.m_ValuesMask, *references.start, *references.stop, *references.reference);

    if (haveReferences)
    {
        step.loopStart = references.start;
        step.loopStop = references.stop;
    }
    if (motion)
        EvaluateMotion(settings, input, output, step);
    if (haveReferences && input.additive)
        SubtractValueArray(*references.reference, *pose.m_Values, *pose.m_ValuesMask);
    if (haveReferences && loopBlend)
        AddValueArrayAdditive(*references.start, *references.stop, *pose.m_Values, *pose.m_ValuesMask, step.cyclePosition);

    references.Destroy(temp);
    DestroyClipValueBuffer(step.current, temp);
    DestroyClipValueBuffer(step.previous, temp);
}

void AnimationClipPlayable::EvaluateMotion(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input,
    PlayableEvaluationOutput& output, const ClipSampleStep& step) const
{
    PlayableEvalOutput& pose = *output.pose;
    RootMotionFrame& frame = *pose.m_RootMotion;
    const ClipMuscleConstant& constant = *m_Memory.constant;
    if (settings.humanoid && pose.m_HumanPose != nullptr)
    {
        HumanPose& human = *pose.m_HumanPose;
        HumanPoseFromClip(constant, step.motion, *step.current, frame, human);
        if (input.additive)
        {
            HumanPose reference;
            AdditiveReferenceHumanPose(constant, reference);
            ComposeWithReference(human, frame.m_MotionX);
            SubtractHumanPose(human, human, reference);
            for (HumanGoal& goal : human.m_GoalArray)
                goal.m_X = xform();
            InitRootMotionFrame(frame);
        }
        if (pose.m_SecondHumanPose != nullptr)
            *pose.m_SecondHumanPose = human;
    }
    else if (settings.avatar != nullptr && settings.avatar->m_RootMotionNodeIndex != -1)
    {
        if (input.additive)
            InitRootMotionFrame(frame);
        else if (settings.rootMotionBindings != nullptr)
            ExtractGenericRootMotion(*settings.avatar, *settings.rootMotionBindings, frame, *pose.m_Values, step.loopStart, step.loopStop,
                constant.m_LoopTime && constant.m_LoopBlend && step.loopStart != nullptr);
    }

    const bool gravityBound = settings.gravityWeightIndex >= 0 && uint32_t(settings.gravityWeightIndex) < pose.m_Values->m_FloatCount &&
                              uint32_t(settings.gravityWeightIndex) < pose.m_ValuesMask->m_FloatCount &&
                              pose.m_ValuesMask->m_FloatValues.Get()[settings.gravityWeightIndex] != 0;
    if (gravityBound)
        frame.m_GravityWeight = pose.m_Values->m_FloatValues.Get()[settings.gravityWeightIndex];
    else if (settings.humanoid || (settings.avatar != nullptr && settings.avatar->m_RootMotionNodeIndex != -1))
        frame.m_GravityWeight = constant.m_LoopBlendPositionY ? 1.0f : 0.0f;
    else
        frame.m_GravityWeight = 1.0f;

    if (input.state == nullptr || !input.state->keepRootMotionUnscaled)
    {
        frame.m_LinearVelocity = frame.m_LinearVelocity * frame.m_DeltaTime;
        frame.m_AngularVelocity = frame.m_AngularVelocity * frame.m_DeltaTime;
    }

    // Last: an additive clip's target is seen from its reset frame.
    if (input.state != nullptr && input.state->targetIndex != -1)
        frame.m_TargetX = MatchTargetX(constant, *m_Memory.clipMemory, step, *input.state, frame, settings.humanoid);
}
