#pragma once
// What the state machine step drives and asks of the controller's playables,
// as narrow interfaces the animation playables implement: per motion set a
// mixer of the current state, the next state and the captured interrupted
// blend; per state a mixer of clip inputs whose last input is the default
// input; and the behaviour sender through which state machine messages
// reach the controller's behaviours.
#include <cstdint>

class AnimationClip;

namespace motus
{
struct StateMachineMemory;

// A clip playable's fields the step writes.
struct StateClipFields
{
    // Behaviour message bits of the clip's state; 128 is none.
    int32_t m_MessageMask = 128;
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    // The clip's own speed, the state's signed speed over the leaf's time
    // scale: its sign is the direction the clip plays.
    float m_Speed = 1.0f;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = false;
    bool m_WriteDefaultValues = true;
    uint32_t m_StateNameID = 0;
    uint32_t m_StatePathID = 0;
    uint32_t m_StateFullPathID = 0;
    uint32_t m_StateTagID = 0;
    bool m_Loop = false;
    const StateMachineMemory* m_Memory = nullptr;
    int32_t m_FirstEval = 0;
    // The state's record as its events carry it.
    float m_NormalizedTime = 0.0f;
    float m_StateDuration = 0.0f;
    float m_StateSpeed = 1.0f;
    float m_SpeedMultiplier = 1.0f;
};

// A state's mixer: clip inputs, then the default input last.
class IStateMixer
{
public:
    virtual uint32_t GetInputCount() const = 0;
    virtual void SetInputWeight(uint32_t input, float weight) = 0;
    virtual float GetInputWeight(uint32_t input) const = 0;
    // The fields of the clip playable at the input, null when the input
    // holds none.
    virtual StateClipFields* GetClipFields(uint32_t input) = 0;
    // The clip the input's playable plays (null: none).
    virtual AnimationClip* GetClip(uint32_t input) const = 0;
    // Binds a clip (null unbinds) to the input's playable, set only when it
    // changes; true when it changed.
    virtual bool BindClip(uint32_t input, AnimationClip* clip) = 0;
    // Inputs with a clip bound.
    virtual uint32_t CountConnectedInputs() const = 0;
    // Whether the default input served this evaluation.
    virtual void SetDefaultInputUsed(bool used) = 0;

protected:
    ~IStateMixer() = default;
};

// A motion set's mixer: input 0 the current state's mixer, input 1 the
// next state's, and the captured interrupted blend.
class IMotionSetMixer
{
public:
    virtual IStateMixer* GetCurrentStateMixer() = 0;
    virtual IStateMixer* GetNextStateMixer() = 0;
    virtual void SetInputWeight(uint32_t input, float weight) = 0;
    virtual float GetInputWeight(uint32_t input) const = 0;
    // Freezes the current blend as the interrupted input.
    virtual void CaptureInterruptedInput(bool ikOnFeet) = 0;
    virtual bool HoldsInterruptedInput() const = 0;
    virtual void SetInterruptedInputUsed() = 0;
    // Swaps the next state's mixer into the current place and drops the
    // interrupted input, once a transition is over.
    virtual void CleanupAfterTransition() = 0;

protected:
    ~IMotionSetMixer() = default;
};

// The controller's behaviours as the step reaches them.
class IStateMachineBehaviourSender
{
public:
    // False once a behaviour destroyed its animator: the step ends at once.
    virtual bool IsValid() const = 0;
    virtual bool IsActive() const = 0;
    // Messages are being held back for later.
    virtual bool IsHoldingBack() const = 0;
    virtual void SendStateMachineEnter(uint32_t fullPathID, int32_t layerIndex) = 0;
    virtual void SendStateMachineExit(uint32_t fullPathID, int32_t layerIndex) = 0;

protected:
    ~IStateMachineBehaviourSender() = default;
};
}
