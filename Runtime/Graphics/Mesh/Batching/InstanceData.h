#pragma once
// The per-instance values of an instanced draw: one array per per-instance
// property of the pass (the built-in matrices, LOD fade and sprite values,
// and the shader's own), filled from the render nodes and handed to the
// device as a property sheet. Sprites are reached only through the
// ISpriteDrawSource the sprite module installs.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/InstancingLayout.h"

class ShaderPropertySheet;
class RenderNodeQueue;
struct RenderNode;
struct RenderNodeBatchItem;
struct MeshBuffers;
struct SubMesh;
class MeshVertexFormat;

// What an instanced sprite batch reads of one sprite node.
struct SpriteInstanceValues
{
    // Nodes of one render data may share a draw.
    uint64_t renderDataID;
    float rect[4];
    ColorRGBAf color;
    uint8_t flipX;
    uint8_t flipY;
};

// A sprite's draw for a node and the channels its pass reads.
struct SpriteDraw
{
    const MeshBuffers* buffers;
    const SubMesh* subMesh;
    // Its declarations are built on demand, hence not const.
    MeshVertexFormat* vertexFormat;
};

class ISpriteDrawSource
{
public:
    virtual ~ISpriteDrawSource() {}
    // False when the node is not a sprite this source knows.
    virtual bool GetInstanceValues(const RenderNode& node, SpriteInstanceValues& values) const = 0;
    // False when there is nothing to draw. The buffers carry a default
    // stream for each of channels the sprite's mesh lacks.
    virtual bool GetDraw(const RenderNode& node, uint32_t channels, SpriteDraw& draw) const = 0;
};
// Main thread; null until the sprite module installs one.
void SetSpriteDrawSource(ISpriteDrawSource* source);
ISpriteDrawSource* GetSpriteDrawSource();

// The arrays of up to capacity instances, in the layout's order: the
// built-ins present, then the pass's own per-instance properties.
class InstanceDataBlock
{
public:
    InstanceDataBlock() : m_Names(kMemTempJobAlloc), m_Kinds(kMemTempJobAlloc), m_Offsets(kMemTempJobAlloc), m_Bytes(kMemTempJobAlloc) {}

    void Prepare(const InstancingLayout& layout, int32_t capacity);
    int32_t GetCapacity() const { return m_Capacity; }
    int32_t GetPropertyCount() const { return int32_t(m_Names.size()); }
    int32_t GetNameID(int32_t property) const { return m_Names[size_t(property)]; }
    int32_t GetKind(int32_t property) const { return m_Kinds[size_t(property)]; }
    uint8_t* GetElements(int32_t property) { return m_Bytes.data() + m_Offsets[size_t(property)]; }
    const uint8_t* GetElements(int32_t property) const { return m_Bytes.data() + m_Offsets[size_t(property)]; }
    // A new sheet (label "TempJobAlloc", one reference for the caller)
    // holding count elements of every array.
    ShaderPropertySheet* CreateSheet(int32_t count) const;

private:
    void Add(int32_t nameID, int32_t kind);

    dynamic_array<int32_t> m_Names;
    dynamic_array<int32_t> m_Kinds;
    dynamic_array<uint32_t> m_Offsets;
    dynamic_array<uint8_t, 16> m_Bytes;
    int32_t m_Capacity = 0;
};

// Writes the values of count nodes (items into nodes) at instances
// firstInstance onwards: world matrices and their affine inverses, LOD
// fades in sixteenths, sprite colours and flips (1 - 2 x flip), and the
// pass's own properties from the nodes' custom sheets when the first node's
// sheet holds them, else the layout's default values (zeros without one).
void FillInstanceData(const InstancingLayout& layout, InstanceDataBlock& block, int32_t firstInstance, const RenderNodeBatchItem* items, int32_t count,
    const RenderNode* nodes);

// What splits an instanced run: items whose instance-data key or custom
// sheet differ from their range's first item start a new instance-data
// range (in the same sheet); items whose draw key, sub-mesh or rectangle
// (sprites; squared distance above (1e-5)^2) differ start a new draw.
struct InstancedItemKeys
{
    uint64_t instanceDataKey;
    uint64_t drawKey;
    // A second draw word (a mesh node's extra vertex streams).
    uint64_t drawKeyExtra;
    const void* sheet;
    uint32_t subMesh;
    float rect[4];
};

// Items [first, first + count) take instances from offset on in the
// current per-instance sheet.
struct InstanceDataRange
{
    int32_t first;
    int32_t count;
    int32_t offset;
};

// One instanced draw: its items, its first instance in the current sheet
// (0 starts a fresh sheet) and whether the pass is set up again for it.
struct InstancedDrawRange
{
    int32_t first;
    int32_t count;
    int32_t baseInstance;
    bool setPass;
};

// Cuts count items into instance-data ranges and draws of at most
// maxInstances instances per sheet.
void BuildInstancedRanges(const InstancedItemKeys* keys, int32_t count, int32_t maxInstances, dynamic_array<InstanceDataRange>& dataRanges,
    dynamic_array<InstancedDrawRange>& drawRanges);
