/*
 * Turns a skeleton pose into one output matrix per requested bone, or into identities when there
 * is no pose.
 */
#include "Runtime/Animation/Module/SkinMatrices.h"

#include "Runtime/Core/Logging/LogAssert.h"

void ComputeSkinMatrices(const SkinMatrixPose& pose, const BoneMatrixJobData& job, const Matrix4x4f* bindPoses)
{
    Matrix4x4f inverseRoot;
    inverseRoot.SetTRInverse(pose.rootPosition, pose.rootRotation);
    for (int32_t i = 0; i < job.boneCount; ++i)
    {
        Matrix4x4f& out = job.output[i];
        const int32_t node = job.skeletonIndices[i];
        // With 3 nodes, index 5 or -1 takes this branch.
        if (node < 0 || node >= pose.nodeCount)
        {
            out.SetIdentity();
            continue;
        }
        // World space output skips the bind poses as well as the root inverse.
        if (job.worldSpace != 0)
        {
            out = pose.globals[node];
        }
        else
        {
            MultiplyMatrices4x4(inverseRoot, pose.globals[node], out);
            if (bindPoses != nullptr)
            {
                // Copied because out is about to be overwritten as the result and cannot also
                // serve as an input.
                const Matrix4x4f relative = out;
                MultiplyMatrices4x4(relative, bindPoses[i], out);
            }
        }
        // Forces the last row to (0, 0, 0, 1), whatever the globals held: a 7 at (3, 0) comes out
        // as 0.
        out.Get(3, 0) = 0.0f;
        out.Get(3, 1) = 0.0f;
        out.Get(3, 2) = 0.0f;
        out.Get(3, 3) = 1.0f;
    }
}

void FillSkinMatricesWithoutPose(const BoneMatrixJobData& job)
{
    ErrorString("no animated pose. thread failure.");
    for (int32_t i = 0; i < job.boneCount; ++i)
        job.output[i].SetIdentity();
}
