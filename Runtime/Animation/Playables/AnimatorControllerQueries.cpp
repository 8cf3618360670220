// The controller playable's layer, state, transition and clip queries and
// its jumps to a state. Every query that takes a layer checks it first.
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineQueries.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationStateMachineMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CRC32.h"

using namespace motus;

namespace
{
// Answers what a controller is playing by joining its constants (layers, state machines, states
// and their hashed ids) with the runtime memory and the weights of the live mixers. The state and
// transition queries pair a layer's machine constant with its memory, while the clip queries read
// the playable graph through ClipInfoMixer. GotoState does not switch state itself: it settles the
// layer through ResolveGotoState, then leaves a request in that layer's slot. Failures come back
// as false, -1, 0, null or an empty name rather than as errors.
const core::string& EmptyName()
{
    // Static because callers hand this string on by reference, so it has to outlive the call.
    static const core::string s_Empty;
    return s_Empty;
}

// An id may be the hash of a state's full path, its path or its bare name, so callers can pass
// whichever they have.
bool StateMatches(const StateConstant& state, uint32_t id)
{
    return state.m_FullPathID == id || state.m_PathID == id || state.m_NameID == id;
}

bool MachineHasState(const StateMachineConstant& machine, uint32_t id)
{
    for (uint32_t i = 0; i < machine.m_StateCount; ++i)
        if (const StateConstant* state = GetState(machine, i))
            if (StateMatches(*state, id))
                return true;
    return false;
}

struct StateKindFields
{
    uint32_t index;
    float previousTime;
    float duration;
    float speedModifier;
};

// Copies one state slot out of the memory. The return value decides whether the slot means
// anything: the next state is copied even outside a transition, but then false is returned and the
// fields must not be used. The exit and interrupted slots are reported whatever the transition
// flag says.
bool KindFields(const StateMachineMemory& memory, int32_t kind, StateKindFields& fields)
{
    switch (kind)
    {
        case kStateCurrent:
            fields = { memory.m_CurrentStateIndex, memory.m_CurrentStatePreviousTime, memory.m_CurrentStateDuration, memory.m_CurrentStateSpeedModifier };
            return true;
        case kStateNext:
            fields = { memory.m_NextStateIndex, memory.m_NextStatePreviousTime, memory.m_NextStateDuration, memory.m_NextStateSpeedModifier };
            return memory.m_InTransition;
        case kStateExit:
            fields = { memory.m_ExitStateIndex, memory.m_ExitStatePreviousTime, memory.m_ExitStateDuration, memory.m_ExitStateSpeedModifier };
            return true;
        case kStateInterrupted:
            fields = { memory.m_InterruptedStateIndex, memory.m_InterruptedStatePreviousTime, memory.m_InterruptedStateDuration,
                memory.m_InterruptedStateSpeedModifier };
            return true;
        default:
            return false;
    }
}
}

// Gate for layer numbers that come from outside. An uninitialized playable fails silently, and is
// tested first because the constant is read right after. A bad number on a running one also logs a
// warning: with 2 layers, 0 and 1 pass while -1 and 2 warn.
bool AnimatorControllerPlayable::CheckLayerIndex(int32_t layer) const
{
    if (!IsInitialized())
        return false;
    if (layer >= 0 && uint32_t(layer) < m_Runtime.constant->m_LayerCount)
        return true;
    WarningString(FormatString("Invalid Layer Index '%d'", layer).c_str(), m_Controller != nullptr ? m_Controller->GetInstanceID() : 0);
    return false;
}

int32_t AnimatorControllerPlayable::GetLayerCount() const
{
    return IsInitialized() ? int32_t(m_Runtime.constant->m_LayerCount) : 0;
}

bool AnimatorControllerPlayable::LayerHasIKPass(int32_t layer) const
{
    const LayerConstant* constant = Layer(layer);
    return constant != nullptr && constant->m_IKPass;
}

const core::string& AnimatorControllerPlayable::GetLayerName(int32_t layer) const
{
    if (!CheckLayerIndex(layer) || Layer(layer) == nullptr)
        return EmptyName();
    return m_Controller->StringFromID(Layer(layer)->m_Binding);
}

// Layers are found by hash, not by text: the name's CRC is compared with each layer's m_Binding,
// the same id GetLayerName turns back into a string. The lowest matching index wins, and an
// unknown name gives -1 without a warning.
int32_t AnimatorControllerPlayable::GetLayerIndex(const core::string& name) const
{
    if (!IsInitialized())
        return -1;
    const uint32_t hash = CRCDone(CRCFeed(CRCBegin(), name.c_str(), std::strlen(name.c_str())));
    for (uint32_t i = 0; i < m_Runtime.constant->m_LayerCount; ++i)
        if (const LayerConstant* layer = Layer(int32_t(i)); layer != nullptr && layer->m_Binding == hash)
            return int32_t(i);
    return -1;
}

float AnimatorControllerPlayable::GetLayerWeight(int32_t layer) const
{
    // Before initialization the base layer reports full weight and the others none, so layer 0
    // gives 1 and layer 2 gives 0.
    if (!CheckLayerIndex(layer))
        return layer == 0 ? 1.0f : 0.0f;
    return m_Runtime.memory->m_LayerWeights.Get()[layer];
}

void AnimatorControllerPlayable::SetLayerWeight(int32_t layer, float weight)
{
    if (CheckLayerIndex(layer))
        m_Runtime.memory->m_LayerWeights.Get()[layer] = weight;
}

// Fills info only when it returns true; on each failure the caller's record is left untouched.
// What is fixed for the state (ids, speed, loop) comes from the constant, and what varies as it
// plays (time, duration, speed multiplier) from the memory slot chosen by kind.
bool AnimatorControllerPlayable::GetAnimatorStateInfo(int32_t layer, int32_t kind, AnimatorStateInfoNative& info) const
{
    if (!CheckLayerIndex(layer))
        return false;
    const StateMachineConstant* machine = LayerStateMachine(layer);
    const StateMachineMemory* memory = GetLayerStateMachineMemory(layer);
    StateKindFields fields{};
    // The order matters: KindFields dereferences the memory, so both pointers are tested before it
    // runs.
    if (machine == nullptr || memory == nullptr || !KindFields(*memory, kind, fields))
        return false;
    const StateConstant* state = GetState(*machine, fields.index);
    if (state == nullptr)
        return false;
    info.nameHash = int32_t(state->m_NameID);
    info.pathHash = int32_t(state->m_PathID);
    info.fullPathHash = int32_t(state->m_FullPathID);
    info.normalizedTime = fields.previousTime;
    info.length = fields.duration;
    info.speed = state->m_Speed;
    info.speedMultiplier = fields.speedModifier;
    info.tagHash = int32_t(state->m_TagID);
    info.loop = state->m_Loop ? 1 : 0;
    return true;
}

// Succeeds only while the layer is in a transition; otherwise info is not written.
bool AnimatorControllerPlayable::GetAnimatorTransitionInfo(int32_t layer, AnimatorTransitionInfoNative& info) const
{
    if (!CheckLayerIndex(layer))
        return false;
    const StateMachineConstant* machine = LayerStateMachine(layer);
    const StateMachineMemory* memory = GetLayerStateMachineMemory(layer);
    if (machine == nullptr || memory == nullptr || !memory->m_InTransition)
        return false;
    info.transitionProgress = memory->m_TransitionTime;
    // A transition can be running without a transition constant behind it. The query still
    // succeeds and keeps the progress, but reports zero ids, type 0 and anyState 1, so callers
    // cannot take a zero nameHash to mean that no transition runs.
    if (const TransitionConstant* transition = GetRunningTransition(*machine, *memory))
    {
        info.fullPathHash = int32_t(transition->m_FullPathID);
        info.userNameHash = int32_t(transition->m_UserID);
        info.nameHash = int32_t(transition->m_ID);
        info.anyState = IsAnyStateTransition(*memory) ? 1 : 0;
        info.transitionType = int32_t(memory->m_TransitionType);
    }
    else
    {
        info.fullPathHash = 0;
        info.userNameHash = 0;
        info.nameHash = 0;
        info.anyState = 1;
        info.transitionType = 0;
    }
    return true;
}

bool AnimatorControllerPlayable::IsInTransition(int32_t layer) const
{
    const StateMachineMemory* memory = CheckLayerIndex(layer) ? GetLayerStateMachineMemory(layer) : nullptr;
    return memory != nullptr && memory->m_InTransition;
}

bool AnimatorControllerPlayable::HasState(int32_t layer, uint32_t id) const
{
    const StateMachineConstant* machine = CheckLayerIndex(layer) ? LayerStateMachine(layer) : nullptr;
    return machine != nullptr && MachineHasState(*machine, id);
}

const core::string& AnimatorControllerPlayable::ResolveHash(uint32_t hash) const
{
    return m_Controller != nullptr ? m_Controller->StringFromID(hash) : EmptyName();
}

// Turns the requested layer into one that can take a jump; layer is both input and output, and -1
// asks for a search. When the caller names a layer, the state id is not looked up in it, so true
// means the layer is usable, not that the state exists there.
bool AnimatorControllerPlayable::ResolveGotoState(int32_t& layer, uint32_t stateID) const
{
    if (!IsInitialized())
        return false;
    const ControllerConstant& constant = *m_Runtime.constant;
    if (layer == -1)
    {
        // Id 0 names no state to search for, so it goes to the base layer; setting layer here also
        // keeps the loop below from running.
        if (stateID == 0)
            layer = 0;
        for (uint32_t i = 0; layer == -1 && i < constant.m_LayerCount; ++i)
        {
            const LayerConstant* candidate = Layer(int32_t(i));
            const StateMachineConstant* machine = LayerStateMachine(int32_t(i));
            // Layers with a nonzero motion set index are passed over, since they follow another
            // layer's state machine and would be refused further down. If layers 1 and 2 both have
            // the state and 1 is synchronized, the result is 2.
            if (candidate != nullptr && candidate->m_StateMachineMotionSetIndex == 0 && machine != nullptr && MachineHasState(*machine, stateID))
                layer = int32_t(i);
        }
        // With nothing found, layer stays -1 and the index check that follows turns the jump down.
        if (layer == -1)
            WarningString("Animator.GotoState: State could not be found", m_Controller->GetInstanceID());
    }
    if (!CheckLayerIndex(layer))
        return false;
    const LayerConstant& layerConstant = *Layer(layer);
    // A layer with no state machine is refused quietly. This has to come before the range check,
    // which an unsigned -1 would fail too, but with a warning.
    if (int32_t(layerConstant.m_StateMachineIndex) == -1)
        return false;
    if (layerConstant.m_StateMachineIndex >= constant.m_StateMachineCount)
    {
        WarningString("Animator.GotoState: Cannot find statemachine", m_Controller->GetInstanceID());
        return false;
    }
    if (layerConstant.m_StateMachineMotionSetIndex != 0)
    {
        WarningString("Calling Animator.GotoState on Synchronize layer", m_Controller->GetInstanceID());
        return false;
    }
    return true;
}

// Records a jump for the layer's state machine. There is one request slot per layer, so a second
// call before the first is consumed overwrites it.
void AnimatorControllerPlayable::GotoState(int32_t layer, uint32_t stateID, bool fixedTime, float timeOffset, float transitionDuration,
    float transitionTime)
{
    if (!ResolveGotoState(layer, stateID))
        return;
    StateMachineMemory* memory = GetLayerStateMachineMemory(layer);
    const StateMachineConstant* machine = LayerStateMachine(layer);
    // These exits come before m_ActiveGotoState is set, so the flag is not raised without a
    // request written to go with it.
    if (memory == nullptr || machine == nullptr || size_t(layer) >= m_Runtime.gotoRequests.size())
        return;
    // Negative infinity stands for "no offset given". It becomes 0, and if the layer already rests
    // in the asked-for state the call does nothing, so that state is not restarted. An explicit
    // offset of 0 skips this test and does request a restart.
    if (std::isinf(timeOffset) && timeOffset < 0.0f)
    {
        timeOffset = 0.0f;
        const StateConstant* current = GetState(*machine, memory->m_CurrentStateIndex);
        if (!memory->m_InTransition && current != nullptr && StateMatches(*current, stateID))
            return;
    }
    memory->m_ActiveGotoState = true;
    GotoStateRequest& request = m_Runtime.gotoRequests[size_t(layer)];
    request.m_StateID = stateID;
    request.m_FixedDuration = fixedTime;
    // The offset goes into exactly one of two fields, the other being 0: 0.5 with fixedTime set
    // gives m_TimeToAdd 0.5 and normalized offset 0, and without it the reverse.
    request.m_NormalizedTimeOffset = fixedTime ? 0.0f : timeOffset;
    request.m_TimeToAdd = fixedTime ? timeOffset : 0.0f;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}

// Finds the mixer holding the clips of the current state (input 0) or the next one (input 1), and
// the part of the layer's blend it has. Only input 0's weight is read, the other share being its
// complement: 0.75 gives 0.75 for current and 0.25 for next. On null, share is not written.
AnimationMixerPlayable* AnimatorControllerPlayable::ClipInfoMixer(int32_t layer, bool current, float& share) const
{
    const LayerConstant* layerConstant = CheckLayerIndex(layer) ? Layer(layer) : nullptr;
    AnimationStateMachineMixerPlayable* mixer =
        layerConstant != nullptr ? GetStateMachineMixer(layerConstant->m_StateMachineIndex, layerConstant->m_StateMachineMotionSetIndex) : nullptr;
    if (mixer == nullptr || mixer->GetInputCount() < 2)
        return nullptr;
    const float f = mixer->GetInputWeight(0);
    share = current ? f : 1.0f - f;
    return dynamic_cast<AnimationMixerPlayable*>(mixer->GetInput(current ? 0 : 1).playable);
}

// Appends to out without clearing it, so the caller decides what it holds beforehand. True with
// nothing added is possible, when no input has both a clip and a weight.
bool AnimatorControllerPlayable::GetAnimatorClipInfo(int32_t layer, bool current, dynamic_array<AnimatorClipInfoNative>& out) const
{
    const StateMachineMemory* memory = CheckLayerIndex(layer) ? GetLayerStateMachineMemory(layer) : nullptr;
    // During an interrupted transition no clips are given for the current state; the next state's
    // can still be asked for.
    if (memory == nullptr || (current && memory->m_InInterruptedTransition))
        return false;
    float share = 0.0f;
    AnimationMixerPlayable* states = ClipInfoMixer(layer, current, share);
    if (states == nullptr)
        return false;
    out.reserve(size_t(states->GetInputCount()));
    // The last input is left out on purpose: a mixer with 4 inputs has 0 to 2 read. Writing the
    // bound as k + 1 also copes with an empty mixer.
    for (int32_t k = 0; k + 1 < states->GetInputCount(); ++k)
    {
        AnimationClipPlayable* clip = dynamic_cast<AnimationClipPlayable*>(states->GetInput(k).playable);
        const float e = states->GetInputWeight(k);
        if (clip != nullptr && clip->GetClip() != nullptr && e != 0.0f)
            out.push_back(AnimatorClipInfoNative{ clip->GetClip()->GetInstanceID(), share * e });
    }
    return true;
}

int32_t AnimatorControllerPlayable::GetAnimatorClipInfoCount(int32_t layer, bool current) const
{
    const LayerConstant* layerConstant = CheckLayerIndex(layer) ? Layer(layer) : nullptr;
    AnimationStateMachineMixerPlayable* mixer =
        layerConstant != nullptr ? GetStateMachineMixer(layerConstant->m_StateMachineIndex, layerConstant->m_StateMachineMotionSetIndex) : nullptr;
    // A pose input index of 0 gives a count of 0 before any state mixer is looked at.
    if (mixer == nullptr || mixer->GetPoseInputIndex() == 0)
        return 0;
    float share = 0.0f;
    AnimationMixerPlayable* states = ClipInfoMixer(layer, current, share);
    if (states == nullptr || states->GetInputCount() <= 1)
        return 0;
    int32_t count = 0;
    // Skips the last input, as GetAnimatorClipInfo does. The weights are counted as they stand in
    // the state's mixer, not scaled by share, which is fetched only because ClipInfoMixer needs
    // somewhere to put it.
    for (int32_t k = 0; k + 1 < states->GetInputCount(); ++k)
        count += states->GetInputWeight(k) != 0.0f ? 1 : 0;
    return count;
}
