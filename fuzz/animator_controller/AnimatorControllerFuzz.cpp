// Arbitrary bytes read as the animator controller asset's stored fields
// after its base class by the streamed reader, the byte-swapped reader and
// the safe reader over their own type tree. A constant the read keeps has
// passed its checks; it is walked as the evaluators walk it, through every
// index they follow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "fuzz/FuzzObjectReads.h"
#include "fuzz/animation_clip/AnimationClipFuzzStartup.h"

using namespace ControllerConstantTests;

namespace
{
// Describes the holder's fields for ReadSafe; made once in LLVMFuzzerInitialize.
TypeTree* s_HolderTree = nullptr;

// Follows child indices one level only. WalkConstant already visits every node of the tree, so
// nothing is missed, and children that refer back to a parent can't make the walk endless.
uint32_t WalkNode(const BlendTreeNodeConstant& node, const BlendTreeConstant& tree)
{
    uint32_t sum = node.m_ClipID;
    for (uint32_t c = 0; c < node.m_ChildCount; ++c)
        sum += ElementOf(tree.m_NodeArray, tree.m_NodeCount, node.m_ChildIndices.Get()[c])->m_BlendType;
    // A leaf has no blend data to follow, and the "m_ChildCount - 1" used below would wrap around
    // for zero.
    if (node.m_ChildCount == 0)
        return sum;
    // Reading the last threshold is enough to show that the array reaches as far as the child
    // count.
    if (node.m_BlendType == kBlendSimple1D)
        sum += uint32_t(node.m_Blend1dData->m_ChildThresholdArray.Get()[node.m_ChildCount - 1]);
    if (node.m_BlendType == kBlendFreeformDirectional2D || node.m_BlendType == kBlendFreeformCartesian2D)
    {
        const Blend2dDataConstant& plane = *node.m_Blend2dData;
        for (uint32_t c = 0; c < node.m_ChildCount; ++c)
        {
            const MotionNeighborList& list = plane.m_ChildNeighborListArray.Get()[c];
            // The pair vectors form a square table with one row per neighbor and one column per
            // child. With 4 children, neighbor 2 of child 1 is at 2 * 4 + 1 = 9.
            for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
                sum += uint32_t(plane.m_ChildPairVectorArray.Get()[list.m_NeighborArray.Get()[k] * node.m_ChildCount + c].x);
        }
    }
    if (node.m_BlendType == kBlendDirect)
        sum += node.m_BlendDirectData->m_ChildBlendEventIDArray.Get()[node.m_ChildCount - 1];
    return sum;
}

// Goes from each layer to its state machine, then through every state to the blend tree that the
// layer's motion set selects. Layers that share a machine walk its states again, each with its own
// motion set.
uint32_t WalkConstant(const ControllerConstant& constant)
{
    uint32_t sum = 0;
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *ElementOf(constant.m_LayerArray, constant.m_LayerCount, l);
        const StateMachineConstant& machine = *ElementOf(constant.m_StateMachineArray, constant.m_StateMachineCount, layer.m_StateMachineIndex);
        for (uint32_t s = 0; s < machine.m_StateCount; ++s)
        {
            const StateConstant& state = *ElementOf(machine.m_StateConstantArray, machine.m_StateCount, s);
            const int32_t motion = state.m_BlendTreeConstantIndexArray.Get()[layer.m_StateMachineMotionSetIndex];
            // A negative index means the state has no tree for this motion set. It must be tested
            // before the cast below, which would turn -1 into 4294967295.
            if (motion < 0)
                continue;
            const BlendTreeConstant& tree = *ElementOf(state.m_BlendTreeConstantArray, state.m_BlendTreeCount, uint32_t(motion));
            for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
                sum += WalkNode(*ElementOf(tree.m_NodeArray, tree.m_NodeCount, n), tree);
        }
    }
    return sum;
}

// Each read starts from a new holder, so a constant found afterwards came from this read.
template<class Read>
void ReadAndWalk(Read read)
{
    FieldsHolder holder;
    read(holder);
    if (holder.fields.m_Controller != nullptr)
    {
        // The volatile store keeps the compiler from dropping the walk, whose result is otherwise
        // unused.
        volatile uint32_t sum = WalkConstant(*holder.fields.m_Controller);
        (void)sum;
    }
}

// The source is declared before the reader so that it outlives it. InitRead must come before the
// transfer, and End closes the read over the whole buffer.
template<class Reader>
void ReadStreamed(FieldsHolder& holder, dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader source(bytes);
    Reader reader(flags, kMemDefault);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    reader.Transfer(holder, "Base");
    reader.GetCachedReader().End();
}

void ReadSafe(FieldsHolder& holder, dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader source(bytes);
    SafeReader reader;
    // Init returns the cached reader, which is then attached to the bytes in the same statement.
    reader.Init(s_HolderTree->Root(), 0, bytes.size(), flags, kMemDefault).InitRead(source, 0, bytes.size());
    reader.TransferWithTypeName(holder, "Base", "FieldsHolder");
    reader.GetCachedReader().End();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineWithClipsForFuzzing();
    s_HolderTree = new TypeTree();
    FieldsHolder holder;
    TypeTreeGenerator generator(*s_HolderTree, 0, nullptr, 0);
    // ReadSafe transfers under the same two names, so a change here has to be made there too.
    generator.TransferWithTypeName(holder, "Base", "FieldsHolder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    dynamic_array<uint8_t> bytes = CopyFuzzInput(input, size);
    ReadAndWalk([&](FieldsHolder& holder) { ReadStreamed<StreamedReader>(holder, bytes, 0); });
    ReadAndWalk([&](FieldsHolder& holder) { ReadStreamed<SwappedStreamedReader>(holder, bytes, kTransferSwapEndianess); });
    ReadAndWalk([&](FieldsHolder& holder) { ReadSafe(holder, bytes, 0); });
    ReadAndWalk([&](FieldsHolder& holder) { ReadSafe(holder, bytes, kTransferSwapEndianess); });
    return 0;
}
