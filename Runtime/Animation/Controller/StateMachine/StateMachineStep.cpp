/*
 * Advances a state machine by one step. The current state is evaluated first, then a pending goto
 * is taken or the transition lists are searched, and finally a running transition is advanced,
 * cross-faded on the motion set mixers and completed once its time reaches 1. The helpers share
 * one StateMachineStepContext, through which they pass on whether a goto was taken, whether a
 * transition fired and by how much it overshot. Calls into behaviours can invalidate their sender
 * in mid-step, so the validity test is repeated after them and the step is abandoned when it
 * fails.
 */
#include "Runtime/Animation/Controller/StateMachine/StateMachineStep.h"

#include <cmath>
#include "Runtime/Animation/Controller/StateMachine/StateEvaluation.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineQueries.h"
#include "Runtime/Animation/Controller/StateMachine/TransitionConditions.h"

namespace motus
{
namespace
{
    // A missing sender does not count as invalid; only one that exists and reports itself so does.
    bool SenderInvalid(const StateMachineStepContext& context)
    {
        return IsBehaviourSenderInvalid(context.m_Input);
    }

    // A set without a mixer in the slot counts as having no input.
    bool HasConnectedInput(const StateMachineStepContext& context, uint32_t set, StateSlot slot)
    {
        const IStateMixer* mixer = context.StateMixer(set, slot);
        return mixer != nullptr && mixer->CountConnectedInputs() != 0;
    }

    void SetAutoWeight(StateMachineStepContext& context, uint32_t set, float weight)
    {
        context.m_Memory.m_MotionSetAutoWeightArray.Get()[set] = weight;
    }

    void SetAutoWeightsByCurrentMixers(StateMachineStepContext& context)
    {
        for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
            SetAutoWeight(context, set, HasConnectedInput(context, set, kCurrentStateSlot) ? 1.0f : 0.0f);
    }

    // The flag count drops to 0 when there is no flag array or no values, which also keeps the
    // null values pointer from being read.
    void MarkTriggers(StateMachineStepContext& context, const OffsetPtr<OffsetPtr<ConditionConstant> >& conditions, uint32_t count)
    {
        const ValueArray* values = context.m_Input.m_Values;
        MarkConsumedTriggers(conditions, count, context.m_Workspace.m_ValueConstant, context.m_Workspace.m_TriggerFlags,
            context.m_Workspace.m_TriggerFlags != nullptr && values != nullptr ? values->m_BoolCount : 0);
    }

    // A destination followed through selector states to a state; state 0
    // when a selector has no true transition, the chain takes more hops
    // than there are selectors, or the behaviours ended the animator.
    uint32_t ResolveDestination(StateMachineStepContext& context, uint32_t destination)
    {
        const StateMachineConstant& machine = context.m_Constant;
        IStateMachineBehaviourSender* sender = context.m_Input.m_BehaviourSender;
        // One pass more than there are selectors, because the last pass only returns the state.
        // With two selectors, a chain selector 0, selector 1, state 5 uses hops 0 and 1 to follow
        // them and hop 2 to return 5. A cycle runs out of hops and ends at state 0.
        for (uint32_t hop = 0; hop <= machine.m_SelectorStateCount; ++hop)
        {
            if (destination == kNoIndex || SenderInvalid(context))
                return 0;
            if (destination < kSelectorStateBase)
                return destination;
            // Destinations from kSelectorStateBase upward hold a selector index added to that
            // base; smaller ones are plain state indices.
            const SelectorStateConstant* selector = ElementOf(machine.m_SelectorStateConstantArray, machine.m_SelectorStateCount,
                destination - kSelectorStateBase);
            if (selector == nullptr)
                return 0;
            // Bits add up on top of the 1 that TryTransitionList stores beforehand: a path through
            // an entry selector gives 3, through an exit selector 5, through both kinds 7.
            context.m_Memory.m_TransitionType |= selector->m_IsEntry ? 2u : 4u;
            if (sender != nullptr && sender->IsActive() && !sender->IsHoldingBack())
            {
                if (selector->m_IsEntry)
                    sender->SendStateMachineEnter(selector->m_FullPathID, context.m_Input.m_LayerIndex);
                else
                    sender->SendStateMachineExit(selector->m_FullPathID, context.m_Input.m_LayerIndex);
                // The callback just made may have ended the animator, so the chain must not be
                // followed further before this test.
                if (SenderInvalid(context))
                    return 0;
            }
            const SelectorTransitionConstant* taken = nullptr;
            // The order of the array is the priority: the first transition whose conditions hold
            // is taken and the rest are not tested.
            for (uint32_t t = 0; t < selector->m_TransitionCount && taken == nullptr; ++t)
            {
                const SelectorTransitionConstant* transition = ElementOf(selector->m_TransitionConstantArray, selector->m_TransitionCount, t);
                if (transition != nullptr
                    && AllConditionsTrue(transition->m_ConditionConstantArray, transition->m_ConditionCount, context.m_Workspace.m_ValueConstant,
                        context.m_Input.m_Values))
                    taken = transition;
            }
            if (taken == nullptr)
                return 0;
            // Triggers along the selector path are consumed too, in addition to those of the
            // transition that led here.
            MarkTriggers(context, taken->m_ConditionConstantArray, taken->m_ConditionCount);
            destination = taken->m_Destination;
        }
        return 0;
    }

    // One list to search, with the time window its transitions are tested against. A source of -1
    // stands for the any-state list. A list without a state keeps a null pointer with count 0, so
    // the pointer is not followed.
    struct TransitionList
    {
        const OffsetPtr<OffsetPtr<TransitionConstant> >* m_Transitions = nullptr;
        uint32_t m_Count = 0;
        int32_t m_Source = -1;
        float m_CurrentTime = 0.0f;
        float m_PreviousTime = 0.0f;
    };

    // Starts the first entry up to limit that fires; true when one started.
    bool TryTransitionList(StateMachineStepContext& context, const TransitionList& list, uint32_t limit)
    {
        StateMachineMemory& memory = context.m_Memory;
        // The limit may be lower than the count when ordered interruption admits only the entries
        // before the running one.
        for (uint32_t k = 0; k < limit && k < list.m_Count; ++k)
        {
            const TransitionConstant* transition = ElementOf(*list.m_Transitions, list.m_Count, k);
            if (transition == nullptr)
                continue;
            const TransitionTest test = TestTransition(*transition, list.m_CurrentTime, list.m_PreviousTime, context.m_Workspace.m_ValueConstant,
                context.m_Input.m_Values);
            // Stored for failing tests as well, but the loop stops at the transition that fires,
            // so after a hit AdvanceTransition reads the overshoot of that one.
            context.m_Overshoot = test.m_Overshoot;
            if (!test.m_Fires)
                continue;
            // The self test applies only while no transition runs; an interruption may lead back
            // to the current state. It compares the destination as stored, before selectors are
            // resolved.
            if (!transition->m_CanTransitionToSelf && !memory.m_InTransition && transition->m_DestinationState == memory.m_CurrentStateIndex)
                continue;
            MarkTriggers(context, transition->m_ConditionConstantArray, transition->m_ConditionCount);
            memory.m_InTransition = true;
            // Must be set before ResolveDestination, which adds its selector bits to this value.
            memory.m_TransitionType = 1;
            memory.m_NextStateIndex = ResolveDestination(context, transition->m_DestinationState);
            // False here does not mean that nothing matched; SearchTransitions tests the sender
            // itself right after the call.
            if (SenderInvalid(context))
                return false;
            // The index counts within the list named by the source, so the two must be written
            // together: GetRunningTransition uses both to find the transition again in later
            // steps.
            memory.m_TransitionIndex = int32_t(k);
            memory.m_TransitionSourceStateIndex = list.m_Source;
            memory.m_TransitionTime = 0.0f;
            memory.m_TransitionDuration = transition->m_TransitionDuration;
            memory.m_TransitionOffset = transition->m_TransitionOffset;
            // With an exit time the transition counts from that time, even if the step ran past
            // it; the part beyond is carried by the overshoot.
            memory.m_TransitionStartTime = transition->m_HasExitTime ? transition->m_ExitTime : list.m_CurrentTime;
            memory.m_ActiveGotoState = true;
            memory.m_FixedTransition = transition->m_HasFixedDuration;
            if (GotoStateRequest* request = context.m_Input.m_GotoRequest)
            {
                // Id 0 marks the request as belonging to this transition. As long as no state
                // carries id 0, TakeGotoRequest finds no target for it and does not turn it into a
                // jump.
                request->m_StateID = 0;
                request->m_NormalizedTimeOffset = transition->m_TransitionOffset;
                // The overshoot is a fraction of the current state's duration, so this converts it
                // to time: 0.1 of a state lasting 2 gives 0.2. An endless state would give
                // infinity, or NaN for an overshoot of 0, hence the 0.
                request->m_TimeToAdd = std::isinf(memory.m_CurrentStateDuration) ? 0.0f : test.m_Overshoot * memory.m_CurrentStateDuration;
            }
            context.m_Output.m_NextStateMessages = kStateMessagesEnter;
            return true;
        }
        return false;
    }

    // A state index out of range gives an empty list, which the search simply passes over.
    TransitionList StateList(const StateMachineStepContext& context, uint32_t stateIndex, float currentTime, float previousTime)
    {
        TransitionList list;
        list.m_Source = int32_t(stateIndex);
        list.m_CurrentTime = currentTime;
        list.m_PreviousTime = previousTime;
        if (const StateConstant* state = GetState(context.m_Constant, stateIndex))
        {
            list.m_Transitions = &state->m_TransitionConstantArray;
            list.m_Count = state->m_TransitionCount;
        }
        return list;
    }

    enum ListKind
    {
        kAnyStateList,
        kSourceList,
        kDestinationList
    };

    // Which list holds the running transition (0 any state, 1 the current
    // state's, 2 the next state's), and where that list sits in a search by
    // the interruption source; -1 when the source does not search it.
    int32_t RunningListPosition(int32_t interruptionSource, int32_t k)
    {
        // The any-state list is searched first for every interruption source.
        if (k == 0)
            return 0;
        // The sources give these orders after any state: 1 the current state, 2 the next state, 3
        // current then next, 4 next then current. For source 4 a transition of the current state
        // therefore sits at position 2.
        switch (interruptionSource)
        {
            case 1: return k == 1 ? 1 : -1;
            case 2: return k == 2 ? 1 : -1;
            case 3: return k == 1 ? 1 : 2;
            case 4: return k == 2 ? 1 : 2;
            default: return -1;
        }
    }

    // The transition search; true when a transition fired, searched false
    // when no list was to be tried.
    bool SearchTransitions(StateMachineStepContext& context, const TransitionConstant* running, bool wasRunning, float previousCurrentTime,
        bool& searched)
    {
        const StateMachineMemory& memory = context.m_Memory;
        const StateMachineConstant& machine = context.m_Constant;
        // Number of lists to search while a transition runs, by its interruption source: none for
        // 0, any state and one state for 1 and 2, all three for 3 and 4. With no running
        // transition it is always two: any state and the current state.
        static const int32_t kListsBySource[] = { 0, 2, 2, 3, 3 };
        const int32_t source = running != nullptr ? running->m_InterruptionSource : 0;
        const int32_t listCount = running == nullptr ? 2 : (source >= 0 && source <= 4 ? kListsBySource[source] : 0);
        // The dynamic flag needs its own test. A goto jump has transition index -1, so running is
        // null and the list count alone would allow a search.
        searched = !(listCount == 0 || context.m_GotoTaken || memory.m_InDynamicTransition);
        if (!searched)
            return false;

        ListKind kinds[3] = { kAnyStateList, kSourceList, kSourceList };
        if (running != nullptr)
        {
            // Entry 2 is reached only for sources 3 and 4, which have three lists; for 1 and 2 its
            // value has no effect.
            kinds[1] = source == 2 || source == 4 ? kDestinationList : kSourceList;
            kinds[2] = source == 4 ? kSourceList : kDestinationList;
        }
        // Ordered interruption: nothing after the running transition's list,
        // and in its own list (unless it is the next state's) only what comes
        // before it.
        int32_t lastList = listCount - 1;
        int32_t restrictedList = -1;
        if (wasRunning && running != nullptr && running->m_OrderedInterruption)
        {
            // 0 for an any-state transition, 1 when it started from the current state, 2 when it
            // came from a state that was the next state at an earlier interruption.
            const int32_t k = IsAnyStateTransition(memory) ? 0 : (uint32_t(memory.m_TransitionSourceStateIndex) == memory.m_CurrentStateIndex ? 1 : 2);
            const int32_t position = RunningListPosition(source, k);
            if (position >= 0)
            {
                lastList = position < lastList ? position : lastList;
                // For k 2 the stored index belongs to the list of the former next state, while the
                // search now reads the list of the present one, so it cannot serve as a limit.
                // Example for the other case: source 3 with entry 2 of the current state running
                // gives position 1, so all any-state entries are tried, then entries 0 and 1 of
                // the current state, and the next state's list is left out.
                if (k != 2)
                    restrictedList = position;
            }
        }
        // A next state not evaluated yet has no duration to step back by.
        const float nextDuration = memory.m_NextStateDuration;
        // The next state is evaluated only after the search, so its stored time is still that of
        // the last step and the start of its window is computed backwards. At time 0.5 with
        // duration 2, speed 1 and delta 0.1 the window starts at 0.45.
        const float nextPrevious = memory.m_NextStatePreviousTime
            - (nextDuration != 0.0f ? context.m_Input.m_DeltaTime * context.m_Input.m_Speed / nextDuration : 0.0f);
        for (int32_t i = 0; i <= lastList; ++i)
        {
            TransitionList list;
            if (kinds[i] == kAnyStateList)
            {
                list.m_Transitions = &machine.m_AnyStateTransitionConstantArray;
                list.m_Count = machine.m_AnyStateTransitionCount;
                // Any-state transitions are timed by the current state, and the list's source
                // keeps its default -1.
                list.m_CurrentTime = memory.m_CurrentStatePreviousTime;
                list.m_PreviousTime = previousCurrentTime;
            }
            else if (kinds[i] == kSourceList)
                list = StateList(context, memory.m_CurrentStateIndex, memory.m_CurrentStatePreviousTime, previousCurrentTime);
            else
                list = StateList(context, memory.m_NextStateIndex, memory.m_NextStatePreviousTime, nextPrevious);
            // As an exclusive limit the running index shuts out the running transition itself and
            // everything after it; index 0 leaves nothing to try.
            const uint32_t limit = i == restrictedList ? uint32_t(memory.m_TransitionIndex) : list.m_Count;
            const bool fired = TryTransitionList(context, list, limit);
            if (SenderInvalid(context))
                return false;
            if (fired)
                return true;
            // The flag was clear when the search began, so finding it set means it changed while
            // the list was tried; further lists must not override that.
            if (memory.m_InDynamicTransition)
                return false;
        }
        return false;
    }

    void TakeGotoRequest(StateMachineStepContext& context, bool wasRunning)
    {
        StateMachineMemory& memory = context.m_Memory;
        const GotoStateRequest* request = context.m_Input.m_GotoRequest;
        // The request is read only while the memory marks it active; the mark is cleared once a
        // target is found, so one request causes one jump.
        if (!memory.m_ActiveGotoState || request == nullptr)
            return;
        const int32_t target = FindStateIndex(context.m_Constant, request->m_StateID);
        // A target no state has stays pending for the next step.
        if (target < 0)
            return;
        memory.m_ActiveGotoState = false;
        memory.m_InTransition = true;
        memory.m_InDynamicTransition = true;
        memory.m_NextStateIndex = uint32_t(target);
        // No transition constant stands behind a jump. With -1 GetRunningTransition returns null,
        // and the timing rests solely on the values copied from the request.
        memory.m_TransitionIndex = -1;
        memory.m_TransitionSourceStateIndex = -1;
        memory.m_TransitionDuration = request->m_TransitionDuration;
        memory.m_TransitionOffset = request->m_NormalizedTimeOffset;
        memory.m_TransitionTime = request->m_TransitionTime;
        memory.m_FixedTransition = request->m_FixedDuration;
        memory.m_TransitionStartTime = memory.m_CurrentStatePreviousTime;
        // The next state starts where the jump would already have brought it: offset 0.25 and
        // transition time 0.1 give 0.35.
        memory.m_NextStatePreviousTime = request->m_NormalizedTimeOffset + request->m_TransitionTime;
        context.m_Output.m_Interrupted = wasRunning;
        context.m_Output.m_NextStateMessages = kStateMessagesEnter;
        context.m_GotoTaken = true;
    }

    void EnterInterruption(StateMachineStepContext& context)
    {
        StateMachineMemory& memory = context.m_Memory;
        context.m_Output.m_InterruptedStateMessages = kStateMessagesExit;
        // Read once before the loop so that all motion sets are treated alike. A further
        // interruption before the cleanup captures nothing new and keeps fading from the blend
        // already frozen.
        const bool capture = !memory.m_InInterruptedTransition;
        for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
        {
            IMotionSetMixer* mixer = context.MotionSetMixer(set);
            if (mixer == nullptr)
                continue;
            if (capture)
                mixer->CaptureInterruptedInput(context.m_Output.m_IKOnFeet);
            mixer->SetInterruptedInputUsed();
        }
        memory.m_InInterruptedTransition = true;
    }

    // The running transition passed in was looked up before the search, so for one that fired in
    // this step the mode comes from m_FixedTransition.
    void AdvanceTransition(StateMachineStepContext& context, const TransitionConstant* running)
    {
        StateMachineMemory& memory = context.m_Memory;
        const bool started = context.m_TransitionFired || context.m_GotoTaken;
        // A new next state needs its clips bound before it is evaluated below; a continuing
        // transition rebinds only when the graph is reset.
        if (started || memory.m_ResetPlayableGraph)
            BindStateClips(context, kNextStateSlot);
        const bool fixed = memory.m_FixedTransition || (running != nullptr && running->m_HasFixedDuration);
        const float currentDuration = memory.m_CurrentStateDuration;
        float advance = 0.0f;
        // A transition fired in this step gets only its overshoot, not the whole delta; a goto
        // does get the delta. Fixed durations count in time, others in fractions of the current
        // state. With delta 0.1, speed 1 and no overshoot, a fixed duration of 0.5 adds 0.2, and
        // so does a duration of 0.25 on a state lasting 2.
        if (!context.m_TransitionFired)
            advance = context.m_Input.m_DeltaTime * context.m_Input.m_Speed / (fixed ? 1.0f : (currentDuration == 0.0f ? 1.0f : currentDuration));
        // Turns the overshoot from a fraction of the current state into time for fixed durations;
        // an endless state would make it infinite, so the factor is then 1.
        const float overshootFactor = fixed ? (std::isinf(currentDuration) ? 1.0f : currentDuration) : 1.0f;
        // Transition time runs from 0 to 1. A zero duration adds a full 1 instead of dividing by
        // zero, so a transition starting at 0 completes in this same step.
        memory.m_TransitionTime += memory.m_TransitionDuration == 0.0f ? 1.0f
                                                                       : (advance + context.m_Overshoot * overshootFactor) / memory.m_TransitionDuration;
        EvaluateState(context, kNextStateSlot);
        if (started)
            SendMessageToStateClips(context, kStateMessagesEnter, kNextStateSlot);
    }

    void CrossFade(StateMachineStepContext& context)
    {
        // The time can pass 1 in its last step; 1.4 must still give weight 1, or the current
        // state's weight would turn negative.
        const float w = context.m_Memory.m_TransitionTime < 1.0f ? context.m_Memory.m_TransitionTime : 1.0f;
        for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
        {
            IMotionSetMixer* mixer = context.MotionSetMixer(set);
            if (mixer == nullptr)
                continue;
            const bool current = HasConnectedInput(context, set, kCurrentStateSlot);
            const bool next = HasConnectedInput(context, set, kNextStateSlot);
            float nextWeight = w;
            // With clips on one side only, the mixer gives that side full weight and the fade
            // moves to the motion set's own weight. At w 0.3 a set with only a next input gets
            // next 1 and auto weight 0.3; with only a current input it gets current 1 and auto
            // weight 0.7. With both, the mixer weights are 0.3 and 0.7 and the auto weight stays
            // as it was.
            if (!current && next)
            {
                SetAutoWeight(context, set, w);
                nextWeight = 1.0f;
            }
            else if (!next && current)
            {
                SetAutoWeight(context, set, 1.0f - w);
                nextWeight = 0.0f;
            }
            mixer->SetInputWeight(1, nextWeight);
            mixer->SetInputWeight(0, 1.0f - nextWeight);
        }
    }

    void CompleteTransition(StateMachineStepContext& context)
    {
        StateMachineMemory& memory = context.m_Memory;
        context.m_Output.m_TransitionCompleted = true;
        // The exit fields must be filled before the next state is copied over the current ones
        // below, as this is the last moment the left state is still known here.
        memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
        memory.m_ExitStatePreviousTime = memory.m_CurrentStatePreviousTime;
        memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
        memory.m_ExitStateSpeedModifier = memory.m_CurrentStateSpeedModifier;
        context.m_Output.m_CurrentStateMessages = kStateMessagesExit;
        // Sent while the left state still occupies the current slot.
        SendMessageToStateClips(context, kStateMessagesExit, kCurrentStateSlot);
        memory.m_InTransition = false;
        memory.m_InDynamicTransition = false;
        memory.m_TransitionTime = 0.0f;
        // Index -1 is what GetRunningTransition reads as no transition.
        memory.m_TransitionIndex = -1;
        memory.m_TransitionSourceStateIndex = -1;
        memory.m_TransitionOffset = 0.0f;
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        // The new current state goes on from the time it reached during the fade; it does not
        // restart.
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        memory.m_CurrentStateSpeedModifier = memory.m_NextStateSpeedModifier;
        // The mixers are not rearranged here. The next step calls their cleanup first, so this
        // step's blend stays in place until then.
        memory.m_CleanAfterTransition = true;
    }

    // Works on the memory alone and takes the set count from there.
    void ZeroAutoWeights(StateMachineMemory& memory)
    {
        for (uint32_t set = 0; set < memory.m_MotionSetCount; ++set)
            memory.m_MotionSetAutoWeightArray.Get()[set] = 0.0f;
    }
}

void StepStateMachine(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
    StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    StateMachineStepContext context(constant, input, output, memory, workspace);
    output.m_Interrupted = false;
    output.m_GraphChanged = false;
    // Without states there is nothing to play, so all motion sets are weighted 0 and the rest of
    // the memory stays untouched.
    if (constant.m_StateCount == 0)
    {
        ZeroAutoWeights(memory);
        return;
    }
    // Must be read before the goto and the search, since both set m_InTransition; it separates an
    // interruption from a plain start.
    const bool wasRunning = memory.m_InTransition;
    output.m_TransitionCompleted = false;
    // The output outlives the step, so messages left from the last one are cleared here and in the
    // clips of both slots.
    output.m_CurrentStateMessages = kStateMessagesNone;
    output.m_NextStateMessages = kStateMessagesNone;
    output.m_InterruptedStateMessages = kStateMessagesNone;
    SendMessageToStateClips(context, kStateMessagesNone, kCurrentStateSlot);
    SendMessageToStateClips(context, kStateMessagesNone, kNextStateSlot);

    // Belongs to a transition completed in an earlier step. It has to come before the connection
    // test below, which looks at the current slot after the cleanup.
    if (memory.m_CleanAfterTransition)
    {
        for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
            if (IMotionSetMixer* mixer = context.MotionSetMixer(set))
                mixer->CleanupAfterTransition();
        memory.m_CleanAfterTransition = false;
        memory.m_InInterruptedTransition = false;
    }

    // Motion set 0 is tested on behalf of all sets. A graph reset rebinds the current state as
    // well, except during an interrupted transition, where the frozen blend stands in for it.
    if (!HasConnectedInput(context, 0, kCurrentStateSlot) || (memory.m_ResetPlayableGraph && !memory.m_InInterruptedTransition))
        BindStateClips(context, kCurrentStateSlot);
    for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
        if (IMotionSetMixer* mixer = context.MotionSetMixer(set))
        {
            // The current state gets full weight by default; CrossFade changes this only when a
            // transition runs to that point.
            mixer->SetInputWeight(0, 1.0f);
            mixer->SetInputWeight(1, 0.0f);
        }

    // Kept before EvaluateState moves the time, because the transition tests need both ends of the
    // step: from this time to the new one.
    const float previousCurrentTime = memory.m_CurrentStatePreviousTime;
    if (memory.m_InInterruptedTransition)
    {
        // The interrupted blend is frozen: the current state keeps its time
        // and only its duration follows the next state's base duration.
        const StateConstant* current = context.CurrentState();
        const float speed = current != nullptr ? StateSpeed(context, *current, memory.m_CurrentStateSpeedModifier) : 0.0f;
        // A base duration of 3 at speed -1.5 gives 2. Speed 0 or a missing current state counts as
        // endless instead of dividing by zero.
        memory.m_CurrentStateDuration = speed != 0.0f ? memory.m_NextStateBaseDuration / std::fabs(speed) : kEndlessStateDuration;
        output.m_CurrentStateMessages = kStateMessagesUpdate;
    }
    else
        EvaluateState(context, kCurrentStateSlot);

    // Copied in each step that begins inside a transition, because a goto or a fired transition
    // below overwrites the next state and the interrupted one would be lost.
    if (wasRunning)
    {
        memory.m_InterruptedStateIndex = memory.m_NextStateIndex;
        memory.m_InterruptedStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_InterruptedStateDuration = memory.m_NextStateDuration;
        memory.m_InterruptedStateSpeedModifier = memory.m_NextStateSpeedModifier;
    }
    for (uint32_t set = 0; set < context.m_MotionSetCount; ++set)
        SetAutoWeight(context, set, memory.m_InInterruptedTransition || HasConnectedInput(context, set, kCurrentStateSlot) ? 1.0f : 0.0f);

    // The goto comes before the search and wins over it: once it is taken, SearchTransitions
    // returns without trying a list.
    TakeGotoRequest(context, wasRunning);
    // Without a behaviour sender the step ends here: no transition is searched, advanced or faded,
    // and the weights set above remain.
    if (input.m_BehaviourSender == nullptr)
        return;

    // Looked up after the goto, which clears the index, and before the search, which may replace
    // it.
    const TransitionConstant* running = GetRunningTransition(constant, memory);
    bool searched = false;
    context.m_TransitionFired = SearchTransitions(context, running, wasRunning, previousCurrentTime, searched);
    if (SenderInvalid(context))
        return;
    // When nothing was searched the value set by TakeGotoRequest must stand.
    if (searched)
        output.m_Interrupted = wasRunning && context.m_TransitionFired;
    if (output.m_Interrupted)
        EnterInterruption(context);

    // True for a transition that continues as well as for one started by a goto or the search in
    // this step.
    if (!memory.m_InTransition)
        return;
    AdvanceTransition(context, running);
    CrossFade(context);
    // A transition may start and complete in the same step, for instance with zero duration.
    if (memory.m_TransitionTime >= 1.0f)
        CompleteTransition(context);
}

// Evaluates the current state with no goto, transition search or cross-fade. The clips are bound
// on each call, not only when the slot is empty, and binding comes first because the auto weights
// are read from the connected inputs. Without states it returns at once and, unlike
// StepStateMachine, leaves the auto weights as they are.
void StepCurrentStateOnly(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
    StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    if (constant.m_StateCount == 0)
        return;
    StateMachineStepContext context(constant, input, output, memory, workspace);
    BindStateClips(context, kCurrentStateSlot);
    EvaluateState(context, kCurrentStateSlot);
    SetAutoWeightsByCurrentMixers(context);
}
}
