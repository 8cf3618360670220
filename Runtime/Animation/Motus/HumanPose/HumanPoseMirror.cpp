#include "Runtime/Animation/Motus/HumanPose/HumanPoseBlend.h"

#include <algorithm>

namespace motus
{
namespace
{
    // Signs of the centre-line muscles 0-20: front-back, nod, down-up and
    // close keep theirs; left-right, twist, tilt, turn and the eyes' in-out
    // flip (each eye in place).
    const float kMirrorCentreMuscleSigns[21] = {
        1, -1, -1, 1, -1, -1, 1, -1, -1,
        1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1
    };
    const int32_t kLeftLegFirstMuscle = 21;
    const int32_t kRightLegFirstMuscle = 29;
    const int32_t kLegMuscleCount = 8;
    const int32_t kLeftArmFirstMuscle = 37;
    const int32_t kRightArmFirstMuscle = 46;
    const int32_t kArmMuscleCount = 9;

    // x crosses the mirror plane; the w lane of a translation is dropped.
    const float4 kMirrorTranslation = { -1.0f, 1.0f, 1.0f, 0.0f };
    const float4 kMirrorRotation = { 1.0f, -1.0f, -1.0f, 1.0f };
    // Half turns applied on the right of the mirrored goal rotations.
    const float4 kFootGoalTurn = { 0.0f, 1.0f, 0.0f, 0.0f };
    const float4 kHandGoalTurn = { 0.0f, 0.0f, 1.0f, 0.0f };

    void SwapMuscles(float* muscles, int32_t left, int32_t right, int32_t count)
    {
        std::swap_ranges(muscles + left, muscles + left + count, muscles + right);
    }
}

void MirrorHumanPose(HumanPose& pose)
{
    for (int32_t i = 0; i < 21; ++i)
        pose.m_DoFArray[i] *= kMirrorCentreMuscleSigns[i];
    SwapMuscles(pose.m_DoFArray, kLeftLegFirstMuscle, kRightLegFirstMuscle, kLegMuscleCount);
    SwapMuscles(pose.m_DoFArray, kLeftArmFirstMuscle, kRightArmFirstMuscle, kArmMuscleCount);

    std::swap(pose.m_GoalArray[kLeftFootGoal], pose.m_GoalArray[kRightFootGoal]);
    std::swap(pose.m_GoalArray[kLeftHandGoal], pose.m_GoalArray[kRightHandGoal]);
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X.t *= kMirrorTranslation;
        goal.m_X.q *= kMirrorRotation;
    }
    for (int32_t goal : { kLeftFootGoal, kRightFootGoal })
        pose.m_GoalArray[goal].m_X.q = QuatNormalize(QuatMul(pose.m_GoalArray[goal].m_X.q, kFootGoalTurn));
    for (int32_t goal : { kLeftHandGoal, kRightHandGoal })
        pose.m_GoalArray[goal].m_X.q = QuatNormalize(QuatMul(pose.m_GoalArray[goal].m_X.q, kHandGoalTurn));

    pose.m_RootX.t *= kMirrorTranslation;
    pose.m_RootX.q *= kMirrorRotation;

    std::swap_ranges(pose.m_LeftHandPose.m_DoFArray, pose.m_LeftHandPose.m_DoFArray + kHandDoFCount, pose.m_RightHandPose.m_DoFArray);

    for (float4& offset : pose.m_TDoFArray)
        offset *= kMirrorTranslation;
    std::swap(pose.m_TDoFArray[4], pose.m_TDoFArray[5]);
    std::swap(pose.m_TDoFArray[6], pose.m_TDoFArray[7]);
}
}
