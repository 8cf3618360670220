/*
 * Tests that controller memories, workspaces and clones start with the right contents and give
 * back every byte. The fixture builds one full constant, notes the bytes in use under the
 * animation label, and compares that figure again after each case. Each case therefore has to free
 * what it creates: records through their own destroy function, clones with a single deallocation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/Animation/Controller/BlendTree/BlendTreeRecords.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Controller/Memory/ControllerWorkspace.h"
#include "Runtime/Animation/Controller/Memory/MemoryClone.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachineRecords.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"

namespace ControllerMemoryTests
{
using namespace motus;

namespace
{
// The records come from the animation label, whose bytes must be back when
// a case ends; the constants from a chained allocator of their own.
class MotusControllerMemory : public ::testing::Test
{
protected:
    // Runs while the fixture's members are still alive, so the blocks behind m_Full are counted
    // both here and in m_Before and cancel out.
    void TearDown() override { EXPECT_EQ(m_Before, m_Heap.GetUsedBytes()) << "bytes left under the label"; }

    BaseAllocator& m_Heap = TarvoMemoryTests::AllocatorOf(kMemAnimation);
    memory::ChainedAllocator m_Blocks{ 4096, kMemAnimation };
    ControllerConstant* m_Full = ControllerConstantTests::MakeFullConstant(m_Blocks);
    // Members are initialised in declaration order, so this has to stay below m_Blocks and m_Full.
    // They draw on the same label, and read any earlier the figure would miss their bytes and each
    // case would seem to leak.
    const uint64_t m_Before = m_Heap.GetUsedBytes();
    memory::MotusAllocator m_Allocator{ kMemAnimation };
};

// Compares the raw bytes of two arrays, so floats must match bit for bit: 0.0 and -0.0 would count
// as different.
template<class T>
void ExpectSameArray(uint32_t count, const OffsetPtr<T>& expected, const OffsetPtr<T>& actual, const char* label)
{
    // Empty arrays may be null, so they have to be let through before the null checks.
    if (count == 0)
        return;
    // A failed assertion leaves only this helper. The calling test goes on and may report further
    // arrays.
    ASSERT_FALSE(expected.IsNull()) << label;
    ASSERT_FALSE(actual.IsNull()) << label;
    EXPECT_EQ(0, memcmp(expected.Get(), actual.Get(), count * sizeof(T))) << label;
}

// Every typed array over the values the two have in common (the memory's
// values follow the layout, the stored defaults may hold more).
void ExpectSameValues(const ValueArray& expected, const ValueArray& actual)
{
    // Takes the smaller count so that neither array is read past its end: with 2 floats in one and
    // 3 in the other, the first 2 are compared.
    auto common = [](uint32_t a, uint32_t b) { return a < b ? a : b; };
    ExpectSameArray(common(expected.m_PositionCount, actual.m_PositionCount), expected.m_PositionValues, actual.m_PositionValues, "positions");
    ExpectSameArray(common(expected.m_QuaternionCount, actual.m_QuaternionCount), expected.m_QuaternionValues, actual.m_QuaternionValues, "quaternions");
    ExpectSameArray(common(expected.m_ScaleCount, actual.m_ScaleCount), expected.m_ScaleValues, actual.m_ScaleValues, "scales");
    ExpectSameArray(common(expected.m_FloatCount, actual.m_FloatCount), expected.m_FloatValues, actual.m_FloatValues, "floats");
    ExpectSameArray(common(expected.m_IntCount, actual.m_IntCount), expected.m_IntValues, actual.m_IntValues, "ints");
    ExpectSameArray(common(expected.m_BoolCount, actual.m_BoolCount), expected.m_BoolValues, actual.m_BoolValues, "bools");
}

// True for addresses from the block's start up to, but not including, start + size. For a 64-byte
// block, offset 63 is inside and offset 64 is not.
bool Inside(const void* pointer, const void* block, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(pointer);
    const uint8_t* start = static_cast<const uint8_t*>(block);
    return p >= start && p < start + size;
}
}

TEST_F(MotusControllerMemory, AMemoryStartsAtTheConstantsDefaults)
{
    // The full constant has one machine and two layers, and the expected values below are the
    // defaults it was built with.
    ControllerMemory* memory = CreateControllerMemory(*m_Full, m_Allocator);
    ASSERT_NE(nullptr, memory);
    ASSERT_EQ(1u, memory->m_StateMachineCount);
    ASSERT_EQ(2u, memory->m_LayerCount);
    EXPECT_EQ(1.0f, memory->m_LayerWeights.Get()[0]);
    EXPECT_EQ(0.75f, memory->m_LayerWeights.Get()[1]);
    // The layout has two floats, an int, a bool and a trigger.
    EXPECT_EQ(2u, memory->m_Values->m_FloatCount);
    // The second float is checked by value because its default is not zero, so memory that was
    // merely cleared would fail here.
    EXPECT_EQ(-2.0f, memory->m_Values->m_FloatValues.Get()[1]);
    // Triggers are stored among the bools, so one bool and one trigger make two.
    EXPECT_EQ(2u, memory->m_Values->m_BoolCount);
    ExpectSameValues(*m_Full->m_DefaultValues, *memory->m_Values);
    EXPECT_EQ(0, memory->m_FirstEval);
    EXPECT_FALSE(memory->m_InPlayback);
    const StateMachineMemory* machine = GetStateMachineMemory(*memory, 0);
    ASSERT_NE(nullptr, machine);
    // Index 1 equals the count, the first one that must give null.
    EXPECT_EQ(nullptr, GetStateMachineMemory(*memory, 1));
    EXPECT_EQ(2u, machine->m_MotionSetCount);
    EXPECT_EQ(0.0f, machine->m_MotionSetAutoWeightArray.Get()[1]);
    EXPECT_EQ(0u, machine->m_CurrentStateIndex);
    // An index of -1 stands for no transition, since 0 would name a real one.
    EXPECT_EQ(-1, machine->m_TransitionIndex);
    EXPECT_EQ(-1, machine->m_TransitionSourceStateIndex);
    EXPECT_EQ(1u, machine->m_TransitionType);
    EXPECT_FALSE(machine->m_InTransition);
    DestroyControllerMemory(memory, m_Allocator);
    // Destroying null must do nothing, so that callers need no check of their own.
    DestroyControllerMemory(nullptr, m_Allocator);
}

TEST_F(MotusControllerMemory, EmptyPartsLeaveTheirArraysNull)
{
    // No state machines, no layers, no values.
    ControllerConstant empty;
    // Creation has to succeed although the constant's value layout is null. The memory still gets
    // a values record, only its arrays have nothing to hold.
    ControllerMemory* memory = CreateControllerMemory(empty, m_Allocator);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(0u, memory->m_StateMachineCount);
    EXPECT_TRUE(memory->m_StateMachineMemory.IsNull());
    EXPECT_TRUE(memory->m_LayerWeights.IsNull());
    DestroyControllerMemory(memory, m_Allocator);

    StateMachineConstant noSets;
    // The machine has no states, yet 3 must arrive unchanged as the current state: the default is
    // copied here without a range check.
    noSets.m_DefaultState = 3;
    StateMachineMemory* machine = CreateStateMachineMemory(noSets, m_Allocator);
    ASSERT_NE(nullptr, machine);
    EXPECT_EQ(0u, machine->m_MotionSetCount);
    EXPECT_TRUE(machine->m_MotionSetAutoWeightArray.IsNull());
    EXPECT_EQ(3u, machine->m_CurrentStateIndex);
    DestroyStateMachineMemory(machine, m_Allocator);

    // With no machines there are no motion sets and no flags, so the null arrays must be taken as
    // empty and not as failed allocations.
    ControllerWorkspace* workspace = CreateControllerWorkspace(empty, m_Allocator);
    ASSERT_NE(nullptr, workspace);
    EXPECT_EQ(nullptr, workspace->m_TriggerFlags);
    EXPECT_EQ(nullptr, workspace->m_MotionSetScratch);
    EXPECT_EQ(0u, workspace->m_StateMachineCount);
    DestroyControllerWorkspace(workspace, m_Allocator);
    DestroyControllerWorkspace(nullptr, m_Allocator);
}

TEST_F(MotusControllerMemory, TheWorkspaceIsSizedForTheLargestTreeAndTheBoolValues)
{
    ControllerWorkspace* workspace = CreateControllerWorkspace(*m_Full, m_Allocator);
    ASSERT_NE(nullptr, workspace);
    // One bool and one trigger.
    ASSERT_NE(nullptr, workspace->m_TriggerFlags);
    // One flag for each bool value of the layout, the trigger included. The floats and the int add
    // none.
    EXPECT_EQ(2u, workspace->m_TriggerFlagCount);
    EXPECT_EQ(0, workspace->m_TriggerFlags[1]);
    ASSERT_NE(nullptr, workspace->m_MotionSetScratch);
    // Index 1 is the last entry, as the scratch is sized for the two motion sets of the only
    // machine.
    EXPECT_EQ(0u, workspace->m_MotionSetScratch[1]);
    ASSERT_EQ(1u, workspace->m_StateMachineCount);
    // A new output must report nothing: no state messages, no completed transition and no mixers,
    // so that a reader does not act on events before the first evaluation.
    const StateMachineOutput& output = *workspace->m_StateMachineOutputs[0];
    EXPECT_EQ(kStateMessagesNone, output.m_CurrentStateMessages);
    EXPECT_EQ(kStateMessagesNone, output.m_NextStateMessages);
    EXPECT_EQ(kStateMessagesNone, output.m_InterruptedStateMessages);
    EXPECT_FALSE(output.m_TransitionCompleted);
    ASSERT_EQ(2u, output.m_MotionSetCount);
    EXPECT_EQ(nullptr, output.m_StateMixers[1]);
    // The run state's tree has four nodes, the largest of the machine.
    const StateMachineWorkspace& machine = *workspace->m_StateMachineWorkspaces[0];
    ASSERT_EQ(2u, machine.m_MotionSetCount);
    // Scratch and output are made once per motion set and reused for whichever state plays, so
    // they need room for the machine's largest tree, even if the current state's tree is smaller.
    EXPECT_EQ(4u, machine.m_BlendTreeScratch[1]->m_NodeCount);
    EXPECT_EQ(4u, machine.m_BlendTreeOutputs[1]->m_Capacity);
    // The same pointer, not a copy: the workspace borrows the layout, so the constant has to
    // outlive it. The values pointer is still null after creation.
    EXPECT_EQ(m_Full->m_Values.Get(), machine.m_BlendTreeInputs[0]->m_Constant);
    EXPECT_EQ(nullptr, machine.m_BlendTreeInputs[0]->m_Values);
    // Again the same pointer: the machine works on the controller's flags, so a flag marked in one
    // is seen in the other.
    EXPECT_EQ(workspace->m_TriggerFlags, machine.m_TriggerFlags);
    DestroyControllerWorkspace(workspace, m_Allocator);

    // Floats only: no flag bytes.
    ValueArrayConstant* floats = CreateValueArrayConstant(kFloatType, 2, m_Allocator);
    ControllerConstant floatsOnly;
    floatsOnly.m_Values.Reset(floats);
    ControllerWorkspace* noFlags = CreateControllerWorkspace(floatsOnly, m_Allocator);
    ASSERT_NE(nullptr, noFlags);
    EXPECT_EQ(nullptr, noFlags->m_TriggerFlags);
    // The workspace goes before the layout, because its blend tree inputs may point at that
    // layout.
    DestroyControllerWorkspace(noFlags, m_Allocator);
    DestroyValueArrayConstant(floats, m_Allocator);
}

TEST_F(MotusControllerMemory, ACloneEqualsItsSourceAndResolvesInsideItsOwnBlock)
{
    ControllerMemory* memory = CreateControllerMemory(*m_Full, m_Allocator);
    ASSERT_NE(nullptr, memory);
    // The edits that follow move fields away from their starting values. Otherwise a freshly
    // created memory would pass for a clone.
    StateMachineMemory& machine = *GetStateMachineMemory(*memory, 0);
    machine.m_MotionSetAutoWeightArray.Get()[1] = 0.5f;
    machine.m_NextStateIndex = 1;
    machine.m_TransitionTime = 0.25f;
    machine.m_CleanAfterTransition = true;
    memory->m_Values->m_FloatValues.Get()[1] = 9.0f;
    memory->m_FirstEval = 1;

    size_t size = 0;
    // The call also sets size to the length of the block, which the address checks below need.
    ControllerMemory* clone = CloneControllerMemory(*memory, m_Allocator, size);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(memory->m_StateMachineCount, clone->m_StateMachineCount);
    EXPECT_EQ(memory->m_Values->m_FloatCount, clone->m_Values->m_FloatCount);
    EXPECT_EQ(memory->m_Values->m_BoolCount, clone->m_Values->m_BoolCount);
    EXPECT_EQ(1, clone->m_FirstEval);
    ExpectSameArray(memory->m_LayerCount, memory->m_LayerWeights, clone->m_LayerWeights, "layer weights");
    ExpectSameValues(*memory->m_Values, *clone->m_Values);
    const StateMachineMemory& cloned = *GetStateMachineMemory(*clone, 0);
    ExpectSameArray(machine.m_MotionSetCount, machine.m_MotionSetAutoWeightArray, cloned.m_MotionSetAutoWeightArray, "auto weights");
    EXPECT_EQ(1u, cloned.m_NextStateIndex);
    EXPECT_EQ(0.25f, cloned.m_TransitionTime);
    EXPECT_TRUE(cloned.m_CleanAfterTransition);
    // Left unedited on purpose of comparison: the starting -1 has to come through the clone as
    // well as the changed fields.
    EXPECT_EQ(-1, cloned.m_TransitionIndex);
    // Covers each level of nesting: the machine memory and its weights, the layer weights, and the
    // values record with one of its arrays. An offset that still led to the source would resolve
    // outside the block.
    for (const void* inner : { static_cast<const void*>(&cloned), static_cast<const void*>(clone->m_LayerWeights.Get()),
             static_cast<const void*>(clone->m_Values.Get()), static_cast<const void*>(clone->m_Values->m_BoolValues.Get()),
             static_cast<const void*>(cloned.m_MotionSetAutoWeightArray.Get()) })
        EXPECT_TRUE(Inside(inner, clone, size));
    // One block: freed in one go.
    m_Allocator.Deallocate(clone);
    // The source was allocated piece by piece, so it needs the full destroy. Freeing the clone
    // first also shows that the two share nothing.
    DestroyControllerMemory(memory, m_Allocator);

    // This record is cloned as a single piece: the size expected below is exactly
    // sizeof(AvatarMemory), with nothing placed behind it.
    AvatarMemory* avatar = CreateAvatarMemory(m_Allocator);
    avatar->m_LeftFootX.t = float4{ 1.0f, 2.0f, 3.0f, 0.0f };
    avatar->m_RightFootX.q = float4{ 0.0f, 1.0f, 0.0f, 0.0f };
    avatar->m_PivotWeight = 0.25f;
    avatar->m_FirstEval = false;
    avatar->m_SkeletonPoseOutputReady = true;
    AvatarMemory* avatarClone = CloneAvatarMemory(*avatar, m_Allocator, size);
    ASSERT_NE(nullptr, avatarClone);
    EXPECT_EQ(sizeof(AvatarMemory), size);
    // The length is counted from the start of the record but applied from m_AvatarX, so the
    // comparison depends on m_AvatarX being the first member. It ends with m_PivotWeight, and the
    // two flags are checked separately.
    EXPECT_EQ(0, memcmp(&avatar->m_AvatarX, &avatarClone->m_AvatarX, offsetof(AvatarMemory, m_PivotWeight) + sizeof(float)));
    EXPECT_FALSE(avatarClone->m_FirstEval);
    EXPECT_TRUE(avatarClone->m_SkeletonPoseOutputReady);
    m_Allocator.Deallocate(avatarClone);
    DestroyAvatarMemory(avatar, m_Allocator);
}
}
