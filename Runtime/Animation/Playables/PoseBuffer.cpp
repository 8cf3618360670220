/*
 * Takes a pose buffer through one evaluation: created to fit the settings, cleared, filled, then
 * completed with defaults and per-second motion. The values mask links the steps, and its meaning
 * flips on the way: after clearing, 1 marks a written entry, and after finishing, 1 marks an entry
 * that was not written. Layer blending uses the second meaning for its destination. Finishing must
 * run once per cleared buffer, since a second run would invert the mask back and divide the motion
 * again.
 */
#include "Runtime/Animation/Playables/PoseBuffer.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayBlend.h"

using namespace motus;

const ValueArray* EffectiveDefaultValues(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input)
{
    // The input's own defaults win over the settings'. Both may be null, so callers test the
    // result.
    return input.defaultValues != nullptr ? input.defaultValues : settings.defaultValues;
}

PlayableEvalOutput* CreatePoseBuffer(const PlayableEvaluationSettings& settings, memory::Allocator& allocator)
{
    return CreatePlayableEvalOutput(settings.valueConstant, settings.rootMotion, settings.humanoid, settings.noSecondHumanPose, allocator);
}

void ClearPoseBuffer(const PlayableEvaluationSettings& settings, PlayableEvalOutput& pose)
{
    if (pose.m_ValuesMask != nullptr)
        SetValueArrayMask(*pose.m_ValuesMask, 0);
    if (HasMotion(settings))
        ResetPlayableEvalOutput(pose, settings.humanoid);
}

void PreparePoseBuffer(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput&, PlayableEvaluationOutput& output)
{
    ClearPoseBuffer(settings, *output.pose);
}

void FinalizePoseBuffer(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output)
{
    PlayableEvalOutput& pose = *output.pose;
    if (pose.m_ValuesMask != nullptr)
    {
        // Inverting turns the unwritten entries into 1, which selects them for the masked copy
        // below; written entries become 0 and keep their values.
        InvertValueArrayMask(*pose.m_ValuesMask);
        if (const ValueArray* defaults = EffectiveDefaultValues(settings, input); defaults != nullptr && pose.m_Values != nullptr)
            CopyValueArrayMasked(*defaults, *pose.m_Values, *pose.m_ValuesMask);
    }
    if (!HasMotion(settings) || pose.m_RootMotion == nullptr || input.state == nullptr)
        return;
    RootMotionFrame& frame = *pose.m_RootMotion;
    // Stored before the early return, so a frame left unscaled still tells which time its motion
    // covers.
    frame.m_DeltaTime = input.state->deltaTime;
    if (input.state->keepRootMotionUnscaled)
        return;
    const float4 zero = { 0.0f, 0.0f, 0.0f, 0.0f };
    const float dt = frame.m_DeltaTime;
    // Up to here the fields hold the motion of the whole update: 0.1 over 0.02 seconds becomes 5
    // per second.
    frame.m_LinearVelocity = dt != 0.0f ? frame.m_LinearVelocity / dt : zero;
    frame.m_AngularVelocity = dt != 0.0f ? frame.m_AngularVelocity / dt : zero;
}

namespace
{
// The layer's human mask: bits 60 and 61 (the hands' finger values) only
// where the avatar's human has that hand.
HumanPoseMask LayerHumanMask(const PlayableEvaluationSettings& settings, const HumanPoseMask& mask)
{
    HumanPoseMask result = mask;
    const Human* human = settings.avatar != nullptr ? settings.avatar->m_Human.Get() : nullptr;
    const bool left = human != nullptr && human->m_HasLeftHand;
    const bool right = human != nullptr && human->m_HasRightHand;
    // word1 starts at bit 32, so shifts 28 and 29 are bits 60 and 61. Without an avatar or human
    // both are cleared.
    result.word1 &= ~((left ? 0u : 1u << 28) | (right ? 0u : 1u << 29));
    return result;
}
}

void BlendLayerPose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& destination,
    const PlayableEvaluationOutput& source, bool additive, bool blendRootMotion, const HumanPoseMask* mask, float w)
{
    const HumanPoseMask full = GetFullBodyMask();
    // The layer's mask comes first, then the input's, then the full body. m may refer to the local
    // above, which therefore has to stay alive for the whole function.
    const HumanPoseMask& m = mask != nullptr ? *mask : (input.humanMask != nullptr ? *input.humanMask : full);
    // Foot IK stays on once a blended layer asks for it, whatever that layer's weight.
    destination.footIK = destination.footIK || source.footIK;
    PlayableEvalOutput& d = *destination.pose;
    const PlayableEvalOutput& s = *source.pose;
    const ValueArray* defaults = EffectiveDefaultValues(settings, input);
    // Missing defaults skip only the generic values; root motion and human poses are still blended
    // below.
    if (defaults != nullptr && d.m_Values != nullptr && s.m_Values != nullptr && d.m_ValuesMask != nullptr && s.m_ValuesMask != nullptr)
        BlendValueArrayLayer(*defaults, *s.m_Values, *s.m_ValuesMask, additive, *d.m_Values, *d.m_ValuesMask, w);
    if (!additive && HasMotion(settings) && d.m_RootMotion != nullptr && s.m_RootMotion != nullptr)
        BlendRootMotionFrame(*d.m_RootMotion, *s.m_RootMotion, settings.rootMotion && blendRootMotion, settings.humanoid, m, w);
    if (!settings.humanoid || d.m_HumanPose == nullptr || s.m_HumanPose == nullptr)
        return;
    const HumanPoseMask humanMask = LayerHumanMask(settings, m);
    // The second human pose needs a buffer on both sides and bit 0 of the mask; trimming the hands
    // changes word1 only, so it has no effect on this test.
    const bool second = d.m_SecondHumanPose != nullptr && s.m_SecondHumanPose != nullptr && (humanMask.word0 & 1u) != 0;
    if (additive)
    {
        AddHumanPoseAdditive(*d.m_HumanPose, *s.m_HumanPose, humanMask, w);
        if (second)
            AddHumanPoseAdditive(*d.m_SecondHumanPose, *s.m_SecondHumanPose, humanMask, w);
        return;
    }
    BlendHumanPose(*d.m_HumanPose, *s.m_HumanPose, humanMask, w);
    if (second)
        BlendHumanPose(*d.m_SecondHumanPose, *s.m_SecondHumanPose, humanMask, w);
}
