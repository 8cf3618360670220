/*
 * Drives clip playables by hand through set, advance, collect and evaluate calls, and checks the
 * event windows, sampled poses, write masks and binding state that result. The clips run linearly
 * from 0 to 1 over a length of 1, so a sampled value can be read directly as a clip time. The
 * fixture's settings and input are shared by the playables of a test, so a test changes them
 * before it binds or evaluates. The window tests rely on the order of SetTime and AdvanceTime,
 * because an explicit time absorbs the advance that follows it.
 */
#include <cmath>
#include "Runtime/Animation/Motus/Avatar/AvatarSteps.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableTestSupport.h"

using namespace AnimationPlayableTestSupport;

namespace
{
class AnimationClipPlayableTest : public AnimationPlayableTest
{
protected:
    // A bound playable of a clip of length 1 running from pose 0 to pose 1,
    // with one event.
    AnimationClipPlayable* BoundPlayable(bool loop)
    {
        // Held by pointer so that a clip keeps its address when the vector grows, since tests such
        // as the sampling table bind several.
        clips.push_back(std::make_unique<TestClip>(Pose(0, 0, 0, 0), Pose(1, 1, 1, 1), 1.0f, loop));
        TestClip& clip = *clips.back();
        // CollectEventWindows skips a clip without events, so every window test depends on this
        // one.
        clip.clip->m_Events.push_back(AnimationEvent());
        Bind(clip);
        AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
        playable->SetClip(clip.clip);
        // Comes last: it needs the playable's clip and searches the settings for that clip's
        // entry.
        playable->AllocateBindings(settings);
        return playable;
    }

    dynamic_array<ClipEventWindow> Windows(AnimationClipPlayable& playable)
    {
        dynamic_array<ClipEventWindow> windows(kMemTempAlloc);
        // Full weight, because a weight of zero would suppress the windows of ordinary frames.
        playable.CollectEventWindows(windows, 1.0f);
        return windows;
    }

    float SampledF0(AnimationClipPlayable& playable)
    {
        PlayableEvalOutput* pose = Buffer();
        PlayableEvaluationOutput output{ pose, false };
        playable.EvaluatePose(settings, input, output);
        return ReadPose(*pose->m_Values).f0;
    }

    std::vector<std::unique_ptr<TestClip>> clips;
};

TEST_F(AnimationClipPlayableTest, TheFirstNonZeroAdvanceOpensTheWindowJustBeforeTheStart)
{
    AnimationClipPlayable* playable = BoundPlayable(true);
    // A zero step is not a start: the phase stays 0 and no window is produced.
    playable->AdvanceTime(0.0);
    EXPECT_EQ(0, playable->m_PlayPhase);
    EXPECT_TRUE(Windows(*playable).empty());

    playable->AdvanceTime(0.1);
    EXPECT_EQ(1, playable->m_PlayPhase);
    EXPECT_EQ(uint32_t(kClipEventFirstFrame), playable->GetEventFlags());
    dynamic_array<ClipEventWindow> windows = Windows(*playable);
    ASSERT_EQ(1u, windows.size());
    // The window opens at 0 - 0.000001, so an event placed exactly at 0 lies inside it.
    EXPECT_FLOAT_EQ(-0.000001f, windows[0].previousTime);
    EXPECT_FLOAT_EQ(0.1f, windows[0].currentTime);

    // No advance is needed, since the window is computed from the fields at each call. Played
    // backwards, time 0 is the clip's end, so the previous time becomes 1 and the offset is added
    // instead of subtracted: 1.000001.
    playable->m_SpeedMultiplier = -1.0f;
    windows = Windows(*playable);
    ASSERT_EQ(1u, windows.size());
    EXPECT_FLOAT_EQ(1.000001f, windows[0].previousTime);

    playable->AdvanceTime(0.1);
    EXPECT_EQ(2, playable->m_PlayPhase);
    EXPECT_EQ(uint32_t(kClipEventOrdinaryFrame), playable->GetEventFlags());
}

TEST_F(AnimationClipPlayableTest, AnExplicitTimeKeepsTheFlagsAndPhaseOfTheNextAdvance)
{
    AnimationClipPlayable* playable = BoundPlayable(true);
    playable->AdvanceTime(0.2);
    playable->SetTime(0.5);
    // SetTime saved the 0.2 reached by the first advance.
    EXPECT_FLOAT_EQ(0.2f, playable->m_PreviousTime);
    // This advance is absorbed by the set: time stays 0.5 instead of reaching 0.6, and the
    // first-frame flag survives, so the start event is not lost.
    playable->AdvanceTime(0.1);
    EXPECT_EQ(1, playable->m_PlayPhase);
    EXPECT_EQ(uint32_t(kClipEventFirstFrame), playable->GetEventFlags());
    EXPECT_FLOAT_EQ(0.2f, playable->m_PreviousTime);
    EXPECT_DOUBLE_EQ(0.5, playable->GetTime());
}

TEST_F(AnimationClipPlayableTest, WindowsAcrossCycleEndsCountWholeLengths)
{
    AnimationClipPlayable* forward = BoundPlayable(true);
    forward->AdvanceTime(0.8);
    // Time goes from 0.8 to 2.3, which samples 0.3 in cycle 2. Adding the two crossed cycles gives
    // 0.3 + 1 * (2 - 0) = 2.3, so the window covers both loop ends.
    forward->AdvanceTime(1.5);
    dynamic_array<ClipEventWindow> windows = Windows(*forward);
    ASSERT_EQ(1u, windows.size());
    EXPECT_NEAR(0.8f, windows[0].previousTime, 1e-5f);
    EXPECT_NEAR(2.3f, windows[0].currentTime, 1e-5f);

    // Backwards from 1.2 to 0.7 samples 0.8 then 0.3, one cycle down.
    AnimationClipPlayable* backward = BoundPlayable(true);
    backward->m_SpeedMultiplier = -1.0f;
    // Starting in the running phase keeps the first-frame offset out of the previous time.
    backward->m_PlayPhase = 2;
    backward->SetTime(1.2);
    // Uses up the explicit time. Without it the step of -0.5 would be absorbed and the time would
    // stay at 1.2.
    backward->AdvanceTime(0.0);
    backward->AdvanceTime(-0.5);
    windows = Windows(*backward);
    ASSERT_EQ(1u, windows.size());
    EXPECT_NEAR(0.8f, windows[0].previousTime, 1e-5f);
    EXPECT_NEAR(-0.7f, windows[0].currentTime, 1e-5f);
}

TEST_F(AnimationClipPlayableTest, TheSampledTimeFollowsLoopDirectionAndCycleOffset)
{
    const struct
    {
        const char* name;
        bool loop;
        double time;
        float speedMultiplier;
        float cycleOffset;
        // The expected value is the clip time itself: 2.25 wraps to 0.25, an offset of 0.5 moves
        // 0.25 to 0.75, and backwards 0.25 becomes 1 - 0.25 = 0.75. Without looping, 1.7 stops at
        // 1 and -0.2 at 0.
        float f0;
    } cases[] = {
        { "past the end of a clip that does not loop", false, 1.7, 1.0f, 0.0f, 1.0f },
        { "past the end, cycle offset ignored", false, 1.7, 1.0f, 0.5f, 1.0f },
        { "before the start", false, -0.2, 1.0f, 0.0f, 0.0f },
        { "before the start, cycle offset ignored", false, -0.2, 1.0f, 0.5f, 0.0f },
        { "a loop wraps", true, 2.25, 1.0f, 0.0f, 0.25f },
        { "a loop with a cycle offset", true, 0.25, 1.0f, 0.5f, 0.75f },
        { "backwards on a loop", true, 0.25, -1.0f, 0.0f, 0.75f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh playable for each case, so no time or phase carries over.
        AnimationClipPlayable* playable = BoundPlayable(c.loop);
        playable->m_SpeedMultiplier = c.speedMultiplier;
        playable->m_CycleOffset = c.cycleOffset;
        playable->SetTime(c.time);
        EXPECT_NEAR(c.f0, SampledF0(*playable), 1e-5f);
    }
}

TEST_F(AnimationClipPlayableTest, WithoutAClipWriteDefaultsDecidesWhatIsMarkedWritten)
{
    ValueArray* lower = CreateValueArray(&layout, allocator);
    WritePose(*lower, Pose(5, 5, 5, 5));
    // The pose to fall back on; its 5s lie outside the clips' range of 0 to 1, so they can only
    // have come from here.
    input.writeDefaultsSource = lower;
    for (const bool writeDefaults : { false, true })
    {
        AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
        playable->m_WriteDefaults = writeDefaults;
        // Returns early because no clip is set, which leaves the node unbound and sends evaluation
        // down the path without a clip.
        playable->AllocateBindings(settings);
        PlayableEvalOutput* pose = Buffer();
        PlayableEvaluationOutput output{ pose, false };
        playable->EvaluatePose(settings, input, output);
        // The mask is the inverse of the setting: with write defaults off the values are copied
        // from the source and marked written, with it on they are left unmarked.
        const int flag = writeDefaults ? 0 : 1;
        EXPECT_EQ((std::vector<int>{ flag, flag, flag, flag }), ReadMask(*pose));
        if (!writeDefaults)
        {
            EXPECT_FLOAT_EQ(5.0f, ReadPose(*pose->m_Values).f1);
        }
        // Foot IK is on by default in the playable and is reported even when there is no clip to
        // sample.
        EXPECT_TRUE(output.footIK);
        EXPECT_FALSE(playable->IsBound());
    }
    // Freed after the loop, because the input points to it during each evaluation.
    DestroyValueArray(lower, allocator);
}

TEST_F(AnimationClipPlayableTest, BoundValuesComeFromTheClipAndAChangedClipRebinds)
{
    AnimationClipPlayable* playable = BoundPlayable(false);
    EXPECT_TRUE(playable->IsBound());
    EXPECT_NE(nullptr, playable->GetMemory().clipMemory);
    // Halfway through the clip, so each checked value is 0.5.
    playable->SetTime(0.5);
    PlayableEvalOutput* pose = Buffer();
    PlayableEvaluationOutput output{ pose, false };
    playable->EvaluatePose(settings, input, output);
    const TestPose p = ReadPose(*pose->m_Values);
    EXPECT_FLOAT_EQ(0.5f, p.position[1]);
    EXPECT_FLOAT_EQ(0.5f, p.f1);
    EXPECT_EQ((std::vector<int>{ 1, 1, 1, 1 }), ReadMask(*pose));

    AnimationClip* clip = playable->GetClip();
    // Setting the same clip again must not cost a rebind.
    playable->SetClip(clip);
    EXPECT_FALSE(playable->IsBindingDirty());
    playable->SetClip(nullptr);
    EXPECT_TRUE(playable->IsBindingDirty());
    // The dirty mark alone releases nothing; this call frees the sampling memory and unbinds the
    // node.
    playable->DeallocateBindings();
    EXPECT_EQ(nullptr, playable->GetMemory().clipMemory);
    EXPECT_FALSE(playable->IsBound());
}

// A generic avatar's root-motion bone hands its motion to the frame: the
// clip's root curves carry none here, so the bone's sampled place is cleared
// once the chain's entries are given, and an additive clip keeps it.
TEST_F(AnimationClipPlayableTest, AGenericRootMotionBoneIsClearedOnlyWhenItsChainIsBound)
{
    SkeletonTestSupport::TestSkeleton chain{ { -1 } };
    AvatarConstant* avatar = CreateAvatarConstant(&chain.skeleton, nullptr, nullptr, nullptr, &chain.skeleton, 0, xform(), allocator);
    const SkeletonValueBinding bone[1] = { { 0, -1, -1 } };
    const SkeletonValueBindings bindings{ bone, 1 };
    settings.rootMotion = true;
    settings.avatar = avatar;
    const struct
    {
        const char* name;
        const SkeletonValueBindings* chainBindings;
        bool additive;
        // The clip moves the bone from 0 to 1, so at time 0.5 a kept position reads 0.5 and a
        // cleared one 0.
        float positionY;
    } cases[] = {
        { "chain bound", &bindings, false, 0.0f },
        { "chain not bound", nullptr, false, 0.5f },
        { "additive", &bindings, true, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both shared fields are written in every case, so none inherits the bindings or the
        // additive flag of the one before.
        settings.rootMotionBindings = c.chainBindings;
        input.additive = c.additive;
        AnimationClipPlayable* playable = BoundPlayable(false);
        playable->SetTime(0.5);
        PlayableEvalOutput* pose = Buffer();
        // The case depends on the buffer having a place for root motion, so its absence stops the
        // test before evaluation.
        ASSERT_NE(nullptr, pose->m_RootMotion);
        PlayableEvaluationOutput output{ pose, false };
        playable->EvaluatePose(settings, input, output);
        EXPECT_NEAR(c.positionY, ReadPose(*pose->m_Values).position[1], 1e-6f);
    }
    // The settings refer to the avatar throughout the loop, so it is destroyed only afterwards.
    DestroyAvatarConstant(avatar, allocator);
}
}
