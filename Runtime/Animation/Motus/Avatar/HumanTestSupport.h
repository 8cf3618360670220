#pragma once
// A human for the humanoid tests: node 0 the avatar root and node b + 1
// human bone b, every bone with an axes record, a reference pose of a
// standing figure (metres, y up, left at -x), unit bone masses.
#include <vector>
#include "Runtime/Animation/Motus/Avatar/Human.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"

namespace HumanTestSupport
{
using namespace motus;

const float kFootLength = 0.12f;

struct TestHuman
{
    SkeletonTestSupport::TestSkeleton bones{ Parents() };
    SkeletonTestSupport::TestPose reference{ ReferencePose() };
    Human human;

    TestHuman()
    {
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            Axes axes;
            axes.m_Length = bone == kLeftFoot || bone == kRightFoot ? kFootLength : 0.1f;
            bones.SetAxes(size_t(bone + 1), axes);
            human.m_HumanBoneIndex[bone] = bone + 1;
            human.m_HumanBoneMass[bone] = 1.0f;
        }
        human.m_Skeleton.Reset(&bones.skeleton);
        human.m_SkeletonPose.Reset(&reference.pose);
    }
    TestHuman(const TestHuman&) = delete;
    TestHuman& operator=(const TestHuman&) = delete;

    // The bone's axes record, to change.
    Axes& AxesOf(int32_t bone) { return bones.skeleton.m_Axes.Get()[bones.skeleton.m_Nodes.Get()[bone + 1].m_AxesIndex]; }
    void Remove(int32_t bone) { human.m_HumanBoneIndex[bone] = -1; }

    static std::vector<int32_t> Parents()
    {
        // The parent bone of each bone; the hips hang from the root.
        const int32_t parentBone[kHumanBoneCount] = { -1, kHips, kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kHips,
            kSpine, kChest, kUpperChest, kNeck, kUpperChest, kUpperChest, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm,
            kLeftLowerArm, kRightLowerArm, kLeftFoot, kRightFoot, kHead, kHead, kHead };
        std::vector<int32_t> parents{ -1 };
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            parents.push_back(parentBone[bone] + 1);
        return parents;
    }

    static std::vector<xform> ReferencePose()
    {
        const float4 offsets[kHumanBoneCount] = { { 0, 1, 0, 0 }, { -0.1f, 0, 0, 0 }, { 0.1f, 0, 0, 0 }, { 0, -0.45f, 0, 0 }, { 0, -0.45f, 0, 0 },
            { 0, -0.45f, 0, 0 }, { 0, -0.45f, 0, 0 }, { 0, 0.1f, 0, 0 }, { 0, 0.15f, 0, 0 }, { 0, 0.15f, 0, 0 }, { 0, 0.1f, 0, 0 },
            { 0, 0.1f, 0, 0 }, { -0.05f, 0.1f, 0, 0 }, { 0.05f, 0.1f, 0, 0 }, { -0.1f, 0, 0, 0 }, { 0.1f, 0, 0, 0 }, { -0.25f, 0, 0, 0 },
            { 0.25f, 0, 0, 0 }, { -0.25f, 0, 0, 0 }, { 0.25f, 0, 0, 0 }, { 0, -0.05f, 0.1f, 0 }, { 0, -0.05f, 0.1f, 0 }, { -0.03f, 0.05f, 0.05f, 0 },
            { 0.03f, 0.05f, 0.05f, 0 }, { 0, 0, 0.05f, 0 } };
        std::vector<xform> pose(kHumanBoneCount + 1);
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            pose[size_t(bone + 1)].t = offsets[bone];
        return pose;
    }
};

// The human with a local, a global and a scratch pose of its node count,
// the local one at the reference pose.
struct PosedHuman
{
    TestHuman h;
    SkeletonTestSupport::TestPose local{ std::vector<xform>(kHumanBoneCount + 1) };
    SkeletonTestSupport::TestPose global{ std::vector<xform>(kHumanBoneCount + 1) };
    SkeletonTestSupport::TestPose scratch{ std::vector<xform>(kHumanBoneCount + 1) };

    PosedHuman() { CopySkeletonPose(h.reference.pose, local.pose); }
};
}
