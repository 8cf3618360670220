#pragma once
// The bone matrices a skinned mesh bound to an animator without transforms
// draws with, from the animator's global skeleton matrices: relative to the
// root bone (its rotation and position, not its scale) and times each
// bone's bind pose, or the global matrices as they are. Any thread.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"

struct SkinMatrixPose
{
    // One per skeleton node.
    const Matrix4x4f* globals;
    int32_t nodeCount;
    // The root bone's global rotation and position.
    Quaternionf rootRotation;
    Vector3f rootPosition;
};

// bindPoses: one per bone, or null. A skeleton index outside the pose
// gives the identity.
void ComputeSkinMatrices(const SkinMatrixPose& pose, const BoneMatrixJobData& job, const Matrix4x4f* bindPoses);
// Without a pose: logs "no animated pose. thread failure." and fills the
// output with identities.
void FillSkinMatricesWithoutPose(const BoneMatrixJobData& job);
