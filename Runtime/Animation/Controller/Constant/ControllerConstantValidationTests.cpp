// The checks on a controller constant read from outside data: one fault per
// case on an otherwise valid constant, and streams that would make a reader
// allocate without bound.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantValidation.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Tests/Support/AllocationGrowth.h"
#include "Tests/Support/LogSink.h"

using namespace ControllerConstantTests;

namespace
{
// The length handed to the validator, so valid clip ids run from 0 to 6 and the case that stores
// kClipCount itself tries the first id past the list.
constexpr uint32_t kClipCount = 7;

// ElementOf gives null for an index past the count. These helpers dereference it at once, so they
// may only ask for records that MakeFullConstant really builds.
StateMachineConstant& Machine(ControllerConstant& constant) { return *ElementOf(constant.m_StateMachineArray, constant.m_StateMachineCount, 0); }
// The 2 is the number of states in the full constant's only machine, written out here. It has to
// follow the fixture if states are added there.
StateConstant& State(ControllerConstant& constant, uint32_t s) { return *ElementOf(Machine(constant).m_StateConstantArray, 2, s); }
BlendTreeNodeConstant& Node(ControllerConstant& constant, uint32_t s, uint32_t n)
{
    // Reaches only the state's first tree, which is why the faults expected for nodes all read
    // "tree 0".
    StateConstant& state = State(constant, s);
    BlendTreeConstant& tree = *ElementOf(state.m_BlendTreeConstantArray, state.m_BlendTreeCount, 0);
    return *ElementOf(tree.m_NodeArray, tree.m_NodeCount, n);
}
LayerConstant& Layer(ControllerConstant& constant, uint32_t l) { return *ElementOf(constant.m_LayerArray, constant.m_LayerCount, l); }

TEST(ControllerConstantValidation, EachBrokenIndexIsRefusedWithItsRecordNamed)
{
    // Pairs one edit with the exact message it must produce. The edit works in place on a constant
    // the loop has just built.
    struct Case
    {
        const char* fault;
        std::function<void(ControllerConstant&)> breakIt;
    };
    // Several cases use the smallest wrong value, an index equal to its count: default state 2 of
    // two states, state machine 1 of 1, motion set 2 of 2. A child must come after its parent, so
    // node 0 may name neither itself (0) nor an index past its tree (3), which also keeps a walk
    // down the tree from looping. In the layer case, layer 1 plays motion set 1, so cutting state
    // 1 to a single set leaves it only set 0.
    const Case cases[] = {
        { "state 0: transition 0 leads to 30005", [](ControllerConstant& c) { ElementOf(State(c, 0).m_TransitionConstantArray, 1, 0)->m_DestinationState = 30005; } },
        { "state machine 0: default state 2", [](ControllerConstant& c) { Machine(c).m_DefaultState = 2; } },
        { "selector 0: transition 1 leads to 30002",
            [](ControllerConstant& c) { ElementOf(ElementOf(Machine(c).m_SelectorStateConstantArray, 2, 0)->m_TransitionConstantArray, 2, 1)->m_Destination = 30002; } },
        { "state 0: tree 0: node 0: child not a later node of its tree", [](ControllerConstant& c) { Node(c, 0, 0).m_ChildIndices.Get()[1] = 0; } },
        { "state 0: tree 0: node 0: child not a later node of its tree", [](ControllerConstant& c) { Node(c, 0, 0).m_ChildIndices.Get()[1] = 3; } },
        { "state 1: tree 0: node 3: clip past the clip list", [](ControllerConstant& c) { Node(c, 1, 3).m_ClipID = kClipCount; } },
        { "state 0: tree 0: node 0: thresholds not one per child", [](ControllerConstant& c) { Node(c, 0, 0).m_Blend1dData->m_ChildThresholdCount = 1; } },
        { "state 1: tree 0: node 0: neighbour past the children",
            [](ControllerConstant& c) { Node(c, 1, 0).m_Blend2dData->m_ChildNeighborListArray.Get()[1].m_NeighborArray.Get()[0] = 3; } },
        { "state 1: tree 0: node 0: pair arrays not one per pair of children", [](ControllerConstant& c) { Node(c, 1, 0).m_Blend2dData->m_ChildPairVectorCount = 3; } },
        { "state 0: motion set 1 names tree 2 of 2", [](ControllerConstant& c) { State(c, 0).m_BlendTreeConstantIndexArray.Get()[1] = 2; } },
        { "layer 1: state machine 1 of 1", [](ControllerConstant& c) { Layer(c, 1).m_StateMachineIndex = 1; } },
        { "layer 1: motion set 2 of 2", [](ControllerConstant& c) { Layer(c, 1).m_StateMachineMotionSetIndex = 2; } },
        { "layer 1: state 1 has no motion set 1", [](ControllerConstant& c) { State(c, 1).m_BlendTreeIndexCount = 1; } },
        { "parameter 4: index 2 past its default values", [](ControllerConstant& c) { c.m_Values->m_ValueArray.Get()[4].m_Index = 2; } },
    };
    {
        // The unbroken constant has to pass first, otherwise the refusals below could come from
        // the fixture and not from the edit.
        ControllerHolder holder;
        core::string fault;
        EXPECT_TRUE(ValidateControllerConstant(*MakeFullConstant(holder.allocator), kClipCount, fault)) << fault.c_str();
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fault);
        // A new constant for each case, because the edits are made in place and would otherwise
        // add up.
        ControllerHolder holder;
        ControllerConstant* constant = MakeFullConstant(holder.allocator);
        c.breakIt(*constant);
        core::string fault;
        EXPECT_FALSE(ValidateControllerConstant(*constant, kClipCount, fault));
        // Comparing the whole text catches a constant that is refused for some reason other than
        // the one edited in.
        EXPECT_STREQ(c.fault, fault.c_str());
    }
}

// Reading any of these takes memory bounded by the bytes there are: counts
// by the data left, the reservation by four times it plus 256 KiB.
TEST(ControllerConstantValidation, HugeCountsAndSizesAllocateOnlyWhatTheDataCanHold)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // A valid stream to damage: cut in half for one case, patched for another. It is built once
    // and stays const, so no case sees another's damage.
    const Bytes full = [] {
        ControllerHolder source;
        source.constant = MakeFullConstant(source.allocator);
        source.controllerSize = 5000;
        return WriteValue(source);
    }();
    // The cast stores the bit pattern 0x80000000 in a signed field, and -1 stores 0xFFFFFFFF, one
    // byte short of 4 GiB.
    const Case cases[] = {
        { "a truncated tail", Bytes(full.begin(), full.begin() + full.size() / 2) },
        { "a layer count of 2^31", StreamBytes().Int(64).Int(int32_t(0x80000000u)).Int(0).bytes },
        { "a controller size of 4 GiB", StreamBytes().Int(-1).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).bytes },
        { "a full stream claiming 2^31 - 1 layers",
            [&] {
                // Bytes 0 to 3 hold m_ControllerSize, so the count begins at byte 4. Written low
                // byte first, FF FF FF 7F reads back as 0x7FFFFFFF, which is 2147483647.
                Bytes bytes = full;
                // The first layer count field stands after m_ControllerSize.
                bytes[4] = 0xFF;
                bytes[5] = 0xFF;
                bytes[6] = 0xFF;
                bytes[7] = 0x7F;
                return bytes;
            }() },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Damaged streams may make the reader log errors, and those must not fail the case by
        // themselves.
        LogCapture log(LogCapture::kAllowErrors);
        ControllerHolder holder;
        // Only memory is judged here, not whether the read succeeded. The holder lives outside the
        // lambda, so whatever the read leaves in it is still allocated when the lambda returns.
        const uint64_t growth = AllocationGrowthDuring({ kMemAnimation, kMemTempAlloc }, [&] { ReadValue<StreamedReader>(c.bytes, holder); });
        // The allocator's block headers and the temporary arrays on top.
        EXPECT_LE(growth, 4 * c.bytes.size() + 256 * 1024 + 64 * 1024);
    }
}
}
