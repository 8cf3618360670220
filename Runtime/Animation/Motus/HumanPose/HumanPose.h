#pragma once
// The humanoid pose that travels through the animation graph in muscle
// space: a root transform (the centre-of-mass frame in the avatar's space),
// a look-at target, four IK goals, two hand poses, 55 body muscles and
// eight translation offsets. HumanPoseMask selects parts of it. The
// operations that combine poses are in HumanPoseBlend.h.
#include <cstdint>
#include "Runtime/Animation/Motus/Math/Float4.h"
#include "Runtime/Animation/Motus/Math/Xform.h"

namespace motus
{
const int32_t kHumanMuscleCount = 55;
const int32_t kHandDoFCount = 20;
const int32_t kHumanGoalCount = 4;
const int32_t kHumanTDoFCount = 8;

enum HumanGoalIndex
{
    kLeftFootGoal = 0,
    kRightFootGoal = 1,
    kLeftHandGoal = 2,
    kRightHandGoal = 3
};

// One IK goal; the IK pass reads no scale of m_X.
struct HumanGoal
{
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    // The knee or elbow target.
    float4 m_HintT = { 0.0f, 0.0f, 0.0f, 0.0f };
    float m_HintWeightT = 0.0f;
};

// One hand: the finger muscles finger-major (Thumb, Index, Middle, Ring,
// Little, each "1 Stretched", "Spread", "2 Stretched", "3 Stretched").
struct HandPose
{
    xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

// A new pose: identity root and goal transforms, everything else 0.
struct HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition = { 0.0f, 0.0f, 0.0f, 0.0f };
    // Clamp, body, head and eyes weights.
    float4 m_LookAtWeight = { 0.0f, 0.0f, 0.0f, 0.0f };
    HumanGoal m_GoalArray[kHumanGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    // Muscles 0-8 spine, chest, upper chest; 9-20 neck, head, eyes, jaw;
    // 21-28 left leg; 29-36 right leg; 37-45 left arm; 46-54 right arm.
    float m_DoFArray[kHumanMuscleCount] = {};
    // Offsets of Spine, Chest, UpperChest, Neck, LeftUpperLeg,
    // RightUpperLeg, LeftShoulder, RightShoulder.
    float4 m_TDoFArray[kHumanTDoFCount] = {};
};

// Bit i lives in word i / 32 at bit i mod 32; bits 70-95 are not read.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint32_t word2 = 0;

    bool Test(int32_t bit) const
    {
        const uint32_t word = bit < 32 ? word0 : (bit < 64 ? word1 : word2);
        return ((word >> (bit & 31)) & 1) != 0;
    }
};

// The mask's bits: the root, muscle i at 1 + i, goal i at 56 + i (its
// transform only), all finger values of a hand, translation offset i at
// 62 + i.
const int32_t kMaskRootBit = 0;
const int32_t kMaskFirstMuscleBit = 1;
const int32_t kMaskFirstGoalBit = 56;
const int32_t kMaskLeftHandBit = 60;
const int32_t kMaskRightHandBit = 61;
const int32_t kMaskFirstTDoFBit = 62;
}
