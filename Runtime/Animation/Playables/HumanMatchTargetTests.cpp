#include <cmath>
#include "Runtime/Animation/Clips/Evaluation/ClipTransforms.h"
#include "Runtime/Animation/Motus/Avatar/HumanTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableTestSupport.h"

namespace HumanMatchTargetTests
{
using namespace AnimationPlayableTestSupport;
using Float4TestSupport::ExpectNear4;

namespace
{
const float kLean = 0.35f;

// Where a bone of the standing test figure is, seen from its hips.
float4 FigureOffsetFromHips(int32_t bone)
{
    const std::vector<int32_t> parents = HumanTestSupport::TestHuman::Parents();
    const std::vector<xform> pose = HumanTestSupport::TestHuman::ReferencePose();
    float4 offset = { 0.0f, 0.0f, 0.0f, 0.0f };
    for (int32_t node = bone + 1; node != kHips + 1; node = parents[size_t(node)])
        offset += pose[size_t(node)].t;
    return offset;
}

// v turned by the clip's closing lean (about x).
float4 Leaned(float4 v)
{
    return float4{ v[0], v[1] * std::cos(kLean) - v[2] * std::sin(kLean), v[1] * std::sin(kLean) + v[2] * std::cos(kLean), 0.0f };
}

// One second of the test figure walking: its root (the hips, 1 m up)
// goes 2 m forward, sinking 0.1 and leaning forward by kLean; the motion
// keeps the start's level (loop-blended height), so the body keeps the
// hips' height and the lean while the motion carries the walk. Its goals (relative to the
// body) are the standing figure's feet and hands, the right hand reaching
// 0.3 forward by the end. Curves: the root, then the four goals, seven
// each (translation, rotation).
struct HumanWalkClip
{
    static const int32_t kCurves = 35;
    AnimationClip* clip = ProduceForTest<AnimationClip>();
    ClipMuscleConstant* constant = clip->CreateMuscleClip(4096);
    std::vector<float> samples;
    std::vector<ValueDelta> ends;
    ClipBindingTable table;

    HumanWalkClip()
    {
        constant->m_StartTime = 0.0f;
        constant->m_StopTime = 1.0f;
        constant->m_LoopBlendPositionY = true;
        const float4 goals[kHumanGoalCount] = { FigureOffsetFromHips(kLeftFoot), FigureOffsetFromHips(kRightFoot), FigureOffsetFromHips(kLeftHand),
            FigureOffsetFromHips(kRightHand) };
        for (int32_t frame = 0; frame < 2; ++frame)
        {
            const float half = frame * kLean * 0.5f;
            Append(float4{ 0.0f, 1.0f - 0.1f * frame, 2.0f * frame, 0.0f }, float4{ std::sin(half), 0.0f, 0.0f, std::cos(half) });
            for (int32_t g = 0; g < kHumanGoalCount; ++g)
                Append(goals[g] + float4{ 0.0f, 0.0f, g == kRightHandGoal ? 0.3f * frame : 0.0f, 0.0f }, QuatIdentity());
        }
        for (int32_t c = 0; c < kCurves; ++c)
        {
            constant->m_IndexArray[kClipRootSlot + c] = c;
            ends.push_back(ValueDelta{ samples[size_t(c)], samples[size_t(kCurves + c)] });
        }
        constant->m_ValueArrayDeltaCount = kCurves;
        constant->m_ValueArrayDelta.Reset(ends.data());
        DenseClip& dense = constant->m_Clip->m_DenseClip;
        dense.m_FrameCount = 2;
        dense.m_CurveCount = kCurves;
        dense.m_SampleRate = 1.0f;
        dense.m_SampleArraySize = uint32_t(samples.size());
        dense.m_SampleArray.Reset(samples.data());
    }
    ~HumanWalkClip() { DestroySingleObject(clip); }
    HumanWalkClip(const HumanWalkClip&) = delete;
    HumanWalkClip& operator=(const HumanWalkClip&) = delete;

    void Append(float4 t, float4 q)
    {
        samples.insert(samples.end(), { t[0], t[1], t[2], q[0], q[1], q[2], q[3] });
    }
};

// The walk, bound with root motion, sampled at a quarter (0.5 m walked)
// and matched at its end (2 m walked, the hips 0.9 up and leaning).
class HumanTargetTest : public AnimationPlayableTest
{
protected:
    void SetUp() override
    {
        AnimationPlayableTest::SetUp();
        clipBindings.push_back(ClipBindingEntry{ walk.clip, 0, &walk.table });
        settings.clipBindings = clipBindings.data();
        settings.clipBindingCount = 1;
        settings.rootMotion = true;
        settings.humanoid = true;
        state.targetNormalizedTime = 1.0f;
    }

    AnimationClipPlayable* Walk(bool mirror)
    {
        AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
        playable->SetClip(walk.clip);
        playable->AllocateBindings(settings);
        playable->m_Mirror = mirror;
        playable->SetTime(0.25);
        playable->m_PreviousTime = 0.25f;
        return playable;
    }

    // The frame's match target after node evaluates for target.
    xform TargetOf(AnimationPlayable& node, int32_t target)
    {
        state.targetIndex = target;
        PlayableEvalOutput* pose = Buffer();
        PlayableEvaluationOutput output{ pose, false };
        node.EvaluatePose(settings, input, output);
        EXPECT_NE(nullptr, pose->m_RootMotion);
        return pose->m_RootMotion != nullptr ? pose->m_RootMotion->m_TargetX : xform();
    }

    static float4 Body() { return float4{ 0.0f, 0.9f, 1.5f, 0.0f }; }

    HumanWalkClip walk;
};
}

// While a match names a target, the clip hands over where that part will
// be at the target time, seen from the motion now: for a human the body or
// a goal of the pose the clip gives then, carried by the motion; for a
// generic animator, or the root, the motion itself.
TEST_F(HumanTargetTest, AHumansMatchTargetIsTheBodyOrGoalOfThePoseAtTheTargetTime)
{
    const float4 ahead = { 0.0f, 0.0f, 1.5f, 0.0f };
    const float4 reach = { 0.0f, 0.0f, 0.3f, 0.0f };
    const struct
    {
        const char* name;
        bool humanoid;
        bool mirror;
        bool additive;
        int32_t target;
        float4 position;
        bool leaned;
    } cases[] = {
        { "root", true, false, false, 0, ahead, false },
        { "body", true, false, false, 1, Body(), true },
        { "left foot", true, false, false, 2, Body() + Leaned(FigureOffsetFromHips(kLeftFoot)), true },
        { "right foot", true, false, false, 3, Body() + Leaned(FigureOffsetFromHips(kRightFoot)), true },
        { "left hand", true, false, false, 4, Body() + Leaned(FigureOffsetFromHips(kLeftHand)), true },
        { "right hand", true, false, false, 5, Body() + Leaned(FigureOffsetFromHips(kRightHand) + reach), true },
        // Mirrored, the right hand's reach is the left hand's.
        { "left hand mirrored", true, true, false, 4, Body() + Leaned(FigureOffsetFromHips(kLeftHand) + reach), false },
        // An additive clip's motion is reset: its target is seen from the
        // start of the walk.
        { "additive body", true, false, true, 1, Body() + float4{ 0.0f, 0.0f, 0.5f, 0.0f }, true },
        // A generic animator has no body: any target is the root's.
        { "generic", false, false, false, 4, ahead, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings.humanoid = c.humanoid;
        input.additive = c.additive;
        const xform target = TargetOf(*Walk(c.mirror), c.target);
        ExpectNear4(c.position, target.t, 1e-5f);
        if (c.leaned)
            ExpectNear4(float4{ std::sin(kLean * 0.5f), 0.0f, 0.0f, std::cos(kLean * 0.5f) }, target.q, 1e-5f);
    }
}

// A looping walk (2 m a cycle) matched at a later time: the target is
// where the cycles carry the motion by then, from the cycle it is in now,
// also past the loop's end or at it, and cycles ahead.
TEST_F(HumanTargetTest, ALoopingClipsMatchTargetCountsTheCyclesUpToTheTargetTime)
{
    walk.constant->m_LoopTime = true;
    settings.humanoid = false;
    const struct
    {
        float now;
        float target;
    } cases[] = { { 0.25f, 0.75f }, { 0.9f, 1.2f }, { 0.5f, 1.0f }, { 1.25f, 1.75f }, { 1.75f, 2.25f }, { 0.25f, 2.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.now << " to " << c.target);
        state.targetNormalizedTime = c.target;
        AnimationClipPlayable* playable = Walk(false);
        playable->SetTime(c.now);
        playable->m_PreviousTime = c.now;
        ExpectNear4(float4{ 0.0f, 0.0f, 2.0f * (c.target - c.now), 0.0f }, TargetOf(*playable, 0).t, 1e-4f);
    }
}

// A mixer hands on its inputs' targets blended by weight: half the walk
// and half the mirrored walk reach the right hand half as far forward.
TEST_F(HumanTargetTest, AMixerBlendsItsInputsMatchTargetsByWeight)
{
    AnimationMixerPlayable* mixer = Add<AnimationMixerPlayable>();
    ConnectInput(Walk(false), mixer, 0.5f);
    ConnectInput(Walk(true), mixer, 0.5f);
    const float4 halfReach = { 0.0f, 0.0f, 0.15f, 0.0f };
    ExpectNear4(Body() + Leaned(FigureOffsetFromHips(kRightHand) + halfReach), TargetOf(*mixer, 5).t, 1e-5f);
}
}
