#pragma once
// The state machine behaviours an animator calls: each controller playable
// under its outputs gets a sender of its own, through which its state
// machine step announces entering and leaving sub-state machines, and
// after each prepare stage the animator sends the state messages the steps
// left (enter, exit and update; move before root motion; IK per IK pass).
// A message reaches the behaviours of the state's range in the controller's
// behaviour table, as the method of its script cache slot, with the
// animator, the state's record and the layer index, and the controller
// playable for the longer form. Every loop re-tests that the animator is
// still bound after each call; a behaviour that destroys its animator does
// so at the end of the sending scope.
#include <cstdint>
#include "Runtime/Animation/Controller/StateMachine/StateMachinePlayables.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"

class Animator;
class AnimatorControllerPlayable;
struct AnimatorStateInfoNative;

// The message bits the senders use.
enum StateMachineMessageBits : uint32_t
{
    kOnStateEnterBit = 1,
    kOnStateExitBit = 2,
    kOnStateUpdateBit = 4,
    kOnStateMoveBit = 8,
    kOnStateIKBit = 16,
    kOnStateMachineEnterBit = 32,
    kOnStateMachineExitBit = 64,
    // Enter, exit and update: what the prepare stage sends.
    kStateTransitionMessages = 7
};

class AnimatorBehaviourSender final : public motus::IStateMachineBehaviourSender
{
public:
    AnimatorBehaviourSender(Animator& animator, AnimatorControllerPlayable& playable);

    // The animator is bound and the playable alive.
    bool IsValid() const override;
    // The animator runs and the playable has behaviours.
    bool IsActive() const override;
    bool IsHoldingBack() const override { return false; }
    void SendStateMachineEnter(uint32_t fullPathID, int32_t layerIndex) override;
    void SendStateMachineExit(uint32_t fullPathID, int32_t layerIndex) override;

    // Null once the playable is gone.
    AnimatorControllerPlayable* GetPlayable() const;
    // Whether some behaviour's method ran without an exception. A mask bit
    // outside the message table warns "Unknow Message ID: %x" once per
    // behaviour and calls nothing.
    bool SendStateMessage(const AnimatorStateInfoNative& info, int32_t layerIndex, uint32_t mask);
    bool SendStateMachineMessage(uint32_t fullPathID, int32_t layerIndex, uint32_t mask);

private:
    // The behaviours of (fullPathID, layerIndex) in order; info null for a
    // state machine message.
    bool Dispatch(uint32_t mask, uint32_t fullPathID, int32_t layerIndex, const AnimatorStateInfoNative* info);

    Animator& m_Animator;
    PlayableHandle m_Playable;
};

// The messages of mask that the last state machine steps of every
// controller playable left, per state machine and then per layer that runs
// it: the current state's (the exit state's while the step was
// interrupted), the interrupted state's, the next state's (the current
// state's while interrupted). Whether some method ran without an
// exception; false at once for an unbound animator or one without
// behaviours.
bool SendStateMessages(Animator& animator, uint32_t mask);
