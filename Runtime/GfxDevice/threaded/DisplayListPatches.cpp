/*
 * Refreshes chosen values inside recorded display-list bytes without recording the list again.
 * AddPreparedPatches turns a program's value bindings into patches grouped by kind, each knowing
 * its place in the list and its source. For a call, WritePatchBlock gathers the current values of
 * one kind into a packed block of GetBlockSize bytes, and ApplyPatchBlock later scatters that
 * block over the list. The block holds no offsets or names, so both steps must use patch lists
 * with the same entries in the same order. FitsIn checks the bounds and totals that these copies
 * rely on.
 */
#include "Runtime/GfxDevice/threaded/DisplayListPatches.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/PropertySheets/PropertyResolution.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/PropertySheets/TextureBinding.h"

namespace
{
// A built-in name packs its kind into the top two bits and its index into the rest: (1u << 30) | 7
// is vector 7. Kind 0 means an ordinary property name.
enum : uint32_t
{
    kPatchBuiltinShift = 30,
    kPatchBuiltinIndexMask = (1u << 30) - 1,
    kPatchBuiltinVector = 1,
    kPatchBuiltinMatrix = 2,
    kPatchBuiltinTexture = 3
};

uint32_t PatchBuiltinKind(int32_t nameID)
{
    // -1 marks "no name" but has every bit set, so without this exception it would be taken for a
    // built-in texture.
    return nameID == -1 ? 0u : (uint32_t)nameID >> kPatchBuiltinShift;
}

int32_t PatchBuiltinIndex(int32_t nameID)
{
    return (int32_t)((uint32_t)nameID & kPatchBuiltinIndexMask);
}

// Only the upper bound needs a test, because the mask in PatchBuiltinIndex has cleared the sign
// bit.
bool PatchBuiltinIndexValid(uint32_t builtinKind, int32_t index)
{
    switch (builtinKind)
    {
        case kPatchBuiltinVector: return index < kBuiltinVectorParamCount;
        case kPatchBuiltinMatrix: return index < kBuiltinMatrixParamCount;
        case kPatchBuiltinTexture: return index < kBuiltinTextureParamCount;
        default: return false;
    }
}

// The elements of one entry in a block: its array size, one for textures
// and buffers.
size_t PatchElementsInBlock(const DisplayListPatch& patch, int32_t kind)
{
    // Relies on the float, vector and matrix kinds being numbered below kTexture, as do the other
    // comparisons with kTexture here.
    return kind < ShaderPropertySheet::kTexture ? patch.arraySize : 1;
}

// The binding of a texture entry; all zeros when the entry has no
// environment to read.
DisplayListTextureBinding FetchTextureBinding(const DisplayListPatch& patch, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet)
{
    // A texture comes from the built-ins or from a known sheet offset; it is not looked up by
    // name, so a plain name with offset -1 ends in the all-zero binding.
    int32_t textureID = 0;
    int32_t dimension = 0;
    const uint32_t builtinKind = PatchBuiltinKind(patch.nameID);
    const int32_t index = PatchBuiltinIndex(patch.nameID);
    if (builtinKind == kPatchBuiltinTexture && PatchBuiltinIndexValid(builtinKind, index))
    {
        textureID = builtins.GetTexture(index).textureID;
        dimension = builtins.GetTexture(index).dimension;
    }
    else if (patch.valueOffset >= 0 && (size_t)patch.valueOffset + sizeof(ShaderTextureProperty) <= sheet.GetDataSize())
    {
        // The entry is copied out of the sheet's bytes, so the offset needs no particular
        // alignment.
        ShaderTextureProperty entry;
        memcpy(&entry, sheet.GetData() + patch.valueOffset, sizeof(entry));
        textureID = entry.textureID;
        dimension = entry.dimension;
    }
    else
        return DisplayListTextureBinding{0, 0, 0};
    // An id of 0 means no texture is set, yet the dimension is known, so the default for that
    // dimension is bound instead.
    if (textureID == 0)
        textureID = (int32_t)GetDefaultTextureForDimension(dimension);
    return DisplayListTextureBinding{patch.bindIndex, patch.samplerIndex, textureID};
}

int32_t FetchBufferHandle(const DisplayListPatch& patch, const ShaderPropertySheet& sheet)
{
    // AddPreparedPatches leaves the offset of buffer entries at -1, so they are looked up by name
    // in the sheet of each call. A handle that is not found stays 0.
    const int32_t offset = patch.valueOffset >= 0 ? patch.valueOffset : sheet.FindBufferOffset(patch.nameID);
    int32_t handle = 0;
    if (offset >= 0 && (size_t)offset + sizeof(handle) <= sheet.GetDataSize())
        memcpy(&handle, sheet.GetData() + offset, sizeof(handle));
    return handle;
}
}

bool AddPreparedPatches(DisplayListPatchInfo& info, const PreparedValueBinding* bindings, size_t bindingCount, const uint8_t* values,
    uint64_t valuesOffset)
{
    // A value that can't be captured does not stop the loop: the remaining bindings are still
    // added, and the caller learns of the gap only from the result.
    bool captured = true;
    for (size_t i = 0; i < bindingCount; ++i)
    {
        const PreparedValueBinding& binding = bindings[i];
        if (binding.kind < 0 || binding.kind >= kDisplayListPatchKindCount || binding.source == Varnith::kSourceGlobal)
            continue;
        const bool builtin = binding.source == Varnith::kSourceBuiltin;
        DisplayListPatch patch;
        // The binding's position counts from the start of this program's values, while a patch
        // needs its place in the whole list. Values recorded at 256 with a binding at 16 give 272.
        patch.dataOffset = valuesOffset + (uint64_t)binding.position;
        patch.nameID = binding.nameID;
        patch.arraySize = 1;
        if (binding.kind == ShaderPropertySheet::kTexture)
        {
            if (binding.source == Varnith::kSourceNotFound)
            {
                captured = false;
                continue;
            }
            // A sheet's texture may stand in for a builtin's default: the
            // builtin's index names it.
            if (builtin)
                patch.nameID = (int32_t)((kPatchBuiltinTexture << kPatchBuiltinShift) | (uint32_t)binding.offset);
            else
                patch.valueOffset = binding.offset;
            // The bind and sampler indices are taken from the recorded bytes and stay fixed; a
            // call refreshes only the texture id.
            DisplayListTextureBinding recorded;
            memcpy(&recorded, values + binding.position, sizeof(recorded));
            patch.bindIndex = recorded.bindIndex;
            patch.samplerIndex = recorded.samplerIndex;
        }
        else if (binding.kind < ShaderPropertySheet::kTexture)
        {
            // A name of a builtin kind that is no builtin value stays a
            // default.
            if (!builtin && PatchBuiltinKind(binding.nameID) != 0)
                continue;
            // The array size is stored in 16 bits, so 65536 elements would wrap to 0 and the entry
            // would silently refresh nothing.
            if (binding.declaredCount > 0xFFFF)
            {
                captured = false;
                continue;
            }
            patch.arraySize = (uint16_t)binding.declaredCount;
            // Only float, vector and matrix entries add to the totals; textures and buffers count
            // as one element per patch. The offset is left at -1 here, which makes each call look
            // the value up by name.
            info.totals[binding.kind] += patch.arraySize;
        }
        info.patches[binding.kind].push_back(patch);
    }
    return captured;
}

size_t GetDisplayListPatchElementSize(int32_t kind)
{
    // Indexed by kind, so the order must stay float, vector, matrix, texture, buffer.
    static const size_t sizes[kDisplayListPatchKindCount] = {4, 16, 64, sizeof(DisplayListTextureBinding), 4};
    return kind >= 0 && kind < kDisplayListPatchKindCount ? sizes[kind] : 0;
}

bool DisplayListPatchInfo::IsEmpty() const
{
    for (const dynamic_array<DisplayListPatch>& kindPatches : patches)
        if (!kindPatches.empty())
            return false;
    return true;
}

void DisplayListPatchInfo::Clear()
{
    for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        patches[kind].clear();
        // The totals are reset together with the entries, because FitsIn rejects a list whose two
        // disagree.
        totals[kind] = 0;
    }
}

void DisplayListPatchInfo::CopyFrom(const DisplayListPatchInfo& source)
{
    for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        // The source must be a different object: each list is emptied before the source's list is
        // read.
        patches[kind].clear();
        for (const DisplayListPatch& patch : source.patches[kind])
            patches[kind].push_back(patch);
        totals[kind] = source.totals[kind];
    }
}

size_t DisplayListPatchInfo::GetBlockSize(int32_t kind) const
{
    if (patches[kind].empty())
        return 0;
    // Two vector entries with array sizes 2 and 3 total 5 elements, so their block takes 5 * 16 =
    // 80 bytes.
    const uint64_t elements = kind < ShaderPropertySheet::kTexture ? totals[kind] : patches[kind].size();
    return (size_t)elements * GetDisplayListPatchElementSize(kind);
}

bool DisplayListPatchInfo::FitsIn(size_t listSize) const
{
    for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        uint64_t elements = 0;
        for (const DisplayListPatch& patch : patches[kind])
        {
            const uint64_t bytes = PatchElementsInBlock(patch, kind) * GetDisplayListPatchElementSize(kind);
            // The offset is compared first so that the subtraction can't wrap, and no sum of
            // offset and size is formed that could overflow.
            if (patch.dataOffset > listSize || bytes > listSize - patch.dataOffset)
                return false;
            elements += PatchElementsInBlock(patch, kind);
        }
        // GetBlockSize sizes a block by the totals while the write and apply loops advance by the
        // entries; a difference would take them past the block's end or leave part of it unused.
        if (kind < ShaderPropertySheet::kTexture && elements != totals[kind])
            return false;
    }
    return true;
}

int32_t FetchPatchValues(const DisplayListPatch& patch, void* destination, int32_t kind, size_t elementSize,
    const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet)
{
    const uint32_t builtinKind = PatchBuiltinKind(patch.nameID);
    if (builtinKind != 0)
    {
        const int32_t index = PatchBuiltinIndex(patch.nameID);
        if (!PatchBuiltinIndexValid(builtinKind, index))
            return 0;
        // The copy starts at the indexed built-in and runs on into the ones after it, so an array
        // entry takes consecutive built-ins.
        const void* source = builtinKind == kPatchBuiltinVector ? (const void*)&builtins.GetVector(index)
            : builtinKind == kPatchBuiltinMatrix ? (const void*)&builtins.GetMatrix(index) : (const void*)&builtins.GetTexture(index);
        const size_t available = builtinKind == kPatchBuiltinVector ? (size_t)(kBuiltinVectorParamCount - index) * sizeof(Vector4f)
            : builtinKind == kPatchBuiltinMatrix ? (size_t)(kBuiltinMatrixParamCount - index) * sizeof(Matrix4x4f)
            : (size_t)(kBuiltinTextureParamCount - index) * sizeof(BuiltinTextureEntry);
        // Stops at the end of the built-in table: an array of 3 that starts at the last vector
        // copies one element and returns 1.
        const size_t bytes = std::min(available, (size_t)patch.arraySize * elementSize);
        memcpy(destination, source, bytes);
        return (int32_t)(bytes / elementSize);
    }
    int32_t offset = patch.valueOffset;
    int32_t count = patch.valueCount;
    // With the name looked up, the count comes from the current sheet's descriptor, not from the
    // count noted at recording, so a sheet with a different layout or array length works.
    if (offset == -1)
    {
        const int32_t index = sheet.FindProperty(patch.nameID, (ShaderPropertySheet::PropertyType)kind);
        if (index < 0)
            return 0;
        const uint32_t descriptor = sheet.GetDescriptor(index);
        offset = (int32_t)ShaderPropertySheet::GetDescriptorOffset(descriptor);
        count = ShaderPropertySheet::GetDescriptorArraySize(descriptor);
    }
    if (offset < 0 || (size_t)offset > sheet.GetDataSize())
        return 0;
    const size_t fitting = (sheet.GetDataSize() - (size_t)offset) / elementSize;
    // The smallest of three limits wins: what the sheet holds, what the list reserved and what
    // fits before the end of the sheet's data. Three held floats with five reserved give 3; with
    // two reserved they give 2.
    const int32_t written = (int32_t)std::min<size_t>(std::min<size_t>((size_t)std::max(count, 0), patch.arraySize), fitting);
    if (written > 0)
        memcpy(destination, sheet.GetData() + offset, (size_t)written * elementSize);
    return written;
}

void WritePatchValue(const DisplayListPatch& patch, void* destination, int32_t kind,
    const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet)
{
    if (kind == ShaderPropertySheet::kTexture)
    {
        const DisplayListTextureBinding binding = FetchTextureBinding(patch, builtins, sheet);
        memcpy(destination, &binding, sizeof(binding));
        return;
    }
    if (kind == ShaderPropertySheet::kBuffer)
    {
        const int32_t handle = FetchBufferHandle(patch, sheet);
        memcpy(destination, &handle, sizeof(handle));
        return;
    }
    const size_t elementSize = GetDisplayListPatchElementSize(kind);
    uint8_t* bytes = static_cast<uint8_t*>(destination);
    const int32_t written = FetchPatchValues(patch, bytes, kind, elementSize, builtins, sheet);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Filling starts at the first element that was not fetched, so a value found nowhere is filled
    // entirely and no bytes of an earlier call survive.
    for (int32_t element = written; element < patch.arraySize; ++element)
    {
        uint8_t* target = bytes + (size_t)element * elementSize;
        if (kind == ShaderPropertySheet::kMatrix)
            memcpy(target, &identity, sizeof(identity));
        else
            memset(target, 0, elementSize);
    }
}

void WritePatchBlock(const DisplayListPatchInfo& info, int32_t kind, uint8_t* block,
    const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet)
{
    const size_t elementSize = GetDisplayListPatchElementSize(kind);
    for (const DisplayListPatch& patch : info.patches[kind])
    {
        WritePatchValue(patch, block, kind, builtins, sheet);
        // Advances by the reserved size even if the sheet held fewer elements, which keeps each
        // later entry at the place ApplyPatchBlock expects.
        block += PatchElementsInBlock(patch, kind) * elementSize;
    }
}

void ApplyPatchBlock(const DisplayListPatchInfo& info, int32_t kind, const uint8_t* block, uint8_t* listData)
{
    const size_t elementSize = GetDisplayListPatchElementSize(kind);
    for (const DisplayListPatch& patch : info.patches[kind])
    {
        const size_t bytes = PatchElementsInBlock(patch, kind) * elementSize;
        // Nothing is checked here: the list must be one that FitsIn accepts, and the block must
        // have been filled from the same entries.
        memcpy(listData + patch.dataOffset, block, bytes);
        block += bytes;
    }
}
