#pragma once
// One state machine layer's three-input blend: input 0 the current state's
// mixer, input 1 the next state's during a transition, and the pose node
// that holds a captured interrupted blend at the pose input index (2, or 0
// while the layer blends out of an interrupted transition). Its layout
// changes never count as changed inputs.
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"

class AnimationPosePlayable;

class AnimationStateMachineMixerPlayable : public AnimationMixerPlayable
{
public:
    explicit AnimationStateMachineMixerPlayable(int32_t playableKind) : AnimationMixerPlayable(playableKind) {}

    bool IsScriptClass(const ScriptClass* klass) const override;

    // The node at input (index XOR 1).
    Playable* GetStateMixer(int32_t index) const;
    Playable* GetPoseInput() const;
    // The next state's mixer becomes the current one and the old current
    // one is emptied; after an interruption the pose node returns to input
    // 2 with its foot-IK flag cleared.
    void CompleteTransition();
    // The pose node takes input 0 (with the foot-IK flag) and the
    // interrupted current state's mixer input 2.
    void InterruptToPose(bool footIK);
    // Brings the layout in line with a replaced state machine memory.
    void SyncTransitionLayout(bool interrupted, bool footIK);

    int32_t GetPoseInputIndex() const { return m_PoseInputIndex; }
    // The node as a state machine's motion set mixer.
    AnimationMotionSetMixer& GetMotionSetMixer() { return m_MotionSetMixer; }

private:
    Playable* InputNode(int32_t port) const;
    // Connects node to port, leaving both inputs-changed flags at 0.
    void Reconnect(Playable* node, int32_t port);
    AnimationPosePlayable* PoseNode() const;

    int32_t m_PoseInputIndex = 2;
    AnimationMotionSetMixer m_MotionSetMixer{ *this };
};
