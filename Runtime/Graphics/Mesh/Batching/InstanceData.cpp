/*
 * Turns render nodes into the per-instance arrays of instanced draws, and cuts long runs of nodes
 * into sheets and draws. InstanceDataBlock lays its arrays end to end in one byte buffer,
 * FillInstanceData writes a stretch of instances into each of them, and CreateSheet hands them to
 * a new property sheet. Prepare has to come first, as it fixes the arrays and the capacity the
 * fill checks against. BuildInstancedRanges works on keys alone and gives the offsets at which the
 * stretches go.
 */
#include "Runtime/Graphics/Mesh/Batching/InstanceData.h"

#include <cstring>

#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
ISpriteDrawSource* s_SpriteDrawSource = nullptr;

uint32_t InstanceElementBytes(int32_t kind)
{
    switch (kind)
    {
        case kInstancedFloat: return 4;
        case kInstancedVector: return 16;
        case kInstancedMatrix: return 64;
    }
    return 0;
}

ShaderPropertySheet::PropertyType InstanceSheetType(int32_t kind)
{
    return kind == kInstancedFloat ? ShaderPropertySheet::kFloat : kind == kInstancedVector ? ShaderPropertySheet::kVector : ShaderPropertySheet::kMatrix;
}

// The property's value in sheet, or null.
const uint8_t* FindInstanceValue(const ShaderPropertySheet* sheet, int32_t nameID, int32_t kind)
{
    if (sheet == nullptr)
        return nullptr;
    const int32_t index = sheet->FindProperty(nameID, InstanceSheetType(kind));
    return index < 0 ? nullptr : sheet->GetData() + ShaderPropertySheet::GetDescriptorOffset(sheet->GetDescriptor(index));
}

void FillSpriteValues(uint8_t* out, bool colour, const RenderNodeBatchItem* items, int32_t count, const RenderNode* nodes)
{
    const ISpriteDrawSource* source = GetSpriteDrawSource();
    for (int32_t i = 0; i < count; ++i, out += 16)
    {
        // Cleared for each node, so a node the source does not know, or a missing source, gives
        // zeros instead of the previous node's values.
        float value[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        SpriteInstanceValues sprite;
        if (source != nullptr && source->GetInstanceValues(nodes[items[i].nodeIndex], sprite))
        {
            if (colour)
                std::memcpy(value, &sprite.color, 16);
            else
            {
                value[0] = 1.0f - 2.0f * float(sprite.flipX);
                value[1] = 1.0f - 2.0f * float(sprite.flipY);
            }
        }
        std::memcpy(out, value, 16);
    }
}
}

void SetSpriteDrawSource(ISpriteDrawSource* source) { s_SpriteDrawSource = source; }
ISpriteDrawSource* GetSpriteDrawSource() { return s_SpriteDrawSource; }

void InstanceDataBlock::Add(int32_t nameID, int32_t kind)
{
    // The old size is the new array's start, so it is taken before the buffer grows. Offsets are
    // kept, not pointers, because growing may move the bytes. Arrays are packed without padding:
    // at capacity 3 a float array takes 12 bytes and the next one starts at byte 12, so elements
    // need not lie on 16-byte bounds.
    m_Offsets.push_back(uint32_t(m_Bytes.size()));
    m_Names.push_back(nameID);
    m_Kinds.push_back(kind);
    m_Bytes.resize_initialized(m_Bytes.size() + size_t(InstanceElementBytes(kind)) * size_t(m_Capacity), 0);
}

void InstanceDataBlock::Prepare(const InstancingLayout& layout, int32_t capacity)
{
    m_Names.clear();
    m_Kinds.clear();
    m_Offsets.clear();
    m_Bytes.clear();
    // Set before the arrays are added, since Add sizes each one by it; a negative capacity becomes
    // 0.
    m_Capacity = capacity > 0 ? capacity : 0;
    ForEachPerInstanceProperty(layout, [this](int32_t nameID, int32_t kind) { Add(nameID, kind); });
}

ShaderPropertySheet* InstanceDataBlock::CreateSheet(int32_t count) const
{
    // The arrays hold no more than the capacity, and a larger count would read past an array into
    // the next one.
    if (count > m_Capacity)
        count = m_Capacity;
    ShaderPropertySheet* sheet = new (kMemTempJobAlloc, 16, __FILE__, __LINE__) ShaderPropertySheet(kMemTempJobAlloc);
    if (sheet == nullptr)
        return nullptr;
    for (int32_t property = 0; property < GetPropertyCount(); ++property)
        sheet->SetArrayProperty(GetNameID(property), InstanceSheetType(GetKind(property)), GetElements(property), count);
    return sheet;
}

void FillInstanceData(const InstancingLayout& layout, InstanceDataBlock& block, int32_t firstInstance, const RenderNodeBatchItem* items, int32_t count,
    const RenderNode* nodes)
{
    // The range is taken whole or not at all: with capacity 8, three items at instance 6 would end
    // at 9, and nothing is written. The check also makes reading items[0] below valid.
    if (count <= 0 || firstInstance < 0 || firstInstance + count > block.GetCapacity())
        return;
    const InstancingPropertyNames& names = GetInstancingPropertyNames();
    const ShaderPropertySheet* firstSheet = nodes[items[0].nodeIndex].data.customProperties;
    for (int32_t property = 0; property < block.GetPropertyCount(); ++property)
    {
        const int32_t nameID = block.GetNameID(property);
        const int32_t kind = block.GetKind(property);
        const uint32_t bytes = InstanceElementBytes(kind);
        uint8_t* out = block.GetElements(property) + size_t(firstInstance) * bytes;
        if (nameID == names.objectToWorldArray || nameID == names.worldToObjectArray)
        {
            if (nameID != names.worldToObjectArray)
            {
                for (int32_t i = 0; i < count; ++i, out += 64)
                    std::memcpy(out, nodes[items[i].nodeIndex].transform.worldMatrix.m_Data, 64);
                continue;
            }
            // Four inverses at a time, one per vector lane (the same bits as
            // one at a time): an inverse is a chain of dependent steps, and
            // four chains side by side keep the arithmetic units busy. They
            // are stored straight into the block (the kernel stores without
            // alignment), not built in zeroed matrices and copied.
            int32_t i = 0;
            for (; i + 4 <= count; i += 4, out += 256)
            {
                const Matrix4x4f* worlds[4];
                for (int32_t k = 0; k < 4; ++k)
                    worlds[k] = &nodes[items[i + k].nodeIndex].transform.worldMatrix;
                Matrix4x4f* const targets[4] = { reinterpret_cast<Matrix4x4f*>(out), reinterpret_cast<Matrix4x4f*>(out + 64),
                    reinterpret_cast<Matrix4x4f*>(out + 128), reinterpret_cast<Matrix4x4f*>(out + 192) };
                bool invertible[4];
                InvertAffineMatrices4x4(worlds, targets, invertible);
            }
            for (; i < count; ++i, out += 64)
            {
                Matrix4x4f worldToObject;
                InvertAffineMatrix4x4(nodes[items[i].nodeIndex].transform.worldMatrix, worldToObject);
                std::memcpy(out, worldToObject.m_Data, 64);
            }
        }
        else if (nameID == names.lodFadeArray)
        {
            for (int32_t i = 0; i < count; ++i, out += 4)
            {
                const float fade = QuantizeInstancedLODFade(nodes[items[i].nodeIndex].lodFade);
                std::memcpy(out, &fade, 4);
            }
        }
        else if (nameID == names.spriteRendererColorArray || nameID == names.spriteFlipArray)
            FillSpriteValues(out, nameID == names.spriteRendererColorArray, items, count, nodes);
        else
        {
            // From each node's own sheet when the first node's has it, else
            // the material's value (zeros, not an identity, without one).
            const bool fromNodes = FindInstanceValue(firstSheet, nameID, kind) != nullptr;
            const uint8_t* fallback = FindInstanceValue(layout.defaultValues, nameID, kind);
            for (int32_t i = 0; i < count; ++i, out += bytes)
            {
                // The first node decides for the whole call: if its sheet lacks the property, a
                // later node's own value is not looked up. If it has it, a later node without one
                // still takes the fallback.
                const uint8_t* value = fromNodes ? FindInstanceValue(nodes[items[i].nodeIndex].data.customProperties, nameID, kind) : nullptr;
                if (value == nullptr)
                    value = fallback;
                if (value != nullptr)
                    std::memcpy(out, value, bytes);
                else
                    std::memset(out, 0, bytes);
            }
        }
    }
}

namespace
{
bool SameInstancedDraw(const InstancedItemKeys& a, const InstancedItemKeys& b)
{
    if (a.drawKey != b.drawKey || a.drawKeyExtra != b.drawKeyExtra || a.subMesh != b.subMesh)
        return false;
    // The squared distance is held against the squared limit: one component off by 0.000005 gives
    // 2.5e-11, within 1e-10. Keys of mesh nodes carry zero rectangles, so this test does not part
    // them.
    float distance = 0.0f;
    for (int32_t c = 0; c < 4; ++c)
        distance += (a.rect[c] - b.rect[c]) * (a.rect[c] - b.rect[c]);
    return distance <= 1e-5f * 1e-5f;
}
}

void BuildInstancedRanges(const InstancedItemKeys* keys, int32_t count, int32_t maxInstances, dynamic_array<InstanceDataRange>& dataRanges,
    dynamic_array<InstancedDrawRange>& drawRanges)
{
    // Emptied before the early return, so a caller that reuses the arrays sees no ranges for an
    // empty run.
    dataRanges.clear();
    drawRanges.clear();
    if (count <= 0 || maxInstances <= 0)
        return;
    dataRanges.push_back(InstanceDataRange{ 0, 0, 0 });
    drawRanges.push_back(InstancedDrawRange{ 0, 0, 0, true });
    for (int32_t i = 1; i < count; ++i)
    {
        // Both references are used only before their own array grows, since push_back may move its
        // elements.
        InstanceDataRange& data = dataRanges.back();
        InstancedDrawRange& draw = drawRanges.back();
        // The instance item i would take in the current sheet: in a data range that starts at item
        // 2 with offset 2, item 4 gets 4 - 2 + 2 = 4. Reaching maxInstances means the sheet is
        // full.
        const int32_t offset = i - data.first + data.offset;
        const bool full = offset >= maxInstances;
        const InstancedItemKeys& dataFirst = keys[data.first];
        const bool newData = full || keys[i].instanceDataKey != dataFirst.instanceDataKey || keys[i].sheet != dataFirst.sheet;
        // Measured against the draw's first item, not the previous one, so small rectangle steps
        // cannot add up along a draw.
        const bool keyChanged = !SameInstancedDraw(keys[i], keys[draw.first]);
        if (newData)
        {
            data.count = i - data.first;
            dataRanges.push_back(InstanceDataRange{ i, 0, full ? 0 : offset });
        }
        if (full || keyChanged)
        {
            draw.count = i - draw.first;
            // Uses the count just stored. That count is at least 1, so a draw that continues a
            // sheet never has base 0, and 0 can mark a fresh sheet.
            const int32_t base = full ? 0 : draw.baseInstance + draw.count;
            drawRanges.push_back(InstancedDrawRange{ i, 0, base, keyChanged });
        }
    }
    // The loop closes a range only when the next one starts, so the last of each kind is closed
    // here.
    dataRanges.back().count = count - dataRanges.back().first;
    drawRanges.back().count = count - drawRanges.back().first;
}
