#pragma once
// What a blend tree's weighting reads and writes: the parameter source (the
// controller values it reads by id), the leaf list it fills (one entry per
// leaf with weight, clip id -1 ending the list) and the per-node scratch.
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Core/Math/Vector2.h"

namespace motus
{
struct BlendTreeConstant;
struct ValueArray;
struct ValueArrayConstant;

struct BlendTreeLeafInfo
{
    float m_Weight = 0.0f;
    // -1 ends the list.
    int32_t m_ClipID = 0;
    float m_ReciprocalDuration = 1.0f;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
    // The leaf's place among all leaves of the tree in node order,
    // weighted or not: the state mixer input it drives.
    int32_t m_LeafIndex = 0;
};

struct BlendTreeLeafList
{
    uint32_t m_Capacity = 0;
    BlendTreeLeafInfo* m_Leaves = nullptr;
    float m_Duration = 0.0f;
};

struct BlendTreeWeightWorkspace
{
    uint32_t m_NodeCount = 0;
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    int32_t* m_Indices = nullptr;
    Vector2f* m_Scratch = nullptr;
};

// The values a tree reads; the caller fills both.
struct ParameterSource
{
    const ValueArrayConstant* m_Constant = nullptr;
    const ValueArray* m_Values = nullptr;
};

BlendTreeLeafList* CreateBlendTreeLeafList(uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendTreeLeafList(BlendTreeLeafList* list, memory::Allocator& allocator);
BlendTreeWeightWorkspace* CreateBlendTreeWeightWorkspace(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeWeightWorkspace(BlendTreeWeightWorkspace* workspace, memory::Allocator& allocator);
ParameterSource* CreateParameterSource(memory::Allocator& allocator);
void DestroyParameterSource(ParameterSource* source, memory::Allocator& allocator);

// A tree assembled block by block at run time: each node's arrays (its
// child indices, thresholds, 2D arrays and neighbour lists, direct ids),
// the node, then the node array and the constant. The three data records
// of a node share its block's lifetime and are not freed on their own.
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator);
}
