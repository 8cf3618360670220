#pragma once
// Human: the human description of a humanoid avatar, a blob record of our
// own: the human's skeleton (whose axes records the muscles turn), the
// reference body transform, the two hands' finger nodes, the skeleton node
// and mass of each of the 25 human bones (-1 where the avatar lacks the
// bone), the scale, and the twist, stretch and feet settings the IK and
// avatar steps read.
#include <cstdint>
#include "Runtime/Animation/Motus/Avatar/Axes.h"
#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"

namespace motus
{
const int32_t kHandBoneCount = kFingerCount * kPhalangeCount;

// One hand's finger nodes, finger-major (thumb, index, middle, ring,
// little; each proximal, intermediate, distal); -1 where absent.
struct Hand
{
    int32_t m_HandBoneIndex[kHandBoneCount];

    Hand()
    {
        for (int32_t& node : m_HandBoneIndex)
            node = -1;
    }
};

struct Human
{
    OffsetPtr<Skeleton> m_Skeleton;
    // The skeleton's reference pose, local.
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    // The body transform of the reference pose.
    xform m_RootX;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    int32_t m_HumanBoneIndex[kHumanBoneCount];
    float m_HumanBoneMass[kHumanBoneCount];
    float m_Scale = 1.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
    // The pose's translation offsets move their bones.
    bool m_HasTDoF = false;
    // Shares of a limb's twist its bones keep.
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    // How far a limb may stretch towards an out-of-reach goal.
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    // How far apart the foot goals keep the feet.
    float m_FeetSpacing = 0.0f;

    Human()
    {
        for (int32_t& node : m_HumanBoneIndex)
            node = -1;
        for (float& mass : m_HumanBoneMass)
            mass = 0.0f;
    }
};
}
