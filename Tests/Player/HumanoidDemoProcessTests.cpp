// The humanoid demo in the player's test build (headless): the scene is
// built by its name, its Animator plays the wave through the figure's human
// avatar, and every frame the bones stand as the human pose says: the left
// forearm holds the bend its muscle gives, the left arm sweeps about its
// down-up axis within the wave's range, the hips stand about a metre up;
// and the script's goal of each IK pass puts the right hand on its marker.
// The twin, whose bones live only in its avatar, has its parts stand where
// the figure's bones stand (moved by the twin's offset), its sleeve at its
// skinned mesh's root bone, skinned without a pose fault, and its right
// hand on its own marker.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/HumanFigure.h"
#include "tools/DataBuilder/HumanoidDemoScene.h"

namespace HumanoidDemoProcessCases
{
using namespace motus;
constexpr int32_t kRunFrames = 150;
const char kProbeObject[] = "HumanoidProbe";

ScriptedBuild HumanoidBuild()
{
    ScriptedBuild build = GameBuild({ kHumanoidDemoSceneName });
    ScriptedLevel& scene = GameBuildScene(build, kHumanoidDemoSceneName);
    scene.objects.push_back({ kProbeObject, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kProbeObject, "PlayerTests.LevelProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        return fill(contents) &&
            ProbeEveryFrame(contents, kProbeObject, kRunFrames - 2,
                { "Hips", "Head", "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightHand", kHumanoidDemoPuppetHandName,
                    kHumanoidDemoTwinParts[0].first, kHumanoidDemoTwinParts[1].first, kHumanoidDemoTwinParts[2].first, kHumanoidDemoTwinParts[3].first,
                    kHumanoidDemoTwinParts[4].first, kHumanoidDemoTwinSleeveName });
    };
    return build;
}

float4 Q(const ProbeRotation& r) { return float4{ r.x, r.y, r.z, r.w }; }

// The angle between two rotations, in radians.
float AngleBetween(float4 a, float4 b)
{
    const float dot = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
    return 2.0f * std::acos(std::min(1.0f, dot));
}

TEST(HumanoidDemoProcess, TheFiguresBonesStandAsTheWavingHumanPoseSays)
{
    // The held forearm's local rotation, as the muscle gives it.
    SampleObjects assets;
    const Avatar* avatar = MakeHumanFigureAvatar(assets, kHumanoidDemoFigureName);
    ASSERT_NE(nullptr, avatar);
    const Human& human = *avatar->GetConstant()->m_Human;
    memory::MotusAllocator allocator{ kMemAnimation };
    SkeletonPose* held = CreateSkeletonPose(*human.m_Skeleton, allocator);
    ASSERT_NE(nullptr, held);
    HumanPose pose;
    pose.m_DoFArray[kHumanoidDemoHeldMuscle.first] = kHumanoidDemoHeldMuscle.second;
    SetBoneFromHumanPose(human, pose, *held, kLeftLowerArm);
    const float4 forearmLocal = held->m_X.Get()[GetHumanBoneNode(human, kLeftLowerArm)].q;
    DestroySkeletonPose(held, allocator);

    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), HumanoidBuild()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    // The twin's sleeve is skinned from its animator's pose.
    EXPECT_EQ(std::string::npos, run.output.find("no animated pose")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("do not match")) << run.output;
    std::vector<ProbeFrame> frames;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(run.output, frames, error)) << error;
    ASSERT_GT(frames.size(), size_t(kRunFrames / 2)) << run.output;

    const Axes* waveAxes = GetNodeAxes(*human.m_Skeleton, GetHumanBoneNode(human, kLeftUpperArm));
    ASSERT_NE(nullptr, waveAxes);
    float lowest = 10.0f, highest = -10.0f;
    float puppetLowest = 10.0f, puppetHighest = -10.0f;
    for (const ProbeFrame& frame : frames)
    {
        SCOPED_TRACE(frame.frame);
        const auto rotation = [&frame](const char* bone) { return Q(frame.rotations.at(bone)); };
        ASSERT_EQ(size_t(14), frame.rotations.size());
        EXPECT_LT(AngleBetween(rotation("LeftLowerArm"), QuatMul(rotation("LeftUpperArm"), forearmLocal)), 2e-3f);
        // The wave turns the left arm about one axis only.
        const float4 wave = QuatMul(QuatConjugate(rotation("LeftShoulder")), rotation("LeftUpperArm"));
        EXPECT_NEAR(0.0f, wave[0], 1e-3f);
        EXPECT_NEAR(0.0f, wave[1], 1e-3f);
        const float angle = 2.0f * std::atan2(wave[2], wave[3]);
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        const ProbePosition& hips = *frame.objects.at("Hips");
        EXPECT_NEAR(1.0f, hips.y, 0.05f);
        EXPECT_NEAR(0.0f, hips.x, 0.05f);
        const ProbePosition& hand = *frame.objects.at("RightHand");
        EXPECT_NEAR(kHumanoidDemoReachTarget.x, hand.x, 1e-3f);
        EXPECT_NEAR(kHumanoidDemoReachTarget.y, hand.y, 1e-3f);
        EXPECT_NEAR(kHumanoidDemoReachTarget.z, hand.z, 1e-3f);
        // The puppet's hand, written from its avatar's skeleton pose, stays
        // on the bob's line and within its range.
        const ProbePosition& puppetHand = *frame.objects.at(kHumanoidDemoPuppetHandName);
        EXPECT_NEAR(kHumanoidDemoPuppetPosition.x + kHumanoidDemoPuppetHandX, puppetHand.x, 1e-3f);
        EXPECT_NEAR(kHumanoidDemoPuppetPosition.z, puppetHand.z, 1e-3f);
        EXPECT_GE(puppetHand.y, kHumanoidDemoPuppetLow - 1e-3f);
        EXPECT_LE(puppetHand.y, kHumanoidDemoPuppetHigh + 1e-3f);
        puppetLowest = std::min(puppetLowest, puppetHand.y);
        puppetHighest = std::max(puppetHighest, puppetHand.y);
        // The twin's parts stand and turn as the figure's bones do, the
        // twin's offset away; its right hand reaches its own marker.
        // The sleeve stands for its skinned mesh's root bone.
        std::vector<std::pair<const char*, int32_t> > parts(std::begin(kHumanoidDemoTwinParts), std::end(kHumanoidDemoTwinParts));
        parts.push_back({ kHumanoidDemoTwinSleeveName, kLeftUpperArm });
        for (const auto& [part, bone] : parts)
        {
            SCOPED_TRACE(part);
            const char* boneName = GetHumanBoneName(bone);
            const ProbePosition& twin = *frame.objects.at(part);
            const ProbePosition& figure = *frame.objects.at(boneName);
            EXPECT_NEAR(figure.x + kHumanoidDemoTwinPosition.x, twin.x, 1e-3f);
            EXPECT_NEAR(figure.y + kHumanoidDemoTwinPosition.y, twin.y, 1e-3f);
            EXPECT_NEAR(figure.z + kHumanoidDemoTwinPosition.z, twin.z, 1e-3f);
            EXPECT_LT(AngleBetween(rotation(part), rotation(boneName)), 2e-3f);
        }
    }
    // Over the clip's two seconds the puppet's hand bobs through most of
    // its range.
    EXPECT_GT(puppetHighest - puppetLowest, 0.6f * (kHumanoidDemoPuppetHigh - kHumanoidDemoPuppetLow)) << puppetLowest << " to " << puppetHighest;
    // Over its two seconds the wave sweeps most of its range.
    const float span = (kHumanoidDemoWaveHigh - kHumanoidDemoWaveLow) * waveAxes->m_LimitMax[2];
    EXPECT_GT(highest - lowest, 0.6f * span) << lowest << " to " << highest;
    EXPECT_LE(highest - lowest, span + 1e-3f) << lowest << " to " << highest;
}
}
