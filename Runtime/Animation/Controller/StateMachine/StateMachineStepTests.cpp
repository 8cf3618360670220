/*
 * Exercises exit times, conditions and whole steps of a one-layer state machine with GoogleTest.
 * The first two tests call the transition and condition functions directly on the fixture's layout
 * and values. The others describe states and transitions, build the step's records, set parameters
 * and step, then read the memory, the output and the recording mixers. Tests that step through a
 * table make a new fixture per case, so that no transition or message carries over from the case
 * before.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/Controller/StateMachine/StateMachineQueries.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineTestSupport.h"
#include "Runtime/Animation/Controller/StateMachine/TransitionConditions.h"

namespace StateMachineStepTests
{
using namespace motus;
using StateMachineTestSupport::StepFixture;

TEST(MotusTransitionTest, ExitTimesFireOnceCrossedInThePreviousOrTheCurrentLoop)
{
    struct Case
    {
        float exit;
        float previous;
        float current;
        bool fires;
        float overshoot;
    };
    // In the first row 1.7 is 0.7 into loop 1 and 2.1 is 1.1 from that loop's start, so 0.75 is
    // crossed with 0.35 over. The second row starts past 0.75 in loop 1, so loop 2 decides: 0.9 -
    // 0.75 = 0.15. Exit times above 1 count from the start of the state: 2.5 fires from 2.4 to 2.6
    // but not from 2.5, since a previous time equal to the exit time counts as already crossed.
    const Case cases[] = {
        { 0.75f, 1.7f, 2.1f, true, 0.35f },
        { 0.75f, 1.8f, 2.9f, true, 0.15f },
        { 0.75f, 0.5f, 0.8f, true, 0.05f },
        { 0.75f, 0.8f, 0.9f, false, 0.0f },
        { 2.5f, 2.4f, 2.6f, true, 0.1f },
        { 2.5f, 2.5f, 2.6f, false, 0.0f },
        { 0.9f, 0.85f, 0.95f, true, 0.05f },
        { 0.9f, 0.95f, 1.92f, true, 0.02f },
        { 0.9f, 0.91f, 0.99f, false, 0.0f },
    };
    StepFixture f;
    // No conditions are attached, so while the exit time is on it alone decides the result.
    TransitionConstant* transition = f.Transition(0, {});
    transition->m_HasExitTime = true;
    for (const Case& c : cases)
    {
        transition->m_ExitTime = c.exit;
        // The current time is passed before the previous one, the reverse of the table's column
        // order.
        const TransitionTest test = TestTransition(*transition, c.current, c.previous, f.layout, f.values);
        EXPECT_EQ(c.fires, test.m_Fires) << c.exit << ": " << c.previous << " to " << c.current;
        if (c.fires)
        {
            EXPECT_NEAR(c.overshoot, test.m_Overshoot, 1e-5f) << c.exit << ": " << c.previous << " to " << c.current;
        }
    }
    // Neither exit time nor conditions: never.
    transition->m_HasExitTime = false;
    EXPECT_FALSE(TestTransition(*transition, 0.9f, 0.8f, f.layout, f.values).m_Fires);
}

TEST(MotusTransitionTest, ConditionsReadTheirParameterByItsType)
{
    // One fixture serves the whole table because evaluating a condition only reads the values.
    StepFixture f;
    f.values->m_IntValues.Get()[0] = 3;
    f.values->m_FloatValues.Get()[0] = 0.5f;
    f.SetBool(0, true);
    struct Case
    {
        uint32_t mode;
        uint32_t id;
        float threshold;
        bool expected;
    };
    // The int 3 is compared with 3.5 as it stands, without rounding the threshold. Equality on the
    // float is false although 0.5 matches, since floats take only greater and less, and a bool
    // takes only the two truth modes. The last two rows use a mode that no type accepts and an id
    // absent from the layout.
    const Case cases[] = {
        { 6, StepFixture::kInt, 3.0f, true },
        { 6, StepFixture::kInt, 3.5f, false },
        { 7, StepFixture::kInt, 3.5f, true },
        { 3, StepFixture::kInt, 2.0f, true },
        { 4, StepFixture::kInt, 2.0f, false },
        { 1, StepFixture::kInt, 0.0f, false },
        { 3, StepFixture::kFloat, 0.25f, true },
        { 4, StepFixture::kFloat, 0.25f, false },
        { 6, StepFixture::kFloat, 0.5f, false },
        { 1, StepFixture::kBool, 0.0f, true },
        { 2, StepFixture::kBool, 0.0f, false },
        { 3, StepFixture::kBool, 0.0f, false },
        { 5, StepFixture::kInt, 3.0f, false },
        { 1, 99, 0.0f, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, EvaluateCondition(*f.If(c.mode, c.id, c.threshold), f.layout, f.values)) << "mode " << c.mode << ", id " << c.id;
}

// Follows one transition through its whole life: entry into state 0, an idle update, the firing
// step, the blend, completion and the mixer swap one step later. Each stage relies on the records
// left by the stage before.
TEST(MotusStateMachineStep, AFiringTransitionConsumesItsTriggersAndCrossFadesToCompletion)
{
    StepFixture f;
    // The first transition tests the other trigger but not the bool, so it
    // never fires; only the second marks its trigger.
    TransitionConstant* blocked = f.Transition(1, { f.If(1, StepFixture::kOtherTrigger), f.If(1, StepFixture::kBool) });
    TransitionConstant* toRun = f.Transition(1, { f.If(1, StepFixture::kTrigger) });
    f.SetStates({ f.State(0, { blocked, toRun }), f.State(1) });
    f.Build();

    f.input.m_FirstEval = 1;
    f.Step();
    EXPECT_EQ(kStateMessagesEnter, f.output->m_CurrentStateMessages);
    EXPECT_TRUE(f.output->m_GraphChanged);
    EXPECT_EQ(f.clips[0], f.mixer.m_A.m_Clips[0]);
    EXPECT_EQ(1.0f, f.mixer.m_A.m_Weights[0]);
    EXPECT_EQ(1.0f, f.memory->m_MotionSetAutoWeightArray.Get()[0]);
    EXPECT_NEAR(0.1f, f.mixer.m_A.m_Fields[0].m_Time, 1e-6f);
    EXPECT_EQ(kStateMessagesEnter, f.mixer.m_A.m_Fields[0].m_MessageMask);
    f.input.m_FirstEval = 0;
    // With the first-evaluation flag cleared the same state reports update instead of enter, and
    // with no trigger set nothing fires.
    f.Step();
    EXPECT_EQ(kStateMessagesUpdate, f.output->m_CurrentStateMessages);
    EXPECT_FALSE(f.memory->m_InTransition);

    // SetBool takes a bool index, not a parameter id: triggers 4 and 5 sit at indices 1 and 2,
    // hence the 3 taken off. With both set, only the missing bool holds the blocked transition
    // back.
    f.SetBool(StepFixture::kTrigger - 3, true);
    f.SetBool(StepFixture::kOtherTrigger - 3, true);
    f.Step();
    EXPECT_TRUE(f.memory->m_InTransition);
    EXPECT_EQ(1u, f.memory->m_NextStateIndex);
    // The position in the source state's list: toRun comes second, after blocked.
    EXPECT_EQ(1, f.memory->m_TransitionIndex);
    EXPECT_EQ(0, f.memory->m_TransitionSourceStateIndex);
    EXPECT_EQ(kStateMessagesEnter, f.output->m_NextStateMessages);
    // Flags go by bool index as well. Index 1 is the trigger of the transition that fired; index 2
    // was set and tested too, but by a transition that failed, so it must stay unmarked.
    EXPECT_EQ(1, f.flags[1]);
    EXPECT_EQ(0, f.flags[2]);
    EXPECT_EQ(f.clips[1], f.mixer.m_B.m_Clips[0]);
    // The firing step binds the target's clip but leaves the blend at 0; progress begins with the
    // next step.
    EXPECT_EQ(0.0f, f.memory->m_TransitionTime);

    // A tenth of the one-second state per step over a half-second blend.
    f.Step();
    EXPECT_NEAR(0.2f, f.memory->m_TransitionTime, 1e-5f);
    EXPECT_NEAR(0.2f, f.mixer.m_Weights[1], 1e-5f);
    EXPECT_NEAR(0.8f, f.mixer.m_Weights[0], 1e-5f);
    // Counts the step just taken. Each one adds 0.1 / 0.5 = 0.2, so the fifth reaches 1; the limit
    // of 10 ends the loop should completion never come.
    int32_t steps = 1;
    while (!f.output->m_TransitionCompleted && steps < 10)
    {
        f.Step();
        ++steps;
    }
    EXPECT_EQ(5, steps);
    // State 0 gets its exit message in the completing step, while the memory already names state 1
    // as current and keeps 0 as the exit state.
    EXPECT_EQ(kStateMessagesExit, f.output->m_CurrentStateMessages);
    EXPECT_EQ(1u, f.memory->m_CurrentStateIndex);
    EXPECT_EQ(0u, f.memory->m_ExitStateIndex);
    EXPECT_EQ(-1, f.memory->m_TransitionIndex);
    EXPECT_TRUE(f.memory->m_CleanAfterTransition);
    // Completion only requests the cleanup. The following step swaps the mixers, after which the
    // former next mixer, holding clip 1, is the current one.
    f.Step();
    EXPECT_EQ(1, f.mixer.m_Cleanups);
    EXPECT_EQ(f.clips[1], f.mixer.m_Current->m_Clips[0]);
}

TEST(MotusStateMachineStep, AZeroDurationCompletesInTheStepItFires)
{
    StepFixture f;
    f.SetStates({ f.State(0, { f.Transition(1, { f.If(1, StepFixture::kBool) }, 0.0f) }), f.State(1) });
    f.Build();
    f.SetBool(0, true);
    f.Step();
    // No blend is left for a later step: the state index has moved on and the transition is over
    // within this one call.
    EXPECT_TRUE(f.output->m_TransitionCompleted);
    EXPECT_EQ(1u, f.memory->m_CurrentStateIndex);
    EXPECT_FALSE(f.memory->m_InTransition);
}

TEST(MotusStateMachineStep, ATransitionToTheCurrentStateNeedsItsSelfFlagUnlessOneRuns)
{
    struct Case
    {
        bool canTransitionToSelf;
        bool running;
        int32_t interruptionSource;
        bool expectTransition;
    };
    const Case cases[] = {
        { false, false, 1, false },
        { true, false, 1, true },
        // Running from state 0 to 1: the any-state list may interrupt...
        { false, true, 1, true },
        // ...unless the running transition allows no interruption at all.
        { false, true, 0, false },
    };
    for (const Case& c : cases)
    {
        StepFixture f;
        // Sits in the any-state list and leads to state 0, which is current both at rest and while
        // the transition to state 1 runs.
        TransitionConstant* toSelf = f.Transition(0, { f.If(1, StepFixture::kBool) });
        toSelf->m_CanTransitionToSelf = c.canTransitionToSelf;
        // Five seconds at 0.1 per step keeps this transition running when the next step looks for
        // an interruption.
        TransitionConstant* toRun = f.Transition(1, { f.If(1, StepFixture::kTrigger) }, 5.0f);
        toRun->m_InterruptionSource = c.interruptionSource;
        f.SetStates({ f.State(0, { toRun }), f.State(1) }, { toSelf });
        f.Build();
        if (c.running)
        {
            f.SetBool(1, true);
            f.Step();
            ASSERT_TRUE(f.memory->m_InTransition);
        }
        f.SetBool(0, true);
        f.Step();
        // A source index of -1 marks a transition taken from the any-state list, which tells
        // toSelf from toRun; in the last case toRun is still in progress.
        const bool anyStateRuns = f.memory->m_InTransition && f.memory->m_TransitionSourceStateIndex == -1;
        EXPECT_EQ(c.expectTransition, anyStateRuns) << "self " << c.canTransitionToSelf << ", running " << c.running << ", source "
                                                    << c.interruptionSource;
        EXPECT_EQ(c.expectTransition && c.running, f.output->m_Interrupted);
        if (c.expectTransition && c.running)
        {
            // The interrupted transition was heading for state 1, so that is the state that gets
            // the exit message and whose index is kept.
            EXPECT_EQ(kStateMessagesExit, f.output->m_InterruptedStateMessages);
            EXPECT_EQ(1, f.mixer.m_Captures);
            EXPECT_EQ(1u, f.memory->m_InterruptedStateIndex);
        }
    }
}

TEST(MotusStateMachineStep, TheInterruptionSourceChoosesTheListsAndTheirOrder)
{
    // State 0 runs to 1 on the trigger; then the bool makes state 0's
    // interrupter (to 2) and state 1's (to 3) fire. Ordered interruption
    // keeps only what comes before the running transition in its list.
    struct Case
    {
        int32_t source;
        bool ordered;
        // Has an effect only when inSource is true, as otherwise toRun is alone in state 0's list.
        bool interrupterFirst;
        bool inSource;
        bool inDestination;
        int32_t expectedNext;
    };
    // Source 1 searches the source state's list, 2 the destination's, 3 source then destination, 4
    // destination then source. With both interrupters ready, 3 therefore picks state 2 and 4 picks
    // state 3, while with only one present either finds it. An expected 1 means the first
    // transition carries on.
    const Case cases[] = {
        { 1, false, false, true, true, 2 },
        { 1, false, false, false, true, 1 },
        { 2, false, false, true, true, 3 },
        { 2, false, false, true, false, 1 },
        { 3, false, false, true, true, 2 },
        { 3, false, false, false, true, 3 },
        { 4, false, false, true, true, 3 },
        { 4, false, false, true, false, 2 },
        // Ordered: in the source list only entries before the running one.
        { 1, true, false, true, false, 1 },
        { 1, true, true, true, false, 2 },
        // Ordered, source then destination: the destination list comes
        // after the running transition's list and is not tried.
        { 3, true, true, false, true, 1 },
    };
    for (const Case& c : cases)
    {
        StepFixture f;
        TransitionConstant* toRun = f.Transition(1, { f.If(1, StepFixture::kTrigger) }, 5.0f);
        toRun->m_InterruptionSource = c.source;
        toRun->m_OrderedInterruption = c.ordered;
        TransitionConstant* fromSource = f.Transition(2, { f.If(1, StepFixture::kBool) });
        TransitionConstant* fromDestination = f.Transition(3, { f.If(1, StepFixture::kBool) });
        StateConstant* idle = c.inSource ? (c.interrupterFirst ? f.State(0, { fromSource, toRun }) : f.State(0, { toRun, fromSource }))
                                         : f.State(0, { toRun });
        StateConstant* run = c.inDestination ? f.State(1, { fromDestination }) : f.State(1);
        // The fourth state reuses clip 0, as the fixture has only three clips; its place in this
        // list makes it index 3.
        f.SetStates({ idle, run, f.State(2), f.State(0) });
        f.Build();
        f.SetBool(1, true);
        f.Step();
        ASSERT_EQ(1u, f.memory->m_NextStateIndex);
        // Clearing the trigger leaves the two interrupters as the only transitions whose
        // conditions hold in the second step.
        f.SetBool(1, false);
        f.SetBool(0, true);
        f.Step();
        EXPECT_EQ(uint32_t(c.expectedNext), f.memory->m_NextStateIndex) << "source " << c.source << ", ordered " << c.ordered << ", first "
                                                                     << c.interrupterFirst << ", in source " << c.inSource << ", in destination "
                                                                     << c.inDestination;
        EXPECT_EQ(c.expectedNext != 1, f.output->m_Interrupted);
    }
}

TEST(MotusStateMachineStep, SelectorsResolveToAStateOrToStateZero)
{
    struct Case
    {
        uint32_t destination;
        bool boolValue;
        uint32_t expectedNext;
        // 5 after passing an exit selector, 3 after an entry selector, 7 after both kinds.
        uint32_t expectedType;
    };
    const Case cases[] = {
        // Exit selector 1 always leads to state 2.
        { kSelectorStateBase + 1, false, 2, 5 },
        // Entry selector 0 leads to state 1 on the bool, else nowhere.
        { kSelectorStateBase, true, 1, 3 },
        { kSelectorStateBase, false, 0, 3 },
        // Selectors 2 and 3 lead to each other for ever.
        { kSelectorStateBase + 2, true, 0, 7 },
    };
    for (const Case& c : cases)
    {
        StepFixture f;
        SelectorTransitionConstant* entryToRun = f.b.New<SelectorTransitionConstant>();
        entryToRun->m_Destination = 1;
        f.b.Pointers(entryToRun->m_ConditionCount, entryToRun->m_ConditionConstantArray, { f.If(1, StepFixture::kBool) });
        // Has no conditions, and an empty list counts as true, so exit selector 1 has a way out
        // whatever the bool says.
        SelectorTransitionConstant* exitToJump = f.b.New<SelectorTransitionConstant>();
        exitToJump->m_Destination = 2;
        SelectorTransitionConstant* toThree = f.b.New<SelectorTransitionConstant>();
        toThree->m_Destination = kSelectorStateBase + 3;
        SelectorTransitionConstant* toTwo = f.b.New<SelectorTransitionConstant>();
        toTwo->m_Destination = kSelectorStateBase + 2;
        SelectorStateConstant* selectors[4];
        SelectorTransitionConstant* transitions[4] = { entryToRun, exitToJump, toThree, toTwo };
        for (uint32_t i = 0; i < 4; ++i)
        {
            selectors[i] = f.b.New<SelectorStateConstant>();
            selectors[i]->m_FullPathID = 0x300 + i;
            // Selectors 0 and 2 are entries, 1 and 3 exits, so the endless pair passes both kinds.
            selectors[i]->m_IsEntry = i == 0 || i == 2;
            f.b.Pointers(selectors[i]->m_TransitionCount, selectors[i]->m_TransitionConstantArray, { transitions[i] });
        }
        f.b.Pointers(f.machine->m_SelectorStateCount, f.machine->m_SelectorStateConstantArray, { selectors[0], selectors[1], selectors[2], selectors[3] });
        // The state's own transition waits for the trigger and not the bool, so it fires even when
        // the entry selector then finds no way on and state 0 is taken.
        f.SetStates({ f.State(0, { f.Transition(c.destination, { f.If(1, StepFixture::kTrigger) }) }), f.State(1), f.State(2) });
        f.Build();
        f.SetBool(0, c.boolValue);
        f.SetBool(1, true);
        f.Step();
        EXPECT_TRUE(f.memory->m_InTransition) << c.destination;
        EXPECT_EQ(c.expectedNext, f.memory->m_NextStateIndex) << c.destination;
        EXPECT_EQ(c.expectedType, f.memory->m_TransitionType) << c.destination;
        // Stops the test here when nothing was sent, since the next check indexes the first
        // message.
        ASSERT_FALSE(f.sender.m_Sent.empty());
        // The first message belongs to the first selector passed: its plain path id for an entry,
        // or the id with the top bit added by the recording sender for an exit, as in 0x80000301.
        EXPECT_EQ(c.destination == kSelectorStateBase + 1 ? 0x80000301u : 0x300u + (c.destination - kSelectorStateBase), f.sender.m_Sent[0]);
    }
}

TEST(MotusStateMachineStep, ABehaviourThatEndsTheAnimatorEndsTheStep)
{
    StepFixture f;
    SelectorTransitionConstant* toRun = f.b.New<SelectorTransitionConstant>();
    // Unconditional, so the selector does resolve to state 1 and only the sender turning invalid
    // can stop the step.
    toRun->m_Destination = 1;
    SelectorStateConstant* exit = f.b.New<SelectorStateConstant>();
    f.b.Pointers(exit->m_TransitionCount, exit->m_TransitionConstantArray, { toRun });
    f.b.Pointers(f.machine->m_SelectorStateCount, f.machine->m_SelectorStateConstantArray, { exit });
    f.SetStates({ f.State(0, { f.Transition(kSelectorStateBase, { f.If(1, StepFixture::kBool) }) }), f.State(1) });
    f.Build();
    // The exit message sent while passing the selector makes IsValid false in the middle of the
    // step.
    f.sender.m_InvalidOnExit = true;
    f.SetBool(0, true);
    f.Step();
    // The transition must not have been started: no index, no enter message and no weight on the
    // next mixer.
    EXPECT_EQ(-1, f.memory->m_TransitionIndex);
    EXPECT_EQ(kStateMessagesNone, f.output->m_NextStateMessages);
    EXPECT_EQ(0.0f, f.mixer.m_Weights[1]);
}

TEST(MotusStateMachineStep, AStateWithoutATreeHoldsTheDefaultInputUnlessItWritesDefaults)
{
    for (bool writeDefaults : { false, true })
    {
        StepFixture f;
        // With kNoIndex the state gets a tree index of -1 and no tree, so there is no clip to
        // weigh.
        StateConstant* empty = f.State(kNoIndex);
        empty->m_WriteDefaultValues = writeDefaults;
        f.SetStates({ empty });
        f.Build();
        f.Step();
        // Weight 1 on the default input holds the pose for a state that does not write defaults;
        // one that does leaves that input at 0 and unused.
        EXPECT_EQ(writeDefaults ? 0.0f : 1.0f, f.mixer.m_A.DefaultWeight()) << writeDefaults;
        EXPECT_EQ(!writeDefaults, f.mixer.m_A.m_DefaultUsed);
        EXPECT_EQ(!writeDefaults, f.output->m_DefaultInputActive);
        // A state without clips still needs a length to advance by, and it is taken as one second.
        EXPECT_EQ(1.0f, f.memory->m_CurrentStateDuration);
    }
}

TEST(MotusStateMachineStep, AJumpWaitsForItsTargetAndThenRunsAsADynamicTransition)
{
    StepFixture f;
    f.SetStates({ f.State(0), f.State(1) });
    f.Build();
    // Must follow Build, which creates the memory this flag lives in.
    f.memory->m_ActiveGotoState = true;
    // No state has this id. The request has to stay pending step after step instead of being
    // dropped or sent to state 0.
    f.request.m_StateID = 0x999;
    f.request.m_TransitionDuration = 0.5f;
    for (int32_t i = 0; i < 3; ++i)
    {
        f.Step();
        EXPECT_TRUE(f.memory->m_ActiveGotoState);
        EXPECT_FALSE(f.memory->m_InTransition);
    }
    // The name id of the second state made. The input points at this same request, so the next
    // step sees the change.
    f.request.m_StateID = 0x101;
    f.request.m_NormalizedTimeOffset = 0.25f;
    f.Step();
    EXPECT_FALSE(f.memory->m_ActiveGotoState);
    EXPECT_TRUE(f.memory->m_InTransition);
    EXPECT_TRUE(f.memory->m_InDynamicTransition);
    EXPECT_EQ(1u, f.memory->m_NextStateIndex);
    // A jump has no transition constant behind it, so there is no list position to record.
    EXPECT_EQ(-1, f.memory->m_TransitionIndex);
    EXPECT_EQ(kStateMessagesEnter, f.output->m_NextStateMessages);
    // The target starts at the requested offset, a quarter of the way in.
    EXPECT_NEAR(0.25f, f.memory->m_NextStatePreviousTime, 1e-6f);
    // 0x201 is the second state's full path id, so a lookup accepts either id; an unknown one
    // gives -1.
    EXPECT_EQ(1, FindStateIndex(*f.machine, 0x201));
    EXPECT_EQ(-1, FindStateIndex(*f.machine, 0x999));
}
}
