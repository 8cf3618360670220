/*
 * Runs the human steps and the value transfers on small test skeletons and checks what they leave
 * in the pose, the memory and the values. AvatarFixture supplies matching records for a human or a
 * generic avatar, so each test only sets the inputs it is about. The foot test calls FootGoalStep
 * directly, while another runs the three human steps in the order they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Motus/Avatar/AvatarSteps.h"
#include "Runtime/Animation/Motus/Avatar/HumanTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"

namespace AvatarStepsTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using HumanTestSupport::TestHuman;
using SkeletonTestSupport::TestPose;
using SkeletonTestSupport::TestSkeleton;

namespace
{
// Zeroes the fourth lane, so a comparison against an expected w of 0 looks at x, y and z alone.
const float4 kXYZ = { 1.0f, 1.0f, 1.0f, 0.0f };

// The test human as its own avatar, with the avatar's records.
struct AvatarFixture
{
    // Declared before the records because the constant is built from its skeleton, pose and human.
    // Members are destroyed after the destructor body, so these outlive the constant.
    TestHuman h;
    memory::MotusAllocator allocator{ kMemAnimation };
    AvatarConstant* constant = nullptr;
    AvatarEvalOutput* output = nullptr;
    AvatarEvalWorkspace* workspace = nullptr;
    AvatarInputState input;
    AvatarMemory memory;

    explicit AvatarFixture(bool human = true)
    {
        constant = CreateAvatarConstant(&h.bones.skeleton, &h.reference.pose, nullptr, human ? &h.human : nullptr, nullptr, -1, xform(), allocator);
        output = CreateAvatarEvalOutput(*constant, false, allocator);
        InitAvatarEvalOutputValues(*output, true, nullptr, allocator);
        workspace = CreateAvatarEvalWorkspace(*constant, allocator);
        // A generic avatar may have no human poses. For a human one, the reference pose gives the
        // IK step defined local transforms even when EvaluateHumanSkeleton has not run.
        if (workspace->m_HumanPoses[0] != nullptr)
            CopySkeletonPose(h.reference.pose, *workspace->m_HumanPoses[0]);
    }
    ~AvatarFixture()
    {
        // The workspace and the output were created from the constant, so they go before it.
        DestroyAvatarEvalWorkspace(workspace, allocator);
        DestroyAvatarEvalOutput(output, allocator);
        DestroyAvatarConstant(constant, allocator);
    }

    HumanGoal& LeftFoot() { return output->m_HumanPose->m_GoalArray[kLeftFootGoal]; }
};
}

TEST(MotusAvatarSteps, AGenericAvatarTakesNoHumanStep)
{
    AvatarFixture f(false);
    ASSERT_FALSE(AvatarHasHuman(*f.constant));
    // A recognizable foot position: if the IK step ran in spite of the missing human, it would
    // overwrite this and the comparison would fail.
    f.memory.m_LeftFootX.t = float4{ 5.0f, 0.0f, 0.0f, 0.0f };
    const AvatarMemory before = f.memory;
    f.input.m_FootGoals = true;
    EvaluateHumanSkeleton(*f.constant, f.input, *f.output, f.memory, *f.workspace, false);
    EvaluateAvatarIK(*f.constant, *f.output, f.memory, *f.workspace, true);
    WriteHumanToAvatarSkeleton(*f.constant, *f.output, f.memory, *f.workspace);
    EXPECT_EQ(0, memcmp(&before, &f.memory, sizeof(AvatarMemory)));
}

TEST(MotusAvatarSteps, WithoutIKTheIKStepCopiesTheRootAndStoresTheFeet)
{
    AvatarFixture f;
    HumanPose& pose = *f.output->m_HumanPose;
    pose.m_RootX.t = float4{ 0.0f, 1.5f, 0.0f, 0.0f };
    pose.m_GoalArray[kLeftFootGoal].m_X.t = float4{ -0.1f, 0.0f, 0.2f, 0.0f };
    pose.m_GoalArray[kRightFootGoal].m_X.t = float4{ 0.1f, 0.0f, -0.2f, 0.0f };
    SkeletonPose& local = *f.workspace->m_HumanPoses[0];
    TestPose before{ std::vector<xform>(local.m_Count) };
    CopySkeletonPose(local, before.pose);
    // With no weights set and no hints asked for, neither the conversion to global nor the solver
    // runs. The values are plain copies, hence the tolerance of zero.
    EvaluateAvatarIK(*f.constant, *f.output, f.memory, *f.workspace, false);
    ExpectNear4(float4{ 0.0f, 1.5f, 0.0f, 0.0f }, local.m_X.Get()[0].t, 0.0f);
    // Starts at 1 because node 0 has just been replaced by the pose's root.
    for (uint32_t n = 1; n < local.m_Count; ++n)
        ExpectNear4(before[n].q, local.m_X.Get()[n].q, 0.0f);
    ExpectNear4(float4{ -0.1f, 0.0f, 0.2f, 0.0f }, f.memory.m_LeftFootX.t, 0.0f);
    ExpectNear4(float4{ 0.1f, 0.0f, -0.2f, 0.0f }, f.memory.m_RightFootX.t, 0.0f);
}

TEST(MotusAvatarSteps, FootGoalsFollowAtTheFeetsAndTheRootsSpeed)
{
    struct Case
    {
        const char* label;
        bool firstEval;
        float dt;
        float footSpeed;
        bool rootTurned;
        float expectedZ;
    };
    // The goal lies 0.05 from the stored foot, so dt 0.1 needs a speed of 0.5. A foot speed of 0.3
    // covers 0.03, 2.0 is doubled to 4 and reaches the goal, and 0.05 is under the 0.1 threshold
    // and holds still. The last two cases bypass the limit and keep the animated 0.05.
    const Case cases[] = {
        { "limited", false, 0.1f, 0.3f, false, 0.03f },
        { "doubled above 1", false, 0.1f, 2.0f, false, 0.05f },
        { "planted", false, 0.1f, 0.05f, false, 0.0f },
        { "a turning root adds no speed", false, 0.1f, 0.3f, true, 0.03f },
        { "first evaluation", true, 0.1f, 0.0f, false, 0.05f },
        { "no time", false, 0.0f, 0.0f, false, 0.05f },
    };
    for (const Case& c : cases)
    {
        AvatarFixture f;
        f.input.m_FootHold = true;
        f.input.m_DeltaTime = c.dt;
        f.memory.m_FirstEval = c.firstEval;
        f.output->m_RootMotion->m_LeftFootLinearSpeed = c.footSpeed;
        // Only the root's rotation changes. It enters the angular limit but not the linear one, so
        // the expected distance equals that of the first case.
        if (c.rootTurned)
            f.workspace->m_RootX.q = QuatNormalize(float4{ 0.0f, 0.3f, 0.0f, 1.0f });
        f.LeftFoot().m_X.t = float4{ 0.0f, 0.0f, 0.05f, 0.0f };
        FootGoalStep(kLeftFootGoal, *f.constant, f.input, f.memory, *f.workspace, *f.output);
        EXPECT_EQ(1.0f, f.LeftFoot().m_WeightT) << c.label;
        EXPECT_EQ(1.0f, f.LeftFoot().m_WeightR) << c.label;
        ExpectNear4(float4{ 0.0f, 0.0f, c.expectedZ, 0.0f }, f.LeftFoot().m_X.t * kXYZ, 1e-6f);
        // When the stored and the goal rotation agree, the angle is zero, and the guard in
        // LimitedFoot must keep a zero division out of the quaternion.
        for (int32_t lane = 0; lane < 4; ++lane)
            EXPECT_TRUE(std::isfinite(f.LeftFoot().m_X.q[lane])) << c.label;
        // The stored foot follows a limited goal; a free one stays stored.
        const bool limited = !c.firstEval && c.dt > 0.0f;
        // FootGoalStep writes the memory only when it limits. Storing a free goal is left to
        // EvaluateAvatarIK, which is not called here.
        EXPECT_NEAR(limited ? c.expectedZ : 0.0f, f.memory.m_LeftFootX.t[2], 1e-6f) << c.label;
    }

    // The feet spacing moves each foot goal along its z axis.
    AvatarFixture spaced;
    // Set after the fixture is built, so the test relies on the constant referring to this human
    // and not to a copy. The offset is 2.0 * 0.1 = 0.2, negative for the left foot.
    spaced.h.human.m_FeetSpacing = 0.1f;
    spaced.h.human.m_Scale = 2.0f;
    FootGoalStep(kLeftFootGoal, *spaced.constant, spaced.input, spaced.memory, *spaced.workspace, *spaced.output);
    FootGoalStep(kRightFootGoal, *spaced.constant, spaced.input, spaced.memory, *spaced.workspace, *spaced.output);
    EXPECT_NEAR(-0.2f, spaced.LeftFoot().m_X.t[2], 1e-6f);
    EXPECT_NEAR(0.2f, spaced.output->m_HumanPose->m_GoalArray[kRightFootGoal].m_X.t[2], 1e-6f);
}

TEST(MotusAvatarSteps, TheHumanStepsWriteTheAvatarSkeleton)
{
    AvatarFixture f;
    HumanPose& pose = *f.output->m_HumanPose;
    pose.m_RootX.t = float4{ 0.0f, 1.0f, 0.0f, 0.0f };
    pose.m_DoFArray[24] = 0.5f;
    // EvaluateHumanSkeleton takes this as its root. EvaluateAvatarIK then copies the pose's root
    // into node 0, from where the write step passes it to the avatar.
    f.memory.m_AvatarX.t = float4{ 3.0f, 0.0f, 0.0f, 0.0f };
    EvaluateHumanSkeleton(*f.constant, f.input, *f.output, f.memory, *f.workspace, false);
    EvaluateAvatarIK(*f.constant, *f.output, f.memory, *f.workspace, true);
    WriteHumanToAvatarSkeleton(*f.constant, *f.output, f.memory, *f.workspace);
    const SkeletonPose& avatar = *f.output->m_SkeletonPose;
    // The knee bent by its muscle reaches the avatar's pose.
    EXPECT_NEAR(std::sin(0.25f), std::fabs(avatar.m_X.Get()[kLeftLowerLeg + 1].q[2]), 1e-4f);
    // The avatar root moved with the avatar.
    EXPECT_NEAR(3.0f, avatar.m_X.Get()[0].t[0], 1e-5f);
    // The hints were recomputed: the left hand's is at its elbow.
    EXPECT_NE(0.0f, pose.m_GoalArray[kLeftHandGoal].m_HintT[0]);
}

TEST(MotusAvatarSteps, ValuesAndPosesMoveAlongChains)
{
    TestSkeleton chain{ { -1, 0, 1, 2 } };
    memory::MotusAllocator allocator{ kMemAnimation };
    ValueArrayConstant* layout = CreateValueArrayConstant(kPositionType, 4, allocator);
    ValueArray* values = CreateValueArray(layout, allocator);
    // Entry i holds i + 1 in x, so a result shows which entry it came from: 3 means entry 2.
    for (uint32_t i = 0; i < 4; ++i)
        values->m_PositionValues.Get()[i] = float4{ float(i + 1), 0.0f, 0.0f, 0.0f };
    // Only positions are bound, one entry per node, and the map below is the identity, so node,
    // binding and value share one index.
    const SkeletonValueBinding triples[4] = { { 0, -1, -1 }, { 1, -1, -1 }, { 2, -1, -1 }, { 3, -1, -1 } };
    const SkeletonValueBindings bindings{ triples, 4 };
    const int32_t map[4] = { 0, 1, 2, 3 };
    TestPose defaults{ std::vector<xform>(4) };
    TestPose pose{ std::vector<xform>(4) };
    // Node 3 up to (not including) node 1: nodes 2 and 3.
    SkeletonPoseFromValuesAlongChain(chain.skeleton, defaults.pose, *values, bindings, map, pose.pose, 3, 1);
    EXPECT_EQ(0.0f, pose[1].t[0]);
    EXPECT_EQ(3.0f, pose[2].t[0]);
    EXPECT_EQ(4.0f, pose[3].t[0]);
    // A node that is its own stop writes nothing.
    TestPose untouched{ std::vector<xform>(4) };
    SkeletonPoseFromValuesAlongChain(chain.skeleton, defaults.pose, *values, bindings, map, untouched.pose, 2, 2);
    EXPECT_EQ(0.0f, untouched[2].t[0]);
    // Back the other way, from node 2 to the root.
    pose[0].t = float4{ 9.0f, 0.0f, 0.0f, 0.0f };
    // Writes nodes 0, 1 and 2, after which the entries hold 9, 0, 3 and 4 in x. Entry 3 is outside
    // the chain.
    ValuesFromSkeletonPoseAlongChain(chain.skeleton, pose.pose, bindings, map, *values, 2, -1);
    EXPECT_EQ(9.0f, values->m_PositionValues.Get()[0][0]);
    // The whole pose with a skip table: node 1 keeps its old value.
    const int32_t skip[4] = { -1, 0, -1, -1 };
    SkeletonPoseFromValues(chain.skeleton, defaults.pose, *values, bindings, pose.pose, skip, 0);
    EXPECT_EQ(9.0f, pose[0].t[0]);
    EXPECT_EQ(0.0f, pose[1].t[0]);
    // Entry 3 still held 4 up to here, so reading 0 afterwards shows that the last node was
    // written too.
    ValuesFromSkeletonPose(4, defaults.pose, bindings, *values);
    EXPECT_EQ(0.0f, values->m_PositionValues.Get()[3][0]);
    // The array was created from the layout, so it is destroyed first.
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(layout, allocator);
}
}
