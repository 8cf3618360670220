/*
 * Carries one state, the current or the next as the slot says, through a step. Binding puts the
 * clips of the state's blend trees into the mixer inputs; evaluation then reads the playback
 * parameters, weighs the trees, blends their durations into one, advances the normalized time and
 * writes it to the bound clips. Inputs without a clip get no times, so binding has to come before
 * evaluation. Messages given to clips beforehand survive, because evaluation fills in a code only
 * where none is set. Everything is shared through the step context, and the times and durations
 * are kept in its memory record.
 */
#include "Runtime/Animation/Controller/StateMachine/StateEvaluation.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controller/BlendTree/BlendTreeRecords.h"
#include "Runtime/Animation/Controller/BlendTree/BlendTreeWeights.h"
#include "Runtime/Animation/Controller/Parameters/ControllerParameters.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineQueries.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"

namespace motus
{
// The smallest count of the four records bounds each loop over motion sets, so with counts 3, 3, 2
// and 3 only sets 0 and 1 are visited and no array is indexed past its end.
StateMachineStepContext::StateMachineStepContext(const StateMachineConstant& constant, const StateMachineInput& input,
    StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace)
    : m_Constant(constant)
    , m_Input(input)
    , m_Output(output)
    , m_Memory(memory)
    , m_Workspace(workspace)
    , m_MotionSetCount(std::min({ constant.m_MotionSetCount, output.m_MotionSetCount, memory.m_MotionSetCount, workspace.m_MotionSetCount }))
{
}

IMotionSetMixer* StateMachineStepContext::MotionSetMixer(uint32_t set) const
{
    return set < m_MotionSetCount ? m_Output.m_StateMixers[set] : nullptr;
}

// Callers pass a StateSlot for next, which converts because kNextStateSlot is true.
IStateMixer* StateMachineStepContext::StateMixer(uint32_t set, bool next) const
{
    IMotionSetMixer* mixer = MotionSetMixer(set);
    if (mixer == nullptr)
        return nullptr;
    return next ? mixer->GetNextStateMixer() : mixer->GetCurrentStateMixer();
}

const StateConstant* StateMachineStepContext::CurrentState() const
{
    return GetState(m_Constant, m_Memory.m_CurrentStateIndex);
}

const StateConstant* StateMachineStepContext::NextState() const
{
    return GetState(m_Constant, m_Memory.m_NextStateIndex);
}

namespace
{
    // Inputs before the default input.
    uint32_t ClipInputCount(const IStateMixer& mixer)
    {
        // The last input is the default one, so 5 inputs hold 4 clips. Zero is handled apart
        // because 0 - 1 would wrap to the largest uint32_t.
        const uint32_t inputs = mixer.GetInputCount();
        return inputs != 0 ? inputs - 1 : 0;
    }

    AnimationClip* ClipOfID(const ClipSet* set, uint32_t clipID)
    {
        return set != nullptr && clipID < set->m_ClipCount ? set->m_Entries[clipID].m_Clip : nullptr;
    }

    // The parameter's value when the id is not 0 and the layout has it.
    template<class Read, class T>
    T ParameterOr(const StateMachineStepContext& context, uint32_t id, T fallback, Read read)
    {
        T value = fallback;
        // Id 0 means that no parameter drives the value, so the state's own setting passed as
        // fallback is used.
        if (id == 0 || context.m_Input.m_Values == nullptr)
            return fallback;
        return read(FindParameter(context.m_Workspace.m_ValueConstant, id), *context.m_Input.m_Values, value) ? value : fallback;
    }

    float MotionSetWeight(const StateMachineStepContext& context, uint32_t set)
    {
        // Without weights each set counts fully, so in EvaluateState the last set with a tree
        // alone decides the duration.
        return context.m_Input.m_MotionSetWeights != nullptr ? context.m_Input.m_MotionSetWeights[set] : 1.0f;
    }

    // A state's playback settings after parameters were applied, read once so that all motion sets
    // use the same values.
    struct StatePlayback
    {
        float m_Multiplier = 1.0f;
        float m_Speed = 1.0f;
        bool m_Mirror = false;
        float m_CycleOffset = 0.0f;
    };

    StatePlayback PlaybackOf(const StateMachineStepContext& context, const StateConstant& state)
    {
        StatePlayback playback;
        playback.m_Multiplier = ParameterOr(context, state.m_SpeedParamID, 1.0f, ReadFloatParameter);
        // m_Speed also contains the controller's speed, while m_Multiplier stays the bare
        // parameter value that is stored in the memory and the clip fields.
        playback.m_Speed = StateSpeed(context, state, playback.m_Multiplier);
        playback.m_Mirror = ParameterOr(context, state.m_MirrorParamID, state.m_Mirror, ReadBoolParameter);
        playback.m_CycleOffset = std::clamp(ParameterOr(context, state.m_CycleOffsetParamID, state.m_CycleOffset, ReadFloatParameter), 0.0f, 1.0f);
        return playback;
    }

    // Weighs the state's tree of one motion set into its mixer and gives
    // the weighted clips their playback; the tree's effective duration, or
    // a negative value without a tree.
    float WeighMotionSet(StateMachineStepContext& context, const StateConstant& state, const StatePlayback& playback, uint32_t set,
        IStateMixer* mixer)
    {
        // All inputs are cleared first, since the leaves below set only their own weights and an
        // input left out would keep its weight from an earlier evaluation. This also silences the
        // set when the state has no tree for it.
        if (mixer != nullptr)
            for (uint32_t i = 0; i < mixer->GetInputCount(); ++i)
                mixer->SetInputWeight(i, 0.0f);
        const BlendTreeConstant* tree = GetStateBlendTree(state, set);
        // Negative tells EvaluateState to leave this set out of the duration blend; 0 would count
        // as a real duration.
        if (tree == nullptr)
            return -1.0f;
        ParameterSource& source = *context.m_Workspace.m_BlendTreeInputs[set];
        source.m_Values = context.m_Input.m_Values;
        BlendTreeLeafList& leaves = *context.m_Workspace.m_BlendTreeOutputs[set];
        ComputeBlendTreeLeaves(*tree, source, leaves, *context.m_Workspace.m_BlendTreeScratch[set], context.m_Input.m_ClipSet);
        if (mixer == nullptr)
            return leaves.m_Duration;
        const float mirrorOffset = playback.m_Mirror ? 0.5f : 0.0f;
        // The list ends at the first clip id of -1, or at capacity when it is full.
        for (uint32_t e = 0; e < leaves.m_Capacity && leaves.m_Leaves[e].m_ClipID != -1; ++e)
        {
            const BlendTreeLeafInfo& leaf = leaves.m_Leaves[e];
            const uint32_t input = uint32_t(leaf.m_LeafIndex);
            if (input >= ClipInputCount(*mixer))
                continue;
            mixer->SetInputWeight(input, leaf.m_Weight);
            StateClipFields* clip = mixer->GetClipFields(input);
            if (clip == nullptr)
                continue;
            // Keeps the sign that StateSpeed removes: with a state speed of -2 and a reciprocal
            // duration of 0.5 the clip gets -1, while the state's time advances by a factor of 2.
            clip->m_Speed = state.m_Speed * leaf.m_ReciprocalDuration;
            // Two mirrors cancel out: a mirrored leaf in a mirrored state plays unmirrored.
            clip->m_Mirror = playback.m_Mirror != leaf.m_Mirror;
            // A mirrored state is shifted by half a cycle, so a state offset of 0.25 and a leaf
            // offset of 0 give 0.75. The sum is not wrapped and may exceed 1.
            clip->m_CycleOffset = mirrorOffset + playback.m_CycleOffset + leaf.m_CycleOffset;
            clip->m_StateNameID = state.m_NameID;
            clip->m_StatePathID = state.m_PathID;
            clip->m_StateFullPathID = state.m_FullPathID;
            clip->m_StateTagID = state.m_TagID;
            clip->m_Loop = state.m_Loop;
        }
        return leaves.m_Duration;
    }

    // The first evaluation is the frame that first had time (1), until the
    // animator has sent its messages (2).
    int32_t EvaluationMessage(const StateMachineStepContext& context)
    {
        return context.m_Input.m_FirstEval == 1 ? kStateMessagesEnter : kStateMessagesUpdate;
    }
}

float StateSpeed(const StateMachineStepContext& context, const StateConstant& state, float multiplier)
{
    // The controller's speed and the multiplier keep their signs, so the result can still be
    // negative and run time backwards.
    return context.m_Input.m_Speed * multiplier * std::fabs(state.m_Speed);
}

void BindStateClips(StateMachineStepContext& context, StateSlot slot)
{
    const StateConstant* state = slot == kNextStateSlot ? context.NextState() : context.CurrentState();
    if (state == nullptr)
        return;
    for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
    {
        IStateMixer* mixer = context.StateMixer(set, slot);
        const BlendTreeConstant* tree = GetStateBlendTree(*state, set);
        if (mixer == nullptr || tree == nullptr)
            continue;
        const uint32_t inputs = ClipInputCount(*mixer);
        uint32_t next = 0;
        // Nodes without a clip take no input, which packs the clips together: nodes with the clip
        // ids none, 7, none, 3 fill input 0 with clip 7 and input 1 with clip 3.
        for (uint32_t n = 0; n < tree->m_NodeCount && next < inputs; ++n)
        {
            const BlendTreeNodeConstant* node = ElementOf(tree->m_NodeArray, tree->m_NodeCount, n);
            if (node == nullptr || node->m_ClipID == kNoIndex)
                continue;
            // An id outside the clip set binds null but still uses up its input, so the clips
            // after it keep their places.
            if (mixer->BindClip(next++, ClipOfID(context.m_Input.m_ClipSet, node->m_ClipID)))
                context.m_Output.m_GraphChanged = true;
        }
        // Unbinds what another state with more clips may have left in the remaining inputs.
        for (; next < inputs; ++next)
            mixer->BindClip(next, nullptr);
    }
}

void SendMessageToStateClips(StateMachineStepContext& context, int32_t code, StateSlot slot)
{
    for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
    {
        IMotionSetMixer* setMixer = context.MotionSetMixer(set);
        // While a captured blend is held, the current state's clips in this set are passed over.
        if (setMixer == nullptr || (slot == kCurrentStateSlot && setMixer->HoldsInterruptedInput()))
            continue;
        IStateMixer* mixer = context.StateMixer(set, slot);
        if (mixer == nullptr)
            continue;
        // Only clips with a positive weight hear the code, so the weights must already be set; it
        // replaces any code the clip had.
        for (uint32_t input = 0; input < ClipInputCount(*mixer); ++input)
            if (StateClipFields* clip = mixer->GetClipFields(input); clip != nullptr && mixer->GetInputWeight(input) > 0.0f)
                clip->m_MessageMask = code;
    }
}

void EvaluateState(StateMachineStepContext& context, StateSlot slot)
{
    StateMachineMemory& memory = context.m_Memory;
    const bool next = slot == kNextStateSlot;
    const StateConstant* state = next ? context.NextState() : context.CurrentState();
    if (state == nullptr)
        return;
    const StatePlayback playback = PlaybackOf(context, *state);
    (next ? memory.m_NextStateSpeedModifier : memory.m_CurrentStateSpeedModifier) = playback.m_Multiplier;

    // Later motion sets cover earlier ones by their weights.
    float duration = 0.0f;
    // The share not yet taken by later sets. With durations 1 and 3 and weights 1 and 0.25, set 1
    // adds 3 * 0.25 = 0.75 and leaves 0.75 covered; set 0 adds 1 * 1 * 0.75, for a total of 1.5.
    float covered = 1.0f;
    for (uint32_t set = context.m_MotionSetCount; set-- > 0;)
    {
        const float setDuration = WeighMotionSet(context, *state, playback, set, context.StateMixer(set, slot));
        if (setDuration < 0.0f)
            continue;
        const float weight = MotionSetWeight(context, set);
        duration += setDuration * weight * covered;
        covered *= 1.0f - weight;
    }
    // The duration is a divisor below, so an empty result becomes one second.
    if (duration == 0.0f)
        duration = 1.0f;
    if (next)
        memory.m_NextStateBaseDuration = duration;
    // Seconds one cycle takes at the current speed: 1.5 at speed 2 gives 0.75. The base duration
    // stored above leaves speed out.
    const float stateDuration = playback.m_Speed != 0.0f ? duration / std::fabs(playback.m_Speed) : kEndlessStateDuration;
    (next ? memory.m_NextStateDuration : memory.m_CurrentStateDuration) = stateDuration;
    // Normalized and signed: speed 2 over 0.1 seconds of a 1.5 second duration advances by about
    // 0.133 cycles.
    const float advance = playback.m_Speed * context.m_Input.m_DeltaTime / duration;

    float& storedTime = next ? memory.m_NextStatePreviousTime : memory.m_CurrentStatePreviousTime;
    GotoStateRequest* request = context.m_Input.m_GotoRequest;
    float time = storedTime + advance;
    float previousTime = storedTime;
    // A pending jump within this state replaces the stored time. The previous time is set one
    // advance behind the target, so the clips see an ordinary step and not the whole jump. For an
    // endless state the division by infinity yields 0, and the added time has no effect. Clearing
    // the flag and m_TimeToAdd keeps the jump from being applied twice.
    if (request != nullptr && memory.m_ActiveGotoState && request->m_StateID == 0)
    {
        time = request->m_NormalizedTimeOffset + request->m_TimeToAdd / stateDuration;
        previousTime = time - advance;
        memory.m_ActiveGotoState = false;
        request->m_TimeToAdd = 0.0f;
    }
    else if (request != nullptr && next && context.m_GotoTaken)
    {
        // The goto was taken in this step, so the next state begins at its stored time plus the
        // requested extra, without this frame's advance on top.
        time = memory.m_NextStatePreviousTime + request->m_TimeToAdd / stateDuration;
        previousTime = time - advance;
        request->m_TimeToAdd = 0.0f;
    }

    const int32_t message = EvaluationMessage(context);
    bool defaultInputActive = false;
    for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
    {
        IStateMixer* mixer = context.StateMixer(set, slot);
        if (mixer == nullptr || mixer->GetInputCount() == 0)
            continue;
        bool anyPositive = false;
        for (uint32_t input = 0; input < ClipInputCount(*mixer); ++input)
        {
            const float weight = mixer->GetInputWeight(input);
            AnimationClip* clip = mixer->GetClip(input);
            StateClipFields* fields = mixer->GetClipFields(input);
            anyPositive = anyPositive || weight > 0.0f;
            // Inputs at weight 0 keep their old fields; a negative weight still gets them, though
            // it does not count as playing.
            if (weight == 0.0f || clip == nullptr || fields == nullptr)
                continue;
            // A code handed over earlier in the step, such as by SendMessageToStateClips, takes
            // precedence.
            if (fields->m_MessageMask == kStateMessagesNone && weight > 0.0f)
                fields->m_MessageMask = message;
            const float length = clip->GetLength();
            fields->m_IKOnFeet = state->m_IKOnFeet;
            // Clips take seconds, so normalized time 1.5 on a 2 second clip becomes 3; whole
            // cycles are kept, not wrapped.
            fields->m_Time = time * length;
            fields->m_PreviousTime = previousTime * length;
            fields->m_Memory = &memory;
            fields->m_FirstEval = context.m_Input.m_FirstEval;
            fields->m_WriteDefaultValues = state->m_WriteDefaultValues;
            fields->m_NormalizedTime = time;
            fields->m_StateDuration = stateDuration;
            fields->m_StateSpeed = state->m_Speed;
            fields->m_SpeedMultiplier = playback.m_Multiplier;
        }
        // Nothing plays and the state keeps no defaults of its own: the
        // default input holds the pose.
        defaultInputActive = !anyPositive && !state->m_WriteDefaultValues;
        mixer->SetInputWeight(mixer->GetInputCount() - 1, defaultInputActive ? 1.0f : 0.0f);
        mixer->SetDefaultInputUsed(defaultInputActive);
    }
    context.m_Output.m_DefaultInputActive = defaultInputActive;
    int32_t& word = next ? context.m_Output.m_NextStateMessages : context.m_Output.m_CurrentStateMessages;
    // As with the clips, a message already recorded for this state is not overwritten.
    if (word == kStateMessagesNone)
        word = message;
    storedTime = time;
    // Accumulated, so evaluating the second state cannot clear what the first one set.
    context.m_Output.m_IKOnFeet = context.m_Output.m_IKOnFeet || state->m_IKOnFeet;
}
}
