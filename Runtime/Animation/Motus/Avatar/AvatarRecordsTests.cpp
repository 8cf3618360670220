/*
 * Exercises the avatar records from creation to destruction: which members each flag produces, the
 * defaults, masked copies, resets, and what a destroy frees, plus the field rename table and the
 * rejection of unsound humans. The cases built on the fixture allocate under one memory label,
 * whose used bytes are compared at teardown, so a record left behind fails the case without a
 * check of its own. A small skeleton set supplies ids whose node maps can be worked out by hand.
 * The rename and validation cases at the end stand outside that fixture and its byte count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/SkeletonTestSupport.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPoseTestSupport.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/Memory/InPlaceAllocator.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"
#include "Tests/Support/LogSink.h"

namespace AvatarRecordsTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using HumanPoseTestSupport::MaskOf;
using HumanPoseTestSupport::VariedPose;
using SkeletonTestSupport::TestSkeleton;

namespace
{
// Every record of a case comes from the animation label, whose used bytes
// must be back where they were when the case ends.
class MotusAvatarRecords : public ::testing::Test
{
protected:
    // An ASSERT that ends a case early also skips the destroys after it, so this check can fail as
    // a consequence; read the first failure first.
    void TearDown() override { EXPECT_EQ(m_Before, m_Heap.GetUsedBytes()) << "bytes left under the label"; }

    // Members initialise in declaration order: this reference has to come before m_Before, which
    // reads through it, and the baseline is taken before the case allocates anything.
    BaseAllocator& m_Heap = TarvoMemoryTests::AllocatorOf(kMemAnimation);
    const uint64_t m_Before = m_Heap.GetUsedBytes();
    memory::MotusAllocator m_Allocator{ kMemAnimation };
};

// The avatar has the human's ids 7, 8, 9 as its nodes 2, 0 and (none).
struct HumanAvatarFixture
{
    // The first list gives the parents, the second the ids. The human skeleton lists the shared
    // ids in another order and adds id 9, which the avatar lacks, so matching nodes by index
    // instead of by id would give different maps.
    TestSkeleton avatar{ { -1, 0, 1, 0 }, { 8, 20, 7, 30 } };
    TestSkeleton humanSkeleton{ { -1, 0, 1 }, { 7, 8, 9 } };
    // Ids 20 and 30 sit at avatar nodes 1 and 3, so the expected root-motion map 1, 3 differs from
    // the chain's own indices 0, 1.
    TestSkeleton rootChain{ { -1, 0 }, { 20, 30 } };
    Human human;

    HumanAvatarFixture()
    {
        // The human refers to a skeleton held by this same object, and constants store both by
        // reference, so the fixture has to outlive each constant made from it.
        human.m_Skeleton.Reset(&humanSkeleton.skeleton);
        human.m_Scale = 2.0f;
        // Every bone on the root node: a sound human to the avatar.
        for (int32_t& node : human.m_HumanBoneIndex)
            node = 0;
    }
};
}

// Neither map branch runs for the empty constant, so each count and pointer must still have its
// default from the struct.
TEST_F(MotusAvatarRecords, EmptyConstantHoldsNothing)
{
    AvatarConstant* constant = CreateEmptyAvatarConstant(m_Allocator);
    ASSERT_NE(nullptr, constant);
    // CreateAvatarConstant asks the allocator for alignment 16, and the result has to honour it.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(constant) % 16);
    EXPECT_TRUE(constant->m_AvatarSkeleton.IsNull());
    EXPECT_TRUE(constant->m_Human.IsNull());
    EXPECT_EQ(-1, constant->m_RootMotionNodeIndex);
    // The tolerance of 0 demands an exact identity rotation, the one a default-constructed
    // transform carries.
    ExpectNear4(QuatIdentity(), constant->m_RootMotionNodeX.q, 0.0f);
    for (uint32_t count : { constant->m_HumanToAvatarCount, constant->m_AvatarToHumanCount, constant->m_RootMotionCount, constant->m_SkeletonNameIDCount })
        EXPECT_EQ(0u, count);
    EXPECT_TRUE(constant->m_HumanToAvatar.IsNull() && constant->m_AvatarToHuman.IsNull() && constant->m_RootMotionMap.IsNull());
    EXPECT_FALSE(AvatarHasHuman(*constant));
    DestroyAvatarConstant(constant, m_Allocator);
    // Destroying null must do nothing, and the byte count at teardown must still match.
    DestroyAvatarConstant(nullptr, m_Allocator);
}

// A human wins over a root-motion node: the two human maps, no root-motion
// map; without the human the root-motion chain gets its map.
TEST_F(MotusAvatarRecords, ConstantMapsTheHumanOrTheRootMotionChain)
{
    HumanAvatarFixture f;
    xform rootX;
    rootX.t = float4{ 1, 2, 3, 0 };
    // Passes a human and root-motion node 1 together, so that the choice between the two kinds of
    // map is really put to the test.
    AvatarConstant* humanoid = CreateAvatarConstant(&f.avatar.skeleton, nullptr, nullptr, &f.human, &f.rootChain.skeleton, 1, rootX, m_Allocator);
    ASSERT_NE(nullptr, humanoid);
    EXPECT_TRUE(AvatarHasHuman(*humanoid));
    // The count is asserted, not just expected, because the loop below reads that many entries
    // from the map.
    ASSERT_EQ(3u, humanoid->m_HumanToAvatarCount);
    // Looks up human ids 7, 8, 9 among the avatar ids 8, 20, 7, 30: id 7 is at node 2, id 8 at
    // node 0, and id 9 is nowhere.
    const int32_t humanToAvatar[3] = { 2, 0, -1 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(humanToAvatar[i], humanoid->m_HumanToAvatar.Get()[i]) << i;
    ASSERT_EQ(4u, humanoid->m_AvatarToHumanCount);
    // The inverse view: avatar node 0 (id 8) is human node 1 and avatar node 2 (id 7) is human
    // node 0. Ids 20 and 30 have no human node, hence the two -1 entries.
    const int32_t avatarToHuman[4] = { 1, -1, 0, -1 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(avatarToHuman[i], humanoid->m_AvatarToHuman.Get()[i]) << i;
    EXPECT_EQ(0u, humanoid->m_RootMotionCount);
    EXPECT_TRUE(humanoid->m_RootMotionMap.IsNull());
    // Only the map is left out for a human avatar; the root-motion index, transform and skeleton
    // are stored as they were passed.
    EXPECT_EQ(1, humanoid->m_RootMotionNodeIndex);
    ExpectNear4(rootX.t, humanoid->m_RootMotionNodeX.t, 0.0f);
    EXPECT_EQ(&f.rootChain.skeleton, humanoid->m_RootMotionSkeleton.Get());
    DestroyAvatarConstant(humanoid, m_Allocator);

    // The same arguments without the human, so the different maps can only come from that one
    // change.
    AvatarConstant* generic = CreateAvatarConstant(&f.avatar.skeleton, nullptr, nullptr, nullptr, &f.rootChain.skeleton, 1, rootX, m_Allocator);
    ASSERT_NE(nullptr, generic);
    EXPECT_FALSE(AvatarHasHuman(*generic));
    EXPECT_TRUE(generic->m_HumanToAvatar.IsNull());
    ASSERT_EQ(2u, generic->m_RootMotionCount);
    EXPECT_EQ(1, generic->m_RootMotionMap.Get()[0]);
    EXPECT_EQ(3, generic->m_RootMotionMap.Get()[1]);
    DestroyAvatarConstant(generic, m_Allocator);
}

// Takes a constant, a workspace and an output through their whole life for each mix of human and
// humanOnly, since both records take their shape from what the constant kept.
TEST_F(MotusAvatarRecords, WorkspaceAndOutputPosesFollowTheAvatar)
{
    HumanAvatarFixture f;
    struct Case
    {
        const char* name;
        const Human* human;
        bool humanOnly;
        bool workspacePoses;
        bool skeletonPose;
        bool matrixPose;
        bool humanPoses;
    };
    // Workspace poses and human poses follow the human alone. The matrix pose needs humanOnly off.
    // The skeleton pose is missing only in the last row, where humanOnly meets a generic avatar.
    const Case cases[] = {
        { "human", &f.human, false, true, true, true, true },
        { "human, human only", &f.human, true, true, true, false, true },
        { "generic", nullptr, false, false, true, true, false },
        { "generic, human only", nullptr, true, false, false, false, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Root-motion index -1 and no chain: the generic rows therefore have no node map at all.
        AvatarConstant* constant = CreateAvatarConstant(&f.avatar.skeleton, nullptr, nullptr, c.human, nullptr, -1, xform(), m_Allocator);
        ASSERT_NE(nullptr, constant);
        AvatarEvalWorkspace* workspace = CreateAvatarEvalWorkspace(*constant, m_Allocator);
        ASSERT_NE(nullptr, workspace);
        for (SkeletonPose* pose : workspace->m_HumanPoses)
        {
            EXPECT_EQ(c.workspacePoses, pose != nullptr);
            if (pose != nullptr)
            {
                // Three is the node count of the human skeleton; the avatar has four. The number
                // shows which skeleton the workspace poses were made over.
                EXPECT_EQ(3u, pose->m_Count);
            }
        }
        EXPECT_FALSE(workspace->m_RecomputeGoals || workspace->m_IKEnabled);
        AvatarEvalOutput* output = CreateAvatarEvalOutput(*constant, c.humanOnly, m_Allocator);
        ASSERT_NE(nullptr, output);
        EXPECT_EQ(c.skeletonPose, output->m_SkeletonPose != nullptr);
        EXPECT_EQ(c.matrixPose, output->m_SkeletonMatrixPose != nullptr);
        EXPECT_EQ(c.humanPoses, output->m_HumanPose != nullptr);
        EXPECT_EQ(c.humanPoses, output->m_RetargetPose != nullptr);
        // Creation alone brings no frame, even for a human avatar; that is left to the init call
        // that follows.
        EXPECT_EQ(nullptr, output->m_RootMotion);
        // A null layout is accepted and still yields a value array, so a null pointer in the
        // output means "not initialised", not "no values".
        ASSERT_TRUE(InitAvatarEvalOutputValues(*output, true, nullptr, m_Allocator));
        ASSERT_NE(nullptr, output->m_RootMotion);
        EXPECT_NE(nullptr, output->m_Values);
        ReleaseAvatarEvalOutputValues(*output, m_Allocator);
        EXPECT_TRUE(output->m_RootMotion == nullptr && output->m_Values == nullptr && output->m_ValuesMask == nullptr);
        // Initialises the same output again, now without root motion. The frame pointer stays null
        // because the release cleared it and this call does not touch it.
        ASSERT_TRUE(InitAvatarEvalOutputValues(*output, false, nullptr, m_Allocator));
        EXPECT_EQ(nullptr, output->m_RootMotion);
        // Destroyed with its second set of values still attached, which covers the path where the
        // caller has not released them first.
        DestroyAvatarEvalOutput(output, m_Allocator);
        DestroyAvatarEvalWorkspace(workspace, m_Allocator);
        DestroyAvatarConstant(constant, m_Allocator);
    }
    DestroyAvatarEvalOutput(nullptr, m_Allocator);
    DestroyAvatarEvalWorkspace(nullptr, m_Allocator);
}

// The expected numbers are the member initialisers in the header, so a default changed there has
// to be changed here too. Both records are plain blocks without owned memory.
TEST_F(MotusAvatarRecords, InputAndMemoryStartFromTheirDefaults)
{
    AvatarInputState* input = CreateAvatarInputState(m_Allocator);
    AvatarMemory* memory = CreateAvatarMemory(m_Allocator);
    ASSERT_NE(nullptr, input);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(0.0f, input->m_DeltaTime);
    EXPECT_EQ(-1, input->m_AnimatorIndex);
    EXPECT_EQ(1.0f, input->m_PivotFactor);
    EXPECT_FALSE(input->m_FootHold);
    EXPECT_EQ(0.5f, memory->m_PivotWeight);
    // A new memory has to say that no evaluation has run yet and that no skeleton pose is ready.
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_FALSE(memory->m_SkeletonPoseOutputReady);
    // The foot transform starts at identity through its own constructor, while the pivot is zeroed
    // by an explicit initialiser, so the two are checked apart.
    ExpectNear4(QuatIdentity(), memory->m_LeftFootX.q, 0.0f);
    ExpectNear4(float4{ 0, 0, 0, 0 }, memory->m_Pivot, 0.0f);
    DestroyAvatarInputState(input, m_Allocator);
    DestroyAvatarMemory(memory, m_Allocator);
    DestroyAvatarInputState(nullptr, m_Allocator);
    DestroyAvatarMemory(nullptr, m_Allocator);
}

TEST_F(MotusAvatarRecords, PlayableOutputMembersFollowItsFlags)
{
    struct Case
    {
        bool rootMotion;
        bool human;
        bool noSecondPose;
        bool frame;
        bool pose;
        bool secondPose;
    };
    const Case cases[] = {
        { false, false, false, false, false, false },
        { true, false, false, true, false, false },
        { false, true, false, true, true, true },
        { false, true, true, true, true, false },
        { true, true, true, true, true, false },
        { true, false, true, true, false, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "root motion " << c.rootMotion << ", human " << c.human << ", no second " << c.noSecondPose);
        PlayableEvalOutput* output = CreatePlayableEvalOutput(nullptr, c.rootMotion, c.human, c.noSecondPose, m_Allocator);
        ASSERT_NE(nullptr, output);
        EXPECT_TRUE(output->m_Values != nullptr && output->m_ValuesMask != nullptr);
        EXPECT_EQ(c.frame, output->m_RootMotion != nullptr);
        EXPECT_EQ(c.pose, output->m_HumanPose != nullptr);
        EXPECT_EQ(c.secondPose, output->m_SecondHumanPose != nullptr);
        DestroyPlayableEvalOutput(output, m_Allocator);
    }
    DestroyPlayableEvalOutput(nullptr, m_Allocator);

    // An allocator that runs dry gives no output, and no crash.
    alignas(16) unsigned char buffer[96];
    // The buffer cannot hold the record, its arrays, the frame and two poses together, so an
    // allocation must fail on the way. No destroy call follows, because CreatePlayableEvalOutput
    // cleans up what it had made before it returns null.
    memory::InPlaceAllocator small(buffer, sizeof(buffer));
    EXPECT_EQ(nullptr, CreatePlayableEvalOutput(nullptr, true, true, false, small));
}

TEST_F(MotusAvatarRecords, ResetLeavesAnOutputWithoutFrameAlone)
{
    PlayableEvalOutput* bare = CreatePlayableEvalOutput(nullptr, false, false, false, m_Allocator);
    ASSERT_NE(nullptr, bare);
    // Values other than 0 are needed here, or a word left alone could not be told from one that
    // was reset.
    bare->m_FirstWord = 3;
    bare->m_SecondWord = 4;
    // Passes human although this output was made without one. The missing frame makes the reset
    // return before it would reach the null poses.
    ResetPlayableEvalOutput(*bare, true);
    EXPECT_EQ(3, bare->m_FirstWord);
    EXPECT_EQ(4, bare->m_SecondWord);
    DestroyPlayableEvalOutput(bare, m_Allocator);

    // Root motion is off, yet the lines below write to the frame: human alone is enough for
    // CreatePlayableEvalOutput to make one.
    PlayableEvalOutput* human = CreatePlayableEvalOutput(nullptr, false, true, false, m_Allocator);
    ASSERT_NE(nullptr, human);
    human->m_FirstWord = 3;
    human->m_SecondWord = 4;
    human->m_RootMotion->m_GravityWeight = 0.5f;
    *human->m_HumanPose = VariedPose(1.0f);
    *human->m_SecondHumanPose = VariedPose(2.0f);
    // Reaches all parts this time: the frame, both poses and the two words were changed above and
    // are each checked below.
    ResetPlayableEvalOutput(*human, true);
    EXPECT_EQ(0, human->m_FirstWord);
    EXPECT_EQ(0, human->m_SecondWord);
    EXPECT_EQ(0.0f, human->m_RootMotion->m_GravityWeight);
    EXPECT_EQ(0.0f, human->m_HumanPose->m_DoFArray[5]);
    ExpectNear4(QuatIdentity(), human->m_SecondHumanPose->m_GoalArray[1].m_X.q, 0.0f);
    // A reset keeps what a human pose reset keeps.
    EXPECT_EQ(VariedPose(2.0f).m_GoalArray[1].m_WeightT, human->m_SecondHumanPose->m_GoalArray[1].m_WeightT);
    DestroyPlayableEvalOutput(human, m_Allocator);
}

TEST_F(MotusAvatarRecords, CopyMovesValuesFrameAndMaskedPoses)
{
    ValueArrayConstant* layout = CreateValueArrayConstant(kFloatType, 2, m_Allocator);
    ASSERT_NE(nullptr, layout);
    // Gives the second value index 1, matching slot 1 of the float arrays that is written and read
    // below.
    layout->m_ValueArray.Get()[1].m_Index = 1;
    PlayableEvalOutput* source = CreatePlayableEvalOutput(layout, false, true, false, m_Allocator);
    PlayableEvalOutput* destination = CreatePlayableEvalOutput(layout, false, true, false, m_Allocator);
    ASSERT_TRUE(source != nullptr && destination != nullptr);
    source->m_Values->m_FloatValues.Get()[1] = 7.0f;
    source->m_ValuesMask->m_FloatValues.Get()[1] = 1;
    // The two frame weights are chosen to part ways: under the mask used below the gravity weight
    // must keep its 0, while the pivot weight arrives as 0.75.
    source->m_RootMotion->m_GravityWeight = 0.25f;
    source->m_RootMotion->m_PivotWeight = 0.75f;
    *source->m_HumanPose = VariedPose(1.0f);
    *source->m_SecondHumanPose = VariedPose(2.0f);
    // Goal 0 only: no root, so the frame's group A stays.
    CopyPlayableEvalOutput(*source, *destination, false, true, MaskOf({ 56, 5 }));
    // The value array and its mask are copied whole; the human pose mask has no say over them.
    EXPECT_EQ(7.0f, destination->m_Values->m_FloatValues.Get()[1]);
    EXPECT_EQ(1, destination->m_ValuesMask->m_FloatValues.Get()[1]);
    EXPECT_EQ(0.0f, destination->m_RootMotion->m_GravityWeight);
    EXPECT_EQ(0.75f, destination->m_RootMotion->m_PivotWeight);
    // Compares the raw bytes, as a masked copy has to deliver the transform exactly and not merely
    // close to it.
    EXPECT_EQ(0, memcmp(&source->m_HumanPose->m_GoalArray[0].m_X, &destination->m_HumanPose->m_GoalArray[0].m_X, sizeof(xform)));
    // Two neighbouring entries on either side of the mask: 4 is copied, 5 keeps the 0 it was
    // created with. The check is made on the second pose to show that the mask applies there too.
    EXPECT_EQ(source->m_SecondHumanPose->m_DoFArray[4], destination->m_SecondHumanPose->m_DoFArray[4]);
    EXPECT_EQ(0.0f, destination->m_SecondHumanPose->m_DoFArray[5]);
    // The mask leaves the root out, so the destination still has the identity rotation it was
    // created with.
    ExpectNear4(QuatIdentity(), destination->m_HumanPose->m_RootX.q, 0.0f);
    DestroyPlayableEvalOutput(source, m_Allocator);
    DestroyPlayableEvalOutput(destination, m_Allocator);
    DestroyValueArrayConstant(layout, m_Allocator);
}

TEST_F(MotusAvatarRecords, LayerStateAndClipSetFreeWhatTheyOwn)
{
    // A constant assembled at run time: the record and its two arrays are
    // blocks of the allocator, freed by the runtime destroy.
    ControllerConstant* controller = new (m_Allocator.Allocate(sizeof(ControllerConstant), 8)) ControllerConstant();
    controller->m_LayerCount = 3;
    // The slots are never given layers. CreateControllerLayerState reads only the count, and the
    // runtime destroy frees the array without following its entries.
    controller->m_LayerArray.Reset(static_cast<OffsetPtr<LayerConstant>*>(m_Allocator.Allocate(3 * sizeof(OffsetPtr<LayerConstant>), 8)));
    controller->m_StateMachineCount = 1;
    controller->m_StateMachineArray.Reset(static_cast<OffsetPtr<StateMachineConstant>*>(m_Allocator.Allocate(sizeof(OffsetPtr<StateMachineConstant>), 8)));
    ControllerLayerState* state = CreateControllerLayerState(*controller, m_Allocator);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(1.0f, state->m_Weight);
    ASSERT_NE(nullptr, state->m_Layers);
    // The last word of the last of three layers: it is 0 only if the entries were constructed
    // right to the end of the block.
    EXPECT_EQ(0u, state->m_Layers[2].m_Words[2]);
    DestroyControllerLayerState(state, m_Allocator);
    DestroyRuntimeControllerConstant(controller, m_Allocator);
    // A controller without layers is no failure: the state exists and only its entry pointer is
    // null. This controller is a local, not a block of the allocator, so it must not go to the
    // runtime destroy.
    ControllerConstant noLayerController;
    ControllerLayerState* noLayers = CreateControllerLayerState(noLayerController, m_Allocator);
    ASSERT_NE(nullptr, noLayers);
    EXPECT_EQ(nullptr, noLayers->m_Layers);
    DestroyControllerLayerState(noLayers, m_Allocator);
    DestroyControllerLayerState(nullptr, m_Allocator);
    // A constant without its arrays, and none at all.
    DestroyRuntimeControllerConstant(new (m_Allocator.Allocate(sizeof(ControllerConstant), 8)) ControllerConstant(), m_Allocator);
    DestroyRuntimeControllerConstant(nullptr, m_Allocator);

    ClipSet* set = CreateClipSet(2, m_Allocator);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(2u, set->m_ClipCount);
    EXPECT_EQ(-1, set->m_FirstWord);
    EXPECT_EQ(-1, set->m_SecondWord);
    EXPECT_FALSE(set->m_HasRootMotion);
    EXPECT_EQ(nullptr, set->m_Entries[1].m_Clip);
    // Index 6 is the last of an entry's seven array slots, checked in the last entry, so the
    // default values must cover the whole block.
    EXPECT_EQ(nullptr, set->m_Entries[1].m_Arrays[6]);
    // What the builder hangs on the set goes with it.
    set->m_Entries[0].m_Arrays[0] = m_Allocator.Allocate(64, 4);
    // Together with the block above this marks both ends of what DestroyClipSet walks: the first
    // slot of the first entry and the last slot of the last. A loop that stopped short would leave
    // bytes for the teardown check to find.
    set->m_Entries[1].m_Arrays[6] = m_Allocator.Allocate(32, 4);
    // Not destroyed by this case: once it hangs on the set it belongs to the set.
    set->m_ValueConstant = CreateValueArrayConstant(kFloatType, 4, m_Allocator);
    DestroyClipSet(set, m_Allocator);
    DestroyClipSet(nullptr, m_Allocator);
}

// Data written under a former field name has to keep loading, so each row ties one former name to
// the field that now takes its value.
TEST(MotusAvatarRenames, OldFieldNamesReadIntoTheCurrentOnes)
{
    const FieldRenameTable& table = GetFieldRenameTable();
    struct Case
    {
        const char* type;
        const char* former;
        const char* current;
    };
    const Case cases[] = {
        { "AvatarConstant", "m_Skeleton", "m_AvatarSkeleton" },
        { "AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose" },
        { "ControllerConstant", "m_HumanLayerCount", "m_LayerCount" },
        { "ControllerConstant", "m_HumanLayerArray", "m_LayerArray" },
        { "StateConstant", "m_ID", "m_PathID" },
    };
    for (const Case& c : cases)
    {
        // The lookup goes from the current name to the set of its former ones. It can return null,
        // which is why the next line asserts before the set is read.
        const FieldRenameSet* renames = FindFieldRenames(table, c.type, c.current);
        ASSERT_NE(nullptr, renames) << c.type << " " << c.current;
        EXPECT_EQ(1u, renames->count(c.former)) << c.type << " " << c.current;
    }
    // The layer count is a renamed field of another type, so finding nothing here shows that the
    // lookup respects the type as well as the field name.
    EXPECT_EQ(nullptr, FindFieldRenames(table, "AvatarConstant", "m_LayerCount"));
}

// A human that lacks a required bone, or names a node its skeleton does not
// have, is no human: the avatar is generic and one warning names it.
TEST(MotusAvatarValidation, AnUnsoundHumanMakesAGenericAvatar)
{
    memory::MotusAllocator allocator{ kMemAnimation };
    TestSkeleton avatar{ { -1, 0, 1 } };
    // Without any node even index 0 is out of range, which the last row below relies on.
    TestSkeleton noNodes({});
    struct Case
    {
        const char* name;
        int32_t bone;
        int32_t node;
        bool withoutNodes;
        const char* fault;
    };
    // A missing required bone, an index past the three nodes, and a skeleton without nodes. The
    // jaw may be absent, as the end of this case shows, so the second row is turned down for its
    // range and not for the bone itself.
    const Case cases[] = {
        { "Robot", kLeftFoot, -1, false, "LeftFoot missing" },
        { "Golem", kJaw, 40, false, "Jaw names node 40 of 3" },
        { "Ghost", kHips, 0, true, "Hips names node 0 of 0" },
    };
    for (const Case& c : cases)
    {
        Human human;
        human.m_Skeleton.Reset(c.withoutNodes ? &noNodes.skeleton : &avatar.skeleton);
        // Node 0 is valid in the three-node skeleton, so in the first two rows the bone set next
        // is the only fault. In the last row each bone is out of range, yet the warning is
        // expected to name the hips alone.
        for (int32_t& node : human.m_HumanBoneIndex)
            node = 0;
        human.m_HumanBoneIndex[c.bone] = c.node;
        // Has to be in place before the constant is created, because the warning is logged during
        // that call.
        LogCapture log;
        AvatarConstant* constant = CreateAvatarConstant(&avatar.skeleton, nullptr, nullptr, &human, nullptr, -1, xform(), allocator, c.name);
        // A rejected human is not a failed creation: the caller still gets a constant, only a
        // generic one.
        ASSERT_NE(nullptr, constant);
        EXPECT_FALSE(AvatarHasHuman(*constant)) << c.name;
        EXPECT_TRUE(constant->m_Human.IsNull());
        EXPECT_TRUE(constant->m_HumanToAvatar.IsNull());
        EXPECT_TRUE(log.ExpectMessage(std::string("Avatar '") + c.name + "' is not a valid human (" + c.fault + "); it is animated as a generic avatar.",
            kLogTypeWarning));
        // One warning per avatar, even where each bone is faulty.
        EXPECT_EQ(1u, log.GetMessages().size());
        // The rejection carries through to the records made later: the workspace sees no human and
        // leaves its poses null.
        AvatarEvalWorkspace* workspace = CreateAvatarEvalWorkspace(*constant, allocator);
        EXPECT_EQ(nullptr, workspace->m_HumanPoses[0]);
        DestroyAvatarEvalWorkspace(workspace, allocator);
        DestroyAvatarConstant(constant, allocator);
    }
    // Optional bones absent are fine.
    Human sound;
    sound.m_Skeleton.Reset(&avatar.skeleton);
    // Any node the skeleton has will do, and bones may share one; here all sit on node 1 before
    // two optional ones are taken away.
    for (int32_t& node : sound.m_HumanBoneIndex)
        node = 1;
    sound.m_HumanBoneIndex[kJaw] = -1;
    sound.m_HumanBoneIndex[kUpperChest] = -1;
    AvatarConstant* constant = CreateAvatarConstant(&avatar.skeleton, nullptr, nullptr, &sound, nullptr, -1, xform(), allocator, "Hero");
    EXPECT_TRUE(AvatarHasHuman(*constant));
    DestroyAvatarConstant(constant, allocator);
}
}
