#pragma once
// The controller's state machine step drives the graph's mixers through
// the step's own narrow interfaces: a state's mixer (clip playables, then
// the default input last) and a layer's state machine mixer (current and
// next state mixers and the captured interrupted pose). These adapters
// give each mixer node those interfaces.
#include "Runtime/Animation/Controller/StateMachine/StateMachinePlayables.h"

class AnimationClipPlayable;
class AnimationMixerPlayable;
class AnimationStateMachineMixerPlayable;

class AnimationStateMixer final : public motus::IStateMixer
{
public:
    explicit AnimationStateMixer(AnimationMixerPlayable& mixer) : m_Mixer(mixer) {}

    uint32_t GetInputCount() const override;
    void SetInputWeight(uint32_t input, float weight) override;
    float GetInputWeight(uint32_t input) const override;
    motus::StateClipFields* GetClipFields(uint32_t input) override;
    AnimationClip* GetClip(uint32_t input) const override;
    bool BindClip(uint32_t input, AnimationClip* clip) override;
    uint32_t CountConnectedInputs() const override;
    void SetDefaultInputUsed(bool used) override { m_DefaultInputUsed = used; }

    bool IsDefaultInputUsed() const { return m_DefaultInputUsed; }

private:
    AnimationClipPlayable* ClipAt(uint32_t input) const;

    AnimationMixerPlayable& m_Mixer;
    bool m_DefaultInputUsed = false;
};

class AnimationMotionSetMixer final : public motus::IMotionSetMixer
{
public:
    explicit AnimationMotionSetMixer(AnimationStateMachineMixerPlayable& mixer) : m_Mixer(mixer) {}

    // Input 0, or while interrupted the interrupted state's mixer.
    motus::IStateMixer* GetCurrentStateMixer() override;
    motus::IStateMixer* GetNextStateMixer() override;
    void SetInputWeight(uint32_t input, float weight) override;
    float GetInputWeight(uint32_t input) const override;
    // The pose node takes input 0 and is asked to capture the blend.
    void CaptureInterruptedInput(bool ikOnFeet) override;
    bool HoldsInterruptedInput() const override;
    // The step weighs the pose input itself; nothing more to record.
    void SetInterruptedInputUsed() override {}
    void CleanupAfterTransition() override;

private:
    motus::IStateMixer* StateMixerAt(int32_t port) const;

    AnimationStateMachineMixerPlayable& m_Mixer;
};
