/*
 * Keeps the three inputs of a state machine layer in the order the blend expects by reconnecting
 * existing nodes instead of creating new ones. With current mixer A, next mixer B and pose node P,
 * the normal order is A, B, P. An interruption makes it P, B, A, and completing the transition
 * gives B, A, P from either order. m_PoseInputIndex records which order holds and must change
 * together with the connections.
 */
#include "Runtime/Animation/Playables/AnimationStateMachineMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"

bool AnimationStateMachineMixerPlayable::IsScriptClass(const ScriptClass* klass) const
{
    return AnimationMixerPlayable::IsScriptClass(klass);
}

Playable* AnimationStateMachineMixerPlayable::InputNode(int32_t port) const
{
    // An out-of-range port and a reserved placeholder both come back as null, so callers need only
    // one check.
    if (port < 0 || port >= GetInputCount())
        return nullptr;
    Playable* node = GetInput(port).playable;
    return node == kReservedPlayablePort ? nullptr : node;
}

Playable* AnimationStateMachineMixerPlayable::GetStateMixer(int32_t index) const
{
    // 0 gives input 1 and 1 gives input 0; with three inputs, index 2 asks for port 3 and gets
    // null.
    return InputNode(index ^ 1);
}

Playable* AnimationStateMachineMixerPlayable::GetPoseInput() const
{
    return InputNode(m_PoseInputIndex);
}

AnimationPosePlayable* AnimationStateMachineMixerPlayable::PoseNode() const
{
    return dynamic_cast<AnimationPosePlayable*>(GetPoseInput());
}

void AnimationStateMachineMixerPlayable::Reconnect(Playable* node, int32_t port)
{
    // A null node leaves the port empty, which keeps the other inputs at their fixed positions.
    if (node != nullptr)
        Playable::Connect(node, this, 0, port);
    ClearInputsChanged();
    if (AnimationPlayable* animation = dynamic_cast<AnimationPlayable*>(node))
        animation->ClearInputsChanged();
}

// Moves the next state's mixer to input 0 in either layout. It needs all three inputs and
// otherwise changes nothing.
void AnimationStateMachineMixerPlayable::CompleteTransition()
{
    if (GetInputCount() < 3)
        return;
    // Both nodes are read before anything is disconnected, since the ports no longer lead to them
    // afterwards.
    Playable* old0 = InputNode(0);
    Playable* old1 = InputNode(1);
    if (m_PoseInputIndex != 0)
    {
        DisconnectInputAndContext(this, 0);
        DisconnectInputAndContext(this, 1);
        Reconnect(old1, 0);
        Reconnect(old0, 1);
        if (old0 != nullptr)
        {
            // The last input of a state mixer is a pose node, not a clip, so the loop stops one
            // short: four inputs mean clips at 0, 1 and 2.
            for (int32_t i = 0; i + 1 < old0->GetInputCount(); ++i)
            {
                old0->SetInputWeight(i, 0.0f);
                AnimationClipPlayable* clip = dynamic_cast<AnimationClipPlayable*>(old0->GetInput(i).playable);
                if (clip != nullptr && clip->GetClip() != nullptr)
                    clip->SetClip(nullptr);
            }
        }
    }
    else
    {
        Playable* old2 = InputNode(2);
        DisconnectInputAndContext(this, 0);
        DisconnectInputAndContext(this, 1);
        DisconnectInputAndContext(this, 2);
        Reconnect(old1, 0);
        Reconnect(old2, 1);
        Reconnect(old0, 2);
        // The index has to be updated before PoseNode() is called, because that looks the node up
        // at this port.
        m_PoseInputIndex = 2;
        if (AnimationPosePlayable* pose = PoseNode())
            pose->m_FootIK = false;
    }
    // Input 0 alone should contribute after a transition; the two nodes behind it may arrive with
    // weights from their former roles.
    SetInputWeight(1, 0.0f);
    SetInputWeight(2, 0.0f);
}

void AnimationStateMachineMixerPlayable::InterruptToPose(bool footIK)
{
    if (GetInputCount() < 3)
        return;
    // The flag is refreshed even when the layer is already interrupted, so this comes before the
    // early return below.
    if (AnimationPosePlayable* pose = PoseNode())
        pose->m_FootIK = footIK;
    // Already interrupted: the pose node holds input 0.
    if (m_PoseInputIndex == 0)
        return;
    Playable* current = InputNode(0);
    Playable* pose = GetPoseInput();
    DisconnectInputAndContext(this, 0);
    DisconnectInputAndContext(this, m_PoseInputIndex);
    Reconnect(pose, 0);
    Reconnect(current, 2);
    SetInputWeight(2, 0.0f);
    m_PoseInputIndex = 0;
}

void AnimationStateMachineMixerPlayable::SyncTransitionLayout(bool interrupted, bool footIK)
{
    // Acts only when the layout disagrees with the flag, so repeated calls with the same state do
    // not swap the mixers back and forth.
    if (!interrupted && m_PoseInputIndex == 0)
        CompleteTransition();
    else if (interrupted && m_PoseInputIndex != 0)
        InterruptToPose(footIK);
}
