/*
 * Lets the state machine step act on graph mixers by passing each call on to the mixer node behind
 * the adapter. Weights and clips are not copied here, so what is read is the graph's current
 * state. Input nodes are recognised by their dynamic type, and a port with another kind of node,
 * or with none, yields null instead of an error.
 */
#include "Runtime/Animation/Playables/StateMachineMixerAdapters.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Playables/AnimationStateMachineMixerPlayable.h"

AnimationClipPlayable* AnimationStateMixer::ClipAt(uint32_t input) const
{
    // The range is checked while the index is unsigned, before the cast to the mixer's signed
    // port. A trailing default input that is no clip playable gives null through the cast below.
    if (input >= GetInputCount())
        return nullptr;
    return dynamic_cast<AnimationClipPlayable*>(m_Mixer.GetInput(int32_t(input)).playable);
}

uint32_t AnimationStateMixer::GetInputCount() const
{
    return uint32_t(m_Mixer.GetInputCount());
}

void AnimationStateMixer::SetInputWeight(uint32_t input, float weight)
{
    m_Mixer.SetInputWeight(int32_t(input), weight);
}

float AnimationStateMixer::GetInputWeight(uint32_t input) const
{
    return m_Mixer.GetInputWeight(int32_t(input));
}

motus::StateClipFields* AnimationStateMixer::GetClipFields(uint32_t input)
{
    AnimationClipPlayable* clip = ClipAt(input);
    return clip != nullptr ? &clip->m_StateFields : nullptr;
}

AnimationClip* AnimationStateMixer::GetClip(uint32_t input) const
{
    const AnimationClipPlayable* clip = ClipAt(input);
    return clip != nullptr ? clip->GetClip() : nullptr;
}

bool AnimationStateMixer::BindClip(uint32_t input, AnimationClip* clip)
{
    AnimationClipPlayable* playable = ClipAt(input);
    // False means nothing changed: the input takes no clip, or it already has this one and SetClip
    // is not run again.
    if (playable == nullptr || playable->GetClip() == clip)
        return false;
    playable->SetClip(clip);
    return true;
}

uint32_t AnimationStateMixer::CountConnectedInputs() const
{
    uint32_t count = 0;
    // Counts inputs that have a clip set, not graph connections: two clip playables with one clip
    // between them count as 1.
    for (uint32_t input = 0; input < GetInputCount(); ++input)
        count += GetClip(input) != nullptr ? 1 : 0;
    return count;
}

motus::IStateMixer* AnimationMotionSetMixer::StateMixerAt(int32_t port) const
{
    if (port < 0 || port >= m_Mixer.GetInputCount())
        return nullptr;
    AnimationMixerPlayable* mixer = dynamic_cast<AnimationMixerPlayable*>(m_Mixer.GetInput(port).playable);
    return mixer != nullptr ? &mixer->GetStateMixer() : nullptr;
}

motus::IStateMixer* AnimationMotionSetMixer::GetCurrentStateMixer()
{
    // While the pose node occupies port 0, the interrupted state's mixer is found at port 2. The
    // next state's mixer is read from port 1 in both cases.
    return StateMixerAt(m_Mixer.GetPoseInputIndex() == 0 ? 2 : 0);
}

motus::IStateMixer* AnimationMotionSetMixer::GetNextStateMixer()
{
    return StateMixerAt(1);
}

void AnimationMotionSetMixer::SetInputWeight(uint32_t input, float weight)
{
    m_Mixer.SetInputWeight(int32_t(input), weight);
}

float AnimationMotionSetMixer::GetInputWeight(uint32_t input) const
{
    return m_Mixer.GetInputWeight(int32_t(input));
}

void AnimationMotionSetMixer::CaptureInterruptedInput(bool ikOnFeet)
{
    // The interruption is set up first, then the pose node is asked for the capture. Without a
    // pose node of the expected type no capture is requested.
    m_Mixer.InterruptToPose(ikOnFeet);
    if (AnimationPosePlayable* pose = dynamic_cast<AnimationPosePlayable*>(m_Mixer.GetPoseInput()))
        pose->m_CaptureRequested = true;
}

bool AnimationMotionSetMixer::HoldsInterruptedInput() const
{
    return m_Mixer.GetPoseInputIndex() == 0;
}

void AnimationMotionSetMixer::CleanupAfterTransition()
{
    m_Mixer.CompleteTransition();
}
