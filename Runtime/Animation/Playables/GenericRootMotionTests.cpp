#include <cmath>
#include "Runtime/Animation/Motus/Avatar/AvatarSteps.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayTestSupport.h"
#include "Runtime/Animation/Motus/ValueArray/ValueType.h"
#include "Runtime/Animation/Playables/GenericRootMotion.h"

namespace GenericRootMotionTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using SkeletonTestSupport::TestSkeleton;

namespace
{
const float kHalfTurn = 0.70710678f;

// A generic avatar whose root-motion chain is a root with the bone below
// it; each node's position and rotation are bound to its own entries.
class GenericRootMotionTest : public ValueArrayTestSupport::ValueArrayFixture
{
protected:
    TestSkeleton chain{ { -1, 0 } };
    const SkeletonValueBinding triples[2] = { { 0, 0, -1 }, { 1, 1, -1 } };
    const SkeletonValueBindings bindings{ triples, 2 };
    const ValueArrayConstant& layout = Layout({ { 1, kPositionType }, { 2, kPositionType }, { 1, kQuaternionType }, { 2, kQuaternionType } });
    AvatarConstant* avatar = nullptr;
    RootMotionFrame frame;

    void SetUp() override
    {
        avatar = CreateAvatarConstant(&chain.skeleton, nullptr, nullptr, nullptr, &chain.skeleton, 1, xform(), m_Allocator);
        InitRootMotionFrame(frame);
    }
    void TearDown() override { DestroyAvatarConstant(avatar, m_Allocator); }

    // Root at rootT, bone at boneT (both unrotated).
    ValueArray& Chain(float rootT, float boneT)
    {
        ValueArray& values = Values(layout);
        values.m_PositionValues.Get()[0] = float4{ rootT, 0.0f, 0.0f, 0.0f };
        values.m_PositionValues.Get()[1] = float4{ boneT, 0.0f, 0.0f, 0.0f };
        values.m_QuaternionValues.Get()[0] = QuatIdentity();
        values.m_QuaternionValues.Get()[1] = QuatIdentity();
        return values;
    }
};
}

// The bone's place in the chain ends up relative to the reference, and the
// chain's top node is cleared, so the motion is carried only by the frame.
TEST_F(GenericRootMotionTest, TheBoneIsWrittenRelativeToTheMotionReference)
{
    struct Case
    {
        float rootT, boneT;
        xform reference;
        float4 boneT_after;
        float4 boneQ_after;
    };
    xform shifted;
    shifted.t = float4{ 2.0f, 0.0f, 0.0f, 0.0f };
    xform turned;
    turned.q = float4{ 0.0f, kHalfTurn, 0.0f, kHalfTurn };
    const Case cases[] = {
        // Identity reference: the bone keeps its global place under a cleared top.
        { 1.0f, 2.0f, xform(), { 3.0f, 0.0f, 0.0f, 0.0f }, QuatIdentity() },
        // The reference's translation comes off the bone's global place.
        { 1.0f, 2.0f, shifted, { 1.0f, 0.0f, 0.0f, 0.0f }, QuatIdentity() },
        // A quarter turn about y: the bone's +x place is seen from the turned reference.
        { 0.0f, 2.0f, turned, { 0.0f, 0.0f, 2.0f, 0.0f }, { 0.0f, -kHalfTurn, 0.0f, kHalfTurn } },
    };
    for (const Case& c : cases)
    {
        ValueArray& values = Chain(c.rootT, c.boneT);
        frame.m_MotionX = c.reference;
        ExtractGenericRootMotion(*avatar, bindings, frame, values, nullptr, nullptr, false);
        ExpectNear4(float4{ 0.0f, 0.0f, 0.0f, 0.0f }, values.m_PositionValues.Get()[0], 1e-6f);
        ExpectNear4(QuatIdentity(), values.m_QuaternionValues.Get()[0], 1e-6f);
        ExpectNear4(c.boneT_after, values.m_PositionValues.Get()[1], 1e-5f);
        ExpectNear4(c.boneQ_after, values.m_QuaternionValues.Get()[1], 1e-5f);
    }
}

TEST_F(GenericRootMotionTest, LoopValuesFollowTheirOwnReferencesOnlyWithLoopBlend)
{
    frame.m_StartX.t = float4{ 1.0f, 0.0f, 0.0f, 0.0f };
    frame.m_StopX.t = float4{ 3.0f, 0.0f, 0.0f, 0.0f };
    ValueArray& current = Chain(0.0f, 4.0f);
    ValueArray& start = Chain(0.0f, 4.0f);
    ValueArray& stop = Chain(0.0f, 4.0f);
    ExtractGenericRootMotion(*avatar, bindings, frame, current, &start, &stop, false);
    EXPECT_EQ(4.0f, start.m_PositionValues.Get()[1][0]);
    EXPECT_EQ(4.0f, stop.m_PositionValues.Get()[1][0]);

    ExtractGenericRootMotion(*avatar, bindings, frame, current, &start, &stop, true);
    EXPECT_FLOAT_EQ(3.0f, start.m_PositionValues.Get()[1][0]);
    EXPECT_FLOAT_EQ(1.0f, stop.m_PositionValues.Get()[1][0]);
    EXPECT_FLOAT_EQ(4.0f, current.m_PositionValues.Get()[1][0]);
}

TEST_F(GenericRootMotionTest, AnAvatarWithoutARootMotionNodeKeepsItsValues)
{
    AvatarConstant* plain = CreateAvatarConstant(&chain.skeleton, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Allocator);
    frame.m_MotionX.t = float4{ 2.0f, 0.0f, 0.0f, 0.0f };
    ValueArray& values = Chain(1.0f, 2.0f);
    ExtractGenericRootMotion(*plain, bindings, frame, values, nullptr, nullptr, false);
    EXPECT_EQ(1.0f, values.m_PositionValues.Get()[0][0]);
    EXPECT_EQ(2.0f, values.m_PositionValues.Get()[1][0]);
    DestroyAvatarConstant(plain, m_Allocator);
}
}
