/*
 * Builds the inputs of the pose tests from plain arithmetic, so a given seed yields the same pose
 * each time and a test can work out a field's value by hand. VariedPose uses PoseRotation for its
 * root and goal rotations, while MaskOf stands apart and turns the bit constants of HumanPose.h
 * into a mask.
 */
#pragma once
// Human pose fixtures shared by the animator tests: a rotation from an axis
// and an angle, a pose whose fields all differ, and a mask from its bits.
#include <cmath>
#include <initializer_list>
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"

namespace HumanPoseTestSupport
{
using namespace motus;

inline float4 PoseRotation(float x, float y, float z, float radians)
{
    // The axis may have any length but zero, which would divide by zero: axis (0, 2, 0) with a
    // half turn gives about (0, 1, 0, 0).
    const float length = std::sqrt(x * x + y * y + z * z);
    const float s = std::sin(radians * 0.5f) / length;
    return float4{ x * s, y * s, z * s, std::cos(radians * 0.5f) };
}

// Every field distinct and non-zero (translation w lanes too).
inline HumanPose VariedPose(float seed)
{
    HumanPose pose;
    // The second argument tells the transforms of one pose apart: 0.5 for the root, 1 to 4 for the
    // goals. With seed 1 the root translation is (1.5, 1.5, 0.25, 9.5).
    const auto transform = [seed](xform& x, float k) {
        x.t = float4{ seed + k, 2 * seed - k, 0.5f * k, 9 + k };
        x.q = PoseRotation(1 + k, seed, 0.5f, 0.3f * k + seed);
        x.s = float4{ 1 + 0.1f * k, 1.2f, 0.9f, 1 };
    };
    transform(pose.m_RootX, 0.5f);
    for (int i = 0; i < kHumanGoalCount; ++i)
    {
        transform(pose.m_GoalArray[i].m_X, float(i + 1));
        pose.m_GoalArray[i].m_WeightT = 0.1f * (i + 1);
        pose.m_GoalArray[i].m_WeightR = 0.2f * (i + 1);
        pose.m_GoalArray[i].m_HintT = float4{ float(i), seed, 1, 3 };
        pose.m_GoalArray[i].m_HintWeightT = 0.3f * (i + 1);
    }
    pose.m_LookAtPosition = float4{ seed, 1, 2, 0 };
    pose.m_LookAtWeight = float4{ 0.5f, 0.25f, 0.75f, 1 };
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = seed * 0.01f + 0.017f * i - 0.4f;
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = 0.02f * i + seed * 0.1f;
        pose.m_RightHandPose.m_DoFArray[i] = -0.03f * i + seed * 0.1f;
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = float4{ 0.1f * i, seed, -0.2f * i, 5 };
    return pose;
}

inline HumanPoseMask MaskOf(std::initializer_list<int> bits)
{
    HumanPoseMask mask;
    uint32_t* words[] = { &mask.word0, &mask.word1, &mask.word2 };
    // Bits must be 0 to 95 to stay within the three words. Bit 64 sets the lowest bit of word2,
    // and a repeated bit changes nothing.
    for (int bit : bits)
        *words[bit / 32] |= 1u << (bit % 32);
    return mask;
}
}
