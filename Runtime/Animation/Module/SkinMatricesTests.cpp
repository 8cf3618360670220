// Skin matrices from a skeleton pose: relative to the root bone and times
// the bind poses, the global matrices as they are, and identities without
// a pose.
#include <gtest/gtest.h>
#include "Runtime/Animation/Module/SkinMatrices.h"
#include "Tests/Support/LogSink.h"

namespace SkinMatricesTests
{
void ExpectNear(const Matrix4x4f& expected, const Matrix4x4f& actual, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m_Data[i], actual.m_Data[i], 1e-5f) << what << " element " << i;
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// Three nodes: a root at (1, 0, 0) turned 90 degrees about z, a child one
// up from it in world space (1, 1, 0), a grandchild scaled by 2 at (1, 2, 0).
struct ThreeNodeSkeleton
{
    ThreeNodeSkeleton()
    {
        const float half = 0.70710678f;
        rootRotation = Quaternionf(0.0f, 0.0f, half, half);
        globals[0].SetTranslationRotation(Vector3f(1, 0, 0), rootRotation);
        globals[1].SetTranslationRotation(Vector3f(1, 1, 0), rootRotation);
        globals[2].SetTRS(Vector3f(1, 2, 0), rootRotation, Vector3f(2, 2, 2));
    }
    SkinMatrixPose Pose() const { return SkinMatrixPose{ globals, 3, rootRotation, Vector3f(1, 0, 0) }; }

    Matrix4x4f globals[3];
    Quaternionf rootRotation;
};

TEST(SkinMatrices, BonesAreRelativeToTheRootTimesTheirBindPosesOrGlobalWhenAskedAndUnknownNodesAreIdentity)
{
    ThreeNodeSkeleton skeleton;
    const int32_t indices[] = { 2, 1, 0, 5 };
    alignas(16) Matrix4x4f output[4];
    const Matrix4x4f bindPoses[4] = { Translation(-1, 0, 0), Translation(-1, 0, 0), Translation(0, 0, 0), Translation(0, 0, 0) };
    BoneMatrixJobData job = { nullptr, indices, 0, 4, nullptr, 0, 1, output };
    ComputeSkinMatrices(skeleton.Pose(), job, bindPoses);
    // By hand: relative to the root the child sits 1 and the grandchild 2
    // along the root's local x (their world up), unrotated, the grandchild
    // scaled 2; the bind poses move each 1 back along x first.
    Matrix4x4f grandchild;
    grandchild.SetScale(Vector3f(2, 2, 2));
    ExpectNear(grandchild, output[0], "grandchild");
    Matrix4x4f identity;
    identity.SetIdentity();
    ExpectNear(identity, output[1], "child times its bind pose");
    ExpectNear(identity, output[2], "root");
    ExpectNear(identity, output[3], "a node the pose lacks");

    job.worldSpace = 1;
    const Matrix4x4f global = skeleton.globals[1];
    skeleton.globals[1].Get(3, 0) = 7.0f;
    ComputeSkinMatrices(skeleton.Pose(), job, bindPoses);
    ExpectNear(global, output[1], "unchanged global, last row (0, 0, 0, 1)");
}

TEST(SkinMatrices, WithoutAPoseTheErrorIsLoggedOnceAndEveryMatrixIsIdentity)
{
    const int32_t indices[] = { 0, 1 };
    alignas(16) Matrix4x4f output[2];
    output[0] = Translation(3, 3, 3);
    output[1] = Translation(4, 4, 4);
    const BoneMatrixJobData job = { nullptr, indices, 0, 2, nullptr, 0, 1, output };
    LogCapture log;
    FillSkinMatricesWithoutPose(job);
    EXPECT_TRUE(log.ExpectMessage("no animated pose. thread failure.", kLogTypeError));
    EXPECT_EQ(1u, log.GetMessages().size());
    Matrix4x4f identity;
    identity.SetIdentity();
    ExpectNear(identity, output[0], "first");
    ExpectNear(identity, output[1], "second");
}
}
