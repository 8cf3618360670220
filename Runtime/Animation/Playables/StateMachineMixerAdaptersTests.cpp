/*
 * Checks the two adapters through real playables connected in a graph, reached by the accessors of
 * the mixer nodes. The first test covers binding clips on a state's mixer and carrying the state
 * fields over to a playable. The second follows a state machine mixer through an interruption and
 * the end of its transition, comparing adapter addresses to tell which state is current and which
 * is next.
 */
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Playables/AnimationStateMachineMixerPlayable.h"

using namespace AnimationPlayableTestSupport;

namespace
{
// Both tests need state mixers with clip playables first and a node that takes no clip last, so
// the helper builds that shape.
class StateMachineMixerAdaptersTest : public AnimationPlayableTest
{
protected:
    // A state mixer of two clip playables and a trailing pose node.
    AnimationMixerPlayable* StateMixer()
    {
        AnimationMixerPlayable* mixer = Add<AnimationMixerPlayable>();
        ConnectInput(Add<AnimationClipPlayable>(), mixer, 1.0f);
        ConnectInput(Add<AnimationClipPlayable>(), mixer, 1.0f);
        ConnectInput(Add<AnimationPosePlayable>(), mixer, 0.0f);
        return mixer;
    }
};

TEST_F(StateMachineMixerAdaptersTest, AStateMixerBindsItsClipPlayablesAndHandsOutTheirFields)
{
    TestClip clip(Pose(0, 0, 0, 0), Pose(1, 1, 1, 1), 2.0f, true);
    AnimationMixerPlayable* mixer = StateMixer();
    motus::IStateMixer& state = mixer->GetStateMixer();
    EXPECT_EQ(3u, state.GetInputCount());
    // Input 2 exists but is the pose node, and input 7 is out of range; both must give null.
    EXPECT_EQ(nullptr, state.GetClipFields(2));
    EXPECT_EQ(nullptr, state.GetClipFields(7));
    EXPECT_TRUE(state.BindClip(1, clip.clip));
    // Binding the same clip again reports no change, and the pose node on input 2 refuses a clip.
    EXPECT_FALSE(state.BindClip(1, clip.clip));
    EXPECT_FALSE(state.BindClip(2, clip.clip));
    EXPECT_EQ(clip.clip, state.GetClip(1));
    EXPECT_EQ(1u, state.CountConnectedInputs());
    state.SetInputWeight(2, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, mixer->GetInputWeight(2));

    motus::StateClipFields* fields = state.GetClipFields(1);
    ASSERT_NE(nullptr, fields);
    // Most values differ from one another, so a field copied to the wrong member would show up in
    // the checks below.
    fields->m_Time = 1.5f;
    fields->m_PreviousTime = 1.25f;
    fields->m_Speed = -1.0f;
    fields->m_SpeedMultiplier = 2.0f;
    fields->m_Mirror = true;
    fields->m_CycleOffset = 0.25f;
    fields->m_IKOnFeet = false;
    fields->m_WriteDefaultValues = false;
    // The static cast holds because StateMixer puts a clip playable on input 1.
    AnimationClipPlayable* playable = static_cast<AnimationClipPlayable*>(mixer->GetInput(1).playable);
    // Carries the fields over to the playable, whose own members are checked from here on.
    playable->ApplyStateFields();
    EXPECT_DOUBLE_EQ(1.5, playable->GetTime());
    EXPECT_FLOAT_EQ(1.25f, playable->m_PreviousTime);
    // The expected -1 is the value of m_Speed alone, neither the multiplier 2 nor the product -2.
    EXPECT_FLOAT_EQ(-1.0f, playable->m_SpeedMultiplier);
    EXPECT_TRUE(playable->m_Mirror);
    EXPECT_FLOAT_EQ(0.25f, playable->m_CycleOffset);
    EXPECT_FALSE(playable->m_ApplyFootIK);
    EXPECT_FALSE(playable->m_WriteDefaults);
}

TEST_F(StateMachineMixerAdaptersTest, AMotionSetMixerCapturesTheInterruptedBlendAndSwapsAfterATransition)
{
    AnimationStateMachineMixerPlayable* machine = Add<AnimationStateMachineMixerPlayable>();
    AnimationMixerPlayable* current = StateMixer();
    AnimationMixerPlayable* next = StateMixer();
    AnimationPosePlayable* pose = Add<AnimationPosePlayable>();
    // The order of connection fixes the ports: current on 0, next on 1, pose on 2.
    for (Playable* input : std::initializer_list<Playable*>{ current, next, pose })
        ConnectInput(input, machine, 1.0f);
    motus::IMotionSetMixer& set = machine->GetMotionSetMixer();
    EXPECT_EQ(&current->GetStateMixer(), set.GetCurrentStateMixer());
    EXPECT_EQ(&next->GetStateMixer(), set.GetNextStateMixer());
    EXPECT_FALSE(set.HoldsInterruptedInput());

    // The argument must arrive as the pose node's m_FootIK. The current state must remain the same
    // mixer although the pose node now holds input 0.
    set.CaptureInterruptedInput(true);
    EXPECT_TRUE(set.HoldsInterruptedInput());
    EXPECT_TRUE(pose->m_CaptureRequested);
    EXPECT_TRUE(pose->m_FootIK);
    EXPECT_EQ(&current->GetStateMixer(), set.GetCurrentStateMixer());

    // The end of the transition makes the next state current and leaves the former current mixer
    // in the next state's place, ready for reuse.
    set.CleanupAfterTransition();
    EXPECT_FALSE(set.HoldsInterruptedInput());
    EXPECT_EQ(&next->GetStateMixer(), set.GetCurrentStateMixer());
    EXPECT_EQ(&current->GetStateMixer(), set.GetNextStateMixer());
}
}
