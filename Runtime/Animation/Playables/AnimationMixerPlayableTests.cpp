/*
 * Drives a blend node with fixed-pose inputs and checks what reaches the pose buffer: the blended
 * floats, the picked integer, the mask and the foot-IK flag. Tests that want a finished pose go
 * through EvaluateFinished; those that look at an intermediate state call EvaluatePose, or the
 * prepare and finalize steps, themselves. The expected numbers rest on defaults of 10 for the
 * floats and 9 for the integer.
 */
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableTestSupport.h"

using namespace AnimationPlayableTestSupport;

namespace
{
class AnimationMixerTest : public AnimationPlayableTest
{
};

struct MixerCase
{
    const char* name;
    std::vector<float> weights;
    bool normalize;
    // Expected f0 of inputs 2 and 4 (defaults 10).
    float f0;
};

TEST_F(AnimationMixerTest, WeightsBlendTheInputsAndLeaveTheRestToTheDefaults)
{
    // In the last row the sum 2e-9 lies below the floor, so each weight becomes 1e-9 / 1e-8 = 0.1
    // and 0.8 is left: 0.2 + 0.4 + 8 = 8.6.
    const MixerCase cases[] = {
        { "one input at 1 is its pose", { 1.0f }, false, 2.0f },
        { "one input at 0.999 takes 0.001 of the defaults", { 0.999f }, false, 0.999f * 2.0f + 0.001f * 10.0f },
        { "0.3 and 0.3 leave 0.4 to the defaults", { 0.3f, 0.3f }, false, 0.3f * 2.0f + 0.3f * 4.0f + 0.4f * 10.0f },
        { "normalized 0.3 and 0.3 are 0.5 each", { 0.3f, 0.3f }, true, 3.0f },
        { "normalized weights below 1e-8 divide by 1e-8", { 1e-9f, 1e-9f }, true, 0.1f * 2.0f + 0.1f * 4.0f + 0.8f * 10.0f },
    };
    for (const MixerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationMixerPlayable* mixer = Add<AnimationMixerPlayable>();
        mixer->m_NormalizeWeights = c.normalize;
        // One value per input, so a case may list at most two weights.
        const float values[] = { 2.0f, 4.0f };
        for (size_t i = 0; i < c.weights.size(); ++i)
            ConnectInput(Fixed(Pose(values[i], values[i], values[i], 1)), mixer, c.weights[i]);
        const TestPose pose = EvaluateFinished(*mixer, *Buffer());
        EXPECT_NEAR(c.f0, pose.f0, 1e-5f);
        EXPECT_NEAR(c.f0, pose.position[0], 1e-5f);
    }
}

TEST_F(AnimationMixerTest, AnIntTakesTheHeaviestInputsValueAndTheFirstOnATie)
{
    // The integer is picked, not blended: 0.4 of 3 and 0.6 of 4 would give 3.6, but the heavier
    // input's 4 is expected.
    const struct
    {
        float w0, w1;
        int32_t expected;
    } cases[] = { { 0.4f, 0.6f, 4 }, { 0.6f, 0.4f, 3 }, { 0.5f, 0.5f, 3 } };
    for (const auto& c : cases)
    {
        AnimationMixerPlayable* mixer = Add<AnimationMixerPlayable>();
        ConnectInput(Fixed(Pose(0, 0, 0, 3)), mixer, c.w0);
        ConnectInput(Fixed(Pose(0, 0, 0, 4)), mixer, c.w1);
        EXPECT_EQ(c.expected, EvaluateFinished(*mixer, *Buffer()).i) << c.w0 << " " << c.w1;
    }
}

TEST_F(AnimationMixerTest, WithoutAnActiveInputNothingIsWritten)
{
    AnimationMixerPlayable* mixer = Add<AnimationMixerPlayable>();
    ConnectInput(Fixed(Pose(2, 2, 2, 2)), mixer, 0.0f);
    PlayableEvalOutput* pose = Buffer();
    // Preset to 1, so the zeros read back show that the evaluation itself resets the mask even
    // when no input takes part.
    SetValueArrayMask(*pose->m_ValuesMask, 1);
    PlayableEvaluationOutput output{ pose, false };
    mixer->EvaluatePose(settings, input, output);
    EXPECT_EQ((std::vector<int>{ 0, 0, 0, 0 }), ReadMask(*pose));
}

TEST_F(AnimationMixerTest, AnAdditiveInputGetsNoDefaultShareAndFootIKComesFromAnyInput)
{
    AnimationMixerPlayable* mixer = Add<AnimationMixerPlayable>();
    FixedPosePlayable* first = Fixed(Pose(2, 2, 2, 2));
    first->footIK = true;
    ConnectInput(first, mixer, 0.5f);
    ConnectInput(Fixed(Pose(4, 4, 4, 4)), mixer, 0.25f);
    input.additive = true;
    PlayableEvalOutput* pose = Buffer();
    PlayableEvaluationOutput output{ pose, false };
    mixer->EvaluatePose(settings, input, output);
    // 0.5 * 2 + 0.25 * 4 = 2; a default share for the missing 0.25 would add 2.5.
    EXPECT_FLOAT_EQ(2.0f, ReadPose(*pose->m_Values).f0);
    EXPECT_TRUE(output.footIK);
}

TEST_F(AnimationMixerTest, FinalizingFillsWhatNoNodeWroteAndLeavesTheMaskInverted)
{
    PlayableEvalOutput* pose = Buffer();
    WritePose(*pose->m_Values, Pose(1, 1, 1, 1));
    PlayableEvaluationOutput output{ pose, false };
    PreparePoseBuffer(settings, input, output);
    // Marks f0 alone as written, so finalizing has to keep its 1 and take the rest from the
    // defaults.
    pose->m_ValuesMask->m_FloatValues.Get()[0] = 1;
    FinalizePoseBuffer(settings, input, output);
    const TestPose p = ReadPose(*pose->m_Values);
    EXPECT_FLOAT_EQ(1.0f, p.f0);
    EXPECT_FLOAT_EQ(10.0f, p.f1);
    EXPECT_FLOAT_EQ(10.0f, p.position[0]);
    EXPECT_EQ(9, p.i);
    // The single 0 belongs to the value that was already written; the three filled in read 1.
    EXPECT_EQ((std::vector<int>{ 1, 0, 1, 1 }), ReadMask(*pose));
}
}
