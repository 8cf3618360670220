/*
 * Creates and frees the records a blend tree's weighting works on, and frees trees that were
 * assembled block by block. The leaf list and the workspace are made whole or not at all: when an
 * array can't be had, the matching destroy function takes back what was made and the caller gets
 * null. The records don't remember their allocator, so the caller passes to the destroy function
 * the one it used to create them. Counts are stored only once the arrays exist, so a count above 0
 * means there is memory behind it.
 */
#include "Runtime/Animation/Controller/BlendTree/BlendTreeRecords.h"

#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"

namespace motus
{
using memory::DeleteRecord;
using memory::NewArray;
using memory::NewRecord;

BlendTreeLeafList* CreateBlendTreeLeafList(uint32_t capacity, memory::Allocator& allocator)
{
    BlendTreeLeafList* list = NewRecord<BlendTreeLeafList>(allocator, 8);
    // A capacity of 0 is not a failure: the caller gets a list without leaves, and null still
    // means that memory ran out.
    if (list == nullptr || capacity == 0)
        return list;
    list->m_Leaves = NewArray<BlendTreeLeafInfo>(allocator, capacity, 4);
    if (list->m_Leaves == nullptr)
    {
        // The record itself was already allocated and would leak if only null were returned.
        DestroyBlendTreeLeafList(list, allocator);
        return nullptr;
    }
    list->m_Capacity = capacity;
    return list;
}

void DestroyBlendTreeLeafList(BlendTreeLeafList* list, memory::Allocator& allocator)
{
    if (list == nullptr)
        return;
    allocator.Deallocate(list->m_Leaves);
    DeleteRecord(list, allocator);
}

// One nodeCount sizes the four arrays, the per-child ones too, because a node can't have more
// children than its tree has nodes. One workspace can therefore serve any tree of up to nodeCount
// nodes.
BlendTreeWeightWorkspace* CreateBlendTreeWeightWorkspace(uint32_t nodeCount, memory::Allocator& allocator)
{
    BlendTreeWeightWorkspace* workspace = NewRecord<BlendTreeWeightWorkspace>(allocator, 8);
    if (workspace == nullptr || nodeCount == 0)
        return workspace;
    workspace->m_NodeWeights = NewArray<float>(allocator, nodeCount);
    workspace->m_ChildWeights = NewArray<float>(allocator, nodeCount);
    workspace->m_Indices = NewArray<int32_t>(allocator, nodeCount);
    workspace->m_Scratch = NewArray<Vector2f>(allocator, nodeCount);
    // One check after the four requests is enough, as the destroy function is handed the workspace
    // in whatever state the requests left it.
    if (workspace->m_NodeWeights == nullptr || workspace->m_ChildWeights == nullptr || workspace->m_Indices == nullptr
        || workspace->m_Scratch == nullptr)
    {
        DestroyBlendTreeWeightWorkspace(workspace, allocator);
        return nullptr;
    }
    workspace->m_NodeCount = nodeCount;
    return workspace;
}

void DestroyBlendTreeWeightWorkspace(BlendTreeWeightWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    allocator.Deallocate(workspace->m_NodeWeights);
    allocator.Deallocate(workspace->m_ChildWeights);
    allocator.Deallocate(workspace->m_Indices);
    allocator.Deallocate(workspace->m_Scratch);
    DeleteRecord(workspace, allocator);
}

ParameterSource* CreateParameterSource(memory::Allocator& allocator)
{
    return NewRecord<ParameterSource>(allocator, 8);
}

void DestroyParameterSource(ParameterSource* source, memory::Allocator& allocator)
{
    // Frees the record alone; the two value arrays it points to stay with the caller.
    DeleteRecord(source, allocator);
}

namespace
{
    // Frees what hangs off a node but not the node, whose offsets are still needed to find the
    // arrays.
    void DestroyBlendNodeArrays(BlendTreeNodeConstant& node, memory::Allocator& allocator)
    {
        allocator.Deallocate(node.m_ChildIndices.Get());
        if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
            allocator.Deallocate(data->m_ChildThresholdArray.Get());
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
        {
            allocator.Deallocate(data->m_ChildPositionArray.Get());
            allocator.Deallocate(data->m_ChildMagnitudeArray.Get());
            allocator.Deallocate(data->m_ChildPairVectorArray.Get());
            allocator.Deallocate(data->m_ChildPairAvgMagInvArray.Get());
            // The neighbour arrays are reached through the list array, so they go first and the
            // list array after them.
            if (MotionNeighborList* lists = data->m_ChildNeighborListArray.Get())
                for (uint32_t i = 0; i < data->m_ChildNeighborListCount; ++i)
                    allocator.Deallocate(lists[i].m_NeighborArray.Get());
            allocator.Deallocate(data->m_ChildNeighborListArray.Get());
        }
        if (const BlendDirectDataConstant* data = node.m_BlendDirectData.Get())
            allocator.Deallocate(data->m_ChildBlendEventIDArray.Get());
    }
}

void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator)
{
    if (tree == nullptr)
        return;
    // Works from the inside out: a node's arrays, then the node, then the node array that leads to
    // the nodes. Turning this round would read freed memory. Empty slots are passed over.
    for (uint32_t i = 0; i < tree->m_NodeCount; ++i)
    {
        BlendTreeNodeConstant* node = ElementOf(tree->m_NodeArray, tree->m_NodeCount, i);
        if (node == nullptr)
            continue;
        DestroyBlendNodeArrays(*node, allocator);
        DeleteRecord(node, allocator);
    }
    allocator.Deallocate(tree->m_NodeArray.Get());
    DeleteRecord(tree, allocator);
}
}
