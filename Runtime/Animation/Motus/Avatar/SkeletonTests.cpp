/*
 * Checks the skeleton functions on small hierarchies whose results can be worked out by hand.
 * Poses start as identity or with marker values, so an element that should stay untouched, or one
 * that should have been written, shows up in the comparison. The last test goes through the real
 * allocator and compares its used bytes at the start and end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"

namespace SkeletonTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using HumanPoseTestSupport::PoseRotation;
using SkeletonTestSupport::TestPose;
using SkeletonTestSupport::TestSkeleton;

namespace
{
xform SkeletonX(float4 t, float4 q, float4 s)
{
    xform x;
    x.t = t;
    x.q = q;
    x.s = s;
    return x;
}

// A branching hierarchy: 0 root; 1, 4 under 0; 2 under 1; 3 under 2.
const std::vector<int32_t> kBranchParents = { -1, 0, 1, 2, 0 };

// Gives each node a different transform with non-uniform scale, so that a swapped product or a
// wrong parent shows. Node 2 has k = 3: translation (0.9, -0.6, 1) and scale (1.3, 0.8, -1.2), the
// one negative lane in the set.
std::vector<xform> VariedLocals(size_t count)
{
    std::vector<xform> locals;
    for (size_t i = 0; i < count; ++i)
    {
        const float k = float(i + 1);
        locals.push_back(SkeletonX(float4{ 0.3f * k, -0.2f * k, 1.0f, 0.0f }, PoseRotation(1, k, 0.5f, 0.4f * k),
            float4{ 1.0f + 0.1f * k, 0.8f, i == 2 ? -1.2f : 1.1f, 1.0f }));
    }
    return locals;
}

// Quaternions are compared without aligning their signs, so expected and actual must be built by
// the same order of products.
void ExpectNearX(const xform& expected, const xform& actual, float tolerance)
{
    ExpectNear4(expected.t, actual.t, tolerance);
    ExpectNear4(expected.q, actual.q, tolerance);
    ExpectNear4(expected.s, actual.s, tolerance);
}
}

// The expected globals are written out as products from the root down, which fixes the order of
// composition. Node 4 hangs directly under the root, so it also shows that a node uses its parent
// index and not the node before it.
TEST(MotusSkeleton, LocalToGlobalAndBackGiveTheLocalPose)
{
    TestSkeleton branch(kBranchParents);
    TestPose local(VariedLocals(5));
    TestPose global(std::vector<xform>(5));
    SkeletonPoseLocalToGlobal(branch.skeleton, local.pose, global.pose);
    ExpectNearX(XformMul(XformMul(local[0], local[1]), local[2]), global[2], 1e-5f);
    ExpectNearX(XformMul(local[0], local[4]), global[4], 1e-5f);

    TestPose back(std::vector<xform>(5));
    // Equal end nodes convert one node per call, with every global already in place.
    for (int32_t node = 0; node < 5; ++node)
        SkeletonPoseGlobalToLocalChain(branch.skeleton, global.pose, back.pose, node, node);
    for (int32_t node = 0; node < 5; ++node)
    {
        SCOPED_TRACE(node);
        ExpectNearX(local[node], back[node], 1e-5f);
    }

    // The chain form from node 3 to the root recomputes 0-3 and leaves 4.
    TestPose chain(std::vector<xform>(5));
    SkeletonPoseLocalToGlobalChain(branch.skeleton, local.pose, chain.pose, 3, 0);
    ExpectNearX(global[3], chain[3], 1e-5f);
    // Node 4 is off the chain, so it must still be exactly the identity it was created with.
    ExpectNearX(xform(), chain[4], 0.0f);
    // Stopping at node 2 uses node 1's global as it is (identity here).
    TestPose stopped(std::vector<xform>(5));
    SkeletonPoseLocalToGlobalChain(branch.skeleton, local.pose, stopped.pose, 3, 2);
    ExpectNearX(XformMul(local[2], local[3]), stopped[3], 1e-5f);
    // Node 0 lies above the stop node and must not have been written.
    ExpectNearX(xform(), stopped[0], 0.0f);
}

// The locals carry translations and scales that differ from identity, so writing either into the
// output would be noticed.
TEST(MotusSkeleton, RotationChainsTouchOnlyRotations)
{
    TestSkeleton branch(kBranchParents);
    TestPose local(VariedLocals(5));
    TestPose global(std::vector<xform>(5));
    SkeletonRotationLocalToGlobalChain(branch.skeleton, local.pose, global.pose, 3, 0);
    // The expected product is not normalized; its factors are unit rotations, so it stays within
    // the tolerance of the renormalized chain.
    const float4 expected = QuatMul(QuatMul(QuatMul(local[0].q, local[1].q), local[2].q), local[3].q);
    ExpectNear4(expected, global[3].q, 1e-5f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, global[3].t, 0.0f);
    TestPose back(std::vector<xform>(5));
    SkeletonRotationGlobalToLocalChain(branch.skeleton, global.pose, back.pose, 3, 0);
    // The loop stops before node 4, which neither chain call reaches.
    for (int32_t node = 0; node < 4; ++node)
        ExpectNear4(local[node].q, back[node].q, 1e-5f);
    ExpectNear4(float4{ 1, 1, 1, 1 }, back[3].s, 0.0f);
}

// The parent's scale lanes 0 and 1e-10 both count as 1, while lane 2 divides normally. The
// translation difference (2, 4, 1) becomes (2, 2, 1), and the scale (5, 4, 3) becomes (5, 2, 3).
TEST(MotusSkeleton, ZeroParentScaleLaneDividesByOne)
{
    TestSkeleton pair({ -1, 0 });
    TestPose global({ SkeletonX(float4{ 1, 2, 3, 0 }, QuatIdentity(), float4{ 0, 2, 1e-10f, 1 }),
        SkeletonX(float4{ 3, 6, 4, 0 }, QuatIdentity(), float4{ 5, 4, 3, 1 }) });
    TestPose local(std::vector<xform>(2));
    // With the root as stop node the walk goes on to node 0, which has no parent and takes its
    // global unchanged. That is why the last check allows no tolerance.
    SkeletonPoseGlobalToLocalChain(pair.skeleton, global.pose, local.pose, 1, 0);
    ExpectNear4(float4{ 2, 2, 1, 0 }, local[1].t, 1e-6f);
    ExpectNear4(float4{ 5, 2, 3, 1 }, local[1].s, 1e-6f);
    ExpectNearX(global[0], local[0], 0.0f);
}

// The parent's scale signs (-1, 1, 1) give the mirror factors (1, -1, -1), so the child's y and z
// lanes change sign before the parent's rotation is applied.
TEST(MotusSkeleton, GlobalRotationMirrorsUnderNegativeParentScales)
{
    TestSkeleton pair({ -1, 0 });
    const float4 parentQ = PoseRotation(0, 1, 0, 0.7f);
    const float4 childQ = PoseRotation(1, 2, 3, 0.9f);
    TestPose local({ SkeletonX(float4{ 0, 0, 0, 0 }, parentQ, float4{ -1, 1, 1, 1 }), SkeletonX(float4{ 0, 0, 0, 0 }, childQ, float4{ 1, 1, 1, 1 }) });
    const float4 mirrored = { childQ[0], -childQ[1], -childQ[2], childQ[3] };
    ExpectNear4(QuatMul(parentQ, mirrored), GetGlobalRotation(pair.skeleton, local.pose, 1), 1e-6f);
    // Positive scales of any size must leave the rotation alone, as only the sign is used.
    local[0].s = float4{ 2, 1, 3, 1 };
    ExpectNear4(QuatMul(parentQ, childQ), GetGlobalRotation(pair.skeleton, local.pose, 1), 1e-6f);
    // The root has no ancestors, so its own rotation comes back without any arithmetic.
    ExpectNear4(parentQ, GetGlobalRotation(pair.skeleton, local.pose, 0), 0.0f);
}

TEST(MotusSkeleton, NodeMapsPairNodesById)
{
    // A skeleton without nodes has a null id array, and the search must return before reading it.
    TestSkeleton empty({});
    EXPECT_EQ(-1, FindSkeletonNode(empty.skeleton, 100));
    // Id 7 is on nodes 0 and 3 of a, which covers duplicates: a search finds node 0, and both
    // nodes map to node 1 of b.
    TestSkeleton a({ -1, 0, 1, 0 }, { 7, 8, 9, 7 });
    TestSkeleton b({ -1, 0, 0 }, { 9, 7, 5 });
    EXPECT_EQ(1, FindSkeletonNode(b.skeleton, 7));
    EXPECT_EQ(0, FindSkeletonNode(a.skeleton, 7));
    // The value 55 is neither a node nor -1, so an entry that was never written would fail.
    int32_t map[4] = { 55, 55, 55, 55 };
    BuildSkeletonNodeMap(map, a.skeleton, b.skeleton);
    // The ids 7, 8, 9, 7 are looked up in 9, 7, 5: 7 is at 1, 8 is absent, 9 is at 0.
    const int32_t expectedMap[4] = { 1, -1, 0, 1 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expectedMap[i], map[i]) << i;
    // Node 2 of b has no partner; a's later node 3 wins node 1.
    int32_t inverse[3] = { 55, 55, 55 };
    InvertSkeletonNodeMap(inverse, map, a.skeleton, b.skeleton);
    EXPECT_EQ(2, inverse[0]);
    EXPECT_EQ(3, inverse[1]);
    EXPECT_EQ(-1, inverse[2]);
}

TEST(MotusSkeleton, PosesAreMadeCopiedScatteredAndTurnedIntoMatrices)
{
    TestSkeleton three({ -1, 0, 1 });
    TestSkeleton two({ -1, 0 });
    memory::MotusAllocator allocator(kMemAnimation);
    BaseAllocator& heap = TarvoMemoryTests::AllocatorOf(kMemAnimation);
    // Taken before the first allocation and compared after the last release, so a leaked record or
    // element array would show.
    const uint64_t before = heap.GetUsedBytes();
    SkeletonPose* big = CreateSkeletonPose(three.skeleton, allocator);
    SkeletonPose* small = CreateSkeletonPose(two.skeleton, allocator);
    SkeletonMatrixPose* matrices = CreateSkeletonMatrixPose(three.skeleton, allocator);
    // These are assertions because the lines below dereference the poses.
    ASSERT_NE(nullptr, big);
    ASSERT_NE(nullptr, small);
    ASSERT_NE(nullptr, matrices);
    EXPECT_EQ(3u, big->m_Count);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(big->m_X.Get()) % 16);
    ExpectNearX(xform(), big->m_X.Get()[2], 0.0f);
    ExpectNear4(float4{ 0, 1, 0, 0 }, matrices->m_X.Get()[1].m_Columns[1], 0.0f);

    const std::vector<xform> values = VariedLocals(3);
    for (int i = 0; i < 3; ++i)
        big->m_X.Get()[i] = values[i];
    // Copying three nodes into two takes the first two.
    CopySkeletonPose(*big, *small);
    ExpectNearX(values[1], small->m_X.Get()[1], 0.0f);
    small->m_X.Get()[0] = values[2];
    // In the other direction nodes 0 and 1 are replaced, and node 2 of the longer pose must keep
    // its value.
    CopySkeletonPose(*small, *big);
    ExpectNearX(values[2], big->m_X.Get()[0], 0.0f);
    ExpectNearX(values[2], big->m_X.Get()[2], 0.0f);

    const int32_t index[2] = { 2, -1 };
    // Node 0 of the small pose goes to node 2, and the -1 entry is skipped.
    ScatterSkeletonPose(*small, *big, 2, index);
    ExpectNearX(values[2], big->m_X.Get()[2], 0.0f);

    big->m_X.Get()[1] = values[1];
    SkeletonPoseToMatrices(*big, *matrices);
    const AffineMatrix& m = matrices->m_X.Get()[1];
    const float4 point = { 0.5f, -1.5f, 2.0f, 0.0f };
    // Applying the columns by hand must match scaling, rotating and then translating the same
    // point.
    const float4 byMatrix = m.m_Columns[0] * point[0] + m.m_Columns[1] * point[1] + m.m_Columns[2] * point[2] + m.m_Columns[3];
    ExpectNear4(values[1].t + QuatRotate(values[1].q, values[1].s * point), byMatrix, 1e-5f);

    // Matrices compose like transforms down the hierarchy.
    SkeletonPose* globals = CreateSkeletonPose(three.skeleton, allocator);
    SkeletonMatrixPose* globalMatrices = CreateSkeletonMatrixPose(three.skeleton, allocator);
    SkeletonMatrixPose* expected = CreateSkeletonMatrixPose(three.skeleton, allocator);
    // The scales are made uniform because an xform cannot represent the shear that non-uniform
    // ones would produce, and the two routes would then disagree.
    for (int i = 0; i < 3; ++i)
        big->m_X.Get()[i] = SkeletonX(values[i].t, values[i].q, float4{ 1.5f, 1.5f, 1.5f, 1 });
    SkeletonPoseToMatrices(*big, *matrices);
    SkeletonMatrixPoseLocalToGlobal(three.skeleton, *matrices, *globalMatrices);
    SkeletonPoseLocalToGlobal(three.skeleton, *big, *globals);
    // One route composes xforms and then converts, the other converts and then composes. Node 2 is
    // compared because it ends the chain and depends on both nodes above it.
    SkeletonPoseToMatrices(*globals, *expected);
    for (int k = 0; k < 4; ++k)
        ExpectNear4(expected->m_X.Get()[2].m_Columns[k], globalMatrices->m_X.Get()[2].m_Columns[k], 1e-5f);

    for (SkeletonPose* pose : { big, small, globals })
        DestroySkeletonPose(pose, allocator);
    for (SkeletonMatrixPose* pose : { matrices, globalMatrices, expected })
        DestroySkeletonMatrixPose(pose, allocator);
    // Null must be accepted and leave the byte count as it is.
    DestroySkeletonPose(nullptr, allocator);
    DestroySkeletonMatrixPose(nullptr, allocator);
    EXPECT_EQ(before, heap.GetUsedBytes());
}
}
